// The change-feed puller against a small local HTTP server that serves the
// pages under test, over real HTTP on loopback, with the real local store in a
// scratch folder.
#include "AsyncTest.h"
#include "HttpResponder.h"
#include "Services/Persistence.h"
#include "Services/ServerFeed.h"
#include "Support/AppPaths.h"
#include "Support/DebugLog.h"
#include "TimeZoneScope.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

namespace tst_ServerFeed {
using namespace Qt::StringLiterals;
using Reply = HttpResponder::Reply;

namespace {

// The order is part of the contract. The names are sent in this order in the request, and a stored
// list with the same names in another order makes the feed start again from "0".
const QStringList kAll{u"events"_s, u"calendarSources"_s, u"linearIssues"_s, u"githubItems"_s, u"firefliesItems"_s};

// The token that the first test expects in the authorization header as "Bearer tok".
QCoro::Task<QString> fixedToken() { co_return u"tok"_s; }
// Needed to build a SyncAPI. The replies served here have status 200, 410 or 500, so a renewal is
// not what these tests are about.
QCoro::Task<QString> renewedToken(QString) { co_return u"tok2"_s; }

QJsonObject eventData(const QString& id, const QString& start = u"2026-03-04T09:00:00Z"_s,
                      const QString& end = u"2026-03-04T10:00:00Z"_s, bool allDay = false) {
    const QStringList parts = id.split(u'|');
    return QJsonObject{{"id", id},
                       {"eventId", parts.value(2)},
                       {"accountEmail", parts.value(0)},
                       {"calendarId", parts.value(1)},
                       {"title", u"Event "_s + parts.value(2)},
                       {"start", start},
                       {"end", end},
                       {"isAllDay", allDay},
                       {"colorHex", "#4F8EF7"},
                       {"status", "confirmed"},
                       {"attendeeCount", 0},
                       {"attendees", QJsonArray()}};
}

// The id here is the calendar's own. The key under which the feed holds it, "email|id", comes from
// the change's itemId, so both have to be given alike.
QJsonObject calendarData(const QString& email, const QString& id) {
    return QJsonObject{{"id", id},           {"accountEmail", email}, {"summary", u"Cal "_s + id},
                       {"colorHex", "#fff"}, {"isPrimary", false},    {"accessRole", "owner"}};
}

// The record does not carry its connection. That is found only in the key of the change, as "lin1"
// in "lin1|i1".
QJsonObject issueData(const QString& id, const QString& identifier) {
    return QJsonObject{{"id", id},
                       {"identifier", identifier},
                       {"title", u"Issue "_s + identifier},
                       {"url", u"https://linear.example/"_s + id},
                       {"updatedAt", "2026-03-01T10:00:00Z"}};
}

// The repository and the number are parameters because the lookup by connection sorts by them.
QJsonObject githubData(const QString& id, const QString& repo, int number) {
    return QJsonObject{{"id", id},
                       {"number", number},
                       {"title", u"Item "_s + id},
                       {"repo", repo},
                       {"url", u"https://github.example/"_s + id},
                       {"updatedAt", "2026-03-01T10:00:00Z"}};
}

// The meeting time and the index are parameters because the lookup by connection sorts by them.
QJsonObject firefliesData(const QString& id, const QString& meetingAt, int index) {
    return QJsonObject{{"itemId", id},           {"transcriptId", "t"},   {"transcriptTitle", "Weekly"},
                       {"meetingAt", meetingAt}, {"text", u"Do "_s + id}, {"index", index}};
}

// Without data this is a removal even when deleted stays false, which changesOneByOne relies on.
// Every change has the same seq, so when a page holds several for one key, it is their place in
// the page that counts.
QJsonObject change(const QString& collection, const QString& itemId, const QJsonValue& data = QJsonValue::Null,
                   bool deleted = false) {
    return QJsonObject{
        {"collection", collection}, {"itemId", itemId}, {"seq", "1"}, {"updatedAt", "2026-03-01T10:00:00Z"},
        {"deleted", deleted},       {"data", data}};
}

// The cursor is what the feed stores after the page and sends as the next "since". With hasMore
// set, the same pull asks again from there, so a test has to serve that cursor as well.
Reply page(const QList<QJsonObject>& items, const QString& cursor, bool hasMore = false) {
    QJsonArray array;
    for (const QJsonObject& item : items) array.append(item);
    const QJsonObject body{{"items", array},
                           {"cursor", cursor},
                           {"hasMore", hasMore},
                           {"serverTime", "2026-03-01T10:00:00Z"}};
    return HttpResponder::json(200, QJsonDocument(body).toJson(QJsonDocument::Compact));
}

// The refusal that makes a pull empty its maps and read again from "0", once.
Reply expired() { return HttpResponder::json(410, "{\"error\":\"cursor_expired\"}"); }

// Turns a request target such as "/v1/sync/changes?since=7&limit=500" into "7". The same value
// picks the reply in the handler and forms the list the tests compare with sinces().
QString sinceOf(const HttpResponder::Request& request) {
    return QUrlQuery(QUrl(QString::fromUtf8(request.target)).query()).queryItemValue(u"since"_s);
}

// Gives the SyncAPIError a task ended with, or nothing when it succeeded. Other exceptions pass
// through and fail the test.
template <class T>
std::optional<SyncAPIError> failure(QCoro::Task<T> task) {
    try {
        asynctest::run(std::move(task));
    } catch (const SyncAPIError& e) {
        return e;
    }
    return std::nullopt;
}

// Runs a pull beside others and notes how it ended. Label and list are taken by value because a
// coroutine keeps its parameters in its frame, where they survive the waiting; the feed is a plain
// pointer and must outlive the pull. A failure becomes a line of text, so one failed pull does not
// end the test while another still runs.
QCoro::Task<> collect(ServerFeed* feed, std::shared_ptr<QStringList> out, QString label) {
    try {
        QStringList names = (co_await feed->pull()).values();
        // A QSet has no fixed order, so the names are sorted to give the same text on each run.
        names.sort();
        out->append(label + u": "_s + names.join(u','));
    } catch (const std::exception& e) {
        out->append(label + u" failed: "_s + QString::fromUtf8(e.what()));
    }
}

QSet<QString> names(std::initializer_list<QString> list) { return QSet<QString>(list); }

}  // namespace

// A test stores files through Persistence or serves pages by cursor, makes a feed, pulls, flushes
// and then compares the maps, the files and the cursors asked for. Since a feed takes its state
// from the store, a second feed in the same test stands for a restart of the program.
class TestServerFeed : public QObject {
    Q_OBJECT

    QTemporaryDir m_root;
    // Names a new data folder for each test and each data row, so no file written by one is found
    // by the next.
    int m_counter = 0;
    // A new server for each test, so the list of requests starts empty and counts can be compared
    // exactly.
    std::unique_ptr<HttpResponder> m_server;
    // Answers by the "since" of the request; a missing cursor gets a 500.
    QHash<QString, QList<Reply>> m_pages;
    // Runs when a request arrives, before it is answered.
    std::function<void(const QString& since)> m_onRequest;

    // Reads the address of the current server, so it can be called only after init() has started
    // one.
    SyncAPI api() const { return SyncAPI(QUrl(m_server->baseUrl()), fixedToken, renewedToken); }
    // Restores from the store before it returns, unlike a feed made with Restore::inBackground.
    std::unique_ptr<ServerFeed> makeFeed() const { return std::make_unique<ServerFeed>(api()); }

    // Replaces what was served for this cursor before. Several replies are used up one by one and
    // the last one stays: {500, page} fails the first request and answers each later one.
    void serve(const QString& since, QList<Reply> replies) { m_pages.insert(since, std::move(replies)); }

    // The cursors asked for, over all pulls of the test and in order of arrival. It shows both how
    // far a pull went and where the next one began.
    QStringList sinces() const {
        QStringList out;
        for (const auto& request : m_server->requests()) out << sinceOf(request);
        return out;
    }

    // A file that is missing or cannot be opened gives empty bytes, the same as an empty file;
    // exists() tells them apart.
    static QByteArray fileBytes(const QString& key) {
        QFile file(Persistence::filePath(key));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Undefined for a missing file. Its toArray() and toObject() are then empty, so a check for an
    // empty collection should compare the value itself, as clearForgetsEverything does for the
    // arrays.
    static QJsonValue file(const QString& key) {
        const QByteArray bytes = fileBytes(key);
        return bytes.isEmpty() ? QJsonValue(QJsonValue::Undefined) : json::parse(bytes);
    }
    static bool exists(const QString& key) { return QFile::exists(Persistence::filePath(key)); }
    // Touches the disk alone, not the feed's memory. The callers flush first, so no pending write
    // brings the old file back, and a file seen later comes from a new write.
    static void removeFile(const QString& key) { QFile::remove(Persistence::filePath(key)); }

private slots:
    void initTestCase() { QVERIFY(m_root.isValid()); }

    void init() {
        Persistence::Testing::reset();
        // With the clock in the test's hands, the tests call flushAll() themselves before they
        // look at a file.
        Persistence::Testing::useManualClock(true);
        AppPaths::setDataDirectoryForTesting(m_root.path() + u'/' + QString::number(++m_counter));
        m_server = std::make_unique<HttpResponder>();
        QVERIFY(m_server->start());
        m_pages.clear();
        m_onRequest = {};
        // The hook runs before the reply is looked up, so a test can change the feed while its
        // request is still unanswered.
        m_server->setHandler([this](const HttpResponder::Request& request) {
            if (m_onRequest) m_onRequest(sinceOf(request));
            auto it = m_pages.find(sinceOf(request));
            if (it == m_pages.end() || it->isEmpty()) return HttpResponder::json(500, "{}");
            // The last reply is returned without being removed, so repeated requests for one
            // cursor get the same page.
            return it->size() > 1 ? it->takeFirst() : it->first();
        });
    }

    void cleanup() {
        // Pending writes must land now, while the data folder is still this test's own; init()
        // then points the store elsewhere.
        Persistence::flushAll();
        m_server.reset();
    }

    void cleanupTestCase() { Persistence::Testing::reset(); }

    // ---- restore ------------------------------------------------------------------------

    void firstLaunch() {
        // Nothing is stored yet, so the maps are empty and the cursor is "0", which asks for the
        // feed from its beginning.
        auto feed = makeFeed();
        QVERIFY(feed->events().isEmpty() && feed->calendarSources().isEmpty() && feed->linearIssues().isEmpty() &&
                feed->githubItems().isEmpty() && feed->firefliesItems().isEmpty());
        QCOMPARE(feed->cursor(), u"0"_s);
        Persistence::flushAll();
        // The list of collections is written on the first start, before any pull, so the next
        // start has something to compare with. The cursor and the collections get no file until
        // there is something to record.
        QCOMPARE(file(u"feedCollections"_s).toArray(), QJsonArray::fromStringList(kAll));
        QVERIFY(!exists(u"syncCursor"_s) && !exists(u"events"_s));

        serve(u"0"_s, {page({}, u"0"_s)});
        // An empty page that leaves the cursor where it is ends the pull after one request and
        // names no collection.
        QCOMPARE(asynctest::run(feed->pull()), QSet<QString>());
        QCOMPARE(m_server->requests().size(), 1);
        const auto& request = m_server->requests().first();
        // The whole target is compared, so the page limit and the order of the collection names
        // are fixed here too.
        QCOMPARE(request.target, QByteArray("/v1/sync/changes?since=0&limit=500&collections="
                                            "events,calendarSources,linearIssues,githubItems,firefliesItems"));
        QCOMPARE(request.headers.value("authorization"), QByteArray("Bearer tok"));
    }

    void pagesAreAppliedWrittenAndRestored() {
        const QString a = u"ann@example.com|primary|a1"_s;
        const QString b = u"ann@example.com|primary|b2"_s;
        // The capital "B" is there for the order of the written list, checked further down.
        const QString c = u"Bob@Example.com|work|c3"_s;
        // More items than one page holds: the server pages them and the client follows.
        serve(u"0"_s,
              {page({change(u"events"_s, c, eventData(c)), change(u"events"_s, a, eventData(a))}, u"2"_s, true)});
        // Takes back event a, which the page before had delivered, so the end result depends on
        // the pages being applied in order. It also brings one item or more for each of the other
        // collections.
        serve(u"2"_s,
              {page({change(u"events"_s, b, eventData(b)), change(u"events"_s, a, QJsonValue::Null, true),
                     change(u"calendarSources"_s, u"ann@example.com|primary"_s,
                            calendarData(u"ann@example.com"_s, u"primary"_s)),
                     change(u"calendarSources"_s, u"Bob@Example.com|work"_s,
                            calendarData(u"Bob@Example.com"_s, u"work"_s)),
                     change(u"linearIssues"_s, u"lin1|i1"_s, issueData(u"i1"_s, u"ENG-1"_s)),
                     change(u"githubItems"_s, u"gh1|g1"_s, githubData(u"g1"_s, u"o/r"_s, 3)),
                     change(u"firefliesItems"_s, u"ff1|x1"_s, firefliesData(u"x1"_s, u"2026-03-01T09:00:00Z"_s, 0))},
                    u"7"_s, true)});
        // An empty last page with the cursor it was asked for. That is allowed because hasMore is
        // false; with hasMore set it would be an error.
        serve(u"7"_s, {page({}, u"7"_s)});

        auto feed = makeFeed();
        QCOMPARE(asynctest::run(feed->pull()), QSet<QString>(kAll.begin(), kAll.end()));
        // A single pull made all three requests, following hasMore from cursor to cursor.
        QCOMPARE(sinces(), (QStringList{u"0"_s, u"2"_s, u"7"_s}));
        QCOMPARE(feed->cursor(), u"7"_s);
        QCOMPARE(feed->events().keys().size(), 2);
        QVERIFY(feed->events().contains(b) && feed->events().contains(c) && !feed->events().contains(a));
        QCOMPARE(feed->events().value(b).title, u"Event b2"_s);
        QCOMPARE(feed->calendarSources().size(), 2);
        QCOMPARE(feed->linearIssues().value(u"lin1|i1"_s).identifier, u"ENG-1"_s);
        QCOMPARE(feed->githubItems().value(u"gh1|g1"_s).number, 3);
        QCOMPARE(feed->firefliesItems().value(u"ff1|x1"_s).itemId, u"x1"_s);

        Persistence::flushAll();
        // Lists sorted by id and by calendar key ("B" sorts before "a"); maps as objects.
        const QJsonArray events = file(u"events"_s).toArray();
        QCOMPARE(events.size(), 2);
        // Keys are compared by character code: "B" is 66 and "a" is 97, so Bob's event comes
        // before Ann's.
        QCOMPARE(events[0].toObject().value("id").toString(), c);
        QCOMPARE(events[1].toObject().value("id").toString(), b);
        const QJsonArray calendars = file(u"calendarSources"_s).toArray();
        QCOMPARE(calendars.size(), 2);
        QCOMPARE(calendars[0].toObject().value("accountEmail").toString(), u"Bob@Example.com"_s);
        QVERIFY(file(u"linearIssues"_s).toObject().contains(u"lin1|i1"_s));
        QVERIFY(file(u"githubItems"_s).toObject().contains(u"gh1|g1"_s));
        QVERIFY(file(u"firefliesItems"_s).toObject().contains(u"ff1|x1"_s));
        // The cursor is kept as a JSON string, hence the quotes in the file.
        QCOMPARE(fileBytes(u"syncCursor"_s), QByteArray("\"7\""));

        // This feed has made no request, so all it holds was read from the files just flushed.
        const auto restored = makeFeed();
        QCOMPARE(restored->cursor(), u"7"_s);
        QCOMPARE(restored->events(), feed->events());
        QCOMPARE(restored->calendarSources(), feed->calendarSources());
        QCOMPARE(restored->linearIssues(), feed->linearIssues());
        QCOMPARE(restored->githubItems(), feed->githubItems());
        QCOMPARE(restored->firefliesItems(), feed->firefliesItems());
    }

    void storedCollectionListDecidesTheCursor_data() {
        QTest::addColumn<QJsonValue>("stored");
        QTest::addColumn<QString>("cursor");
        // The one row in which the stored cursor survives. With another list the feed was read for
        // other collections, and going on from 12 could pass over earlier changes of one that was
        // not asked for then.
        QTest::newRow("the same five") << QJsonValue(QJsonArray::fromStringList(kAll)) << u"12"_s;
        QTest::newRow("four names") << QJsonValue(QJsonArray::fromStringList(kAll.mid(0, 4))) << u"0"_s;
        QStringList reordered = kAll;
        reordered.swapItemsAt(0, 1);
        QTest::newRow("another order") << QJsonValue(QJsonArray::fromStringList(reordered)) << u"0"_s;
        QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << u"0"_s;
        // Valid JSON but no list, unlike the row before, in which there is no file at all.
        QTest::newRow("unreadable") << QJsonValue(u"events"_s) << u"0"_s;
    }

    void storedCollectionListDecidesTheCursor() {
        QFETCH(QJsonValue, stored);
        QFETCH(QString, cursor);
        const QString key = u"ann@example.com|primary|a1"_s;
        Persistence::save(QList<QJsonObject>{eventData(key)}, u"events"_s);
        Persistence::save(u"12"_s, u"syncCursor"_s);
        // For the missing row nothing is saved, because a stored null would be a file all the
        // same.
        if (!stored.isUndefined()) Persistence::save(stored, u"feedCollections"_s);
        Persistence::flushAll();
        // Only the unreadable list brings a warning; a missing one is normal on a first start. An
        // announced message that does not come fails the test, so it is announced for that row
        // alone.
        if (stored.isString())
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"feedCollections.json is unreadable"_s));

        const auto feed = makeFeed();
        QCOMPARE(feed->cursor(), cursor);
        // The stored items stay either way, until changes overwrite them.
        QVERIFY(feed->events().contains(key));
        Persistence::flushAll();
        // Whatever was stored, the current list is on disk after the start.
        QCOMPARE(file(u"feedCollections"_s).toArray(), QJsonArray::fromStringList(kAll));
        QCOMPARE(fileBytes(u"syncCursor"_s), QByteArray("\"12\""));
    }

    void unreadableStoredFilesStartEmpty() {
        Persistence::save(kAll, u"feedCollections"_s);
        // These files all parse as JSON but have the wrong shape: a number for the cursor, a
        // string for the events, and a calendar and an issue that lack most of their fields. The
        // GitHub file is good and has to come through although its neighbours are damaged.
        Persistence::save(QJsonValue(5), u"syncCursor"_s);
        Persistence::save(QJsonValue(u"not a list"_s), u"events"_s);
        Persistence::save(QList<QJsonObject>{QJsonObject{{"id", "x"}}}, u"calendarSources"_s);
        Persistence::save(QJsonObject{{"k|1", QJsonObject{{"id", "only"}}}}, u"linearIssues"_s);
        Persistence::save(QJsonObject{{"g|1", githubData(u"g1"_s, u"o/r"_s, 1)}}, u"githubItems"_s);
        Persistence::flushAll();
        // The local store moves each damaged file aside and says so.
        for (const char* key : {"syncCursor", "events", "calendarSources", "linearIssues"})
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QLatin1String(key) + u".json is unreadable"_s));
        const auto feed = makeFeed();
        QCOMPARE(feed->cursor(), u"0"_s);
        QVERIFY(feed->events().isEmpty() && feed->calendarSources().isEmpty() && feed->linearIssues().isEmpty());
        // Each collection is read on its own, so damage in four files costs the fifth nothing.
        QCOMPARE(feed->githubItems().size(), 1);
    }

    void aCollectionThatDoesNotReadStartsTheFeedAgain_data() {
        QTest::addColumn<QString>("damaged");
        // One row for each collection, since damage in any one of them has to set the cursor back.
        for (const QString& collection : kAll) QTest::newRow(qPrintable(collection)) << collection;
    }

    void aCollectionThatDoesNotReadStartsTheFeedAgain() {
        QFETCH(QString, damaged);
        Persistence::save(kAll, u"feedCollections"_s);
        Persistence::save(u"12"_s, u"syncCursor"_s);
        Persistence::save(QJsonObject{{"g|1", githubData(u"g1"_s, u"o/r"_s, 1)}}, u"githubItems"_s);
        // Saved after the good GitHub file on purpose: in the githubItems row it replaces that
        // file, which is why the size expected below is 0 there and 1 elsewhere.
        Persistence::save(QJsonValue(u"not a collection"_s), damaged);
        Persistence::flushAll();
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(damaged + u".json is unreadable"_s));

        // Its items are gone and the cursor is past them: the feed begins again, and says so on disk.
        auto feed = makeFeed();
        QCOMPARE(feed->cursor(), u"0"_s);
        QCOMPARE(feed->githubItems().size(), damaged == u"githubItems"_s ? 0 : 1);
        Persistence::flushAll();
        // The new cursor must reach the disk at once. The damaged file has been moved aside, and a
        // missing file does not set the cursor back, so with "12" still stored the next start
        // would go on from there and the lost items would not be asked for again.
        QCOMPARE(fileBytes(u"syncCursor"_s), QByteArray("\"0\""));
        // A restart before the next pull (the damaged file is moved aside by now) begins there too.
        feed = makeFeed();
        QCOMPARE(feed->cursor(), u"0"_s);

        serve(u"0"_s, {page({change(u"events"_s, u"a@x.com|p|1"_s, eventData(u"a@x.com|p|1"_s))}, u"13"_s)});
        asynctest::run(feed->pull());
        // One request, from the beginning: the stored 12 plays no part any more.
        QCOMPARE(sinces(), QStringList{u"0"_s});
        QCOMPARE(feed->cursor(), u"13"_s);
        QCOMPARE(feed->events().size(), 1);
    }

    // Thousands of stored events are read in parts side by side: they come
    // back whole and in order, and a damaged one anywhere fails the file as
    // one read would, naming the first damaged place. The file as the program
    // writes it is cut between its events; with its keys in another order it
    // has no such places, and where a list inside an event looks like one the
    // cut does not read, and the file is read whole.
    void manyStoredEvents_data() {
        // Each of the three forms of the file meets the same six conditions, which makes 18 rows.
        // The results must not depend on whether the file could be read in parts.
        QTest::addColumn<QString>("form");
        QTest::addColumn<QList<int>>("damaged");
        // The text itself broken: "cut short", or "unquoted" (a title's closing quote gone).
        QTest::addColumn<QString>("broken");
        for (const QString& form : {u"as written"_s, u"keys sorted"_s, u"lookalike inside"_s}) {
            const auto row = [&form](const char* name) -> QTestData& {
                return QTest::newRow(qPrintable(form + u", "_s + name));
            };
            row("all readable") << form << QList<int>{} << QString();
            row("damaged near the start") << form << QList<int>{10} << QString();
            row("damaged near the end") << form << QList<int>{8990} << QString();
            // Given out of order on purpose. The warning has to name the smaller index, 2500, even
            // if the part with 6000 is finished first.
            row("damaged in two places") << form << QList<int>{6000, 2500} << QString();
            row("cut short") << form << QList<int>{} << u"cut short"_s;
            row("a quote missing") << form << QList<int>{} << u"unquoted"_s;
        }
    }
    void manyStoredEvents() {
        QFETCH(QString, form);
        QFETCH(QList<int>, damaged);
        QFETCH(QString, broken);
        // Enough events to make a file of over two million bytes, which is checked below.
        constexpr int kCount = 9000;
        QStringList ids;
        for (int i = 0; i < kCount; ++i) ids.append(u"a@x.com|p|"_s + QString::number(i));
        Persistence::save(kAll, u"feedCollections"_s);
        Persistence::save(u"12"_s, u"syncCursor"_s);
        if (form == u"as written"_s) {
            QList<CalendarEvent> records;
            // Going through CalendarEvent gives the file the key order the program writes, with
            // "id" first. Saving the QJsonObject itself would sort the keys.
            for (const QString& id : std::as_const(ids)) records.append(json::fromJson<CalendarEvent>(eventData(id)));
            Persistence::save(records, u"events"_s);
        } else {
            QList<QJsonObject> stored;
            for (const QString& id : std::as_const(ids)) {
                // QJsonObject writes its keys in sorted order, so each event begins with
                // "accountEmail", or with "aaa" where that is inserted. The inserted list holds
                // the text },{"id":" inside an event, where a cut would split the event in two.
                QJsonObject data = eventData(id);
                // Sorted first, as the place between two events would be.
                if (form == u"lookalike inside"_s)
                    data.insert(u"aaa"_s, QJsonArray{QJsonObject{{"b", "1"}}, QJsonObject{{"id", "2"}}});
                stored.append(data);
            }
            Persistence::save(stored, u"events"_s);
        }
        Persistence::flushAll();
        QByteArray text = fileBytes(u"events"_s);
        QVERIFY(text.size() > 2'000'000);
        // Makes sure that each form is what its name says: the text between two events occurs as
        // written and in the lookalike, but not where the keys are just sorted.
        QCOMPARE(text.contains("},{\"id\":\""), form != u"keys sorted"_s);
        for (const int i : std::as_const(damaged)) {
            // The closing quote belongs to the search text, so that "Event 10" does not match
            // "Event 100" as well. The count of 1 confirms it.
            const QByteArray title = "\"title\":\"Event " + QByteArray::number(i) + '"';
            QCOMPARE(text.count(title), 1);
            // A null title keeps the text valid JSON and damages only the record, unlike the two
            // breaks below.
            text.replace(title, "\"title\":null");
        }
        // Takes the closing bracket of the list and the end of the last event with it.
        if (broken == u"cut short"_s) text.chop(200);
        if (broken == u"unquoted"_s) {
            const QByteArray title = "\"title\":\"Event 4500\"";
            QCOMPARE(text.count(title), 1);
            // Without its closing quote the title runs on to the next quote, and the text after
            // that is no longer JSON.
            text.replace(title, title.chopped(1));
        }
        QFile file(Persistence::filePath(u"events"_s));
        // Written straight to the file, since saving through the store would produce valid JSON
        // again. The flush above keeps a pending save from overwriting it.
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(text), text.size());
        file.close();

        if (!broken.isEmpty()) {
            // Broken text is reported as invalid JSON as a whole; a damaged record is reported by
            // its place, such as "[2500].title".
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"events\\.json is unreadable .*not valid JSON"_s));
        } else if (!damaged.isEmpty()) {
            const int first = *std::min_element(damaged.cbegin(), damaged.cend());
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"events\\.json is unreadable .*\\["_s +
                                                                  QString::number(first) + u"\\]\\.title"_s));
        }
        const auto feed = makeFeed();
        if (!broken.isEmpty() || !damaged.isEmpty()) {
            // One bad event among 9000 costs the whole file, and the cursor returns to "0" so that
            // the next pull brings all of them again.
            QVERIFY(feed->events().isEmpty());
            QCOMPARE(feed->cursor(), u"0"_s);
            // Set aside as it was, not lost.
            QVERIFY(!exists(u"events"_s));
            // The damaged file is looked for beside its old place, under a name that begins with
            // "events.json.corrupt-". Its bytes are compared with what was written, so nothing of
            // it may be changed on the way.
            QDir folder(QFileInfo(Persistence::filePath(u"events"_s)).path());
            const QStringList aside = folder.entryList({u"events.json.corrupt-*"_s});
            QCOMPARE(aside.size(), 1);
            QFile moved(folder.filePath(aside.first()));
            QVERIFY(moved.open(QIODevice::ReadOnly));
            QCOMPARE(moved.readAll(), text);
            // The checks below are for the rows in which the file can be read.
            return;
        }
        // The ids were made in numeric order, while the feed orders its keys as text. Sorted with
        // the feed's own comparison they must match its keys one for one, which shows that no
        // event is lost, doubled or misplaced when the parts are put together.
        std::sort(ids.begin(), ids.end(), [](const QString& a, const QString& b) { return FeedEvents::keyLess(a, b); });
        QCOMPARE(feed->events().keys(), ids);
        // One event from each end and one from within, so that different parts of the file are
        // looked at.
        for (const QString& id : {ids.first(), ids.at(4321), ids.last()}) {
            const CalendarEvent event = feed->events().value(id);
            QCOMPARE(event.id, id);
            QCOMPARE(event.title, u"Event "_s + id.section(u'|', 2));
            QCOMPARE(event.start, QDateTime(QDate(2026, 3, 4), QTime(9, 0), Qt::UTC));
        }
        QCOMPARE(feed->cursor(), u"12"_s);
    }

    void missingCollectionsKeepTheCursor() {
        // A batch writes only the collections it changed: a file never written is no damage.
        Persistence::save(kAll, u"feedCollections"_s);
        Persistence::save(u"12"_s, u"syncCursor"_s);
        Persistence::flushAll();
        // No collection has a file, yet the cursor stays: only a file that exists and does not
        // read sets it back.
        QCOMPARE(makeFeed()->cursor(), u"12"_s);
    }

    void aBackgroundRestoreGivesWhatARestoreAtOnceGives_data() {
        QTest::addColumn<QString>("damaged");
        QTest::newRow("all readable") << QString();
        // With damage the background read also has to move the file aside, warn and set the cursor
        // back, as the read at once does.
        QTest::newRow("events unreadable") << u"events"_s;
    }

    // The read runs on worker threads; the first use of the feed waits for it,
    // and the callback comes on the context's thread after the read.
    void aBackgroundRestoreGivesWhatARestoreAtOnceGives() {
        QFETCH(QString, damaged);
        const QString a = u"ann@example.com|primary|a1"_s;
        Persistence::save(kAll, u"feedCollections"_s);
        Persistence::save(u"12"_s, u"syncCursor"_s);
        Persistence::save(QList<QJsonObject>{eventData(a)}, u"events"_s);
        Persistence::save(QList<QJsonObject>{calendarData(u"ann@example.com"_s, u"primary"_s)}, u"calendarSources"_s);
        Persistence::save(QJsonObject{{"gh1|g1", githubData(u"g1"_s, u"o/r"_s, 3)}}, u"githubItems"_s);
        // Saved last, so that in the damaged row it replaces the good events file.
        if (!damaged.isEmpty()) Persistence::save(QJsonValue(u"not a collection"_s), damaged);
        Persistence::flushAll();
        if (!damaged.isEmpty())
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(damaged + u".json is unreadable"_s));

        // The constructor returns while the read may still be running. The calls up to the first
        // use of events() must not depend on it having ended.
        ServerFeed background(api(), ServerFeed::Restore::inBackground);
        QObject context;
        int told = 0;
        background.whenRestored(&context, [&told] { ++told; });
        // The callback does not run inside whenRestored(); it needs a turn of the event loop,
        // which QTRY_COMPARE then gives it.
        QCOMPARE(told, 0);
        QTRY_COMPARE(told, 1);
        QVERIFY(!background.isRestored());  // its result is taken at the first use

        // The damaged file was moved aside by the read above; the at-once feed reads what is left.
        const ServerFeed atOnce(api());
        QVERIFY(atOnce.isRestored());
        // Reading events() is the first use: it takes over the result of the read, and
        // isRestored() turns true with it.
        QCOMPARE(background.events(), atOnce.events());
        QVERIFY(background.isRestored());
        QCOMPARE(background.events().size(), damaged.isEmpty() ? 1 : 0);
        QCOMPARE(background.calendarSources(), atOnce.calendarSources());
        QCOMPARE(background.githubItems(), atOnce.githubItems());
        // The revisions have to agree too, so that a reader comparing revisions sees no difference
        // between the two ways of restoring.
        QCOMPARE(background.eventsRevision(), atOnce.eventsRevision());
        QCOMPARE(background.cursor(), damaged.isEmpty() ? u"12"_s : u"0"_s);
        Persistence::flushAll();
        // Setting the cursor back is written to disk in the background case as well; an undamaged
        // start leaves the 12 alone.
        QCOMPARE(fileBytes(u"syncCursor"_s), damaged.isEmpty() ? QByteArray("\"12\"") : QByteArray("\"0\""));

        // Asked after the read: still on a later turn, and never for a context that is gone.
        background.whenRestored(&context, [&told] { ++told; });
        // Destroyed before the event loop runs again, so its callback has to be dropped. The 100
        // it would add could not be mistaken for the other callback.
        auto gone = std::make_unique<QObject>();
        background.whenRestored(gone.get(), [&told] { told += 100; });
        gone.reset();
        QCOMPARE(told, 1);
        QTRY_COMPARE(told, 2);
        // One more turn of the loop, so that a callback that comes late or twice would still be
        // counted before the last check.
        QCoreApplication::processEvents();
        QCOMPARE(told, 2);
    }

    // The feed ends right after it was made, while its read may still be running on a worker
    // thread. Neither the files nor the cursor may suffer from it, and nothing may be delivered to
    // the destroyed feed when the loop turns.
    void aFeedGoneDuringItsBackgroundReadLeavesTheStoredCopy() {
        const QString a = u"ann@example.com|primary|a1"_s;
        Persistence::save(kAll, u"feedCollections"_s);
        Persistence::save(u"12"_s, u"syncCursor"_s);
        Persistence::save(QList<QJsonObject>{eventData(a)}, u"events"_s);
        Persistence::flushAll();
        { ServerFeed feed(api(), ServerFeed::Restore::inBackground); }
        QCoreApplication::processEvents();
        const auto next = makeFeed();
        QVERIFY(next->events().contains(a));
        QCOMPARE(next->cursor(), u"12"_s);
    }

    // ---- pages and changes ---------------------------------------------------------------

    void pagesWithoutChanges_data() {
        // An empty page still moves the cursor if it names a new one. The file is written only
        // then, so polling a quiet feed does not touch the disk.
        QTest::addColumn<QString>("cursor");
        QTest::addColumn<bool>("cursorWritten");
        QTest::newRow("new cursor") << u"9"_s << true;
        QTest::newRow("same cursor") << u"4"_s << false;
    }

    void pagesWithoutChanges() {
        QFETCH(QString, cursor);
        QFETCH(bool, cursorWritten);
        Persistence::save(u"4"_s, u"syncCursor"_s);
        Persistence::save(true, u"feedComplete"_s);  // read to the end before: nothing new to record
        Persistence::save(kAll, u"feedCollections"_s);
        Persistence::flushAll();
        const auto feed = makeFeed();
        QCOMPARE(feed->cursor(), u"4"_s);
        // If the feed were not complete here, reaching the end would be something new to record,
        // and the check that nothing is written would not hold.
        QVERIFY(feed->isComplete());
        removeFile(u"syncCursor"_s);  // the feed has read it; any new file is this pull's
        serve(u"4"_s, {page({}, cursor)});
        QCOMPARE(asynctest::run(feed->pull()), QSet<QString>());
        QCOMPARE(feed->cursor(), cursor);
        Persistence::flushAll();
        // The file was removed above, so its presence now means that this pull wrote it.
        QCOMPARE(exists(u"syncCursor"_s), cursorWritten);
        if (cursorWritten) QCOMPARE(fileBytes(u"syncCursor"_s), QByteArray("\"9\""));
        // Moving the cursor does not rewrite the collections: no events file appears for a page
        // without changes.
        QVERIFY(!exists(u"events"_s));
    }

    void changesOneByOne() {
        const QString a = u"ann@example.com|primary|a1"_s;
        const QString b = u"ann@example.com|primary|b2"_s;
        auto feed = makeFeed();
        serve(u"0"_s, {page({change(u"events"_s, a, eventData(a)), change(u"events"_s, b, eventData(b))}, u"1"_s)});
        asynctest::run(feed->pull());
        Persistence::flushAll();
        // Removed so that its return further down proves the second page was written.
        removeFile(u"events"_s);

        // Within one page this event is removed, added and then renamed. The last change wins, so
        // the title is "Renamed" in the end.
        QJsonObject newer = eventData(a);
        newer.insert("title", "Renamed");
        // Without its status the record does not decode. The change is skipped with a warning that
        // names the key, and the stored version with the title "Event b2" remains.
        QJsonObject broken = eventData(b);
        broken.remove("status");
        QTest::ignoreMessage(QtWarningMsg, qPrintable(u"Sync: unreadable event "_s + b));
        QTest::ignoreMessage(QtWarningMsg, "Sync: unreadable Linear issue lin|x");
        serve(u"1"_s, {page({change(u"events"_s, a, QJsonValue::Null, true), change(u"events"_s, a, eventData(a)),
                             change(u"events"_s, a, newer),
                             // Unreadable: the earlier version stays.
                             change(u"events"_s, b, broken),
                             // A removal of a key that is not there changes nothing, but the page is written.
                             change(u"events"_s, u"ann@example.com|primary|zz"_s, QJsonValue::Null, true),
                             change(u"linearIssues"_s, u"lin|x"_s, QJsonObject{{"id", "x"}}),
                             // Outside the five: named in the result, stored nowhere.
                             change(u"slackMessages"_s, u"s|1"_s, QJsonObject{{"text", "hi"}})},
                            u"2"_s)});
        // The result names each collection that occurs in the page, whether or not anything was
        // stored: the only Linear issue was unreadable, and slackMessages is not held by the feed
        // at all.
        QCOMPARE(asynctest::run(feed->pull()), names({u"events"_s, u"linearIssues"_s, u"slackMessages"_s}));
        QCOMPARE(feed->events().value(a).title, u"Renamed"_s);
        QCOMPARE(feed->events().value(b).title, u"Event b2"_s);
        QCOMPARE(feed->events().size(), 2);
        QVERIFY(feed->linearIssues().isEmpty());
        // The cursor moves past the unreadable changes, so they are not asked for again.
        QCOMPARE(feed->cursor(), u"2"_s);
        Persistence::flushAll();
        QCOMPARE(file(u"events"_s).toArray().size(), 2);
        QVERIFY(!exists(u"slackMessages"_s));

        // A change without data that is not marked deleted removes too.
        serve(u"2"_s, {page({change(u"events"_s, b)}, u"3"_s)});
        // The page served for "2" has neither data nor a deleted mark for event b, and that is
        // enough to remove it.
        asynctest::run(feed->pull());
        QVERIFY(!feed->events().contains(b));
    }

    // A reader keeps the revision it last saw and asks for the keys that changed since. It gets an
    // empty set when nothing did, and no set at all when the feed cannot tell, in which case the
    // reader has to build its view anew.
    void revisionsNameTheEventsThatChanged() {
        const QString a = u"ann@example.com|primary|a1"_s;
        const QString b = u"ann@example.com|primary|b2"_s;
        const QString c = u"bob@example.com|primary|c3"_s;
        auto feed = makeFeed();
        const quint64 start = feed->eventsRevision();
        serve(u"0"_s, {page({change(u"events"_s, a, eventData(a)), change(u"events"_s, b, eventData(b))}, u"1"_s)});
        asynctest::run(feed->pull());
        const quint64 first = feed->eventsRevision();
        QVERIFY(first > start);
        QCOMPARE(feed->eventKeysChangedSince(start), names({a, b}));
        QCOMPARE(feed->eventKeysChangedSince(first), names({}));

        // The same content again is no change; a new title, a removal and a new key are.
        QJsonObject renamed = eventData(b);
        renamed.insert("title", "Renamed");
        // Calendars have a revision of their own, so a change to them need not disturb a reader of
        // the events.
        const quint64 calendars = feed->calendarsRevision();
        serve(u"1"_s, {page({change(u"events"_s, a, eventData(a)), change(u"events"_s, b, renamed),
                             change(u"calendarSources"_s, u"ann@example.com|primary"_s,
                                    calendarData(u"ann@example.com"_s, u"primary"_s))},
                            u"2"_s)});
        asynctest::run(feed->pull());
        // Event a came again with the same content and is not named; only the renamed b is.
        QCOMPARE(feed->eventKeysChangedSince(first), names({b}));
        QVERIFY(feed->calendarsRevision() > calendars);
        const quint64 second = feed->eventsRevision();
        serve(u"2"_s,
              {page({change(u"events"_s, a, QJsonValue::Null, true), change(u"events"_s, c, eventData(c))}, u"3"_s)});
        asynctest::run(feed->pull());
        // A removed event is named like a new one, since a reader has to drop it.
        QCOMPARE(feed->eventKeysChangedSince(second), names({a, c}));
        // Changes add up from the older revision: b was renamed after it, then a was removed and c
        // added.
        QCOMPARE(feed->eventKeysChangedSince(first), names({a, b, c}));

        // Removing an account names its events.
        const quint64 third = feed->eventsRevision();
        // Written in another case than the stored address, which still has to match.
        feed->removeAccount(u"BOB@example.com"_s);
        QCOMPARE(feed->eventKeysChangedSince(third), names({c}));

        // After a reset nothing before it can be patched.
        feed->clear();
        // The third revision was reached before the reset, so the answer is "unknown" and not an
        // empty set, which would leave a reader with events that are gone.
        QCOMPARE(feed->eventKeysChangedSince(third), std::nullopt);
        QCOMPARE(feed->eventKeysChangedSince(feed->eventsRevision()), names({}));
        // Nor can a revision the feed has not reached.
        QCOMPARE(feed->eventKeysChangedSince(feed->eventsRevision() + 1), std::nullopt);
    }

    // The expected times are UTC instants of local midnights. Berlin is one hour ahead of UTC in
    // early March, so 4 March begins there at 23:00Z on the 3rd; Los Angeles is eight hours
    // behind, so it begins at 08:00Z on the 4th.
    void allDayEventsTakeTheirDays_data() {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QJsonObject>("extra");
        QTest::addColumn<bool>("allDay");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        const QJsonObject days{{"startDate", "2025-03-04"}, {"endDate", "2025-03-05"}};
        QTest::newRow("Berlin") << QByteArray("Europe/Berlin") << days << true << u"2025-03-03T23:00:00Z"_s
                                << u"2025-03-04T23:00:00Z"_s;
        QTest::newRow("Los Angeles") << QByteArray("America/Los_Angeles") << days << true << u"2025-03-04T08:00:00Z"_s
                                     << u"2025-03-05T08:00:00Z"_s;
        // A text that is no date costs only its own field: the start stays at the time sent,
        // 12:00Z, while the end still follows its day to 00:00Z.
        QTest::newRow("start not a date")
            << QByteArray("UTC") << QJsonObject{{"startDate", "soon"}, {"endDate", "2025-03-05"}} << true
            << u"2025-03-04T12:00:00Z"_s << u"2025-03-05T00:00:00Z"_s;
        // A day of the wrong JSON type drops both days. The end keeps its 13:00Z although endDate
        // could be read.
        QTest::newRow("start a number") << QByteArray("UTC")
                                        << QJsonObject{{"startDate", 20250304}, {"endDate", "2025-03-05"}} << true
                                        << u"2025-03-04T12:00:00Z"_s << u"2025-03-04T13:00:00Z"_s;
        // A null day counts as absent, so the times sent are used.
        QTest::newRow("null dates") << QByteArray("UTC") << QJsonObject{{"startDate", QJsonValue::Null}} << true
                                    << u"2025-03-04T12:00:00Z"_s << u"2025-03-04T13:00:00Z"_s;
        QTest::newRow("a timed event ignores them")
            << QByteArray("Europe/Berlin") << days << false << u"2025-03-04T12:00:00Z"_s << u"2025-03-04T13:00:00Z"_s;
    }

    void allDayEventsTakeTheirDays() {
        QFETCH(QByteArray, zone);
        QFETCH(QJsonObject, extra);
        QFETCH(bool, allDay);
        QFETCH(QString, start);
        QFETCH(QString, end);
        const QString key = u"ann@example.com|primary|d1"_s;
        // The times sent lie at noon, so a midnight in the result can come only from the day
        // names.
        QJsonObject data = eventData(key, u"2025-03-04T12:00:00Z"_s, u"2025-03-04T13:00:00Z"_s, allDay);
        for (auto it = extra.begin(); it != extra.end(); ++it) data.insert(it.key(), it.value());
        serve(u"0"_s, {page({change(u"events"_s, key, data)}, u"1"_s)});
        // Set before the feed is made, because an all-day event is placed in the zone the feed was
        // read in.
        TimeZoneScope scope(zone);
        auto feed = makeFeed();
        asynctest::run(feed->pull());
        const CalendarEvent event = feed->events().value(key);
        QCOMPARE(event.start, json::parseIsoDate(start, false));
        QCOMPARE(event.end, json::parseIsoDate(end, false));
    }

    void allDayDaysFollowTheZoneAtOnce() {
        // Every all-day event lies in the zone the feed was read in, those of
        // later pages too, until it follows another: then all move onto the
        // same days there, and count as changed.
        const QString a = u"ann@example.com|primary|a1"_s;
        const QString b = u"ann@example.com|primary|b2"_s;
        const QString t = u"ann@example.com|primary|t3"_s;
        QJsonObject dayA = eventData(a, u"2025-03-04T00:00:00Z"_s, u"2025-03-05T00:00:00Z"_s, true);
        // Only the first day is named; the checks below look at the start alone.
        dayA.insert("startDate", "2025-03-04");
        QJsonObject dayB = eventData(b, u"2025-03-04T00:00:00Z"_s, u"2025-03-05T00:00:00Z"_s, true);
        dayB.insert("startDate", "2025-03-04");
        serve(u"0"_s, {page({change(u"events"_s, a, dayA), change(u"events"_s, t, eventData(t))}, u"1"_s)});
        serve(u"1"_s, {page({change(u"events"_s, b, dayB)}, u"2"_s)});
        // An optional, so that the Tokyo scope can be ended before the one for New York begins
        // within the same test.
        std::optional<TimeZoneScope> zone;
        zone.emplace("Asia/Tokyo");
        auto feed = makeFeed();
        asynctest::run(feed->pull());
        zone.reset();
        zone.emplace("America/New_York");
        asynctest::run(feed->pull());
        QCOMPARE(feed->events().value(a).start, json::parseIsoDate(u"2025-03-03T15:00:00Z"_s, false));
        // This event came after the system had moved to New York, yet it lies on Tokyo's midnight,
        // 15:00Z of the day before, like the earlier one. The feed keeps all its days in one zone
        // until it is told to change.
        QCOMPARE(feed->events().value(b).start, json::parseIsoDate(u"2025-03-03T15:00:00Z"_s, false));
        QCOMPARE(feed->allDayZone().id(), QByteArray("Asia/Tokyo"));

        const quint64 before = feed->eventsRevision();
        // Moves the days and returns true. New York is five hours behind UTC on that date, so 4
        // March now begins at 05:00Z.
        QVERIFY(feed->followZone(Calendar::current()));
        QCOMPARE(feed->allDayZone().id(), QByteArray("America/New_York"));
        QCOMPARE(feed->events().value(a).start, json::parseIsoDate(u"2025-03-04T05:00:00Z"_s, false));
        QCOMPARE(feed->events().value(b).start, json::parseIsoDate(u"2025-03-04T05:00:00Z"_s, false));
        // A timed event keeps its time.
        QCOMPARE(feed->events().value(t).start, json::parseIsoDate(u"2026-03-04T09:00:00Z"_s, false));
        // The timed event is not named: its start did not change, so a reader need not look at it.
        QCOMPARE(feed->eventKeysChangedSince(before), names({a, b}));
        // A second call finds the zone already followed and reports that nothing moved.
        QVERIFY(!feed->followZone(Calendar::current()));
    }

    // The cached copy read back after a restart in another zone: each all-day
    // event on its own days there, from the days the file names beside its
    // times, or, in a file from before those were written, from the nearest
    // midnights; the parallel read of a large file does the same.
    void storedAllDayEventsKeepTheirDaysInAnotherZone_data() {
        // The moves go east and west across UTC. Kolkata and, in January, Adelaide are off by half
        // an hour, so arithmetic in whole hours would not pass. Six moves in three forms make 18
        // rows.
        QTest::addColumn<QByteArray>("written");
        QTest::addColumn<QByteArray>("read");
        QTest::addColumn<QString>("form");
        const QList<std::pair<const char*, const char*>> moves{{"UTC", "Europe/Berlin"},
                                                               {"UTC", "America/New_York"},
                                                               {"Europe/Berlin", "America/New_York"},
                                                               {"America/New_York", "Asia/Kolkata"},
                                                               {"Asia/Kolkata", "Australia/Adelaide"},
                                                               {"Australia/Adelaide", "UTC"}};
        for (const auto& [written, read] : moves)
            for (const char* form : {"as written", "without days", "large"})
                QTest::addRow("%s to %s, %s", written, read, form)
                    << QByteArray(written) << QByteArray(read) << QString::fromLatin1(form);
    }
    void storedAllDayEventsKeepTheirDaysInAnotherZone() {
        QFETCH(QByteArray, written);
        QFETCH(QByteArray, read);
        QFETCH(QString, form);
        // One event lasts a single day, Wednesday the 8th, and the other four days from Saturday
        // the 4th. The end is exclusive, so both stored ends are the midnight after the last day.
        const QString offsite = u"ann@example.com|primary|offsite"_s;
        const QString conference = u"ann@example.com|primary|conference"_s;
        const QDate wed(2025, 1, 8);
        {
            // Holds for the inner block alone: this zone has to end before the reading zone is set
            // below.
            TimeZoneScope zone(written);
            const QTimeZone here(written);
            // The midnight of that zone as a UTC text: 8 January in Berlin becomes
            // "2025-01-07T23:00:00Z".
            const auto local = [&](QDate d) { return QDateTime(d, QTime(0, 0), here).toUTC().toString(Qt::ISODate); };
            if (form == u"as written"_s) {
                // As the server sends them: UTC midnights, and the days by name.
                QJsonObject a = eventData(offsite, u"2025-01-08T00:00:00Z"_s, u"2025-01-09T00:00:00Z"_s, true);
                a.insert("startDate", "2025-01-08");
                a.insert("endDate", "2025-01-09");
                QJsonObject b = eventData(conference, u"2025-01-04T00:00:00Z"_s, u"2025-01-08T00:00:00Z"_s, true);
                b.insert("startDate", "2025-01-04");
                b.insert("endDate", "2025-01-08");
                serve(u"0"_s, {page({change(u"events"_s, offsite, a), change(u"events"_s, conference, b)}, u"3"_s)});
                auto feed = makeFeed();
                asynctest::run(feed->pull());
                Persistence::flushAll();
                // The file names the days beside the times.
                const QJsonArray events = file(u"events"_s).toArray();
                QCOMPARE(events.size(), 2);
                // The list is sorted by key and "conference" comes before "offsite", so the
                // single-day event has index 1.
                QCOMPARE(events[1].toObject().value("startDate").toString(), u"2025-01-08"_s);
                QCOMPARE(events[1].toObject().value("endDate").toString(), u"2025-01-09"_s);
                // The server sent a UTC midnight, but the file holds the local midnight of the
                // zone in which the event was read.
                QCOMPARE(events[1].toObject().value("start").toString(), local(wed));
            } else {
                // The local midnights of the zone of the time, as the program kept them before.
                QList<QJsonObject> stored;
                // Timed events that only make the file large, so that the two all-day events are
                // met by the read in parts.
                if (form == u"large"_s)
                    for (int i = 0; i < 9000; ++i) stored.append(eventData(u"a@x.com|p|"_s + QString::number(i)));
                QJsonObject a = eventData(offsite, local(wed), local(wed.addDays(1)), true);
                // Never gets day names in this branch. In the large form it stands next to an
                // event that has them, so one file covers both ways of finding the days.
                QJsonObject b = eventData(conference, local(QDate(2025, 1, 4)), local(wed), true);
                if (form == u"large"_s) {
                    a.insert("startDate", "2025-01-08");
                    a.insert("endDate", "2025-01-09");
                }
                stored << a << b;
                // Without this list the cursor would restart at "0" and the check for "3" below
                // would fail. In the other branch the pull has written both.
                Persistence::save(kAll, u"feedCollections"_s);
                Persistence::save(u"3"_s, u"syncCursor"_s);
                Persistence::save(stored, u"events"_s);
                Persistence::flushAll();
            }
        }
        TimeZoneScope zone(read);
        const QTimeZone here(read);
        // Expected times are built in the reading zone: the days stay and the instants move.
        const auto midnight = [&](QDate d) { return QDateTime(d, QTime(0, 0), here); };
        const auto restored = makeFeed();
        QCOMPARE(restored->allDayZone().id(), read);
        QCOMPARE(restored->cursor(), u"3"_s);
        const CalendarEvent a = restored->events().value(offsite);
        // Without day names the time alone has to do. Berlin's midnight, 23:00Z on the 7th, is
        // 18:00 on the 7th in New York; the nearest midnight there begins the 8th, which is the
        // day meant.
        QCOMPARE(a.start, midnight(wed));
        QCOMPARE(a.end, midnight(wed.addDays(1)));
        const CalendarEvent b = restored->events().value(conference);
        QCOMPARE(b.start, midnight(QDate(2025, 1, 4)));
        QCOMPARE(b.end, midnight(wed));
        // The 9000 timed events and the two all-day ones.
        if (form == u"large"_s) QCOMPARE(restored->events().size(), 9002);
    }

    // ---- serialised pulls and failures ------------------------------------------------------

    void pullsRunOneAfterAnother() {
        const QString a = u"ann@example.com|primary|a1"_s;
        serve(u"0"_s, {page({change(u"events"_s, a, eventData(a))}, u"1"_s, true)});
        serve(u"1"_s, {page({change(u"linearIssues"_s, u"l|1"_s, issueData(u"1"_s, u"E-1"_s))}, u"2"_s)});
        serve(u"2"_s, {page({}, u"2"_s)});
        auto feed = makeFeed();
        auto results = std::make_shared<QStringList>();
        // Both pulls are started before the event loop runs, so the second is asked for while the
        // first still waits for its reply.
        auto first = collect(feed.get(), results, u"first"_s);
        auto second = collect(feed.get(), results, u"second"_s);
        QTRY_COMPARE(results->size(), 2);
        // The second pull's first request went out only after the first pull ended.
        QCOMPARE(sinces(), (QStringList{u"0"_s, u"1"_s, u"2"_s}));
        QCOMPARE(*results, (QStringList{u"first: events,linearIssues"_s, u"second: "_s}));
    }

    void failedPullLeavesWhatArrivedAndTheNextGoesOn() {
        const QString a = u"ann@example.com|primary|a1"_s;
        serve(u"0"_s, {page({change(u"events"_s, a, eventData(a))}, u"5"_s, true)});
        // The first request for "5" fails and the next one gets the page. The first pull does not
        // try again by itself.
        serve(u"5"_s, {HttpResponder::json(500, "{}"), page({}, u"6"_s)});
        auto feed = makeFeed();
        auto results = std::make_shared<QStringList>();
        auto first = collect(feed.get(), results, u"first"_s);
        auto second = collect(feed.get(), results, u"second"_s);
        QTRY_COMPARE(results->size(), 2);
        // The failure reaches only the caller of the first pull; the second runs as if it had been
        // started later.
        QCOMPARE(results->at(0), u"first failed: Sync server error 500: {}"_s);
        QCOMPARE(results->at(1), u"second: "_s);
        // The first page was kept along with its cursor, so the second pull begins at "5" and not
        // at "0".
        QCOMPARE(sinces(), (QStringList{u"0"_s, u"5"_s, u"5"_s}));
        QVERIFY(feed->events().contains(a));
        QCOMPARE(feed->cursor(), u"6"_s);
    }

    // An item that does not read costs only itself: the rest of its page lands,
    // the cursor moves past it and later pages follow. The debug log says where
    // it was, never what it held.
    void anUnreadableItemCostsOnlyItself() {
        const QString a = u"ann@example.com|primary|a1"_s;
        const QString b = u"ann@example.com|primary|b2"_s;
        const QString c = u"ann@example.com|primary|c3"_s;
        // A thousand arrays inside one another, with a recognisable text in the middle. The
        // nesting makes the item unreadable, and the text would show if the log repeated what it
        // held.
        const QByteArray nested = QByteArray(1000, '[') + "\"the-private-note\"" + QByteArray(1000, ']');
        const QByteArray bad =
            "{\"collection\":\"events\",\"itemId\":\"ann@example.com|primary|bad\","
            "\"data\":{\"descriptionText\":" +
            nested + "}}";
        const auto compact = [](const QJsonObject& o) { return QJsonDocument(o).toJson(QJsonDocument::Compact); };
        // Put together as text around the bad item, which takes the second place between two good
        // ones. The log counts from one and calls it item 2.
        const QByteArray first = "{\"items\":[" + compact(change(u"events"_s, a, eventData(a))) + "," + bad + "," +
                                 compact(change(u"events"_s, b, eventData(b))) + "],\"cursor\":\"5\",\"hasMore\":true}";
        serve(u"0"_s, {HttpResponder::json(200, first)});
        serve(u"5"_s, {page({change(u"events"_s, c, eventData(c))}, u"6"_s)});

        auto feed = makeFeed();
        QCOMPARE(asynctest::run(feed->pull()), names({u"events"_s}));
        QCOMPARE(sinces(), (QStringList{u"0"_s, u"5"_s}));
        QCOMPARE(feed->cursor(), u"6"_s);
        // Events a and b surround the bad item and c is on the page after it: neither the rest of
        // the page nor the next request is lost.
        QCOMPARE(feed->events().size(), 3);
        QVERIFY(feed->events().contains(a) && feed->events().contains(b) && feed->events().contains(c));
        Persistence::flushAll();
        QCOMPARE(fileBytes(u"syncCursor"_s), QByteArray("\"6\""));

        // Searches the shared log each time it is called and gives an empty text until the line is
        // there, which lets QTRY_VERIFY wait for it.
        const auto line = [] {
            for (const QString& l : DebugLog::shared().lines())
                if (l.contains(u"Sync: left out an unreadable change of the feed (item 2: "_s)) return l;
            return QString();
        };
        QTRY_VERIFY(!line().isEmpty());
        QVERIFY2(line().contains(u"too deeply nested"_s), qPrintable(line()));
        // "private" would come from the content and "ann" from the item's key; the log may show
        // neither.
        QVERIFY2(!line().contains(u"private"_s) && !line().contains(u"ann"_s), qPrintable(line()));
    }

    void pullGoesOnWhenTheCallerStopsWaiting() {
        const QString a = u"ann@example.com|primary|a1"_s;
        serve(u"0"_s, {page({change(u"events"_s, a, eventData(a))}, u"1"_s)});
        auto feed = makeFeed();
        { auto dropped = feed->pull(); }
        // The task was destroyed without being waited for, so from here only the event loop
        // carries the pull on. The feed itself is still alive, as the pull needs it to be.
        QTRY_VERIFY(feed->events().contains(a));
        QCOMPARE(feed->cursor(), u"1"_s);
    }

    void expiredCursorReloadsInFull() {
        const QString a = u"ann@example.com|primary|a1"_s;
        const QString old = u"ann@example.com|primary|old"_s;
        Persistence::save(QList<QJsonObject>{eventData(old)}, u"events"_s);
        Persistence::save(QJsonObject{{"l|1", issueData(u"1"_s, u"E-1"_s)}}, u"linearIssues"_s);
        Persistence::save(u"40"_s, u"syncCursor"_s);
        Persistence::save(kAll, u"feedCollections"_s);
        Persistence::flushAll();
        // The stored cursor is refused, and the page for "0" is what the same pull receives next.
        serve(u"40"_s, {expired()});
        serve(u"0"_s, {page({change(u"events"_s, a, eventData(a))}, u"3"_s)});
        auto feed = makeFeed();
        QCOMPARE(feed->events().size(), 1);
        QTest::ignoreMessage(QtInfoMsg, "Sync: the sync cursor expired; reloading the feed in full");
        // All five names are reported although the new page holds only an event: the reload
        // emptied every collection, so the views of each have to be refreshed.
        QCOMPARE(asynctest::run(feed->pull()), QSet<QString>(kAll.begin(), kAll.end()));
        QCOMPARE(sinces(), (QStringList{u"40"_s, u"0"_s}));
        // The old event is gone because the reload starts from empty maps instead of laying the
        // new page over the old items.
        QCOMPARE(feed->events().keys(), QStringList{a});
        QVERIFY(feed->linearIssues().isEmpty());
        Persistence::flushAll();
        QCOMPARE(file(u"events"_s).toArray().size(), 1);
        // An emptied collection is written as an empty object, so the old issue does not return at
        // the next start.
        QCOMPARE(file(u"linearIssues"_s).toObject(), QJsonObject());
        QCOMPARE(fileBytes(u"syncCursor"_s), QByteArray("\"3\""));
    }

    // A reload cut off halfway leaves the maps incomplete, across a restart too,
    // until a pull reaches the feed's end.
    void completenessFollowsReadsToTheEnd() {
        const QString a = u"ann@example.com|primary|a1"_s;
        const QString b = u"ann@example.com|primary|b2"_s;
        serve(u"0"_s, {page({change(u"events"_s, a, eventData(a))}, u"5"_s, true)});
        // Breaks off the first read after one page of two; the second request for "5" then
        // completes it.
        serve(u"5"_s, {HttpResponder::json(500, "{}"), page({change(u"events"_s, b, eventData(b))}, u"6"_s)});
        {
            // The feed goes away at the end of this block, after the flush, which stands for
            // closing the program halfway.
            auto feed = makeFeed();
            QVERIFY(!feed->isComplete());
            QVERIFY(failure(feed->pull()));
            QCOMPARE(feed->cursor(), u"5"_s);
            QVERIFY(!feed->isComplete());
            Persistence::flushAll();
        }
        auto feed = makeFeed();
        QCOMPARE(feed->cursor(), u"5"_s);
        // The cursor alone does not tell whether the end was reached, so this is kept separately
        // and has to survive the restart.
        QVERIFY(!feed->isComplete());
        asynctest::run(feed->pull());
        // Going on from "5" is enough; the feed does not have to be read again from its beginning.
        QVERIFY(feed->isComplete());
        Persistence::flushAll();
        QVERIFY(makeFeed()->isComplete());
    }

    void secondExpiryFailsAndKeepsTheStoredCopy() {
        const QString old = u"ann@example.com|primary|old"_s;
        Persistence::save(QList<QJsonObject>{eventData(old)}, u"events"_s);
        Persistence::save(u"40"_s, u"syncCursor"_s);
        Persistence::save(kAll, u"feedCollections"_s);
        Persistence::flushAll();
        serve(u"40"_s, {expired()});
        // Even the beginning is refused, which another reload could not cure. The pull therefore
        // ends with the error after two requests.
        serve(u"0"_s, {expired()});
        auto feed = makeFeed();
        QTest::ignoreMessage(QtInfoMsg, "Sync: the sync cursor expired; reloading the feed in full");
        const auto error = failure(feed->pull());
        QVERIFY(error);
        QCOMPARE(error->kind(), SyncAPIError::Kind::cursorExpired);
        QCOMPARE(m_server->requests().size(), 2);
        // The maps were emptied for the reload, but the files are not written until a page
        // arrives. A restart therefore finds the old event and the cursor 40 again, which is
        // better than an empty store.
        QVERIFY(feed->events().isEmpty());
        Persistence::flushAll();
        QCOMPARE(file(u"events"_s).toArray().size(), 1);
        QCOMPARE(fileBytes(u"syncCursor"_s), QByteArray("\"40\""));
    }

    void moreWithoutAMovingCursorIsAnError() {
        const QString a = u"ann@example.com|primary|a1"_s;
        // Says that more follows but names the cursor it was asked for. Going on would request the
        // same page without end, so the pull stops with a decoding error.
        serve(u"0"_s, {page({change(u"events"_s, a, eventData(a))}, u"0"_s, true)});
        auto feed = makeFeed();
        QTest::ignoreMessage(QtWarningMsg, "Sync: the feed says more follows but stays at cursor 0");
        const auto error = failure(feed->pull());
        QVERIFY(error);
        QCOMPARE(error->kind(), SyncAPIError::Kind::decoding);
        QCOMPARE(m_server->requests().size(), 1);
        // The page is refused before it is applied: its event is not taken over, and the cursor
        // stays.
        QVERIFY(feed->events().isEmpty());
        QCOMPARE(feed->cursor(), u"0"_s);
    }

    // A reset while a page is on its way: the page is dropped, so one user's
    // data never lands in the cache after it was emptied for another.
    void resetDuringAPullDropsThePage_data() {
        QTest::addColumn<QString>("reset");
        QTest::newRow("clear") << u"clear"_s;
        QTest::newRow("account removal") << u"account"_s;
        QTest::newRow("connection removal") << u"issues"_s;
    }

    void resetDuringAPullDropsThePage() {
        QFETCH(QString, reset);
        const QString a = u"ann@example.com|primary|a1"_s;
        const QString b = u"bob@example.com|primary|b1"_s;
        // A first pull brings the feed to cursor "1"; the page for Bob's event is then the one on
        // its way when the reset comes.
        serve(u"0"_s, {page({change(u"events"_s, a, eventData(a))}, u"1"_s)});
        serve(u"1"_s, {page({change(u"events"_s, b, eventData(b))}, u"2"_s, true)});
        serve(u"2"_s, {page({}, u"3"_s)});
        auto feed = makeFeed();
        asynctest::run(feed->pull());
        QCOMPARE(feed->cursor(), u"1"_s);

        // The reset runs while the page is on its way.
        bool done = false;
        // Acts on the first request for "1" only. The next pull may ask for "1" again, and a
        // second reset would drop that page too.
        m_onRequest = [&](const QString& since) {
            if (since != u"1"_s || done) return;
            done = true;
            // The third way removes issues of a connection that has none, and still the page on
            // its way has to be dropped: the call itself counts, not whether it found something to
            // remove.
            if (reset == u"clear"_s) feed->clear();
            else if (reset == u"account"_s) feed->removeAccount(u"ann@example.com"_s);
            else feed->removeIssues(u"lin"_s);
        };
        QTest::ignoreMessage(QtInfoMsg, "Sync: dropped a feed page that was asked for before the feed was reset");
        // The pull ends quietly with no names instead of failing, and it does not follow the
        // dropped page's hasMore.
        QCOMPARE(asynctest::run(feed->pull()), QSet<QString>());
        QVERIFY(!feed->events().contains(b));
        QCOMPARE(m_server->requests().size(), 2);
        // Only clear() sends the cursor back. After the removal of an account or a connection the
        // feed goes on from "1", where the dropped page will be asked for again.
        QCOMPARE(feed->cursor(), reset == u"clear"_s ? u"0"_s : u"1"_s);

        // The next pull asks again from where the feed stands.
        serve(u"0"_s, {page({}, u"1"_s, true)});
        // After clear() the pull goes through 0, 1 and 2, otherwise through 1 and 2. Both ways
        // deliver Bob's event and end at "3".
        asynctest::run(feed->pull());
        QVERIFY(feed->events().contains(b));
        QCOMPARE(feed->cursor(), u"3"_s);
    }

    // ---- comparing, removing, lookups -----------------------------------------------------------

    void isBehind_data() {
        // Two cursors that both read as unsigned 64-bit numbers are compared as numbers. Otherwise
        // any difference counts as behind, which at worst costs an unnecessary pull.
        QTest::addColumn<QString>("ours");
        QTest::addColumn<QString>("theirs");
        QTest::addColumn<bool>("behind");
        // Compared as text, "99" would come after "120" and the feed would take itself to be
        // ahead.
        QTest::newRow("numbers, not text") << u"99"_s << u"120"_s << true;
        QTest::newRow("ahead") << u"120"_s << u"99"_s << false;
        QTest::newRow("equal") << u"120"_s << u"120"_s << false;
        // The two largest values of 64 bits without a sign: a signed number would overflow, and a
        // double could not tell them apart.
        QTest::newRow("largest value") << u"18446744073709551614"_s << u"18446744073709551615"_s << true;
        // One more than 64 bits can hold, so the texts are compared, and they differ.
        QTest::newRow("too large reads as text") << u"1"_s << u"18446744073709551616"_s << true;
        QTest::newRow("a plus sign") << u"5"_s << u"+6"_s << true;
        // Read as numbers these would be equal and the answer false; the space makes them
        // different texts.
        QTest::newRow("spaces read as text") << u"6"_s << u" 6"_s << true;
        QTest::newRow("equal text") << u"abc"_s << u"abc"_s << false;
        QTest::newRow("other text") << u"0"_s << u"abc"_s << true;
        QTest::newRow("empty") << u"0"_s << u""_s << true;
    }

    void isBehind() {
        QFETCH(QString, ours);
        QFETCH(QString, theirs);
        QFETCH(bool, behind);
        Persistence::save(ours, u"syncCursor"_s);
        Persistence::save(kAll, u"feedCollections"_s);
        // Nothing is flushed before this, so the feed has to see values that were only just saved.
        const auto feed = makeFeed();
        QCOMPARE(feed->cursor(), ours);
        QCOMPARE(feed->isBehind(theirs), behind);
    }

    void removalsAndLookups() {
        // The keys are chosen in near misses: another case, a longer address that begins alike,
        // and the connection "linx" beside "lin".
        QList<QJsonObject> items;
        for (const QString& key :
             {u"ann@example.com|primary|a1"_s, u"ANN@example.com|work|a2"_s, u"ann@example.com.au|primary|a3"_s})
            items << change(u"events"_s, key, eventData(key));
        items << change(u"calendarSources"_s, u"ann@example.com|primary"_s,
                        calendarData(u"ann@example.com"_s, u"primary"_s))
              << change(u"calendarSources"_s, u"bob@example.com|primary"_s,
                        calendarData(u"bob@example.com"_s, u"primary"_s))
              << change(u"linearIssues"_s, u"lin|2"_s, issueData(u"2"_s, u"ENG-10"_s))
              << change(u"linearIssues"_s, u"lin|1"_s, issueData(u"1"_s, u"ENG-9"_s))
              << change(u"linearIssues"_s, u"LIN|3"_s, issueData(u"3"_s, u"ENG-1"_s))
              << change(u"linearIssues"_s, u"linx|4"_s, issueData(u"4"_s, u"ENG-2"_s))
              << change(u"githubItems"_s, u"gh|1"_s, githubData(u"1"_s, u"o/b"_s, 2))
              << change(u"githubItems"_s, u"gh|2"_s, githubData(u"2"_s, u"o/a"_s, 9))
              << change(u"githubItems"_s, u"gh|3"_s, githubData(u"3"_s, u"o/b"_s, 1))
              << change(u"firefliesItems"_s, u"ff|1"_s, firefliesData(u"1"_s, u"2026-03-01T09:00:00Z"_s, 1))
              << change(u"firefliesItems"_s, u"ff|2"_s, firefliesData(u"2"_s, u"2026-03-02T09:00:00Z"_s, 5))
              << change(u"firefliesItems"_s, u"ff|3"_s, firefliesData(u"3"_s, u"2026-03-01T09:00:00Z"_s, 0));
        serve(u"0"_s, {page(items, u"1"_s)});
        auto feed = makeFeed();
        asynctest::run(feed->pull());

        // Lookups: case-sensitive prefix, in their fixed orders.
        QStringList identifiers;
        for (const LinearIssue& issue : feed->issues(u"lin"_s)) identifiers << issue.identifier;
        // "LIN|3" and "linx|4" belong to other connections. The identifiers are ordered as text,
        // which puts "ENG-10" before "ENG-9".
        QCOMPARE(identifiers, (QStringList{u"ENG-10"_s, u"ENG-9"_s}));
        QStringList github;
        for (const GitHubItem& item : feed->githubItems(u"gh"_s)) github << item.id;
        // By repository, then by number: o/a 9, then o/b 1 and o/b 2.
        QCOMPARE(github, (QStringList{u"2"_s, u"3"_s, u"1"_s}));
        QStringList fireflies;
        for (const FirefliesItem& item : feed->firefliesItems(u"ff"_s)) fireflies << item.itemId;
        // The latest meeting first, and within one meeting time by index: 2 March, then index 0
        // and index 1 of 1 March.
        QCOMPARE(fireflies, (QStringList{u"2"_s, u"3"_s, u"1"_s}));
        // "g" begins the key "gh|1" but is not the whole connection id in front of the bar.
        QVERIFY(feed->githubItems(u"g"_s).isEmpty());
        Persistence::flushAll();

        // An account in any case, but not a longer address that begins alike.
        removeFile(u"githubItems"_s);
        // The address is compared without case up to the bar, so the events of "ann@" and "ANN@"
        // both go. The account's calendars go with them, which leaves Bob's.
        feed->removeAccount(u"Ann@Example.COM"_s);
        QCOMPARE(feed->events().keys(), QStringList{u"ann@example.com.au|primary|a3"_s});
        QCOMPARE(feed->calendarSources().keys(), QStringList{u"bob@example.com|primary"_s});
        // A connection as written: other case and longer ids stay.
        feed->removeIssues(u"lin"_s);
        QStringList remaining = feed->linearIssues().keys();
        // Sorted here, so the check does not depend on the order in which the map gives its keys.
        remaining.sort();
        QCOMPARE(remaining, (QStringList{u"LIN|3"_s, u"linx|4"_s}));
        feed->removeGitHubItems(u"gh"_s);
        feed->removeFirefliesItems(u"ff"_s);
        QVERIFY(feed->githubItems().isEmpty() && feed->firefliesItems().isEmpty());
        Persistence::flushAll();
        QCOMPARE(file(u"events"_s).toArray().size(), 1);
        QCOMPARE(file(u"calendarSources"_s).toArray().size(), 1);
        QCOMPARE(file(u"linearIssues"_s).toObject().size(), 2);
        // The file was removed before, so the empty object was written by the removal just made.
        QCOMPARE(file(u"githubItems"_s).toObject(), QJsonObject());
        // A removal leaves the cursor alone, so the next pull does not bring the removed items
        // back by reading the feed again.
        QCOMPARE(fileBytes(u"syncCursor"_s), QByteArray("\"1\""));

        // A removal that matches nothing still writes.
        removeFile(u"githubItems"_s);
        // The file was deleted just above, so if it exists after the flush, this call wrote it.
        feed->removeGitHubItems(u"nobody"_s);
        Persistence::flushAll();
        QVERIFY(exists(u"githubItems"_s));
    }

    void clearForgetsEverything() {
        const QString a = u"ann@example.com|primary|a1"_s;
        serve(u"0"_s, {page({change(u"events"_s, a, eventData(a)),
                             change(u"githubItems"_s, u"gh|1"_s, githubData(u"1"_s, u"o/r"_s, 1))},
                            u"8"_s)});
        auto feed = makeFeed();
        asynctest::run(feed->pull());
        Persistence::flushAll();
        // Kept to compare later: clear() leaves the list of collections as it is, since which
        // collections the feed reads does not change with its content.
        const QByteArray collections = fileBytes(u"feedCollections"_s);
        feed->clear();
        QVERIFY(feed->events().isEmpty() && feed->githubItems().isEmpty());
        QCOMPARE(feed->cursor(), u"0"_s);
        Persistence::flushAll();
        // The files are overwritten with empty collections of their own kind, arrays for events
        // and calendars and objects for the other three. Comparing the values also rules out a
        // missing file, which would be Undefined.
        QCOMPARE(file(u"events"_s), QJsonValue(QJsonArray()));
        QCOMPARE(file(u"calendarSources"_s), QJsonValue(QJsonArray()));
        QCOMPARE(file(u"linearIssues"_s), QJsonValue(QJsonObject()));
        QCOMPARE(file(u"githubItems"_s), QJsonValue(QJsonObject()));
        QCOMPARE(file(u"firefliesItems"_s), QJsonValue(QJsonObject()));
        // The cursor is written back together with the emptied maps. Had the 8 stayed on disk, a
        // restart would go on after it and miss all the items before.
        QCOMPARE(fileBytes(u"syncCursor"_s), QByteArray("\"0\""));
        QCOMPARE(fileBytes(u"feedCollections"_s), collections);
    }
};

// Needs an event loop for the server, the pulls and the queued callbacks, but no display, so the
// main with a QCoreApplication is enough.
QTEST_GUILESS_MAIN(TestServerFeed)
}  // namespace tst_ServerFeed
#include "tst_ServerFeed.moc"
