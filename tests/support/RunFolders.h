#pragma once

// A test program's own folders for what the program keeps between launches:
// its data, its caches and its plain settings (the assistant's performed ids
// and undo recipes, the Slack cursors). A second run in the same session, or
// another program of the session, then starts from nothing, as the first did.

#include "Services/Sync/Persistence.h"
#include "Support/AppPaths.h"

#include <QDir>
#include <QSettings>
#include <QString>

namespace runfolders {

inline void useFolder(const QString& root) {
    const QDir dir(root);
    AppPaths::setDataDirectoryForTesting(root);
    AppPaths::setCacheDirectoryForTesting(dir.filePath(QStringLiteral("caches")));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.filePath(QStringLiteral("settings")));
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.filePath(QStringLiteral("settings")));
    Persistence::Testing::reset();
}

}  // namespace runfolders
