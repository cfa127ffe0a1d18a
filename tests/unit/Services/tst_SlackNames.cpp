// The Slack name cache: freshness on a manual clock, workspaces kept apart,
// the workspace address learned from links, and saving only what changed.
#include "Services/Slack/SlackNames.h"
#include "Services/Sync/Persistence.h"
#include "Support/AppPaths.h"
#include "Support/AsyncClock.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

namespace tst_SlackNames {
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// Start of the manual clock. It reappears in the saved file as "2026-03-02T09:00:00Z".
const QDateTime kStart = QDateTime(QDate(2026, 3, 2), QTime(9, 0), Qt::UTC);

}  // namespace

class TestSlackNames : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Counts the runs so that each one gets a storage key, and with it a file, of its own.
    int m_run = 0;
    QString m_key;

    // Returns what is on disk for the current key. Pending writes are flushed first, as the file
    // could otherwise lag behind a save. A file that doesn't exist gives an empty array, which is
    // how a test sees that nothing was written.
    QByteArray savedFile() {
        Persistence::flushAll();
        QFile f(Persistence::filePath(m_key));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        // Must happen before a cache is built, so that the tests read and write in the temporary
        // folder only.
        AppPaths::setDataDirectoryForTesting(m_dir.path());
    }
    // Qt Test calls this before each test function and each data row, so a row can't find names
    // that an earlier row stored.
    void init() { m_key = u"slackNames-%1"_s.arg(++m_run); }

    // A name is fresh for less than 7 days; a stale one stays stored.
    void freshness_data() {
        QTest::addColumn<qint64>("age");  // seconds
        QTest::addColumn<bool>("fresh");
        QTest::newRow("6 days") << qint64(6 * 86400) << true;
        QTest::newRow("just under 7 days") << qint64(604799) << true;
        // The limit itself is already stale: 7 * 86400 = 604800 seconds, while 604799 still counts
        // as fresh.
        QTest::newRow("exactly 7 days") << qint64(604800) << false;
        QTest::newRow("8 days") << qint64(8 * 86400) << false;
        // If the clock is set back an hour after storing, the age is -3600 seconds, which is less
        // than the limit, so the name stays usable.
        QTest::newRow("from the future") << qint64(-3600) << true;
    }
    void freshness() {
        QFETCH(qint64, age);
        QFETCH(bool, fresh);
        async::ManualClock clock(kStart);
        SlackNames names(&clock, m_key);
        names.setChannel(u"C1"_s, u"#general"_s, u"T1|U1"_s);
        names.setUser(u"U2"_s, u"Maya"_s, u"T1|U1"_s);
        // The names were stored at kStart, so moving the clock by the row's age makes them exactly
        // that old; a negative age moves it back.
        clock.setNow(kStart.addSecs(age));
        QCOMPARE(names.channel(u"C1"_s, u"T1|U1"_s), fresh ? std::optional(u"#general"_s) : std::nullopt);
        QCOMPARE(names.user(u"U2"_s, u"T1|U1"_s), fresh ? std::optional(u"Maya"_s) : std::nullopt);
        // Storing again makes it fresh.
        names.setChannel(u"C1"_s, u"#general"_s, u"T1|U1"_s);
        QCOMPARE(names.channel(u"C1"_s, u"T1|U1"_s), std::optional(u"#general"_s));
    }

    void workspacesAreKeptApart() {
        SlackNames names(nullptr, m_key);
        names.setChannel(u"C1"_s, u"#general"_s, u"T1|U1"_s);
        names.setChannel(u"C1"_s, u"#random"_s, u"T2|U1"_s);
        QCOMPARE(names.channel(u"C1"_s, u"T1|U1"_s), std::optional(u"#general"_s));
        QCOMPARE(names.channel(u"C1"_s, u"T2|U1"_s), std::optional(u"#random"_s));
        // Channels and users are kept in separate tables: the id C1, known as a channel, must not
        // be found as a user.
        QCOMPARE(names.user(u"C1"_s, u"T1|U1"_s), std::nullopt);
        QCOMPARE(names.channel(u"C1"_s, u"T3|U1"_s), std::nullopt);
    }

    void learnsTheWorkspaceAddress() {
        SlackNames names(nullptr, m_key);
        // Without a known workspace address no link can be built, so there is no result instead of
        // a guess.
        QCOMPARE(names.messageLink(u"C1"_s, u"1767222000.123456"_s, u"T1|U1"_s), std::nullopt);
        // A link to a person rather than to a message teaches nothing, and neither does a missing
        // link. The cache must stay clean after both.
        names.learn(QUrl(u"https://acme.slack.example/team/U1"_s), u"T1|U1"_s);
        names.learn(std::nullopt, u"T1|U1"_s);
        QVERIFY(!names.isDirty());
        names.learn(QUrl(u"https://acme.slack.example/archives/C9/p1767222000000100"_s), u"T1|U1"_s);
        QVERIFY(names.isDirty());
        // Only the host is taken from the learned link; the channel is the one asked for, C1 and
        // not C9. The timestamp loses its dot and gains a p: 1767222000.123456 becomes
        // p1767222000123456.
        QCOMPARE(names.messageLink(u"C1"_s, u"1767222000.123456"_s, u"T1|U1"_s),
                 std::optional(QUrl(u"https://acme.slack.example/archives/C1/p1767222000123456"_s)));
        // Saving clears the dirty flag, without which the check after the next learn() couldn't
        // tell old changes from new ones.
        names.saveIfDirty();
        // The same address again is no change.
        names.learn(QUrl(u"https://acme.slack.example/archives/C2/p1"_s), u"T1|U1"_s);
        QVERIFY(!names.isDirty());
    }

    // Saved once per change, in the store's form, and read back by a new cache;
    // an empty name changes nothing.
    void savesOnlyChanges() {
        async::ManualClock clock(kStart);
        {
            SlackNames names(&clock, m_key);
            names.setChannel(u"C1"_s, QString(), u"T1|U1"_s);
            QVERIFY(!names.isDirty());
            names.saveIfDirty();
            // Saving an unchanged cache must not even create the file.
            QCOMPARE(savedFile(), QByteArray());
            names.setUser(u"U2"_s, u"Maya"_s, u"T1|U1"_s);
            names.saveIfDirty();
            QVERIFY(!names.isDirty());
        }
        // The cache that wrote the file is gone by now, so the checks see only what reached the
        // disk.
        const QJsonObject saved = QJsonDocument::fromJson(savedFile()).object();
        QCOMPARE(saved.value("T1|U1").toObject().value("users").toObject().value("U2").toObject(),
                 (QJsonObject{{"name", "Maya"}, {"at", "2026-03-02T09:00:00Z"}}));
        // The channels object is written even when it is empty, whereas the url key appears only
        // once an address has been learned.
        QVERIFY(saved.value("T1|U1").toObject().contains("channels"));
        QVERIFY(!saved.value("T1|U1").toObject().contains("url"));

        SlackNames again(&clock, m_key);
        QCOMPARE(again.user(u"U2"_s, u"T1|U1"_s), std::optional(u"Maya"_s));
        // A reloaded name keeps the time at which it was stored; loading doesn't renew it, so 8
        // days later it is stale.
        clock.setNow(kStart.addDays(8));
        QCOMPARE(again.user(u"U2"_s, u"T1|U1"_s), std::nullopt);
    }

    // A file the cache cannot read starts it empty.
    void unreadableFileStartsEmpty() {
        // Written straight to the path of the key, and before the cache is built, so that the
        // cache finds it on its first read.
        QFile f(Persistence::filePath(m_key));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // This is valid JSON, but it lacks the "users" object that the cache itself writes next to
        // "channels".
        f.write(R"({"T1|U1":{"channels":{}}})");
        f.close();
        SlackNames names(nullptr, m_key);
        QCOMPARE(names.channel(u"C1"_s, u"T1|U1"_s), std::nullopt);
        // The cache must remain usable after the failed read, so a name is stored and looked up
        // again.
        names.setChannel(u"C1"_s, u"#general"_s, u"T1|U1"_s);
        QCOMPARE(names.channel(u"C1"_s, u"T1|U1"_s), std::optional(u"#general"_s));
    }
};

QTEST_GUILESS_MAIN(TestSlackNames)
}  // namespace tst_SlackNames
#include "tst_SlackNames.moc"
