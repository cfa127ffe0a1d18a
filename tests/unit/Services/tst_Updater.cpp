/*
 * Runs an Updater against a loopback HTTP server and a hand-moved clock, so that fetching is real
 * network traffic while schedule and cooldown follow only the time a test sets. Tests that expect
 * a check point the updater at a FeedServer and wait for checkFinished before they look at its
 * state, because the answer arrives through the event loop. Opened links collect in one
 * LinkCatcher and the updater keeps its switch and last check date in QSettings. Both outlive a
 * single test, so init() clears them and makes a new clock each time.
 */
#include "LinkCatcher.h"
#include "Services/Desktop/Updater.h"
#include "Support/AppPaths.h"
#include "Support/AsyncClock.h"

#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

namespace tst_Updater {
namespace {

// A feed with two releases: 0.3.0 (build 30) and 0.2.0 (build 20).
QByteArray feed(const QString& page = "https://plenwick.app/releases/0.3.0") {
    // The older release comes first, so an updater that simply took the first item would report
    // 0.2.0 and fail. Only the newer item's link can be replaced, and `page` goes in unescaped, so
    // it must be valid XML text.
    return QStringLiteral(
               "<?xml version=\"1.0\"?>\n"
               "<rss version=\"2.0\" xmlns:up=\"https://plenwick.app/xmlns/appcast\"><channel>\n"
               "<item><title>0.2.0</title><up:version>20</up:version>"
               "<up:shortVersionString>0.2.0</up:shortVersionString>"
               "<link>https://plenwick.app/releases/0.2.0</link></item>\n"
               "<item><title>0.3.0</title><up:version>30</up:version>"
               "<up:shortVersionString>0.3.0</up:shortVersionString><link>%1</link></item>\n"
               "</channel></rss>\n")
        .arg(page)
        .toUtf8();
}

// A small HTTP/1.1 server on loopback that answers every request the same way.
class FeedServer : public QObject {
    Q_OBJECT
public:
    // Status and body are read when a request is answered, so a test can change them between
    // checks on the same server.
    int status = 200;
    QByteArray body = feed();
    QStringList requests;  // request lines, in order

    FeedServer() {
        connect(&m_server, &QTcpServer::newConnection, this, &FeedServer::accept);
        // Port 0 lets the system pick a free port, which url() then reads back from the server.
        m_server.listen(QHostAddress::LocalHost, 0);
    }
    QUrl url(const QString& path = "/appcast.xml") const {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path));
    }

private:
    void accept() {
        // One newConnection signal may stand for several waiting connections, so the queue is
        // emptied.
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
                // A request can arrive in pieces, so the bytes are gathered for each socket until
                // the blank line that ends the headers. A GET has no body to wait for after it.
                m_pending[socket] += socket->readAll();
                const QByteArray& request = m_pending[socket];
                if (!request.contains("\r\n\r\n")) return;
                requests.append(QString::fromLatin1(request.left(request.indexOf("\r\n"))));
                // `request` refers into this hash entry and is dead from here on, so the request
                // line has to be copied out first.
                m_pending.remove(socket);
                socket->write("HTTP/1.1 " + QByteArray::number(status) + " X\r\nContent-Type: application/rss+xml\r\n" +
                              "Content-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" +
                              body);
                // Closes only after the written bytes have gone out, so the answer is not cut
                // short.
                socket->disconnectFromHost();
            });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    }

    QTcpServer m_server;
    QHash<QTcpSocket*, QByteArray> m_pending;
};

// In UTC, so the second offsets used below are never shifted by a daylight saving change.
const QDateTime kStart(QDate(2026, 3, 14), QTime(9, 0), Qt::UTC);

}  // namespace

class TestUpdater : public QObject {
    Q_OBJECT

    QTemporaryDir dataFolder;
    // Names file and javascript beside the web schemes, so the checks that nothing was opened
    // cover such links too.
    LinkCatcher links{{"http", "https", "file", "javascript"}};
    std::unique_ptr<async::ManualClock> clock;

    // Build 10 is below both builds in the feed, so by default a check finds 0.3.0.
    static Updater::Environment environment(const QUrl& appcast) { return {appcast, "0.1.0", "10"}; }

    // Lets time pass up to `when`, firing the updater's timers on the way.
    void advanceTo(const QDateTime& when) { clock->advance(std::chrono::milliseconds(clock->now().msecsTo(when))); }

    // Waits for the check in flight to end.
    static bool finished(QSignalSpy& spy, int count) {
        // `count` is the total since the spy was made, not the number still to come. A signal that
        // has already arrived returns at once; otherwise each further one gets up to ten seconds.
        while (spy.count() < count)
            if (!spy.wait(10'000)) return false;
        return true;
    }

private slots:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(dataFolder.isValid());
        AppPaths::setDataDirectoryForTesting(dataFolder.path());
    }

    void init() {
        // Removing the keys brings back the defaults. The hourly and background tests never turn
        // automatic checks on, so they would fail if an earlier test's "off" stayed behind.
        QSettings().remove("updates.automaticallyChecks");
        QSettings().remove("updates.lastCheckDate");
        links.opened.clear();
        clock = std::make_unique<async::ManualClock>(kStart);
    }

    void manualCheckAnnouncesAndOpensThePage() {
        FeedServer server;
        Updater updater(environment(server.url()), *clock);
        QSignalSpy done(&updater, &Updater::checkFinished);
        QVERIFY(updater.isConfigured());
        QVERIFY(updater.canCheckForUpdates());

        updater.checkForUpdates();
        // The event loop has not run since the call, so the answer cannot have come yet.
        QVERIFY(!updater.canCheckForUpdates());  // while the check runs
        QVERIFY(updater.coolingDown());
        QVERIFY(finished(done, 1));
        // The signal's argument is true for a check the user asked for and false for a background
        // one.
        QCOMPARE(done.first().first().toBool(), true);
        QCOMPARE(server.requests, QStringList{"GET /appcast.xml HTTP/1.1"});
        QVERIFY(updater.canCheckForUpdates());
        QCOMPARE(updater.availableVersion(), "0.3.0");
        QCOMPARE(updater.availableUpdate(),
                 (Updater::AvailableUpdate{"0.3.0", "30", QUrl("https://plenwick.app/releases/0.3.0")}));
        // The clock stood still during the request, so the date is exactly the start time.
        QCOMPARE(updater.lastCheckDate(), kStart);
        QCOMPARE(updater.lastError(), QString());
        QCOMPARE(QSettings().value("updates.lastCheckDate").toDateTime(), kStart);

        updater.installAvailableUpdate();  // opens the page, downloads nothing
        QCOMPARE(links.opened, QList<QUrl>{QUrl("https://plenwick.app/releases/0.3.0")});
        QCOMPARE(server.requests.size(), 1);
    }

    void upToDateAndFailures() {
        FeedServer server;
        Updater::Environment env = environment(server.url());
        // Equal to the newest build in the feed, so the check succeeds but has nothing to offer.
        env.buildVersion = "30";
        env.shortVersion = "0.3.0";
        Updater updater(env, *clock);
        QSignalSpy done(&updater, &Updater::checkFinished);

        updater.installAvailableUpdate();  // nothing found yet: a check instead
        QVERIFY(finished(done, 1));
        QVERIFY(!updater.hasAvailableUpdate());
        QVERIFY(links.opened.isEmpty());

        server.status = 500;
        updater.checkForUpdates();
        QVERIFY(finished(done, 2));
        QCOMPARE(updater.lastError(), "The update server answered with status 500.");

        server.status = 200;
        // This is well-formed XML sent with status 200, so the error has to come from its not
        // being a feed, not from the transport or a syntax error.
        server.body = "<html>maintenance</html>";
        // Without this step the next check would be ignored as too early, and the wait would time
        // out.
        clock->advance(Updater::kCooldown);
        updater.checkForUpdates();
        QVERIFY(finished(done, 3));
        QCOMPARE(updater.lastError(), "The update feed couldn't be read.");

        server.body = feed();
        clock->advance(Updater::kCooldown);
        updater.checkForUpdates();
        QVERIFY(finished(done, 4));
        // A successful check clears the error left by the one before.
        QCOMPARE(updater.lastError(), QString());
    }

    void unreachableServer() {
        quint16 port;
        {
            QTcpServer probe;
            probe.listen(QHostAddress::LocalHost, 0);
            // Read while the probe still listens. Leaving the block closes it, so the connection
            // to this port is refused.
            port = probe.serverPort();
        }
        Updater updater(environment(QUrl(QString("http://127.0.0.1:%1/appcast.xml").arg(port))), *clock);
        QSignalSpy done(&updater, &Updater::checkFinished);
        updater.checkForUpdates();
        QVERIFY(finished(done, 1));
        QCOMPARE(updater.lastError(), "Couldn't reach the update server. Check your connection.");
        QVERIFY(updater.canCheckForUpdates());
    }

    void feedLinksThatAreNotWebPagesNeverOpen() {
        FeedServer server;
        server.body = feed("javascript:alert(1)");
        Updater updater(environment(server.url()), *clock);
        QSignalSpy done(&updater, &Updater::checkFinished);
        updater.checkForUpdates();
        QVERIFY(finished(done, 1));
        // The release is still announced; the bad link only keeps its page from opening.
        QCOMPARE(updater.availableVersion(), "0.3.0");
        updater.installAvailableUpdate();
        QVERIFY(links.opened.isEmpty());
    }

    void withoutAnAppcastCheckingIsOff_data() {
        QTest::addColumn<QString>("appcast");
        QTest::newRow("none") << "";
        // A valid URL, but with a scheme other than http or https.
        QTest::newRow("not a web address") << "file:///tmp/appcast.xml";
    }
    void withoutAnAppcastCheckingIsOff() {
        QFETCH(QString, appcast);
        Updater updater(environment(QUrl(appcast)), *clock);
        QSignalSpy done(&updater, &Updater::checkFinished);
        QVERIFY(!updater.isConfigured());
        QVERIFY(!updater.canCheckForUpdates());
        updater.checkForUpdates();
        updater.installAvailableUpdate();
        // Long enough for both the hourly timer and the background check to be due, if either were
        // active.
        clock->advance(std::chrono::hours(48));
        updater.checkInBackgroundIfDue(clock->now());
        QVERIFY(!updater.coolingDown());
        QCOMPARE(done.count(), 0);
        QVERIFY(!updater.lastCheckDate().isValid());
    }

    void cooldown() {
        FeedServer server;
        Updater updater(environment(server.url()), *clock);
        QSignalSpy done(&updater, &Updater::checkFinished);
        QSignalSpy cooling(&updater, &Updater::coolingDownChanged);

        updater.checkForUpdates();
        QVERIFY(finished(done, 1));
        advanceTo(kStart.addSecs(10));
        updater.checkForUpdates();  // ignored
        advanceTo(kStart.addSecs(59));
        QVERIFY(updater.coolingDown());
        updater.checkForUpdates();  // still ignored
        QCOMPARE(server.requests.size(), 1);

        // Counted from the first check: had the ignored calls at 10 or 59 seconds restarted the
        // cooldown, it would still be running.
        advanceTo(kStart.addSecs(60));
        QVERIFY(!updater.coolingDown());
        // One change when the cooldown began and one when it ended.
        QCOMPARE(cooling.count(), 2);
        updater.checkForUpdates();
        QVERIFY(finished(done, 2));
        QCOMPARE(server.requests.size(), 2);
    }

    void backgroundCheckOnActivation() {
        FeedServer server;
        Updater updater(environment(server.url()), *clock);
        QSignalSpy done(&updater, &Updater::checkFinished);

        // The time is passed in while the clock stays at the start, so the hourly timer plays no
        // part here.
        updater.checkInBackgroundIfDue(kStart.addSecs(899));  // too soon after launch
        QCOMPARE(server.requests.size(), 0);
        updater.checkInBackgroundIfDue(kStart.addSecs(900));
        QVERIFY(finished(done, 1));
        QCOMPARE(done.first().first().toBool(), false);
        QCOMPARE(updater.availableVersion(), "0.3.0");  // announced, nothing opened
        QVERIFY(links.opened.isEmpty());

        // Second 1799 is only 899 seconds after the check at 900, so it is too soon; 1800
        // completes the 900 seconds. The gap runs from the time passed in earlier, not from the
        // clock, which has not moved.
        updater.checkInBackgroundIfDue(kStart.addSecs(900 + 899));
        QCOMPARE(server.requests.size(), 1);
        updater.checkInBackgroundIfDue(kStart.addSecs(1800));
        QVERIFY(finished(done, 2));

        updater.setAutomaticallyChecks(false);
        updater.checkInBackgroundIfDue(kStart.addSecs(10'000));
        QCOMPARE(server.requests.size(), 2);
    }

    void hourlySchedule() {
        FeedServer server;
        Updater updater(environment(server.url()), *clock);
        QSignalSpy done(&updater, &Updater::checkFinished);

        // The first hour runs from the updater's creation, as no earlier check date is stored:
        // nothing at 3599 seconds, a check at 3600.
        advanceTo(kStart.addSecs(3599));
        QCOMPARE(server.requests.size(), 0);
        advanceTo(kStart.addSecs(3600));
        QVERIFY(finished(done, 1));
        QCOMPARE(updater.lastCheckDate(), kStart.addSecs(3600));

        // A manual check restarts the hour.
        advanceTo(kStart.addSecs(5000));
        updater.checkForUpdates();
        QVERIFY(finished(done, 2));
        // Without the restart, the check made at 3600 would be followed by one at 7200. Counted
        // from 5000, the next is due at 8600, so 8599 must still be quiet.
        advanceTo(kStart.addSecs(5000 + 3599));
        QCOMPARE(server.requests.size(), 2);
        advanceTo(kStart.addSecs(5000 + 3600));
        QVERIFY(finished(done, 3));

        updater.setAutomaticallyChecks(false);
        clock->advance(std::chrono::hours(24));
        QCOMPARE(server.requests.size(), 3);
    }

    void scheduleAndSwitchSurviveARestart() {
        FeedServer server;
        {
            // Lives in its own block so that it is gone before the clock jumps, leaving only the
            // settings to carry state over.
            Updater first(environment(server.url()), *clock);
            QSignalSpy done(&first, &Updater::checkFinished);
            first.checkForUpdates();
            QVERIFY(finished(done, 1));
            first.setAutomaticallyChecks(false);
        }
        clock->setNow(kStart.addSecs(7200));  // the program was not running
        Updater second(environment(server.url()), *clock);
        QCOMPARE(second.lastCheckDate(), kStart);
        QVERIFY(!second.automaticallyChecks());
        second.setAutomaticallyChecks(true);

        // The hour counts from the last check of the previous run: already due.
        QSignalSpy done(&second, &Updater::checkFinished);
        // The stored check makes the next one due at 3600 seconds, and it is now 7200, so one
        // millisecond is enough. An hour counted from the second updater's creation would not fire
        // here.
        clock->advance(std::chrono::milliseconds(1));
        QVERIFY(finished(done, 1));
        QCOMPARE(server.requests.size(), 2);
    }
};

QTEST_MAIN(TestUpdater)
}  // namespace tst_Updater
#include "tst_Updater.moc"
