#pragma once

#include "Services/Desktop/Appcast.h"
#include "Support/AsyncClock.h"

#include <QCoroTask>
#include <QDateTime>
#include <QNetworkAccessManager>
#include <QObject>
#include <QUrl>

#include <chrono>
#include <optional>

// Tells the user when a newer version is out. It reads the appcast (see
// Appcast.h) over HTTP every hour while automatic checks are on, and in the
// background when the application becomes active and 15 minutes have passed
// since the last such check. It only announces the newer version and opens
// its web page; it never downloads or runs anything. Without an appcast
// address in the information file, checking is off (`isConfigured` false).
//
// Main thread only. One instance lives for the whole process: `shared()`.
class Updater : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isConfigured READ isConfigured CONSTANT)
    Q_PROPERTY(bool canCheckForUpdates READ canCheckForUpdates NOTIFY canCheckForUpdatesChanged)
    Q_PROPERTY(bool coolingDown READ coolingDown NOTIFY coolingDownChanged)
    Q_PROPERTY(bool hasAvailableUpdate READ hasAvailableUpdate NOTIFY availableUpdateChanged)
    Q_PROPERTY(QString availableVersion READ availableVersion NOTIFY availableUpdateChanged)
    Q_PROPERTY(bool automaticallyChecks READ automaticallyChecks WRITE setAutomaticallyChecks NOTIFY
                   automaticallyChecksChanged)
    Q_PROPERTY(QDateTime lastCheckDate READ lastCheckDate NOTIFY lastCheckDateChanged)
    Q_PROPERTY(QString lastError READ lastError NOTIFY lastErrorChanged)

public:
    static constexpr std::chrono::seconds kCheckInterval{3600};
    static constexpr std::chrono::seconds kActivationGap{900};
    static constexpr std::chrono::seconds kCooldown{60};
    // User-defaults keys.
    static constexpr auto kAutomaticallyChecksKey = "updates.automaticallyChecks";
    static constexpr auto kLastCheckDateKey = "updates.lastCheckDate";

    // A newer version found in the feed.
    struct AvailableUpdate {
        QString version;  // as shown: the short version string, else the build
        QString build;
        QUrl page;  // empty when the feed gave no web page
        bool operator==(const AvailableUpdate&) const = default;
    };

    struct Environment {
        QUrl appcastURL;  // empty: checking is off
        QString shortVersion;
        QString buildVersion;
    };
    // The information file's appcast address and versions.
    static Environment defaultEnvironment();

    // The process-wide instance, created on first use.
    static Updater& shared();

    explicit Updater(Environment environment, async::Clock& clock = async::Clock::system(), QObject* parent = nullptr);
    ~Updater() override;

    bool isConfigured() const { return m_configured; }
    // The running version as shown: the short version string, else the build.
    QString currentVersion() const { return m_env.shortVersion.isEmpty() ? m_env.buildVersion : m_env.shortVersion; }
    bool canCheckForUpdates() const { return m_configured && !m_checking; }
    bool coolingDown() const { return m_coolingDown; }
    std::optional<AvailableUpdate> availableUpdate() const { return m_available; }
    bool hasAvailableUpdate() const { return m_available.has_value(); }
    QString availableVersion() const { return m_available ? m_available->version : QString(); }
    bool automaticallyChecks() const { return m_automaticallyChecks; }
    void setAutomaticallyChecks(bool on);
    QDateTime lastCheckDate() const { return m_lastCheckDate; }
    QString lastError() const { return m_lastError; }

    // The user's "Check for Updates…": ignored while a check cannot start or
    // for 60 s after the previous one.
    Q_INVOKABLE void checkForUpdates();
    // Opens the found version's page (http or https only); without a found
    // version, checks as the user asked. No cooldown.
    Q_INVOKABLE void installAvailableUpdate();
    // On activation: a background check when automatic checks are on, a
    // check can start and at least 900 s passed since the last one started here.
    void checkInBackgroundIfDue(const QDateTime& now);

signals:
    void canCheckForUpdatesChanged();
    void coolingDownChanged();
    void availableUpdateChanged();
    void automaticallyChecksChanged();
    void lastCheckDateChanged();
    void lastErrorChanged();
    // A check ended; `availableUpdate` and `lastError` say how.
    void checkFinished(bool userInitiated);

private:
    // Ends the cooldown and starts the hourly check when the wall clock says so.
    void processDueWork();
    void startCheck(bool userInitiated);
    QCoro::Task<> runCheck(bool userInitiated);
    QCoro::Task<QByteArray> fetchAppcast();
    void setChecking(bool checking);
    void setCoolingDown(bool on);
    void setAvailable(const std::optional<AvailableUpdate>& update);
    void setLastError(const QString& error);
    QDateTime nextScheduledCheck() const;
    void armWakeUp();

    Environment m_env;
    async::Clock& m_clock;
    async::Clock::TimerId m_wakeUp = 0;
    bool m_configured = false;
    bool m_checking = false;
    bool m_coolingDown = false;
    bool m_automaticallyChecks = true;
    std::optional<AvailableUpdate> m_available;
    QString m_lastError;
    QDateTime m_started;
    QDateTime m_lastCheckDate;
    QDateTime m_lastBackgroundCheck;
    QDateTime m_cooldownUntil;
    QNetworkAccessManager m_network;
};
