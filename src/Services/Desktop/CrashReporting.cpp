/*
 * Decides once, from two or three values in the application information, whether crash reporting
 * runs and under which release name. start() passes the resulting options on, and warn() forwards
 * messages only while the reporter is running.
 */
#include "Services/Desktop/CrashReporting.h"

#include "Support/AppInfo.h"

namespace CrashReporting {

std::optional<CrashReporter::Options> configuredOptions() {
    const QString key = AppInfo::value(AppInfo::kCrashReporterKey).value_or(QString()).trimmed();
    if (key.isEmpty() || key.startsWith(QLatin1String("$("))) return std::nullopt;

    const QString version = AppInfo::value(AppInfo::kShortVersion).value_or(QStringLiteral("0"));
    const QString build = AppInfo::value(AppInfo::kBuildVersion).value_or(QStringLiteral("0"));

    // The local reporter records no performance traces and no personal data at
    // all, so those two options have nothing to switch off.
    CrashReporter::Options options;
    // Version 1.4 with build 52 ends the release in "@1.4+52"; if both are missing it ends in
    // "@0+0".
    options.release = QStringLiteral("app.plenwick.mac@") + version + QLatin1Char('+') + build;
    options.environment = QStringLiteral("production");
    options.autoSessionTracking = true;
    options.attachStacktrace = true;
    return options;
}

void start() {
    if (const auto options = configuredOptions()) CrashReporter::start(*options);
}

void warn(const QString& message, const QHash<QString, QString>& tags) {
    if (!CrashReporter::isRunning()) return;
    // The lambda borrows tags by reference, so it must run before warn() returns.
    CrashReporter::captureMessage(message, [&tags](CrashReporter::Event& event) {
        event.level = CrashReporter::Level::Warning;
        event.tags = tags;
    });
}

}  // namespace CrashReporting
