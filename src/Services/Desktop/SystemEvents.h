#pragma once

#include "Support/AsyncClock.h"

#include <QDBusConnection>
#include <QDate>
#include <QDateTime>
#include <QObject>

class QDBusObjectPath;
class QSocketNotifier;

// What the program hears about the machine it runs on: sleep and wake, the
// screens going dark, the screen lock, changes of the wall clock, the calendar
// day and the time zone, and the application coming to the front. Each signal
// is emitted on the main thread, once per change.
class SystemEvents : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

signals:
    void willSleep();
    void didWake();
    void screensDidSleep();
    void screensDidWake();
    void screenLocked();
    void screenUnlocked();
    // The wall clock was set (by hand or by a time service), not its regular passage.
    void clockChanged();
    // The local calendar day changed: at midnight, or after a clock, time-zone or sleep jump.
    void dayChanged();
    void timeZoneChanged();
    void didBecomeActive();
};

// Emits exactly what a test tells it to.
class ManualSystemEvents : public SystemEvents {
    Q_OBJECT

public:
    using SystemEvents::SystemEvents;

    void sendWillSleep() { emit willSleep(); }
    void sendDidWake() { emit didWake(); }
    void sendScreensDidSleep() { emit screensDidSleep(); }
    void sendScreensDidWake() { emit screensDidWake(); }
    void sendScreenLocked() { emit screenLocked(); }
    void sendScreenUnlocked() { emit screenUnlocked(); }
    void sendClockChanged() { emit clockChanged(); }
    void sendDayChanged() { emit dayChanged(); }
    void sendTimeZoneChanged() { emit timeZoneChanged(); }
    void sendDidBecomeActive() { emit didBecomeActive(); }
};

// The desktop's sources:
// - sleep and wake: logind's PrepareForSleep on the system bus;
// - lock and unlock: our logind session's LockedHint property, read when the session is
//   found and followed from then on, together with the screen saver's active state: the
//   screen counts as locked while either says so. (Lock and Unlock are only requests to
//   the locker; a locker that never updates the hint still unlocks with the screen saver.)
// - screens asleep: ActiveChanged of org.freedesktop.ScreenSaver or org.gnome.ScreenSaver
//   on the session bus;
// - clock set: a timerfd armed with TFD_TIMER_CANCEL_ON_SET;
// - time zone: timedate1's Timezone property on the system bus;
// - day change: a timer on `clock` to the next local midnight, checked again after every jump;
// - activation: the application's state.
// Signals are accepted only from the current owner of each service's bus name.
// A service that is missing costs one log line and its events; nothing else.
class DBusSystemEvents final : public SystemEvents {
    Q_OBJECT

public:
    // The day is read from `clock`, and its timer runs on it; the clock must outlive this object.
    explicit DBusSystemEvents(async::Clock& clock = async::Clock::system(), QObject* parent = nullptr);
    DBusSystemEvents(const QDBusConnection& systemBus, const QDBusConnection& sessionBus,
                     async::Clock& clock = async::Clock::system(), QObject* parent = nullptr);
    ~DBusSystemEvents() override;

    // The first moment of the local calendar day after the one `now` falls on.
    static QDateTime nextDayStart(const QDateTime& now);

private slots:
    void onPrepareForSleep(bool start);
    void onSessionProperties(const QString& interface, const QVariantMap& changed, const QStringList& invalidated);
    void onScreenSaverActive(bool active);
    void onTimedateProperties(const QString& interface, const QVariantMap& changed, const QStringList& invalidated);

private:
    void watchSystemBus();
    void watchSessionBus();
    void watchSession(const QString& path);
    void watchClock();
    void watchApplication();
    void readLockedHint();
    void onClockFd();
    void reportIfAbsent(QDBusConnection bus, const QStringList& names, const QString& line);

    void setAsleep(bool asleep);
    void setScreensAsleep(bool asleep);
    // The lock follows the session's hint and the screen saver.
    void setLockedHint(bool locked);
    void updateLocked();
    void setLocked(bool locked);
    void checkDay();
    void armDayTimer();
    bool armClockFd();

    QDBusConnection m_system;
    QDBusConnection m_session;
    QString m_sessionPath;
    bool m_asleep = false;
    bool m_screensAsleep = false;
    bool m_lockedHint = false;
    bool m_screenSaverActive = false;
    bool m_locked = false;

    async::Clock& m_clock;
    QDate m_day;
    async::Clock::TimerId m_dayTimer = 0;

    int m_clockFd = -1;
    QSocketNotifier* m_clockNotifier = nullptr;
};
