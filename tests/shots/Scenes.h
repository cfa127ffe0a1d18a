#pragma once

// Every scene the screenshot tool can draw. Each view issue adds its rows here.

#include <QList>
#include <QSize>
#include <QString>

struct ShotScene {
    QString name;         // on the command line and in the file name
    QString source;       // the scene's QML file in the Plenwick.Shots module
    QSize defaultSize;    // when --size is not given
    QString description;
};

const QList<ShotScene>& shotScenes();
