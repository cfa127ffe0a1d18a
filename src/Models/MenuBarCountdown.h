#pragma once

#include <QString>

// The meeting the menu-bar item counts down to: the one under way (`isNow`, with
// the minutes until it ends) or the next one of today (the minutes until it starts).
struct MenuBarCountdown {
    // The display title, already shortened for the menu bar.
    QString title;
    // Whole minutes, rounded up.
    int minutes = 0;
    // How far the meeting has got, 0 to 1.
    double progress = 0;
    bool isNow = false;

    bool operator==(const MenuBarCountdown&) const = default;
};
