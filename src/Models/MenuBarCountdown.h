#pragma once

#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

// The meeting the menu-bar item counts down to: the one under way (`isNow`, with
// the minutes until it ends) or the next one of today (the minutes until it starts).
struct MenuBarCountdown {
    Q_GADGET
    QML_VALUE_TYPE(menuBarCountdown)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(int minutes MEMBER minutes CONSTANT)
    Q_PROPERTY(double progress MEMBER progress CONSTANT)
    Q_PROPERTY(bool isNow MEMBER isNow CONSTANT)

public:
    // The display title, already shortened for the menu bar.
    QString title;
    // Whole minutes, rounded up.
    int minutes = 0;
    // How far the meeting has got, 0 to 1.
    double progress = 0;
    bool isNow = false;

    bool operator==(const MenuBarCountdown&) const = default;
};
