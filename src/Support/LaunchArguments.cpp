/*
 * Sorts the command line into the fixtures switch and the links to open, while fixturesMode()
 * searches the application's own list without parsing.
 */
#include "Support/LaunchArguments.h"

#include <QCoreApplication>

LaunchArguments LaunchArguments::parse(const QStringList& arguments) {
    LaunchArguments parsed;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == QLatin1String(kFixtures)) parsed.fixtures = true;
        else if (!argument.startsWith(u'-') && !argument.isEmpty()) parsed.links.append(argument);
    }
    return parsed;
}

// Needs the application object, since Qt returns an empty list before it exists.
bool LaunchArguments::fixturesMode() { return QCoreApplication::arguments().contains(QLatin1String(kFixtures)); }
