#pragma once

// Every scene the screenshot tool can draw. Each view issue adds its rows here.

#include <QList>
#include <QSize>
#include <QString>

struct ShotScene {
    QString name;       // on the command line and in the file name
    QString source;     // the scene's QML file in the Plenwick.Shots module
    QSize defaultSize;  // when --size is not given
    QString description;
    // How long the scene moves before it is drawn (entrances, requests to the
    // local server), milliseconds; and whether it is drawn with reduce motion.
    int settleMs = 0;
    bool reduceMotion = false;
    // The store QML's Store stands for while the scene draws: the fixture store
    // (Ana signed in, her week and tasks), the same with her Outlook account
    // waiting for a reconnect, Ana without a calendar connected, her Tuesday
    // evening with the day done, or a signed-out one for the sign-in screens.
    // Or the work tools' store: every kind of connection in its states. Or her
    // week the clocks go back, drawn in Berlin (FixtureStore::Variant::clocksChange).
    enum class StoreKind {
        fixture,
        signedOut,
        outlookToReconnect,
        noCalendar,
        clearEvening,
        integrations,
        clocksChange
    };
    StoreKind store = StoreKind::fixture;
};

// The product pictures beside the sign-in form, drawn by --showcase into the
// views' resources: the scene and the picture's name.
struct ShowcasePicture {
    QString scene;
    QString picture;
};
const QList<ShowcasePicture>& showcasePictures();

const QList<ShotScene>& shotScenes();
