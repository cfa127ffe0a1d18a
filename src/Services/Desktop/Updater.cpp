/*
 * Runs the update checks around a single wake-up timer: armWakeUp waits for the nearest due
 * moment, processDueWork does what is due and arms the timer again. Scheduled, activation and user
 * checks all pass through startCheck, which sets m_checking and detaches the runCheck coroutine.
 * That coroutine fetches and parses the feed, then publishes the outcome through setters that emit
 * only on a change. The date of the last check is kept in QSettings, so the hourly rhythm carries
 * over a restart.
 */
#include "Services/Desktop/Updater.h"

#include "Support/AppInfo.h"
#include "Support/AsyncDetach.h"
#include "Support/AsyncNetwork.h"
#include "Support/DebugLog.h"
#include "Support/Logging.h"
#include "Support/SafeLinks.h"

#include <QGuiApplication>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSettings>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

constexpr qint64 kLongestWakeUpMs = 600'000;  // look again at least this often, in case the machine slept
constexpr int kTransferTimeoutMs = 30'000;
// The most of a feed the checker reads: a feed of every release stays far below.
constexpr qint64 kMaxAppcastBytes = 8 * 1024 * 1024;

}  // namespace

Updater::Environment Updater::defaultEnvironment() {
    Environment env;
    // Trimming makes an address of nothing but spaces count as empty, which turns checking off.
    env.appcastURL = QUrl(AppInfo::value(AppInfo::kAppcastURL).value_or(QString()).trimmed());
    env.shortVersion = AppInfo::value(AppInfo::kShortVersion).value_or(QString());
    env.buildVersion = AppInfo::value(AppInfo::kBuildVersion).value_or(QString());
    return env;
}

Updater& Updater::shared() {
    // The instance is never deleted, so its destructor doesn't run while other static objects are
    // being torn down at exit.
    static Updater* const instance = new Updater(defaultEnvironment());
    return *instance;
}

Updater::Updater(Environment environment, async::Clock& clock, QObject* parent)
    : QObject(parent), m_env(std::move(environment)), m_clock(clock) {
    m_started = m_clock.now();
    // Counting from the start means that the activation which comes with the launch doesn't set
    // off a check; the first one can follow 900 s later.
    m_lastBackgroundCheck = m_started;

    if (m_env.appcastURL.isEmpty()) DebugLog::log(u"Updater: no update feed address; update checks are off"_s);
    else if (!SafeLinks::isWebLink(m_env.appcastURL))
        DebugLog::log(u"Updater: the update feed address is not an http or https URL; update checks are off"_s);
    else m_configured = true;

    const QSettings settings;
    m_automaticallyChecks = settings.value(QString::fromLatin1(kAutomaticallyChecksKey), true).toBool();
    m_lastCheckDate = settings.value(QString::fromLatin1(kLastCheckDateKey)).toDateTime();
    // A stored date three hours ahead would put the next check four hours off; moved to the start
    // time, it is one hour off.
    if (m_lastCheckDate.isValid() && m_lastCheckDate > m_started) m_lastCheckDate = m_started;  // clock set back

    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(app, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            if (state == Qt::ApplicationActive) checkInBackgroundIfDue(m_clock.now());
        });
    }
    armWakeUp();
}

// The timer's callback holds a plain `this`, so it must not fire after destruction.
Updater::~Updater() { m_clock.stopTimer(m_wakeUp); }

void Updater::setAutomaticallyChecks(bool on) {
    if (on == m_automaticallyChecks) return;
    m_automaticallyChecks = on;
    QSettings().setValue(QString::fromLatin1(kAutomaticallyChecksKey), on);
    emit automaticallyChecksChanged();
    // If checks are switched on and the last one was two hours ago, the due time has passed and
    // the timer fires at once.
    armWakeUp();
}

void Updater::checkForUpdates() {
    if (!canCheckForUpdates() || m_coolingDown) return;
    startCheck(true);
    m_cooldownUntil = m_clock.now().addSecs(kCooldown.count());
    setCoolingDown(true);
    // startCheck armed the timer before the cooldown existed. Arming again takes its end, 60 s
    // away, into account.
    armWakeUp();
}

void Updater::installAvailableUpdate() {
    if (m_available) {
        SafeLinks::openExternalLink(m_available->page);
        return;
    }
    if (canCheckForUpdates()) startCheck(true);
}

void Updater::checkInBackgroundIfDue(const QDateTime& now) {
    if (!m_automaticallyChecks || !canCheckForUpdates()) return;
    if (m_lastBackgroundCheck.secsTo(now) < kActivationGap.count()) return;
    m_lastBackgroundCheck = now;
    startCheck(false);
}

void Updater::processDueWork() {
    // For a cooldown that runs until 12:01:00, a reading of 12:01:00 or later ends it, and so does
    // 11:59:59, which lies before its start.
    const QDateTime now = m_clock.now();
    // The cooldown ends on time by the wall clock, and at once if the clock was set back.
    if (m_coolingDown && (now >= m_cooldownUntil || now < m_cooldownUntil.addSecs(-kCooldown.count())))
        setCoolingDown(false);
    if (m_configured && m_automaticallyChecks && !m_checking && now >= nextScheduledCheck()) startCheck(false);
    // Needed even if nothing was due, because the timer may have woken early at its upper limit.
    armWakeUp();
}

QDateTime Updater::nextScheduledCheck() const {
    const QDateTime base = m_lastCheckDate.isValid() ? m_lastCheckDate : m_started;
    return base.addSecs(kCheckInterval.count());
}

void Updater::armWakeUp() {
    std::optional<QDateTime> due;
    if (m_coolingDown) due = m_cooldownUntil;
    if (m_configured && m_automaticallyChecks) {
        const QDateTime next = nextScheduledCheck();
        if (!due || next < *due) due = next;
    }
    m_clock.stopTimer(m_wakeUp);
    m_wakeUp = 0;
    if (!due) return;
    // A check due in 3600 s gives a wait of 600,000 ms, after which the remainder is worked out
    // afresh. A due time in the past gives 0.
    const qint64 ms = std::clamp<qint64>(m_clock.now().msecsTo(*due), 0, kLongestWakeUpMs);
    m_wakeUp = m_clock.startTimer(std::chrono::milliseconds(ms), [this] {
        m_wakeUp = 0;
        processDueWork();
    });
}

void Updater::startCheck(bool userInitiated) {
    // The date is saved when a check starts, not when it succeeds, so a feed that fails is asked
    // again after the usual hour and not in a tight loop.
    m_lastCheckDate = m_clock.now();
    QSettings().setValue(QString::fromLatin1(kLastCheckDateKey), m_lastCheckDate);
    emit lastCheckDateChanged();
    // Set before the coroutine starts, so that the reset at the coroutine's end comes after it.
    setChecking(true);
    async::detach(runCheck(userInitiated), lcUpdates, u"Update check"_s);
    armWakeUp();
}

QCoro::Task<> Updater::runCheck(bool userInitiated) {
    // The updater may be destroyed while the request is under way. The guarded pointer is tested
    // after the wait, before any member is touched.
    QPointer<Updater> self(this);
    std::optional<AvailableUpdate> found;
    QString error;
    try {
        const QByteArray body = co_await fetchAppcast();
        if (!self) co_return;
        const QList<AppcastItem> items = Appcast::parse(body);
        if (const auto newest = Appcast::newestNewerThan(items, m_env.buildVersion, m_env.shortVersion))
            found = AvailableUpdate{newest->displayVersion(), newest->version, newest->page};
    } catch (const UpdaterError& e) {
        error = e.message();
    }
    if (!self) co_return;

    setChecking(false);
    if (error.isEmpty()) {
        // With no newer version `found` is empty, which withdraws an update announced earlier. A
        // failed check leaves that announcement in place.
        setAvailable(found);
        setLastError({});
    } else {
        DebugLog::log(u"Updater: check failed: "_s + error);
        // A background check that fails shows nothing.
        if (userInitiated) setLastError(error);
    }
    armWakeUp();
    // Emitted last, so listeners see the finished state and may start another check.
    emit checkFinished(userInitiated);
}

QCoro::Task<QByteArray> Updater::fetchAppcast() {
    QNetworkRequest request(m_env.appcastURL);
    request.setTransferTimeout(kTransferTimeoutMs);
    request.setHeader(QNetworkRequest::UserAgentHeader, u"Plenwick/%1"_s.arg(m_env.shortVersion));
    const async::Answer answer =
        co_await async::exchange(m_network, "GET", std::move(request), std::nullopt, kMaxAppcastBytes);
    if (!answer.refusal.isEmpty()) throw UpdaterError(UpdaterError::Kind::refused, answer.refusal);
    // No status means that no HTTP answer arrived. The detail goes to the log, and the caller gets
    // the general network error.
    if (!answer.status) {
        DebugLog::log(u"Updater: "_s + answer.errorText);
        throw UpdaterError::network();
    }
    if (*answer.status < 200 || *answer.status > 299) throw UpdaterError::http(*answer.status);
    co_return answer.body;
}

void Updater::setChecking(bool checking) {
    if (checking == m_checking) return;
    m_checking = checking;
    emit canCheckForUpdatesChanged();
}

void Updater::setCoolingDown(bool on) {
    if (on == m_coolingDown) return;
    m_coolingDown = on;
    emit coolingDownChanged();
}

void Updater::setAvailable(const std::optional<AvailableUpdate>& update) {
    if (update == m_available) return;
    m_available = update;
    emit availableUpdateChanged();
}

void Updater::setLastError(const QString& error) {
    if (error == m_lastError) return;
    m_lastError = error;
    emit lastErrorChanged();
}
