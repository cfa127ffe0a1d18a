/*
 * Runs the updater against a local HTTP server that serves a made-up release feed, and checks what
 * the alert tells the user. A check goes from the updater to the server, and its outcome reaches
 * the alert, which fills its title and detail and signals that it should be shown. A manual clock
 * drives the scheduled check, so no test waits out a real interval. Settings and the list of
 * opened links are shared between tests, so both are cleared before each one.
 */
#include "App/UpdateAlert.h"
#include "HttpResponder.h"
#include "LinkCatcher.h"
#include "Services/Desktop/Updater.h"
#include "Support/AppPaths.h"
#include "Support/AsyncClock.h"

#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace tst_UpdateAlert {
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// A feed with one release, 2.0 (build 200), whose page is `page` (none when empty).
QByteArray feed(const QString& page) {
    // The address goes into the XML unescaped, so a page containing & or < would break the feed.
    const QString link = page.isEmpty() ? QString() : u"<link>"_s + page + u"</link>"_s;
    return (u"<?xml version=\"1.0\"?><rss version=\"2.0\" xmlns:up=\"https://plenwick.app/xmlns/appcast\">"
            "<channel><item><title>2.0</title><up:version>200</up:version>"
            "<up:shortVersionString>2.0</up:shortVersionString>"_s +
            link + u"</item></channel></rss>"_s)
        .toUtf8();
}

// A fixed start in UTC keeps the due time of a check independent of the machine's date and time
// zone.
const QDateTime kStart(QDate(2026, 3, 14), QTime(9, 0), Qt::UTC);

}  // namespace

class TestUpdateAlert : public QObject {
    Q_OBJECT

    QTemporaryDir m_data;
    LinkCatcher m_links{{"https"}};

private slots:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(m_data.isValid());
        AppPaths::setDataDirectoryForTesting(m_data.path());
        // Settings of its own: the other suites of this program run beside it
        // and turn the automatic checks off for a while.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_data.filePath(u"settings"_s));
    }

    void init() {
        // A check date stored by an earlier row would otherwise shift when the next updater's
        // scheduled check is due.
        QSettings().remove(QString::fromLatin1(Updater::kLastCheckDateKey));
        m_links.opened.clear();
    }

    void answersTheUsersCheck_data() {
        QTest::addColumn<QString>("build");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<bool>("offersPage");

        const QString page = u"https://plenwick.app/releases/2.0"_s;
        QTest::newRow("newer, with a page")
            << "100" << 200 << page << "Plenwick 2.0 is available"
            << "You have version 1.0. Open the release page to get the new version." << true;
        QTest::newRow("newer, no page") << "100" << 200 << QString() << "Plenwick 2.0 is available"
                                        << "You have version 1.0. The update feed gives no page for the new version."
                                        << false;
        QTest::newRow("newer, page not on the web")
            << "100" << 200 << u"file:///usr/bin/xterm"_s << "Plenwick 2.0 is available"
            << "You have version 1.0. The update feed gives no page for the new version." << false;
        // Build 200 equals the feed's 200, so nothing is newer even though the version names still
        // differ, 1.0 against 2.0.
        QTest::newRow("up to date") << "200" << 200 << page << "Plenwick is up to date"
                                    << "Version 1.0 is the newest version available." << false;
        // The body is still a valid feed offering 200 over 100, so this row shows that the status
        // decides before the content does.
        QTest::newRow("server error") << "100" << 503 << page << "Plenwick could not check for updates"
                                      << UpdaterError::http(503).message() << false;
    }

    void answersTheUsersCheck() {
        QFETCH(QString, build);
        QFETCH(int, status);
        QFETCH(QString, page);
        QFETCH(QString, title);
        QFETCH(QString, detail);
        QFETCH(bool, offersPage);

        HttpResponder server;
        QVERIFY(server.start());
        server.setReplies({{status, feed(page), {{"Content-Type", "application/rss+xml"}}}});
        async::ManualClock clock(kStart);
        // Locals are destroyed in reverse order: the alert goes before the updater it was given,
        // and the updater before its clock and server.
        Updater updater({QUrl(server.baseUrl() + u"/appcast.xml"_s), u"1.0"_s, build}, clock);
        UpdateAlert alert(updater);
        QSignalSpy shown(&alert, &UpdateAlert::shouldShow);

        updater.checkForUpdates();
        // wait() counts only signals emitted while it runs, so the answer has to arrive through
        // the event loop after checkForUpdates() has returned.
        QVERIFY(shown.wait(10'000));
        QCOMPARE(alert.title(), title);
        QCOMPARE(alert.detail(), detail);
        QCOMPARE(alert.offersPage(), offersPage);

        // Called in every row, also where no page is offered: there it must open nothing.
        alert.openPage();
        QCOMPARE(m_links.opened, offersPage ? QList<QUrl>{QUrl(page)} : QList<QUrl>{});
        QCOMPARE(server.requests().size(), 1);  // opening the page fetched nothing
    }

    // A check the user did not ask for finds the update quietly: the settings show it.
    void backgroundCheckSaysNothing() {
        HttpResponder server;
        QVERIFY(server.start());
        server.setReplies({{200, feed(u"https://plenwick.app/releases/2.0"_s), {}}});
        async::ManualClock clock(kStart);
        Updater updater({QUrl(server.baseUrl() + u"/appcast.xml"_s), u"1.0"_s, u"100"_s}, clock);
        UpdateAlert alert(updater);
        QSignalSpy shown(&alert, &UpdateAlert::shouldShow);
        QSignalSpy finished(&updater, &Updater::checkFinished);

        clock.advance(std::chrono::seconds(Updater::kCheckInterval));
        // The check has to be over before the alert's silence is tested, since a count of 0 would
        // hold trivially while the request was still running.
        QVERIFY(finished.wait(10'000));
        QCOMPARE(finished.first().first().toBool(), false);
        QCOMPARE(updater.availableVersion(), u"2.0"_s);
        QCOMPARE(shown.count(), 0);
        QCOMPARE(alert.title(), QString());
    }
};

// No GUI application is needed, as the alert is read through its properties and signal and no
// window is made.
QTEST_GUILESS_MAIN(TestUpdateAlert)
}  // namespace tst_UpdateAlert
#include "tst_UpdateAlert.moc"
