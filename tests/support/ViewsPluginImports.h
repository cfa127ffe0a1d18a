#pragma once

// The program's QML modules are static plugins, imported once per program file.
// A suite of the views' folder that loads their QML includes this header rather
// than importing them itself: the suites of one unity group share a compiled
// file, and a second import there would define its instance again.
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Plenwick_CorePlugin)
Q_IMPORT_QML_PLUGIN(Plenwick_KitPlugin)
Q_IMPORT_QML_PLUGIN(Plenwick_ViewsPlugin)
