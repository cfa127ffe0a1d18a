/*
 * Turns D-Bus signals, a timerfd and a timer to midnight into the signals of SystemEvents. The
 * constructor notes today's date, arms the day timer and then starts four watchers that don't
 * depend on each other, so a missing source leaves the others running. Sleep, screen and lock
 * reports go through setters that compare them with the stored state, so a repeated report emits
 * nothing. Waking, a set clock, a new time zone and the day timer all end in checkDay, which
 * compares the date with m_day and arms the timer again.
 */
#include "Services/Desktop/SystemEvents.h"

#include "Support/Calendar.h"
#include "Support/DebugLog.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QPointer>
#include <QSocketNotifier>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <limits>
#include <sys/timerfd.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

const auto kDBusService = u"org.freedesktop.DBus"_s;
const auto kDBusPath = u"/org/freedesktop/DBus"_s;
const auto kProperties = u"org.freedesktop.DBus.Properties"_s;

const auto kLogind = u"org.freedesktop.login1"_s;
const auto kLogindPath = u"/org/freedesktop/login1"_s;
const auto kLogindManager = u"org.freedesktop.login1.Manager"_s;
const auto kLogindSession = u"org.freedesktop.login1.Session"_s;

const auto kTimedate = u"org.freedesktop.timedate1"_s;
const auto kTimedatePath = u"/org/freedesktop/timedate1"_s;

const auto kFreedesktopScreenSaver = u"org.freedesktop.ScreenSaver"_s;
const auto kGnomeScreenSaver = u"org.gnome.ScreenSaver"_s;

// Fire a little after midnight, so the new day has surely begun when we look.
constexpr qint64 kDayMarginMs = 250;

}  // namespace

DBusSystemEvents::DBusSystemEvents(async::Clock& clock, QObject* parent)
    : DBusSystemEvents(QDBusConnection::systemBus(), QDBusConnection::sessionBus(), clock, parent) {}

DBusSystemEvents::DBusSystemEvents(const QDBusConnection& systemBus, const QDBusConnection& sessionBus,
                                   async::Clock& clock, QObject* parent)
    : SystemEvents(parent), m_system(systemBus), m_session(sessionBus), m_clock(clock) {
    // The date has to be known before checkDay can run: a null m_day would differ from any real
    // date, and the first check would announce a day change that never happened.
    m_day = m_clock.now().toLocalTime().date();
    armDayTimer();

    watchSystemBus();
    watchSessionBus();
    watchClock();
    watchApplication();
}

DBusSystemEvents::~DBusSystemEvents() {
    m_clock.stopTimer(m_dayTimer);
    // The notifier goes before its descriptor is closed, so Qt is no longer watching that number
    // when the system hands it out again. It was created without a parent, so nothing else deletes
    // it.
    delete m_clockNotifier;
    if (m_clockFd >= 0) ::close(m_clockFd);
}

// --- system bus: logind and timedate1 ---

void DBusSystemEvents::watchSystemBus() {
    if (!m_system.isConnected()) {
        DebugLog::log(u"System events: no system bus; sleep, wake, lock and time-zone events are off"_s);
        return;
    }
    // D-Bus subscriptions take the slot as text. Renaming a slot or changing its parameter types
    // still compiles, but the subscription then fails at run time.
    m_system.connect(kLogind, kLogindPath, kLogindManager, u"PrepareForSleep"_s, this, SLOT(onPrepareForSleep(bool)));
    m_system.connect(kTimedate, kTimedatePath, kProperties, u"PropertiesChanged"_s, this,
                     SLOT(onTimedateProperties(QString, QVariantMap, QStringList)));

    // "auto": this process's session, or else the user's graphical one.
    auto call = QDBusMessage::createMethodCall(kLogind, kLogindPath, kLogindManager, u"GetSession"_s);
    call << u"auto"_s;
    // The call is asynchronous so that construction doesn't wait for the bus. The watcher is a
    // child of this object, so a reply that comes after destruction finds no callback left.
    auto* watcher = new QDBusPendingCallWatcher(m_system.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        const QDBusPendingReply<QDBusObjectPath> reply = *w;
        if (!reply.isError()) {
            watchSession(reply.value().path());
            return;
        }
        // These two names mean that nobody provides logind, so sleep events are lost as well. Any
        // other error costs the lock events alone, because PrepareForSleep was subscribed to
        // without needing a session.
        const QString name = reply.error().name();
        if (name == u"org.freedesktop.DBus.Error.ServiceUnknown"_s ||
            name == u"org.freedesktop.DBus.Error.NameHasNoOwner"_s)
            DebugLog::log(u"System events: logind is not running; sleep, wake and lock events are off"_s);
        else
            DebugLog::log(
                u"System events: no login session found (%1); lock events are off"_s.arg(reply.error().message()));
    });

    reportIfAbsent(m_system, {kTimedate},
                   u"System events: timedate1 is not available; time-zone changes are not seen"_s);
}

void DBusSystemEvents::watchSession(const QString& path) {
    m_sessionPath = path;
    // Subscribe first, read second: a change that falls between the two still arrives as a signal,
    // where the opposite order could miss it.
    m_system.connect(kLogind, path, kProperties, u"PropertiesChanged"_s, this,
                     SLOT(onSessionProperties(QString, QVariantMap, QStringList)));
    // The screen may be locked already.
    readLockedHint();
}

void DBusSystemEvents::onPrepareForSleep(bool start) { setAsleep(start); }

void DBusSystemEvents::onSessionProperties(const QString& interface, const QVariantMap& changed,
                                           const QStringList& invalidated) {
    // PropertiesChanged is one signal shared by all interfaces of the object; its first argument
    // names the interface that changed.
    if (interface != kLogindSession) return;
    // The signal carries a property either with its new value in `changed` or by name alone in
    // `invalidated`. In the second case the value has to be fetched.
    if (const auto it = changed.constFind(u"LockedHint"_s); it != changed.constEnd()) setLockedHint(it->toBool());
    else if (invalidated.contains(u"LockedHint"_s)) readLockedHint();
}

void DBusSystemEvents::readLockedHint() {
    auto call = QDBusMessage::createMethodCall(kLogind, m_sessionPath, kProperties, u"Get"_s);
    call << kLogindSession << u"LockedHint"_s;
    auto* watcher = new QDBusPendingCallWatcher(m_system.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        const QDBusPendingReply<QDBusVariant> reply = *w;
        // A failed read keeps the hint as it was, which is "not locked" until a first value
        // arrives.
        if (!reply.isError()) setLockedHint(reply.value().variant().toBool());
    });
}

void DBusSystemEvents::onTimedateProperties(const QString& interface, const QVariantMap& changed,
                                            const QStringList& invalidated) {
    if (interface != kTimedate) return;
    // The zone's name isn't used here, so it doesn't matter which of the two lists mentions it.
    if (!changed.contains(u"Timezone"_s) && !invalidated.contains(u"Timezone"_s)) return;
    ::tzset();  // local-time conversions read the new zone from here on
    // The C library and Calendar take up the new zone before the signal, so listeners already
    // compute with it. The day is checked because the date may differ there: 23:30 in UTC is 01:30
    // of the next day in UTC+2. Even on the same date, midnight has moved and the timer needs
    // arming again.
    Calendar::systemZoneChanged();
    emit timeZoneChanged();
    checkDay();
}

// --- session bus: the screen saver ---

void DBusSystemEvents::watchSessionBus() {
    if (!m_session.isConnected()) {
        DebugLog::log(u"System events: no session bus; screen sleep events are off"_s);
        return;
    }
    // Any path: desktops emit it from more than one object; the state filters repeats.
    m_session.connect(kFreedesktopScreenSaver, QString(), kFreedesktopScreenSaver, u"ActiveChanged"_s, this,
                      SLOT(onScreenSaverActive(bool)));
    // Both services feed one slot. If a desktop announces the same change through both, the second
    // report matches the stored state and emits nothing.
    m_session.connect(kGnomeScreenSaver, QString(), kGnomeScreenSaver, u"ActiveChanged"_s, this,
                      SLOT(onScreenSaverActive(bool)));
    reportIfAbsent(m_session, {kFreedesktopScreenSaver, kGnomeScreenSaver},
                   u"System events: no screen saver service; screen sleep events are off"_s);
}

void DBusSystemEvents::onScreenSaverActive(bool active) {
    // The screens first: they wake before the screen unlocks.
    setScreensAsleep(active);
    m_screenSaverActive = active;
    updateLocked();
}

// Logs `line` once when none of `names` is owned or activatable on `bus`.
void DBusSystemEvents::reportIfAbsent(QDBusConnection bus, const QStringList& names, const QString& line) {
    // The lambdas copy what they capture, because the replies arrive after reportIfAbsent has
    // returned and its arguments are gone.
    const auto anyOf = [names](const QStringList& present) {
        return std::any_of(names.begin(), names.end(), [&](const QString& n) { return present.contains(n); });
    };
    const auto listCall = [](const QString& method) {
        return QDBusMessage::createMethodCall(kDBusService, kDBusPath, kDBusService, method);
    };
    auto* owned = new QDBusPendingCallWatcher(bus.asyncCall(listCall(u"ListNames"_s)), this);
    connect(owned, &QDBusPendingCallWatcher::finished, this, [=, this](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        const QDBusPendingReply<QStringList> reply = *w;
        // A failed ListNames doesn't settle the matter and leads on to the second question. A
        // service that isn't running but that the bus can start on demand also counts as present.
        if (!reply.isError() && anyOf(reply.value())) return;
        auto* activatable = new QDBusPendingCallWatcher(bus.asyncCall(listCall(u"ListActivatableNames"_s)), this);
        connect(activatable, &QDBusPendingCallWatcher::finished, this, [=](QDBusPendingCallWatcher* w2) {
            w2->deleteLater();
            const QDBusPendingReply<QStringList> names2 = *w2;
            if (!names2.isError() && anyOf(names2.value())) return;
            DebugLog::log(line);
        });
    });
}

// --- the wall clock ---

void DBusSystemEvents::watchClock() {
    // The timer is on CLOCK_REALTIME because that is the clock that can be set. Non-blocking mode
    // keeps a read with nothing to report from halting the main thread.
    m_clockFd = ::timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
    if (m_clockFd < 0 || !armClockFd()) {
        // The message reads errno before close() gets a chance to overwrite it.
        DebugLog::log(u"System events: clock watch unavailable (%1); clock changes are not seen"_s.arg(
            QString::fromLocal8Bit(std::strerror(errno))));
        if (m_clockFd >= 0) ::close(m_clockFd);
        // The destructor takes -1 to mean that there is nothing to close.
        m_clockFd = -1;
        return;
    }
    m_clockNotifier = new QSocketNotifier(m_clockFd, QSocketNotifier::Read);
    connect(m_clockNotifier, &QSocketNotifier::activated, this, &DBusSystemEvents::onClockFd);
}

// A timer at the end of time that the kernel cancels whenever the clock is set.
bool DBusSystemEvents::armClockFd() {
    itimerspec never{};
    never.it_value.tv_sec = std::numeric_limits<time_t>::max();
    // The kernel honours the cancel flag only together with an absolute time, hence the far-off
    // date instead of a long interval.
    return ::timerfd_settime(m_clockFd, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &never, nullptr) == 0;
}

void DBusSystemEvents::onClockFd() {
    quint64 expirations = 0;
    const ssize_t n = ::read(m_clockFd, &expirations, sizeof expirations);
    if (n < 0 && errno == EAGAIN) return;
    // After the clock is set, the read fails with ECANCELED, and that failure is the news. It is
    // noted before armClockFd, whose system call may change errno.
    const bool set = n < 0 && errno == ECANCELED;
    armClockFd();
    if (!set) return;
    emit clockChanged();
    checkDay();
}

// --- the calendar day ---

QDateTime DBusSystemEvents::nextDayStart(const QDateTime& now) {
    const QDateTime local = now.toLocalTime();
    // startOfDay is used instead of 00:00 because in some zones summer time begins at midnight;
    // that day then starts at 01:00.
    return local.date().addDays(1).startOfDay(Qt::LocalTime);
}

void DBusSystemEvents::checkDay() {
    const QDate today = m_clock.now().toLocalTime().date();
    // Any difference counts, so a clock set back to yesterday is reported too.
    if (today != m_day) {
        m_day = today;
        emit dayChanged();
    }
    // Armed even when the date is the same, since a set clock or a sleep changes how far away
    // midnight is.
    armDayTimer();
}

void DBusSystemEvents::armDayTimer() {
    m_clock.stopTimer(m_dayTimer);
    const QDateTime now = m_clock.now();
    // At 23:59:50.000 this gives 10,000 + 250 = 10,250 ms, so the timer fires at 00:00:00.250.
    const qint64 ms = std::max<qint64>(now.msecsTo(nextDayStart(now)), 0) + kDayMarginMs;
    m_dayTimer = m_clock.startPreciseTimer(std::chrono::milliseconds(ms), [self = QPointer(this)] {
        if (!self) return;
        // This timer has fired, so its id is forgotten before checkDay arms the next one.
        self->m_dayTimer = 0;
        self->checkDay();
    });
}

// --- the application ---

void DBusSystemEvents::watchApplication() {
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    // Without a GUI application there is no activation state to follow.
    if (!app) return;
    connect(app, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive) emit didBecomeActive();
    });
}

// --- state changes, each emitted once ---

void DBusSystemEvents::setAsleep(bool asleep) {
    if (asleep == m_asleep) return;
    m_asleep = asleep;
    if (asleep) {
        emit willSleep();
        return;
    }
    // After a night's sleep listeners hear didWake first and dayChanged second.
    emit didWake();
    // Timers stand still while the machine sleeps: look at the day now.
    checkDay();
}

void DBusSystemEvents::setScreensAsleep(bool asleep) {
    if (asleep == m_screensAsleep) return;
    m_screensAsleep = asleep;
    if (asleep) emit screensDidSleep();
    else emit screensDidWake();
}

void DBusSystemEvents::setLockedHint(bool locked) {
    // The hint is kept even if the combined state stays the same, because it decides the outcome
    // when the screen saver ends later.
    m_lockedHint = locked;
    updateLocked();
}

// With the hint set and the screen saver running, the end of the screen saver alone leaves the
// screen locked; it counts as unlocked once both are false.
void DBusSystemEvents::updateLocked() { setLocked(m_lockedHint || m_screenSaverActive); }

void DBusSystemEvents::setLocked(bool locked) {
    if (locked == m_locked) return;
    m_locked = locked;
    if (locked) emit screenLocked();
    else emit screenUnlocked();
}
