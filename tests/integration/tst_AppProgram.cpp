// The program itself on an X server (run under scripts/test-session.sh): it
// shows its main window, a later launch hands its link to it and exits, it
// quits cleanly on SIGTERM, its main window opens again at the frame it had,
// and a termination signal ends it in time even while its main thread is held.
// Skipped without a display.
#include "Services/Desktop/SingleInstance.h"
#include "TestConfig.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusVirtualObject>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <csignal>

namespace tst_AppProgram {
using namespace Qt::StringLiterals;

namespace {

QString run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(10000)) return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The ids and frames ("1400x880+0+0") of the top-level windows titled exactly `title` that are on screen.
QStringList shownWindows(const QString& title) {
    // As xwininfo lists them:   0x20000c "Plenwick": ("plenwick" "Plenwick")  1400x880+0+0  +0+0
    static const QRegularExpression line(u"^\\s*(0x[0-9a-f]+) \"(.*)\": \\(.*\\)\\s+(\\d+x\\d+[+-]\\d+[+-]\\d+)\\s"_s);
    QStringList shown;
    const QStringList lines = run(u"xwininfo"_s, {u"-root"_s, u"-children"_s}).split(u'\n');
    for (const QString& text : lines) {
        const QRegularExpressionMatch match = line.match(text);
        if (!match.hasMatch() || match.captured(2) != title) continue;
        if (!run(u"xwininfo"_s, {u"-id"_s, match.captured(1)}).contains(u"Map State: IsViewable"_s)) continue;
        shown << match.captured(1) + u' ' + match.captured(3);
    }
    return shown;
}

// Takes every call and answers none, as a desktop service that has hung. Other
// suites' programs share the bus and may ask it too: only a call from the
// program under test counts.
class SilentService : public QDBusVirtualObject {
public:
    bool handleMessage(const QDBusMessage& message, const QDBusConnection&) override {
        QMutexLocker lock(&m_lock);  // called on the bus's own thread
        m_callers.insert(message.service());
        return true;
    }
    QString introspect(const QString&) const override { return {}; }
    bool calledBy(qint64 pid) const {
        QSet<QString> callers;
        {
            QMutexLocker lock(&m_lock);
            callers = m_callers;
        }
        QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface();
        return std::any_of(callers.cbegin(), callers.cend(), [&](const QString& caller) {
            const QDBusReply<uint> owner = bus->servicePid(caller);
            return owner.isValid() && qint64(owner.value()) == pid;
        });
    }

private:
    mutable QMutex m_lock;
    QSet<QString> m_callers;
};

}  // namespace

class TestAppProgram : public QObject {
    Q_OBJECT

    QTemporaryDir m_home;
    QProcessEnvironment m_environment;
    QProcess m_program;

    // A later launch of the program with `arguments`; returns its exit code, or -1 when it did not end.
    int launchAgain(const QStringList& arguments) {
        QProcess later;
        later.setProcessEnvironment(m_environment);
        later.setProcessChannelMode(QProcess::ForwardedChannels);
        later.start(QStringLiteral(PLENWICK_APP_PATH), arguments);
        if (!later.waitForFinished(20000)) {
            later.kill();
            later.waitForFinished();
            return -1;
        }
        return later.exitStatus() == QProcess::NormalExit ? later.exitCode() : -1;
    }
    // The same, tried again while it ends saying the running program did not
    // answer (1): on a loaded machine the running program can be busy drawing
    // for longer than a launch waits for its answer (10 s), as a user who
    // launches again meets it.
    int launchUntilAnswered(const QStringList& arguments) {
        int code = 1;
        for (int attempt = 0; attempt < 3 && code == 1; ++attempt) code = launchAgain(arguments);
        return code;
    }

private slots:
    void initTestCase() {
        if (qEnvironmentVariableIsEmpty("DISPLAY")) QSKIP("needs an X server (scripts/test-session.sh under xvfb-run)");
        if (QStandardPaths::findExecutable(u"xwininfo"_s).isEmpty()) QSKIP("needs xwininfo (x11-utils)");
        QVERIFY(m_home.isValid());

        // Its own home and folders, so the program touches nothing of the user's;
        // on the display itself rather than the offscreen platform the unit tests use.
        m_environment = QProcessEnvironment::systemEnvironment();
        m_environment.remove(u"QT_QPA_PLATFORM"_s);
        for (const auto& [variable, folder] : {std::pair{"HOME", "home"},
                                               {"XDG_DATA_HOME", "data"},
                                               {"XDG_CONFIG_HOME", "config"},
                                               {"XDG_CACHE_HOME", "cache"},
                                               {"XDG_RUNTIME_DIR", "run"}}) {
            const QString path = m_home.filePath(QString::fromLatin1(folder));
            QVERIFY(QDir().mkpath(path));
            m_environment.insert(QString::fromLatin1(variable), path);
        }
        QVERIFY(
            QFile::setPermissions(m_home.filePath(u"run"_s), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }

    void cleanupTestCase() {
        if (m_program.state() != QProcess::NotRunning) {
            m_program.kill();
            m_program.waitForFinished();
        }
    }

    void showsItsMainWindow() {
        QVERIFY(shownWindows(u"Plenwick"_s).isEmpty());
        m_program.setProcessEnvironment(m_environment);
        m_program.setProcessChannelMode(QProcess::ForwardedChannels);
        m_program.start(QStringLiteral(PLENWICK_APP_PATH), {u"-PlenwickFixtures"_s});
        QVERIFY(m_program.waitForStarted());
        QTRY_COMPARE_WITH_TIMEOUT(shownWindows(u"Plenwick"_s).size(), 1, 30000);
        QVERIFY(shownWindows(u"Plenwick"_s).first().contains(u" 1400x880+"_s));
    }

    void laterLaunchHandsItsLinkToTheRunningProgram() {
        QCOMPARE(m_program.state(), QProcess::Running);
        QCOMPARE(launchUntilAnswered({u"plenwick://connect/slack"_s}), 0);
        QCOMPARE(launchUntilAnswered({}), 0);
        // Still the one program, with its one main window.
        QCOMPARE(m_program.state(), QProcess::Running);
        QCOMPARE(shownWindows(u"Plenwick"_s).size(), 1);
    }

    void quitsCleanlyOnSigterm() {
        m_program.terminate();
        QVERIFY(m_program.waitForFinished(20000));
        QCOMPARE(m_program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(m_program.exitCode(), 0);
        QVERIFY(shownWindows(u"Plenwick"_s).isEmpty());

        // With the program gone, the next launch runs on its own.
        QProcess next;
        next.setProcessEnvironment(m_environment);
        next.setProcessChannelMode(QProcess::ForwardedChannels);
        next.start(QStringLiteral(PLENWICK_APP_PATH), {});
        QVERIFY(next.waitForStarted());
        QTRY_COMPARE_WITH_TIMEOUT(shownWindows(u"Plenwick"_s).size(), 1, 30000);
        next.terminate();
        QVERIFY(next.waitForFinished(20000));
        QCOMPARE(next.exitCode(), 0);
    }

    // The frame the main window had is kept when the program quits, and the
    // next launch opens exactly at the frame kept.
    void mainWindowOpensAtItsSavedFrame() {
        const QString defaults = m_home.filePath(u"config/Plenwick/Plenwick.conf"_s);
        const QString key = u"window.main.frame"_s;
        QCOMPARE(QSettings(defaults, QSettings::IniFormat).value(key).toRect().size(), QSize(1400, 880));
        QSettings(defaults, QSettings::IniFormat).setValue(key, QRect(130, 70, 1180, 700));

        QProcess program;
        program.setProcessEnvironment(m_environment);
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        program.start(QStringLiteral(PLENWICK_APP_PATH), {});
        QVERIFY(program.waitForStarted());
        QTRY_COMPARE_WITH_TIMEOUT(shownWindows(u"Plenwick"_s).size(), 1, 30000);
        QCOMPARE(shownWindows(u"Plenwick"_s).first().section(u' ', 1), u"1180x700+130+70"_s);
        program.terminate();
        QVERIFY(program.waitForFinished(20000));
        QCOMPARE(program.exitCode(), 0);
        QCOMPARE(QSettings(defaults, QSettings::IniFormat).value(key).toRect(), QRect(130, 70, 1180, 700));
    }

    void signalEndsTheProgramWhileItsMainThreadIsHeld_data() {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
    }

    // A tray that has hung holds the main thread right after the window's first
    // frame, as the week is about to be built: the desktop's tray watcher takes
    // the program's question and never answers (the bus gives up after 25 s).
    void signalEndsTheProgramWhileItsMainThreadIsHeld() {
        QFETCH(int, signal);
        const QString connection = u"tst_AppProgram.silentTray"_s;
        const QString watcher = u"org.kde.StatusNotifierWatcher"_s;
        SilentService tray;
        {
            QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, connection);
            QVERIFY(bus.isConnected());
            QVERIFY(bus.registerVirtualObject(u"/StatusNotifierWatcher"_s, &tray, QDBusConnection::SubPath));
            QVERIFY(bus.registerService(watcher));
        }
        const auto releaseTray = qScopeGuard([&connection] { QDBusConnection::disconnectFromBus(connection); });

        QProcess program;
        program.setProcessEnvironment(m_environment);
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        program.start(QStringLiteral(PLENWICK_APP_PATH), {});
        QVERIFY(program.waitForStarted());
        // Only then is the program past setting up its signal handling.
        QTRY_VERIFY_WITH_TIMEOUT(tray.calledBy(program.processId()), 60000);
        // The call stays unanswered; no other program on the bus need meet the watcher.
        QVERIFY(QDBusConnection(connection).unregisterService(watcher));

        ::kill(pid_t(program.processId()), signal);
        const bool ended = program.waitForFinished(10000);
        if (!ended) {
            program.kill();
            program.waitForFinished();
        }
        QVERIFY2(ended, "the program did not end within 10 s of the signal");
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        // The next launch runs on its own.
        SingleInstance next(m_home.filePath(u"run"_s));
        QVERIFY(next.claim());
    }
};

QTEST_GUILESS_MAIN(TestAppProgram)
}  // namespace tst_AppProgram
#include "tst_AppProgram.moc"
