// The event stream and the change-feed puller against the stand-in server
// over real HTTP. The stream's back-off runs on a manual clock.
#include "AsyncTest.h"
#include "DevServerProcess.h"
#include "Services/Server/ServerFeed.h"
#include "Services/Server/SyncStream.h"
#include "Services/Sync/Persistence.h"
#include "Support/AppPaths.h"

#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>

namespace tst_StreamAndFeed {
using namespace std::chrono_literals;
using namespace Qt::StringLiterals;
using State = SyncStream::State;

namespace {

const QString kEmail = u"ann@example.com"_s;

// The pointer is taken by value, so the coroutine's frame shares ownership of the string. The text
// is read when the token is asked for, so a value assigned later reaches the next caller.
QCoro::Task<QString> token(std::shared_ptr<QString> current) {
    // A named copy: GCC 12 moves from the operand of `co_return *current`.
    const QString value = *current;
    co_return value;
}
// Hands the rejected token straight back, so renewal cannot turn a refused token into a good one.
QCoro::Task<QString> noRenewal(QString rejected) { co_return rejected; }

QJsonObject eventData(const QString& id) {
    const QStringList parts = id.split(u'|');
    return QJsonObject{{"id", id},
                       {"eventId", parts.value(2)},
                       {"accountEmail", parts.value(0)},
                       {"calendarId", parts.value(1)},
                       {"title", u"Event "_s + parts.value(2)},
                       {"start", "2026-03-04T09:00:00Z"},
                       {"end", "2026-03-04T10:00:00Z"},
                       {"isAllDay", false},
                       {"colorHex", "#4F8EF7"},
                       {"status", "confirmed"},
                       {"attendeeCount", 0},
                       {"attendees", QJsonArray()}};
}

// The number is padded to five digits, so 7 ends in "e00007" and sorting the keys as text also
// sorts them by number.
QString eventKey(int i) { return u"ann@example.com|primary|e%1"_s.arg(i, 5, 10, QChar(u'0')); }

// An entry that adds or replaces an item. Deletions are written out in the tests, with "deleted"
// in place of "data".
QJsonObject item(const QString& collection, const QString& itemId, const QJsonObject& data) {
    return {{u"collection"_s, collection}, {u"itemId"_s, itemId}, {u"data"_s, data}};
}

}  // namespace

// One server process serves all tests; init() gives each of them an empty server, a new user and a
// data directory of its own.
class TestStreamAndFeed : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    int m_counter = 0;
    DevServerProcess m_server;
    // Shared with the token callbacks. init() assigns the text in place, so a callback holding the
    // pointer sees the current user's token.
    std::shared_ptr<QString> m_token = std::make_shared<QString>();

    // The callback captures a copy of the pointer and not `this`, so the returned SyncAPI does not
    // depend on the test object for its token.
    SyncAPI api() const {
        auto current = m_token;
        return SyncAPI(
            m_server.baseUrl(), [current] { return token(current); }, noRenewal);
    }

    // Each item moves the user's feed cursor on by one, and the cursors expected in the tests
    // count on that. A failed check returns from this helper only; the calling test runs on,
    // already marked as failed.
    void seed(const QJsonArray& items) {
        const auto reply = m_server.postJson(u"/_dev/feed"_s, {{u"user"_s, kEmail}, {u"items"_s, items}});
        QVERIFY2(reply.status == 200, reply.body.constData());
    }

    void setKnobs(const QJsonObject& knobs) {
        const auto reply = m_server.postJson(u"/_dev/knobs"_s, knobs);
        QVERIFY2(reply.status == 200, reply.body.constData());
    }

    // A mark in the server's request log: taken before an action, it lets feedRequestsSince()
    // leave out what came earlier.
    qint64 lastRequestSeq() { return m_server.request("GET", u"/_dev/requests?since=0"_s).json[u"last"_s].toInteger(); }

    // "<status> since=<cursor>" of each feed request after `since`.
    QStringList feedRequestsSince(qint64 since) {
        // The logged path includes the query, of which only the first parameter is kept, so
        // `since` has to come first for the expected strings to match.
        QStringList out;
        const auto reply = m_server.request("GET", u"/_dev/requests?since=%1"_s.arg(since));
        for (const QJsonValue v : reply.json[u"requests"_s].toArray()) {
            const QString path = v[u"path"_s].toString();
            if (!path.startsWith(u"/v1/sync/changes"_s)) continue;
            out << u"%1 %2"_s.arg(v[u"status"_s].toInt()).arg(path.section(u'?', 1).section(u'&', 0, 0));
        }
        return out;
    }

private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        QVERIFY(m_server.start());
    }

    // Persistence is reset before the directory changes, so state held for the previous test does
    // not carry over. The user is created after the server's reset, which would otherwise remove
    // it.
    void init() {
        Persistence::Testing::reset();
        AppPaths::setDataDirectoryForTesting(m_dir.path() + u'/' + QString::number(++m_counter));
        QVERIFY(m_server.reset());
        const auto reply = m_server.postJson(u"/_dev/users"_s, {{u"email"_s, kEmail}});
        QVERIFY2(reply.status == 201, reply.body.constData());
        *m_token = reply.json[u"accessToken"_s].toString();
        QVERIFY(!m_token->isEmpty());
    }

    // Pending writes go out while the data directory is still this test's own; the next init()
    // switches it.
    void cleanup() { Persistence::flushAll(); }

    void cleanupTestCase() { Persistence::Testing::reset(); }

    void feedPagesThroughTheServer() {
        // More items than one page (the client asks for 500 at a time).
        QJsonArray items;
        for (int i = 0; i < 1203; ++i) items.append(item(u"events"_s, eventKey(i), eventData(eventKey(i))));
        items.append(item(u"calendarSources"_s, u"ann@example.com|primary"_s,
                          {{u"id"_s, u"primary"_s},
                           {u"accountEmail"_s, kEmail},
                           {u"summary"_s, u"Ann"_s},
                           {u"colorHex"_s, u"#fff"_s},
                           {u"isPrimary"_s, true},
                           {u"accessRole"_s, u"owner"_s}}));
        items.append(item(u"linearIssues"_s, u"lin1|i1"_s,
                          {{u"id"_s, u"i1"_s},
                           {u"identifier"_s, u"ENG-1"_s},
                           {u"title"_s, u"One"_s},
                           {u"url"_s, u"https://linear.example/i1"_s},
                           {u"updatedAt"_s, u"2026-03-01T10:00:00Z"_s}}));
        seed(items);

        const qint64 before = lastRequestSeq();
        ServerFeed feed(api());
        // pull() returns the names of the collections that changed, not of all it knows.
        QCOMPARE(asynctest::run(feed.pull()), (QSet<QString>{u"events"_s, u"calendarSources"_s, u"linearIssues"_s}));
        QCOMPARE(feed.events().size(), 1203);
        QCOMPARE(feed.calendarSources().keys(), QStringList{u"ann@example.com|primary"_s});
        // Issues are looked up by the part of the item id before the bar: "lin1|i1" belongs to
        // "lin1".
        QCOMPARE(feed.issues(u"lin1"_s).first().identifier, u"ENG-1"_s);
        QCOMPARE(feed.cursor(), u"1205"_s);
        // 1203 events, one calendar and one issue make 1205 changes: pages of 500, 500 and 205.
        // The short last page ends the pull without a fourth request.
        QCOMPARE(feedRequestsSince(before), (QStringList{u"200 since=0"_s, u"200 since=500"_s, u"200 since=1000"_s}));

        // A deleted item and a changed one arrive on the next pull.
        seed({QJsonObject{{u"collection"_s, u"events"_s}, {u"itemId"_s, eventKey(7)}, {u"deleted"_s, true}},
              item(u"linearIssues"_s, u"lin1|i1"_s,
                   {{u"id"_s, u"i1"_s},
                    {u"identifier"_s, u"ENG-1"_s},
                    {u"title"_s, u"Renamed"_s},
                    {u"url"_s, u"https://linear.example/i1"_s},
                    {u"updatedAt"_s, u"2026-03-02T10:00:00Z"_s}})});
        // Nothing changed in calendarSources, so it is not reported this time.
        QCOMPARE(asynctest::run(feed.pull()), (QSet<QString>{u"events"_s, u"linearIssues"_s}));
        QCOMPARE(feed.events().size(), 1202);
        QVERIFY(!feed.events().contains(eventKey(7)));
        QCOMPARE(feed.linearIssues().value(u"lin1|i1"_s).title, u"Renamed"_s);
        // The two changes moved the cursor from 1205 to 1207. A feed at the announced cursor is
        // not behind; one step further it is.
        QVERIFY(!feed.isBehind(u"1207"_s));
        QVERIFY(feed.isBehind(u"1208"_s));

        // What was written comes back at the next launch.
        Persistence::flushAll();
        // No pull is made on this feed, so its cursor and items can only come from what the first
        // one saved.
        ServerFeed restored(api());
        QCOMPARE(restored.cursor(), u"1207"_s);
        QCOMPARE(restored.events(), feed.events());
        QCOMPARE(restored.linearIssues(), feed.linearIssues());
    }

    void expiredCursorReloadsEverything() {
        QJsonArray items;
        for (int i = 0; i < 3; ++i) items.append(item(u"events"_s, eventKey(i), eventData(eventKey(i))));
        seed(items);
        ServerFeed feed(api());
        asynctest::run(feed.pull());
        QCOMPARE(feed.cursor(), u"3"_s);

        // The server forgets history below 5; the feed starts over from the beginning.
        seed({item(u"events"_s, eventKey(3), eventData(eventKey(3))),
              QJsonObject{{u"collection"_s, u"events"_s}, {u"itemId"_s, eventKey(0)}, {u"deleted"_s, true}}});
        // Three items, one more and a deletion put the feed at 5. The client's cursor of 3 lies
        // below the floor, so the server answers 410.
        setKnobs({{u"feedFloor"_s, QJsonObject{{kEmail, 5}}}});
        const qint64 before = lastRequestSeq();
        // Has to be registered before the pull that logs it; the test also fails if the message
        // never comes.
        QTest::ignoreMessage(QtInfoMsg, "Sync: the sync cursor expired; reloading the feed in full");
        // A full reload reports every collection as changed, including those without items.
        QCOMPARE(asynctest::run(feed.pull()),
                 QSet<QString>(ServerFeed::collections.begin(), ServerFeed::collections.end()));
        // One pull covers both requests: the refusal and the reload from 0.
        QCOMPARE(feedRequestsSince(before), (QStringList{u"410 since=3"_s, u"200 since=0"_s}));
        QStringList keys = feed.events().keys();
        keys.sort();
        // Event 0 was held from the first pull, so its absence shows that the reload does not
        // leave old items behind.
        QCOMPARE(keys, (QStringList{eventKey(1), eventKey(2), eventKey(3)}));
        QCOMPARE(feed.cursor(), u"5"_s);
    }

    void streamSaysHelloAndChanges() {
        // Never advanced in this test, so neither the first connection nor the restart may depend
        // on a back-off delay.
        async::ManualClock clock;
        SyncStream stream(
            m_server.baseUrl(), [current = m_token] { return token(current); }, clock);
        QStringList calls;
        std::optional<QString> helloCursor;
        stream.onHello = [&](const std::optional<QString>& cursor, bool first) {
            helloCursor = cursor;
            calls << u"hello %1 %2"_s.arg(cursor.value_or(u"-"_s), first ? u"first"_s : u"again"_s);
        };
        stream.onChange = [&](const SyncStream::Change& change) {
            calls << u"changes %1 [%2] %3"_s.arg(change.cursor, change.collections.join(u','),
                                                 change.deviceId.value_or(u"-"_s));
        };
        QStringList log;
        stream.setLogSinkForTesting([&](const QString& line) { log << line; });

        seed({item(u"events"_s, eventKey(1), eventData(eventKey(1)))});
        // Started once the handlers are set and one item is seeded, so the first hello is caught
        // and carries cursor 1.
        stream.start();
        QTRY_COMPARE(calls, QStringList{u"hello 1 first"_s});
        QCOMPARE(stream.state(), State::connected);

        // A feed change is announced; the store would pull and find it.
        ServerFeed feed(api());
        // This feed has pulled nothing yet, so the hello's cursor puts it behind.
        QVERIFY(feed.isBehind(*helloCursor));
        seed({item(u"events"_s, eventKey(2), eventData(eventKey(2)))});
        QTRY_COMPARE(calls.size(), 2);
        // The change was written through the control API, which named no device, hence the "-".
        QCOMPARE(calls.last(), u"changes 2 [events] -"_s);
        asynctest::run(feed.pull());
        QCOMPARE(feed.events().size(), 2);
        QVERIFY(!feed.isBehind(u"2"_s));

        // Any event the server sends reaches the stream.
        const auto emitted = m_server.postJson(
            u"/_dev/stream/emit"_s,
            {{u"user"_s, kEmail},
             {u"event"_s, u"changes"_s},
             {u"data"_s,
              QJsonObject{{u"cursor"_s, 2}, {u"collections"_s, QJsonArray{u"tasks"_s}}, {u"origin"_s, u"mac-b"_s}}}});
        QCOMPARE(emitted.json[u"delivered"_s].toInt(), 1);
        QTRY_COMPARE(calls.size(), 3);
        // The sender's id comes from the event's `origin` field, and the numeric cursor arrives as
        // text.
        QCOMPARE(calls.last(), u"changes 2 [tasks] mac-b"_s);

        // A restart reconnects; its hello is not the first.
        stream.restart();
        QTRY_COMPARE(calls.size(), 4);
        // The cursor is still 2: the emitted event was only announced and added nothing to the
        // feed.
        QCOMPARE(calls.last(), u"hello 2 again"_s);
        QVERIFY(log.isEmpty());
        stream.stop();
        QCOMPARE(stream.state(), State::idle);
    }

    void streamBacksOffOnARejectedToken() {
        async::ManualClock clock;
        // A string separate from m_token, which has to keep the good token that is copied in
        // later.
        auto stale = std::make_shared<QString>(u"not-a-token"_s);
        SyncStream stream(
            m_server.baseUrl(), [stale] { return token(stale); }, clock);
        QStringList log;
        stream.setLogSinkForTesting([&](const QString& line) { log << line; });
        QStringList calls;
        stream.onHello = [&](const std::optional<QString>& cursor, bool) { calls << cursor.value_or(u"-"_s); };
        stream.start();
        QTRY_COMPARE(log.size(), 1);
        QCOMPARE(log.first(), u"Sync stream: Sync server error 401: ; retrying in 1s"_s);
        // The stream stays in this state until the clock is moved by hand, so the check cannot
        // race with the retry.
        QCOMPARE(stream.state(), State::waiting);

        // The next attempt asks for the token again and gets a good one.
        *stale = *m_token;
        // Exactly the delay named in the log line, enough to set off the second attempt.
        clock.advance(1s);
        // Nothing was seeded for this user, so the cursor is 0. The single entry also shows that
        // the refused attempt produced no hello.
        QTRY_COMPARE(calls, QStringList{u"0"_s});
        QCOMPARE(stream.state(), State::connected);
    }
};

QTEST_GUILESS_MAIN(TestStreamAndFeed)
}  // namespace tst_StreamAndFeed
#include "tst_StreamAndFeed.moc"
