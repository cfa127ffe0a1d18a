// The store's sense of time and of the machine: the minute clock, the refresh
// timer and its tick, and sleep, wake, screen lock, clock changes and activation.

#include "Store/AppStore.h"

#include "Services/AuthClient.h"
#include "Services/ServerFeed.h"
#include "Services/SyncEngine.h"
#include "Services/SyncStream.h"
#include "Services/SystemEvents.h"
#include "Store/Navigation/CalendarNavigation.h"
#include "Store/Ports/AssistantRefresh.h"
#include "Store/Ports/DigestClock.h"
#include "Store/Ports/Digests.h"
#include "Store/Ports/EventOperations.h"
#include "Store/Ports/Integrations.h"
#include "Store/Ports/PendingOverlays.h"
#include "Store/Ports/ProviderStatus.h"
#include "Store/Ports/TaskBlocks.h"
#include "Support/AsyncDetach.h"
#include "Support/Calendar.h"
#include "Support/Logging.h"
#include "Support/NotifyingField.h"

#include <algorithm>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// Activation pulls the feed when the last attempt is at least this old.
constexpr std::chrono::seconds kActivationFeedAgeConnected{600};
constexpr std::chrono::seconds kActivationFeedAge{60};
// Activation reads the profile again when the last read is more than this old.
constexpr std::chrono::seconds kProfileCheckAge{3600};
// After a wake or on activation the assistant refreshes when older than this.
constexpr std::chrono::seconds kAssistantStaleAge{600};

// The minute clock fires this long after the minute boundary.
constexpr std::chrono::milliseconds kClockSlack{50};

std::chrono::milliseconds refreshInterval(const AppSettings& settings) {
    return std::chrono::minutes(std::max<qint64>(settings.refreshIntervalMinutes, 1));
}

// With the stream connected the server tells of its changes as they come, so
// timer rounds are spaced this far apart whatever the interval.
constexpr std::chrono::seconds kConnectedRoundSpacing{1800};

std::chrono::milliseconds roundThreshold(const AppSettings& settings, bool streamConnected) {
    if (streamConnected) return kConnectedRoundSpacing;
    // 0.9 of the interval, so a timer that fires a little early still finds the round due.
    return refreshInterval(settings) * 9 / 10;
}

// A round is due when none ran yet or the last one began at least the round
// threshold ago.
bool isRoundDue(const RoundStamps& stamps, const AppSettings& settings, bool streamConnected) {
    const std::chrono::milliseconds age = stamps.age(RoundStamps::Of::round);
    // Ages are measured on elapsed time and so never negative; were one ever
    // negative, waiting for it to grow would stall the rounds, so it counts as due.
    return age < 0ms || age >= roundThreshold(settings, streamConnected);
}

}  // namespace

// ---- stamps ---------------------------------------------------------------------------

std::optional<QDateTime> AppStore::lastRoundAt() const { return m_stamps.at(RoundStamps::Of::round); }

void AppStore::stampLastRoundAt() { m_stamps.stamp(RoundStamps::Of::round); }

std::optional<QDateTime> AppStore::lastFeedAttempt() const { return m_stamps.at(RoundStamps::Of::feedAttempt); }

void AppStore::stampLastFeedAttempt() { m_stamps.stamp(RoundStamps::Of::feedAttempt); }

std::optional<QDateTime> AppStore::lastProfileCheck() const { return m_stamps.at(RoundStamps::Of::profileCheck); }

std::optional<QDateTime> AppStore::lastSlackSweep() const { return m_stamps.at(RoundStamps::Of::slackSweep); }

void AppStore::stampLastSlackSweep() { m_stamps.stamp(RoundStamps::Of::slackSweep); }

bool AppStore::streamConnected() const { return m_stream->state() == SyncStream::State::connected; }

// ---- now and today ------------------------------------------------------------------

void AppStore::setNow(const QDateTime& now) {
    notifying::assign(*this, m_now, now.toUTC(), &AppStore::nowChanged);
    notifying::assign(*this, m_today, Calendar::current().startOfDay(m_now), &AppStore::todayChanged);
    invalidateInvites();
}

// ---- the minute clock -------------------------------------------------------------------

void AppStore::scheduleClock() {
    if (m_clockTimer) m_clock.stopTimer(m_clockTimer);
    const QDateTime current = m_clock.now();
    // The end of the local minute that holds `current`.
    const QTime wall = Calendar::current().wallTime(current);
    const QDateTime boundary =
        wall.isValid() ? current.addMSecs(60000 - (wall.second() * 1000 + wall.msec())) : current.addSecs(60);
    const QDateTime fire = boundary.addMSecs(kClockSlack.count());
    // Each arming counts from now, so a late firing does not shift the next.
    m_clockTimer =
        m_clock.startPreciseTimer(std::chrono::milliseconds(current.msecsTo(fire)), [store = QPointer<AppStore>(this)] {
            if (store) store->clockFired();
        });
}

void AppStore::clockFired() {
    m_clockTimer = 0;
    resetClock();
}

void AppStore::resetClock() {
    followTimeZone();
    setNow(m_clock.now());
    updateDockBadge();
    if (m_ports.digestClock) m_ports.digestClock->tick();
    scheduleClock();
}

void AppStore::followTimeZone() {
    // A feed still being read lays its events out in the zone it is read in.
    if (!m_feed->isRestored()) return;
    const Calendar calendar = Calendar::current();
    const Calendar before(m_feed->allDayZone(), calendar.firstWeekday());
    if (before.timeZone() == calendar.timeZone()) return;
    // The pending changes first: they find their events in the feed as it was.
    if (m_ports.overlays) m_ports.overlays->carryAllDay(before, calendar);
    m_feed->followZone(calendar);
    navigationPart()->followZone(before, calendar);
    if (m_hasLoaded) publishFromFeed();
    emit timeZoneFollowed();
}

// ---- the refresh timer and its tick ----------------------------------------------------------

void AppStore::rescheduleRefreshTimer() {
    if (m_refreshTimer) m_clock.stopTimer(m_refreshTimer);
    const std::chrono::milliseconds interval = refreshInterval(m_settings);
    m_refreshTimer = m_clock.startTimer(interval, [store = QPointer<AppStore>(this), interval] {
        if (store) store->refreshTimerFired(interval);
    });
}

void AppStore::refreshTimerFired(std::chrono::milliseconds interval) {
    // The timer repeats at the interval it was made with, from this firing on.
    m_refreshTimer = m_clock.startTimer(interval, [store = QPointer<AppStore>(this), interval] {
        if (store) store->refreshTimerFired(interval);
    });
    async::detach(tick(false), lcStore, u"Refresh round"_s);
}

QCoro::Task<> AppStore::tick(bool catchUp) {
    if (!m_session) co_return;
    if (!catchUp) {
        if (isHoldingStreamWork()) co_return;
        if (!isRoundDue(m_stamps, m_settings, streamConnected())) {
            if (m_ports.taskBlocks && m_ports.taskBlocks->blockRetryNeeded())
                m_ports.taskBlocks->reconcileTaskBlocksSoon();
            co_return;
        }
    }
    // Before any wait: a tick arriving while this round runs finds it young.
    stampLastRoundAt();
    QPointer<AppStore> self(this);

    co_await sync().runFullSync(true);
    if (!self) co_return;
    const bool roundCatchUp = catchUp || !streamConnected();
    co_await refreshAll(false, roundCatchUp);
    if (!self) co_return;

    if (catchUp && m_ports.assistantRefresh) m_ports.assistantRefresh->refreshIfStale(kAssistantStaleAge);
    if (m_ports.taskBlocks && m_ports.taskBlocks->blockRetryNeeded()) m_ports.taskBlocks->reconcileTaskBlocksSoon();
}

// ---- the wake cycle ---------------------------------------------------------------------------

void AppStore::observeWakeAndActivation(SystemEvents& events) {
    // The store is each connection's context: once it is gone nothing runs.
    connect(&events, &SystemEvents::didWake, this, [this] {
        async::detach(onWake(), lcStore, u"Wake"_s);
        // Beside the clock's check, the digests queue their standby copies again after a sleep.
        if (m_ports.digests) m_ports.digests->refresh();
    });
    connect(&events, &SystemEvents::willSleep, this, [this] { m_isSystemAsleep = true; });
    connect(&events, &SystemEvents::screensDidSleep, this, [this] { m_areScreensAsleep = true; });
    connect(&events, &SystemEvents::screensDidWake, this, [this] {
        m_areScreensAsleep = false;
        flushDeferredStreamWork();
    });
    connect(&events, &SystemEvents::screenLocked, this, [this] { m_isScreenLocked = true; });
    connect(&events, &SystemEvents::screenUnlocked, this, [this] { async::detach(onUnlock(), lcStore, u"Unlock"_s); });
    // A day change reaches the assistant first, then the clock.
    connect(&events, &SystemEvents::dayChanged, this, [this] { onDayChangedForAssistant(); });
    connect(&events, &SystemEvents::clockChanged, this, [this] { resetClock(); });
    // The alerts' timers count neither the time asleep nor a change of the wall clock.
    const auto retimeAlerts = [this] {
        if (m_ports.events) m_ports.events->retimeAlerts();
    };
    connect(&events, &SystemEvents::didWake, this, retimeAlerts);
    connect(&events, &SystemEvents::clockChanged, this, retimeAlerts);
    connect(&events, &SystemEvents::timeZoneChanged, this, [this] { resetClock(); });
    connect(&events, &SystemEvents::dayChanged, this, [this] { resetClock(); });
    connect(&events, &SystemEvents::didBecomeActive, this, [this] { onActivation(); });
}

void AppStore::restartStream() {
    // Keeps whether the stream had connected before, so its next hello counts as a reconnection.
    m_stream->restart();
}

void AppStore::restartStreamIfQuiet() {
    const SyncStream::State state = m_stream->state();
    if (state == SyncStream::State::idle || state == SyncStream::State::waiting) restartStream();
}

QCoro::Task<> AppStore::onWake() {
    resetClock();
    m_isSystemAsleep = false;
    if (!m_session) co_return;
    restartStream();
    // Nothing held back is replayed: the catch-up round covers it.
    m_deferredStreamWork = {};
    co_await tick(true);
}

QCoro::Task<> AppStore::onUnlock() {
    m_isScreenLocked = false;
    if (!m_session) co_return;
    restartStreamIfQuiet();
    if (!isRoundDue(m_stamps, m_settings, streamConnected())) {
        flushDeferredStreamWork();
        co_return;
    }
    if (!isHoldingStreamWork()) {
        // The round reads the feed and the documents; only the Slack work is left to replay.
        m_deferredStreamWork.feed = false;
        m_deferredStreamWork.documents.clear();
    }
    QPointer<AppStore> self(this);
    co_await tick(false);
    if (!self) co_return;
    flushDeferredStreamWork();
}

void AppStore::onDayChangedForAssistant() {
    if (m_session && m_ports.assistantRefresh) m_ports.assistantRefresh->noteDayChanged();
}

void AppStore::onActivation() {
    if (!m_session) return;
    restartStreamIfQuiet();
    if (m_ports.assistantRefresh) m_ports.assistantRefresh->refreshIfStale(kAssistantStaleAge);
    if (m_ports.integrations) m_ports.integrations->glanceAtSlack();

    // Stamped first: a failed read is not retried before the next activation an hour later.
    if (m_stamps.age(RoundStamps::Of::profileCheck) > kProfileCheckAge) {
        m_stamps.stamp(RoundStamps::Of::profileCheck);
        async::detach(refreshProfile(), lcStore, u"Profile refresh"_s);
    }

    const std::chrono::milliseconds feedAge = streamConnected() ? kActivationFeedAgeConnected : kActivationFeedAge;
    if (m_stamps.age(RoundStamps::Of::feedAttempt) >= feedAge) pullFeedSoon();
}
