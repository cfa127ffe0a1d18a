#include "Services/Desktop/SystemEvents.h"
#include "Support/AppPaths.h"
#include "Support/AsyncClock.h"
#include "Support/DebugLog.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

#include <cstdlib>
#include <ctime>

namespace tst_SystemEvents {
// The parts of logind that the program talks to, served from a second bus connection.
class FakeLogindManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")
public:
    static constexpr auto kSessionPath = "/org/freedesktop/login1/session/_32";
    QStringList askedFor;
public slots:
    QDBusObjectPath GetSession(const QString& id) {
        askedFor.append(id);
        return QDBusObjectPath(kSessionPath);
    }
};

class FakeLogindSession : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Session")
    Q_PROPERTY(bool LockedHint READ readLockedHint)
public:
    bool lockedHint = false;
    // How often the hint was read over the bus.
    int reads = 0;
    bool readLockedHint() {
        ++reads;
        return lockedHint;
    }
};

namespace {

const QString kFake = QStringLiteral("fake-desktop");
const QString kStranger = QStringLiteral("stranger");

// Records the events in the order they arrive.
struct EventLog {
    QStringList seen;
    explicit EventLog(SystemEvents& e) {
        const auto note = [this](const char* name) { return [this, name] { seen.append(QString::fromLatin1(name)); }; };
        QObject::connect(&e, &SystemEvents::willSleep, note("willSleep"));
        QObject::connect(&e, &SystemEvents::didWake, note("didWake"));
        QObject::connect(&e, &SystemEvents::screensDidSleep, note("screensDidSleep"));
        QObject::connect(&e, &SystemEvents::screensDidWake, note("screensDidWake"));
        QObject::connect(&e, &SystemEvents::screenLocked, note("screenLocked"));
        QObject::connect(&e, &SystemEvents::screenUnlocked, note("screenUnlocked"));
        QObject::connect(&e, &SystemEvents::clockChanged, note("clockChanged"));
        QObject::connect(&e, &SystemEvents::dayChanged, note("dayChanged"));
        QObject::connect(&e, &SystemEvents::timeZoneChanged, note("timeZoneChanged"));
        QObject::connect(&e, &SystemEvents::didBecomeActive, note("didBecomeActive"));
    }
};

QDBusMessage signalMessage(const QString& path, const QString& interface, const QString& name,
                           const QVariantList& args) {
    QDBusMessage m = QDBusMessage::createSignal(path, interface, name);
    m.setArguments(args);
    return m;
}

// Sends `m` from `bus` and returns once the bus daemon has routed it.
void sendAndSettle(QDBusConnection bus, const QDBusMessage& m) {
    QVERIFY(bus.send(m));
    bus.call(QDBusMessage::createMethodCall("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                            "GetId"));
}

QDateTime at(int y, int mo, int d, int h, int mi, int s, int ms = 0) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms));
}

// Keeps the test's local zone for the length of a scope.
struct LocalZone {
    QByteArray previous = qgetenv("TZ");
    bool hadOne = qEnvironmentVariableIsSet("TZ");
    explicit LocalZone(const char* zone) {
        qputenv("TZ", zone);
        ::tzset();
    }
    ~LocalZone() {
        if (hadOne) qputenv("TZ", previous);
        else qunsetenv("TZ");
        ::tzset();
    }
};

// Our lines in the debug log, without their time stamps.
QStringList systemEventLines() {
    QStringList out;
    for (const QString& line : DebugLog::shared().lines())
        if (const qsizetype at = line.indexOf("System events: "); at >= 0) out.append(line.mid(at));
    return out;
}

}  // namespace

class TestSystemEvents : public QObject {
    Q_OBJECT

    QTemporaryDir dataFolder;
    std::optional<QDBusConnection> fake;
    FakeLogindManager manager;
    FakeLogindSession session;

    // A second client of the session bus that owns the services named.
    void serve(const QStringList& names) {
        fake = QDBusConnection::connectToBus(QDBusConnection::SessionBus, kFake);
        QVERIFY(fake->isConnected());
        // The bus may take a moment to free a name the last test's connection held.
        for (const QString& n : names) QTRY_VERIFY2(fake->registerService(n), qPrintable(n));
        QVERIFY(fake->registerObject("/org/freedesktop/login1", &manager, QDBusConnection::ExportAllSlots));
        QVERIFY(fake->registerObject(FakeLogindManager::kSessionPath, &session, QDBusConnection::ExportAllProperties));
    }

    // Takes the fakes off the bus before their connection goes. A call that reached
    // them (the events' GetSession or LockedHint read, say) is answered while the
    // connection still lives, and none can reach them afterwards: dropping a
    // connection while calls for its objects are still queued lets QtDBus deliver
    // them through the connection after it is destroyed, and crash.
    void stopServing() {
        if (!fake) return;
        fake->unregisterObject("/org/freedesktop/login1", QDBusConnection::UnregisterTree);
        QCoreApplication::sendPostedEvents();
        fake.reset();
        QDBusConnection::disconnectFromBus(kFake);
    }

    // The session bus stands in for the system bus: both carry the fakes.
    static QDBusConnection bus() { return QDBusConnection::sessionBus(); }

private slots:
    void initTestCase() {
        if (!bus().isConnected()) QSKIP("needs a session bus: run under dbus-run-session (scripts/test-session.sh)");
        QVERIFY(dataFolder.isValid());
        AppPaths::setDataDirectoryForTesting(dataFolder.path());
    }

    void init() {
        manager.askedFor.clear();
        session.lockedHint = false;
        session.reads = 0;
    }

    void cleanup() {
        stopServing();
        QDBusConnection::disconnectFromBus(kStranger);
    }

    void screenSaverActiveChanged_data() {
        QTest::addColumn<QString>("service");
        QTest::addColumn<QStringList>("paths");
        QTest::newRow("freedesktop") << "org.freedesktop.ScreenSaver"
                                     << QStringList{"/org/freedesktop/ScreenSaver", "/ScreenSaver"};
        QTest::newRow("gnome") << "org.gnome.ScreenSaver" << QStringList{"/org/gnome/ScreenSaver"};
    }
    void screenSaverActiveChanged() {
        QFETCH(QString, service);
        QFETCH(QStringList, paths);
        DBusSystemEvents events(bus(), bus());
        EventLog log(events);
        QSignalSpy woke(&events, &SystemEvents::screensDidWake);
        QSignalSpy slept(&events, &SystemEvents::screensDidSleep);
        serve({service});  // a screen saver that starts after us is still heard, once
                           // the bus has told us who owns the name: keep trying until then
        for (const QDeadlineTimer deadline(30000); slept.isEmpty() && !deadline.hasExpired();) {
            fake->send(signalMessage(paths.first(), service, "ActiveChanged", {true}));
            slept.wait(50);
        }
        for (const QString& path : paths)  // repeats, also from other objects, count once
            fake->send(signalMessage(path, service, "ActiveChanged", {true}));
        fake->send(signalMessage(paths.first(), service, "ActiveChanged", {false}));
        QVERIFY(woke.wait());
        // An active screen saver also locks the screen; it unlocks after the screens wake.
        QCOMPARE(log.seen, (QStringList{"screensDidSleep", "screenLocked", "screensDidWake", "screenUnlocked"}));
    }

    void signalsFromOthersThanTheOwnerAreIgnored() {
        serve({"org.freedesktop.ScreenSaver"});
        DBusSystemEvents events(bus(), bus());
        EventLog log(events);
        QSignalSpy slept(&events, &SystemEvents::screensDidSleep);

        // Anyone on the bus can send this; only the screen saver's word counts.
        auto stranger = QDBusConnection::connectToBus(QDBusConnection::SessionBus, kStranger);
        sendAndSettle(stranger, signalMessage("/org/freedesktop/ScreenSaver", "org.freedesktop.ScreenSaver",
                                              "ActiveChanged", {true}));
        fake->send(
            signalMessage("/org/freedesktop/ScreenSaver", "org.freedesktop.ScreenSaver", "ActiveChanged", {false}));
        fake->send(
            signalMessage("/org/freedesktop/ScreenSaver", "org.freedesktop.ScreenSaver", "ActiveChanged", {true}));
        QVERIFY(slept.wait());
        QCOMPARE(log.seen, (QStringList{"screensDidSleep", "screenLocked"}));
    }

    void logindSleepAndTheLockedHint() {
        serve({"org.freedesktop.login1", "org.freedesktop.timedate1", "org.freedesktop.ScreenSaver"});
        DBusSystemEvents events(bus(), bus());
        EventLog log(events);
        const QString sessionPath = FakeLogindManager::kSessionPath;
        const QString sessionIface = "org.freedesktop.login1.Session";
        const auto properties = [&](const QString& iface, const QVariantMap& changed, const QStringList& gone) {
            fake->send(signalMessage(sessionPath, "org.freedesktop.DBus.Properties", "PropertiesChanged",
                                     {iface, changed, gone}));
        };

        // The session's signals are heard once its path is known. Its hint is read
        // then, after the program has asked for them: once the read was answered, a
        // change sent now comes after that answer.
        QTRY_COMPARE(session.reads, 1);
        QCOMPARE(manager.askedFor, QStringList{"auto"});
        QSignalSpy locked(&events, &SystemEvents::screenLocked);
        properties(sessionIface, {{"LockedHint", true}}, {});
        QVERIFY(locked.wait());
        QSignalSpy unlocked(&events, &SystemEvents::screenUnlocked);
        properties(sessionIface, {{"LockedHint", false}}, {});
        QVERIFY(unlocked.wait());

        // A request to lock is no lock: only the locker's report counts. (The sleep
        // that follows on the same connection shows the request was heard.)
        QSignalSpy woke(&events, &SystemEvents::didWake);
        const QString managerIface = "org.freedesktop.login1.Manager";
        fake->send(signalMessage(sessionPath, sessionIface, "Lock", {}));
        fake->send(signalMessage("/org/freedesktop/login1", managerIface, "PrepareForSleep", {true}));
        fake->send(signalMessage("/org/freedesktop/login1", managerIface, "PrepareForSleep", {false}));
        QVERIFY(woke.wait());

        // The hint as a changed value and as an invalidation; other interfaces and properties count for nothing.
        properties("org.freedesktop.login1.User", {{"LockedHint", true}}, {});
        properties(sessionIface, {{"Active", true}}, {});
        session.lockedHint = true;
        properties(sessionIface, {}, {"LockedHint"});
        QVERIFY(locked.wait());
        session.lockedHint = false;
        properties(sessionIface, {}, {"LockedHint"});
        QVERIFY(unlocked.wait());

        QCOMPARE(log.seen, (QStringList{"screenLocked", "screenUnlocked", "willSleep", "didWake", "screenLocked",
                                        "screenUnlocked"}));
    }

    void theLockFollowsTheHintAndTheScreenSaver() {
        serve({"org.freedesktop.login1", "org.freedesktop.timedate1", "org.freedesktop.ScreenSaver"});
        session.lockedHint = true;  // locked before the program started
        DBusSystemEvents events(bus(), bus());
        EventLog log(events);
        QSignalSpy locked(&events, &SystemEvents::screenLocked);
        QVERIFY(locked.wait());
        const QString sessionPath = FakeLogindManager::kSessionPath;
        const auto hint = [&](bool value) {
            fake->send(signalMessage(
                sessionPath, "org.freedesktop.DBus.Properties", "PropertiesChanged",
                {QString("org.freedesktop.login1.Session"), QVariantMap{{"LockedHint", value}}, QStringList()}));
        };
        const auto saver = [&](bool active) {
            fake->send(signalMessage("/org/freedesktop/ScreenSaver", "org.freedesktop.ScreenSaver", "ActiveChanged",
                                     {active}));
        };
        QSignalSpy unlocked(&events, &SystemEvents::screenUnlocked);
        QSignalSpy woke(&events, &SystemEvents::screensDidWake);

        // Locked while either says so.
        saver(true);
        hint(false);
        saver(false);
        QVERIFY(unlocked.wait());
        // A locker that never touches the hint: the screen saver alone locks and unlocks.
        saver(true);
        saver(false);
        QVERIFY(woke.wait());
        QTRY_COMPARE(unlocked.count(), 2);
        QCOMPARE(log.seen, (QStringList{"screenLocked", "screensDidSleep", "screensDidWake", "screenUnlocked",
                                        "screensDidSleep", "screenLocked", "screensDidWake", "screenUnlocked"}));
    }

    void timeZoneChangeAndTheDay() {
        serve({"org.freedesktop.login1", "org.freedesktop.timedate1", "org.freedesktop.ScreenSaver"});
        async::ManualClock clock(at(2026, 3, 14, 23, 30, 0));
        DBusSystemEvents events(bus(), bus(), clock);
        EventLog log(events);
        QSignalSpy zone(&events, &SystemEvents::timeZoneChanged);
        const auto timezone = [&](const QVariantMap& changed, const QStringList& gone) {
            fake->send(signalMessage("/org/freedesktop/timedate1", "org.freedesktop.DBus.Properties",
                                     "PropertiesChanged", {QString("org.freedesktop.timedate1"), changed, gone}));
        };

        timezone({{"NTP", true}}, {});  // not the zone
        timezone({{"Timezone", "Europe/Berlin"}}, {});
        QVERIFY(zone.wait());
        clock.setNow(clock.now().addSecs(3600));  // the new zone puts us past midnight
        timezone({}, {"Timezone"});
        QVERIFY(zone.wait());
        QCOMPARE(log.seen, (QStringList{"timeZoneChanged", "timeZoneChanged", "dayChanged"}));
    }

    void dayTimer() {
        using std::chrono::milliseconds;
        // Served from the start: the owner of a name that appears later is known
        // only some time after it appears, and signals sent before that are lost.
        serve({"org.freedesktop.login1", "org.freedesktop.timedate1", "org.freedesktop.ScreenSaver"});
        async::ManualClock clock(at(2026, 3, 14, 23, 59, 50));
        DBusSystemEvents events(bus(), bus(), clock);
        QSignalSpy day(&events, &SystemEvents::dayChanged);
        QCOMPARE(clock.nextTimerIn(), std::optional(milliseconds(10'250)));

        // A timer that fires early (here: the wall clock was set back meanwhile) finds the same day.
        clock.setNow(at(2026, 3, 14, 23, 59, 49, 650));
        clock.advance(milliseconds(10'250));
        QCOMPARE(clock.now(), at(2026, 3, 14, 23, 59, 59, 900).toUTC());
        QCOMPARE(day.count(), 0);
        QCOMPARE(clock.nextTimerIn(), std::optional(milliseconds(350)));

        clock.advance(milliseconds(350));
        QCOMPARE(clock.now(), at(2026, 3, 15, 0, 0, 0, 250).toUTC());
        QCOMPARE(day.count(), 1);
        QCOMPARE(clock.nextTimerIn(), std::optional(milliseconds(24 * 3600'000)));
        // Firing again on the same day changes nothing.
        clock.setNow(clock.now().addDays(-1));
        clock.advance(milliseconds(24 * 3600'000));
        QCOMPARE(day.count(), 1);

        // Waking a day later: timers stood still, the wake looks at the day.
        QSignalSpy woke(&events, &SystemEvents::didWake);
        fake->send(
            signalMessage("/org/freedesktop/login1", "org.freedesktop.login1.Manager", "PrepareForSleep", {true}));
        clock.setNow(at(2026, 3, 16, 8, 0, 0));
        fake->send(
            signalMessage("/org/freedesktop/login1", "org.freedesktop.login1.Manager", "PrepareForSleep", {false}));
        QVERIFY(woke.wait());
        QCOMPARE(day.count(), 2);
    }

    void nextDayStart_data() {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QString>("now");  // local times, read in `zone`
        QTest::addColumn<QString>("next");
        QTest::newRow("evening") << QByteArray("Europe/Berlin") << "2026-03-14T21:15:00"
                                 << "2026-03-15T00:00:00";
        QTest::newRow("exactly midnight") << QByteArray("Europe/Berlin") << "2026-03-15T00:00:00"
                                          << "2026-03-16T00:00:00";
        QTest::newRow("short day") << QByteArray("Europe/Berlin") << "2026-03-29T00:30:00"
                                   << "2026-03-30T00:00:00";
        QTest::newRow("year end") << QByteArray("Europe/Berlin") << "2026-12-31T23:59:59"
                                  << "2027-01-01T00:00:00";
        // Clocks jump from 00:00 to 01:00: that day begins at one.
        QTest::newRow("no midnight") << QByteArray("America/Santiago") << "2026-09-05T12:00:00"
                                     << "2026-09-06T01:00:00";
    }
    void nextDayStart() {
        QFETCH(QByteArray, zone);
        QFETCH(QString, now);
        QFETCH(QString, next);
        LocalZone local(zone.constData());
        const QDateTime start = DBusSystemEvents::nextDayStart(QDateTime::fromString(now, Qt::ISODate));
        QCOMPARE(start.toString(Qt::ISODate), next);
        QCOMPARE(start, QDateTime::fromString(next, Qt::ISODate));
        // The same instant given in UTC finds the same local day.
        QCOMPARE(DBusSystemEvents::nextDayStart(QDateTime::fromString(now, Qt::ISODate).toUTC()), start);
    }

    void missingServicesCostOneLineEach() {
        QCoreApplication::sendPostedEvents();  // lines the earlier tests still had on their way
        DebugLog::shared().clear();
        auto noBus = QDBusConnection::connectToBus(QString("unix:path=/nonexistent/bus"), "no-bus");
        {
            DBusSystemEvents events(noBus, bus());  // no system bus, and no screen saver on the session bus
            QTRY_COMPARE(systemEventLines().size(), 2);
        }
        QDBusConnection::disconnectFromBus("no-bus");
        const QStringList lines = systemEventLines();
        QCOMPARE(lines.size(), 2);
        QVERIFY(lines.contains("System events: no system bus; sleep, wake, lock and time-zone events are off"));
        QVERIFY(lines.contains("System events: no screen saver service; screen sleep events are off"));
    }

    void activation() {
        DBusSystemEvents events(bus(), bus());
        QSignalSpy active(&events, &SystemEvents::didBecomeActive);
        QWindow window;
        window.show();
        window.requestActivate();
        QTRY_COMPARE(active.count(), 1);
    }

    // Setting the clock needs CAP_SYS_TIME and moves the whole machine's clock,
    // so the timerfd path only runs where that has been allowed explicitly.
    void clockSet() {
        if (qgetenv("PLENWICK_TEST_SET_CLOCK") != "1")
            QSKIP("setting the system clock is off (PLENWICK_TEST_SET_CLOCK=1 allows it)");
        DBusSystemEvents events(bus(), bus());
        QSignalSpy changed(&events, &SystemEvents::clockChanged);
        timespec ts{};
        QCOMPARE(clock_gettime(CLOCK_REALTIME, &ts), 0);
        QCOMPARE(clock_settime(CLOCK_REALTIME, &ts), 0);  // the same time: still a set
        QVERIFY(changed.wait());
        QCOMPARE(clock_gettime(CLOCK_REALTIME, &ts), 0);
        QCOMPARE(clock_settime(CLOCK_REALTIME, &ts), 0);  // re-armed after the first
        QVERIFY(changed.wait());
    }
};

QTEST_MAIN(TestSystemEvents)
}  // namespace tst_SystemEvents
#include "tst_SystemEvents.moc"
