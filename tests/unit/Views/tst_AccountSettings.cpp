// The Account page's texts: the sync row for each state and the age of the last sync.

#include "Models/UserSession.h"
#include "Views/Settings/Pages/AccountSettingsModel.h"

#include <QTest>

namespace tst_AccountSettings {
using namespace Qt::StringLiterals;

// Calls the accountRules functions directly and passes the present moment in as a fixed time, so
// no result depends on when the tests run.
class TestAccountSettings : public QObject {
    Q_OBJECT

private slots:
    // The detail is the age of the last sync except after an error, when the error's message takes
    // its place. Syncing is the one state that does not allow another sync; offline and error both
    // leave it possible.
    void syncRow_data() {
        QTest::addColumn<SyncStatus>("status");
        QTest::addColumn<ConnectionStatuses::Status>("chipStatus");
        QTest::addColumn<QString>("chipText");
        QTest::addColumn<bool>("canSync");
        QTest::addColumn<QString>("detail");
        QTest::newRow("idle") << SyncStatus::idle() << ConnectionStatuses::Connected << u"Up to date"_s << true
                              << u"Synced 5m ago"_s;
        QTest::newRow("syncing") << SyncStatus::syncing() << ConnectionStatuses::Connected << u"Syncing…"_s << false
                                 << u"Synced 5m ago"_s;
        QTest::newRow("offline") << SyncStatus::offline() << ConnectionStatuses::Paused << u"Offline — will retry"_s
                                 << true << u"Synced 5m ago"_s;
        QTest::newRow("error shows its message")
            << SyncStatus::error(u"The server said no."_s) << ConnectionStatuses::Failed << u"Sync error"_s << true
            << u"The server said no."_s;
    }
    void syncRow() {
        QFETCH(SyncStatus, status);
        QFETCH(ConnectionStatuses::Status, chipStatus);
        QFETCH(QString, chipText);
        QFETCH(bool, canSync);
        QFETCH(QString, detail);
        // Gets only the kind of the status, so the chip can say no more than "Sync error". The
        // message itself comes from syncDetail, which is given the whole status.
        const accountRules::SyncRow row = accountRules::syncRow(status.kind());
        QCOMPARE(ConnectionStatuses::of(row.chipStatus), chipStatus);
        QCOMPARE(row.chipText, chipText);
        QCOMPARE(row.canSync, canSync);
        const QDateTime now(QDate(2026, 3, 10), QTime(10, 12), Qt::UTC);
        // The last sync is 300 s back in each row, hence "5m ago" wherever the age is shown.
        QCOMPARE(accountRules::syncDetail(status, now.addSecs(-300), now), detail);
    }

    // Ages are rounded down to whole units: 90 s reads 1m, 59:59 reads 59m and 119 minutes read
    // 1h. Anything under a minute is "just now", and hours are the largest unit, so three days
    // stay 72h.
    void lastSynced_data() {
        QTest::addColumn<qint64>("secondsAgo");
        QTest::addColumn<QString>("text");
        QTest::newRow("30 s") << qint64(30) << u"Synced just now"_s;
        // A negative age puts the last sync 20 s after `now`; it must read as just now, not as a
        // negative number.
        QTest::newRow("after the clock's tick") << qint64(-20) << u"Synced just now"_s;
        QTest::newRow("59 s") << qint64(59) << u"Synced just now"_s;
        QTest::newRow("90 s") << qint64(90) << u"Synced 1m ago"_s;
        QTest::newRow("59:59") << qint64(59 * 60 + 59) << u"Synced 59m ago"_s;
        QTest::newRow("60 minutes") << qint64(3600) << u"Synced 1h ago"_s;
        QTest::newRow("119 minutes") << qint64(119 * 60) << u"Synced 1h ago"_s;
        QTest::newRow("three days in hours") << qint64(72 * 3600) << u"Synced 72h ago"_s;
    }
    void lastSynced() {
        QFETCH(qint64, secondsAgo);
        QFETCH(QString, text);
        const QDateTime now(QDate(2026, 3, 10), QTime(10, 12), Qt::UTC);
        // With `now` at 10:12:00, 90 gives a sync at 10:10:30, and -20 gives one at 10:12:20.
        QCOMPARE(accountRules::lastSynced(now.addSecs(-secondsAgo), now), text);
    }

    // No last sync is an empty optional, not a very old date. Both functions must give the same
    // text for it, so the idle row does not show an age.
    void neverSynced() {
        const QDateTime now(QDate(2026, 3, 10), QTime(10, 12), Qt::UTC);
        QCOMPARE(accountRules::lastSynced(std::nullopt, now), u"Not synced yet on this computer"_s);
        QCOMPARE(accountRules::syncDetail(SyncStatus::idle(), std::nullopt, now), u"Not synced yet on this computer"_s);
    }

    void signedInRow_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<SignInProvider>("provider");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("with");
        QTest::newRow("named, Google") << u"Ana Lima"_s << SignInProvider::google << u"Ana Lima"_s
                                       << u"Signed in with Google"_s;
        // A null name makes the title fall back to the session's address, while the second text
        // depends on the provider alone.
        QTest::newRow("no name reads the e-mail")
            << QString() << SignInProvider::password << u"ana@example.com"_s << u"Signed in with email"_s;
    }
    void signedInRow() {
        QFETCH(QString, name);
        QFETCH(SignInProvider, provider);
        QFETCH(QString, title);
        QFETCH(QString, with);
        UserSession session;
        // Set for each row, so the row with a name also shows that the name wins over the address.
        session.email = u"ana@example.com"_s;
        session.name = name;
        session.provider = provider;
        QCOMPARE(accountRules::sessionTitle(session), title);
        QCOMPARE(accountRules::signedInWith(session.provider), with);
    }
};

QTEST_GUILESS_MAIN(TestAccountSettings)
}  // namespace tst_AccountSettings
#include "tst_AccountSettings.moc"
