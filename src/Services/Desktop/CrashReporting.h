#pragma once

#include "Services/Desktop/CrashReporter.h"

#include <QHash>
#include <QString>

#include <optional>

// The program's two calls into the crash reporter: starting it at launch and
// sending a warning. Nothing else of the program talks to it.
namespace CrashReporting {

// The reporter's options from the information file; absent when no reporting
// key is configured (missing, blank or an unexpanded "$(...)" build variable).
std::optional<CrashReporter::Options> configuredOptions();

// Starts the crash reporter when a reporting key is configured; otherwise
// reporting stays off for the whole run. Called once at launch on the main thread.
void start();

// Sends `message` as a warning with `tags` on that event only. Any thread;
// does nothing while the reporter is not running.
void warn(const QString& message, const QHash<QString, QString>& tags);

}  // namespace CrashReporting
