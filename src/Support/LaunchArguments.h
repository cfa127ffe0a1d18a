#pragma once

#include <QStringList>

// What the program was started with, after Qt has taken out its own options.
struct LaunchArguments {
    // Switches the assistant's action execution to its fixtures mode.
    static constexpr auto kFixtures = "-PlenwickFixtures";

    bool fixtures = false;
    // Every argument that is not an option, in order: the links the desktop
    // hands over when the user follows a "plenwick:" link.
    QStringList links;

    bool operator==(const LaunchArguments&) const = default;

    // `arguments` as QCoreApplication::arguments() lists them, the program first.
    // Options (arguments starting with "-") other than kFixtures are ignored.
    static LaunchArguments parse(const QStringList& arguments);

    // Whether this process was started with kFixtures.
    static bool fixturesMode();
};
