#pragma once

#include <QHash>
#include <QString>

#include <functional>

// A small local crash reporter. Once started it turns fatal signals, uncaught
// exceptions and captured messages into JSON reports in one folder under the
// data folder. It sends nothing anywhere, and a report holds no user, host,
// environment, command-line or path data: only the release, the signal or
// exception type, raw stack addresses and the file names of loaded modules.
namespace CrashReporter {

struct Options {
    QString release;
    QString environment;
    // Appends "started" and "exited" or "crashed" per run to "sessions.log";
    // a run with neither end ended abnormally.
    bool autoSessionTracking = true;
    // Message reports carry the stack of the capturing thread.
    bool attachStacktrace = false;
    // Where reports go; empty means "CrashReports" in the data folder.
    QString directory;
};

enum class Level { Debug, Info, Warning, Error, Fatal };

struct Event {
    QString message;
    Level level = Level::Info;
    QHash<QString, QString> tags;
};

// The newest reports kept in the folder; older ones are deleted.
inline constexpr int kMaxReports = 100;

// Starts the reporter: installs the signal and terminate handlers and prepares
// everything a crash report needs. Only the first successful call has an effect.
// Returns whether the reporter runs.
bool start(const Options& options);

bool isRunning();

// The folder reports go to; empty while the reporter is not running.
QString reportsDirectory();

// Writes `message` as a report; `configure` may set the event's level and tags
// first. Callable from any thread; does nothing while the reporter is not running.
void captureMessage(const QString& message, const std::function<void(Event&)>& configure = {});

// Removes e-mail addresses and the home folder from text bound for a report.
QString scrubPersonalData(const QString& text);

}  // namespace CrashReporter
