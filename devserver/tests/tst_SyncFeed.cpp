// The change feed's cursor rules the feed puller depends on, over real HTTP.
#include "DevServerProcess.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QTest>

namespace tst_SyncFeed {
using namespace Qt::StringLiterals;

namespace {

using Headers = QList<QPair<QByteArray, QByteArray>>;

// An account as the tests use it: seeding addresses it by email, reading by bearer token. The
// device id is fixed, so every page read through auth() comes from the same device, "mac-a".
struct User {
    QString email;
    QByteArray access;
    Headers auth() const { return {{"Authorization", "Bearer " + access}, {"X-Device-Id", "mac-a"}}; }
};

// Builds one upsert for the feed endpoint. It carries no sequence number, because the server
// assigns those in the order the items are stored.
QJsonObject item(const QString& collection, const QString& itemId, const QJsonObject& data) {
    return {{u"collection"_s, collection}, {u"itemId"_s, itemId}, {u"data"_s, data}};
}

// Leaves "data" out on purpose: malformedRequests() shows that an entry with both "data" and
// "deleted" is refused with 400.
QJsonObject deletion(const QString& collection, const QString& itemId) {
    return {{u"collection"_s, collection}, {u"itemId"_s, itemId}, {u"deleted"_s, true}};
}

// One answer of the change feed, flattened for comparing. A single QCOMPARE on keys checks order,
// collection, id, sequence number and deletion flag together. On an error answer the list fields
// stay empty and error holds the server's code.
struct Page {
    int status = 0;
    QStringList keys;  // "<collection>/<itemId>@<seq>" per item, "-" appended for deletions
    QJsonArray items;
    QString cursor;
    bool hasMore = false;
    QString error;
};

}  // namespace

// All tests share one server process, and init() resets it before each of them. That is why they
// can sign up the same address again and write sequence numbers as literals: a new user's first
// change is 1.
class TestSyncFeed : public QObject {
    Q_OBJECT

    DevServerProcess m_server;

    // A failure is only logged, since QVERIFY and QCOMPARE return without a value and so can't be
    // used in a function that returns one. The test then goes on with whatever token the answer
    // held and fails at its next check.
    User signUp(const QString& email) {
        const auto reply = m_server.postJson(u"/_dev/users"_s, {{u"email"_s, email}});
        if (reply.status != 201) qWarning("sign-up failed: %s", reply.body.constData());
        return {email, reply.json[u"accessToken"_s].toString().toUtf8()};
    }

    // Puts items in the user's feed; returns how many changed.
    int seed(const User& u, const QJsonArray& items) {
        const auto r = m_server.postJson(u"/_dev/feed"_s, {{u"user"_s, u.email}, {u"items"_s, items}});
        if (r.status != 200) qWarning("seeding failed: %s", r.body.constData());
        // Falls back to -1 when "changed" is missing or no integer, so a failed seeding can't pass
        // for the 0 that some tests expect from a batch without changes.
        return r.json[u"changed"_s].toInt(-1);
    }

    // The query is appended as it stands, so the caller must percent-encode values that need it,
    // as expiredCursors() does.
    Page page(const User& u, const QString& query) {
        const auto r = m_server.request("GET", u"/v1/sync/changes?"_s + query, {}, u.auth());
        Page p;
        p.status = r.status;
        p.items = r.json[u"items"_s].toArray();
        // as_const keeps the loop from detaching the shared array. "seq" is read with toString(),
        // which gives an empty string for a JSON number, so the expected keys also prove that it
        // is sent as a string. The same goes for "cursor" below.
        for (const QJsonValue& v : std::as_const(p.items))
            p.keys << v[u"collection"_s].toString() + u'/' + v[u"itemId"_s].toString() + u'@' + v[u"seq"_s].toString() +
                          (v[u"deleted"_s].toBool() ? u"-"_s : QString());
        p.cursor = r.json[u"cursor"_s].toString();
        p.hasMore = r.json[u"hasMore"_s].toBool();
        p.error = r.json[u"error"_s].toString();
        return p;
    }

private slots:
    void initTestCase() { QVERIFY(m_server.start()); }

    // QtTest calls this before every test function and also before every data row, so each row of
    // expiredCursors() starts with no users.
    void init() { QCOMPARE(m_server.request("POST", u"/_dev/reset"_s).status, 204); }

    void pagesFollowTheCursor() {
        const User a = signUp(u"a@example.com"_s);
        const User b = signUp(u"b@example.com"_s);
        QCOMPARE(page(a, u"since=0&limit=500"_s).cursor, u"0"_s);
        const QJsonArray items{item(u"events"_s, u"a@example.com|primary|e1"_s, {{u"title"_s, u"One"_s}}),
                               item(u"events"_s, u"a@example.com|primary|e2"_s, {{u"title"_s, u"Two"_s}}),
                               item(u"calendarSources"_s, u"a@example.com|primary"_s, {{u"id"_s, u"primary"_s}}),
                               item(u"linearIssues"_s, u"lin1|i1"_s, {{u"id"_s, u"i1"_s}}),
                               item(u"events"_s, u"a@example.com|primary|e3"_s, {{u"title"_s, u"Three"_s}})};
        // The five items get 1 to 5 in array order. Collections share one sequence per user, which
        // is why one cursor is enough for all of them.
        QCOMPARE(seed(a, items), 5);

        Page p = page(a, u"since=0&limit=2"_s);
        QCOMPARE(p.status, 200);
        QCOMPARE(p.keys, (QStringList{u"events/a@example.com|primary|e1@1"_s, u"events/a@example.com|primary|e2@2"_s}));
        // The cursor is the sequence number of the last item handed out. Items 3 to 5 are still to
        // come, hence hasMore.
        QCOMPARE(p.cursor, u"2"_s);
        QVERIFY(p.hasMore);
        const QJsonObject first = p.items.first().toObject();
        QCOMPARE(first[u"data"_s].toObject(), (QJsonObject{{u"title"_s, u"One"_s}}));
        QCOMPARE(first[u"deleted"_s], QJsonValue(false));
        // Null here means the key is present with a null value. A missing key would read as
        // Undefined and fail the comparison.
        QCOMPARE(first[u"deviceId"_s], QJsonValue(QJsonValue::Null));
        // The feed puller decodes dates without fractional seconds.
        QVERIFY(QRegularExpression(u"^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\dZ$"_s)
                    .match(first[u"updatedAt"_s].toString())
                    .hasMatch());

        p = page(a, u"since=2&limit=2"_s);
        QCOMPARE(p.keys, (QStringList{u"calendarSources/a@example.com|primary@3"_s, u"linearIssues/lin1|i1@4"_s}));
        QCOMPARE(p.cursor, u"4"_s);
        QVERIFY(p.hasMore);
        p = page(a, u"since=4&limit=2"_s);
        QCOMPARE(p.keys, QStringList{u"events/a@example.com|primary|e3@5"_s});
        // Only item 5 is left, fewer than the limit of 2, and the cursor reaches the end of the
        // feed.
        QCOMPARE(p.cursor, u"5"_s);
        QVERIFY(!p.hasMore);
        p = page(a, u"since=5&limit=2"_s);
        QVERIFY(p.keys.isEmpty());
        // A reader who is up to date gets an empty page and its own cursor back, so it can store
        // the answer's cursor without checking for this case.
        QCOMPARE(p.cursor, u"5"_s);
        QVERIFY(!p.hasMore);

        // The same JSON again is no change; new JSON moves the item to the end.
        QCOMPARE(seed(a, items), 0);
        QCOMPARE(seed(a, {item(u"events"_s, u"a@example.com|primary|e2"_s, {{u"title"_s, u"Two, moved"_s}})}), 1);
        p = page(a, u"since=5&limit=500"_s);
        // The feed keeps the latest state of an item and not its history: e2 went from 2 to 6, so
        // a reader at 5 sees it once, under the new number.
        QCOMPARE(p.keys, QStringList{u"events/a@example.com|primary|e2@6"_s});
        QCOMPARE(p.items.first()[u"data"_s][u"title"_s].toString(), u"Two, moved"_s);

        // Another user's feed is their own.
        p = page(b, u"since=0&limit=500"_s);
        QCOMPARE(p.status, 200);
        QVERIFY(p.keys.isEmpty());
        QCOMPARE(p.cursor, u"0"_s);
    }

    // Large items end a page early, so no answer grows past what the server may
    // hold for a reader; following the cursor still reaches every item.
    void largeItemsSplitPages() {
        const User a = signUp(u"a@example.com"_s);
        // About 1.5 MB of ASCII per item, some 21 MB for all 14. By count they would fit one page
        // of 500, so only their size can split it.
        const QString notes(1500 * 1024, u'x');
        const int count = 14;
        for (int i = 0; i < count; ++i)
            QCOMPARE(seed(a, {item(u"events"_s, u"a@example.com|primary|big"_s + QString::number(i),
                                   {{u"title"_s, u"Big"_s}, {u"notes"_s, notes}})}),
                     1);
        QStringList seen;
        QString since = u"0"_s;
        int pages = 0;
        for (bool more = true; more; ++pages) {
            const Page p = page(a, u"since="_s + since + u"&limit=500"_s);
            QCOMPARE(p.status, 200);
            // An empty page that promises more would leave the cursor where it is and the loop
            // without progress.
            QVERIFY(!p.keys.isEmpty() || !p.hasMore);
            seen << p.keys;
            since = p.cursor;
            more = p.hasMore;
            // Stops a feed that never ends. pages is raised after the body, so it is 0 on the
            // first page and 13 on the fourteenth; a fifteenth page fails here. One item per page
            // would still pass.
            QVERIFY(pages < count);
        }
        QCOMPARE(seen.size(), count);
        QVERIFY(pages > 1);
    }

    void collectionsFilterAndLastPageCursor() {
        const User a = signUp(u"a@example.com"_s);
        QCOMPARE(seed(a, {item(u"events"_s, u"a@example.com|c|1"_s, {{u"n"_s, 1}}),
                          item(u"linearIssues"_s, u"lin|1"_s, {{u"n"_s, 2}}),
                          item(u"githubItems"_s, u"gh|1"_s, {{u"n"_s, 3}}),
                          item(u"events"_s, u"a@example.com|c|2"_s, {{u"n"_s, 4}}),
                          item(u"linearIssues"_s, u"lin|2"_s, {{u"n"_s, 5}})}),
                 5);
        // The limit counts matching items only: number 2 is a linearIssues entry and is skipped,
        // so the page holds 1 and 3.
        Page p = page(a, u"since=0&limit=2&collections=events,githubItems"_s);
        QCOMPARE(p.keys, (QStringList{u"events/a@example.com|c|1@1"_s, u"githubItems/gh|1@3"_s}));
        // While more is to come, the cursor stays at the last item delivered. Moving it to the
        // feed's end at 5 would lose the matching item 4.
        QCOMPARE(p.cursor, u"3"_s);
        QVERIFY(p.hasMore);
        // The last page moves the reader past the changes the filter left out.
        p = page(a, u"since=3&limit=2&collections=events,githubItems"_s);
        QCOMPARE(p.keys, QStringList{u"events/a@example.com|c|2@4"_s});
        // The last match is 4, but the cursor goes on to 5, the filtered linearIssues entry.
        QCOMPARE(p.cursor, u"5"_s);
        QVERIFY(!p.hasMore);
        // The client's own query: percent-encoded commas, all five names.
        p = page(
            a,
            u"since=0&limit=500&collections=events%2CcalendarSources%2ClinearIssues%2CgithubItems%2CfirefliesItems"_s);
        // Finding all five depends on %2C being decoded before the list is split; taken as one
        // long name, the filter would match nothing.
        QCOMPARE(p.keys.size(), 5);
        QCOMPARE(p.cursor, u"5"_s);
    }

    void deletionsAreTombstones() {
        const User a = signUp(u"a@example.com"_s);
        QCOMPARE(seed(a, {item(u"githubItems"_s, u"gh|1"_s, {{u"n"_s, 1}}),
                          item(u"githubItems"_s, u"gh|2"_s, {{u"n"_s, 2}})}),
                 2);
        // A deletion is a change with its own number: gh|1 leaves 1 and comes back as a tombstone
        // at 3.
        QCOMPARE(seed(a, {deletion(u"githubItems"_s, u"gh|1"_s)}), 1);
        Page p = page(a, u"since=2&limit=500"_s);
        QCOMPARE(p.keys, QStringList{u"githubItems/gh|1@3-"_s});
        QCOMPARE(p.items.first()[u"data"_s], QJsonValue(QJsonValue::Null));
        // A reader starting from nothing gets only what is there.
        p = page(a, u"since=0&limit=500"_s);
        QCOMPARE(p.keys, QStringList{u"githubItems/gh|2@2"_s});
        // The tombstone is left out, yet the cursor counts it. Otherwise this reader would next be
        // told of the deletion of an item it never had.
        QCOMPARE(p.cursor, u"3"_s);
        // Deleting what is gone, or was never there, changes nothing.
        QCOMPARE(seed(a, {deletion(u"githubItems"_s, u"gh|1"_s), deletion(u"githubItems"_s, u"gh|9"_s)}), 0);
        // Bringing a deleted item back counts as a change even with the JSON it had before. It
        // gets 4, which shows that the two deletions without effect used up no number.
        QCOMPARE(seed(a, {item(u"githubItems"_s, u"gh|1"_s, {{u"n"_s, 1}})}), 1);
        QCOMPARE(page(a, u"since=3&limit=500"_s).keys, QStringList{u"githubItems/gh|1@4"_s});
    }

    void limitIsCappedAt500() {
        const User a = signUp(u"a@example.com"_s);
        QJsonArray many;
        // One more than the cap, so exactly one item is left for the second page.
        for (int i = 1; i <= 501; ++i) many.append(item(u"events"_s, u"a@example.com|c|%1"_s.arg(i), {{u"n"_s, i}}));
        QCOMPARE(seed(a, many), 501);
        // A limit that is too large is lowered to 500, while malformedRequests() expects 0 and
        // text to be refused.
        Page p = page(a, u"since=0&limit=100000"_s);
        QCOMPARE(p.items.size(), 500);
        QVERIFY(p.hasMore);
        QCOMPARE(p.cursor, u"500"_s);
        // "limit" may be left out; "since" may not.
        p = page(a, u"since=500"_s);
        QCOMPARE(p.items.size(), 1);
        QCOMPARE(p.cursor, u"501"_s);
        QVERIFY(!p.hasMore);
    }

    // Every row runs against a feed of three items, so the current cursor is 3. A floor is the
    // oldest cursor still answered.
    void expiredCursors_data() {
        QTest::addColumn<QString>("since");
        QTest::addColumn<int>("floor");  // -1: no floor
        QTest::addColumn<int>("status");
        // An unreadable cursor is answered like an expired one, with 410, and not with the 400
        // that a missing "since" gets.
        QTest::newRow("not a number") << u"abc"_s << -1 << 410;
        QTest::newRow("negative") << u"-1"_s << -1 << 410;
        QTest::newRow("empty") << u""_s << -1 << 410;
        QTest::newRow("fraction") << u"1.0"_s << -1 << 410;
        QTest::newRow("above the cursor") << u"4"_s << -1 << 410;
        // Too long for a 64-bit integer, so it must not wrap round or be cut to a value that looks
        // valid.
        QTest::newRow("beyond 64 bits") << u"99999999999999999999999"_s << -1 << 410;
        QTest::newRow("below the floor") << u"1"_s << 2 << 410;
        // The floor itself is still accepted: with a floor of 2, cursor 1 is refused and 2 is
        // served.
        QTest::newRow("at the floor") << u"2"_s << 2 << 200;
        // 0 is exempt from the floor, so a reader whose cursor was refused can still start over.
        QTest::newRow("from the start despite a floor") << u"0"_s << 3 << 200;
        QTest::newRow("the current cursor") << u"3"_s << -1 << 200;
    }

    void expiredCursors() {
        QFETCH(QString, since);
        QFETCH(int, floor);
        QFETCH(int, status);
        const User a = signUp(u"a@example.com"_s);
        QCOMPARE(seed(a, {item(u"events"_s, u"x|1"_s, {}), item(u"events"_s, u"x|2"_s, {}),
                          item(u"events"_s, u"x|3"_s, {})}),
                 3);
        // -1 marks a row without a floor and must not be sent, because the knob refuses negative
        // values with 400.
        if (floor >= 0)
            QCOMPARE(m_server.postJson(u"/_dev/knobs"_s, {{u"feedFloor"_s, QJsonObject{{a.email, floor}}}}).status,
                     200);
        const Page p = page(a, u"since="_s + QString::fromLatin1(QUrl::toPercentEncoding(since)) + u"&limit=500"_s);
        QCOMPARE(p.status, status);
        if (status == 410) QCOMPARE(p.error, u"cursor_expired"_s);
    }

    void malformedRequests() {
        const User a = signUp(u"a@example.com"_s);
        QCOMPARE(page(a, u"limit=500"_s).status, 400);
        QCOMPARE(page(a, u"since=0&limit=0"_s).status, 400);
        QCOMPARE(page(a, u"since=0&limit=ten"_s).status, 400);
        // A User built by hand with a known email and a bad token: the token alone decides, and
        // the answer is 401.
        QCOMPARE(page({a.email, "not-a-token"}, u"since=0"_s).status, 401);
        QCOMPARE(m_server.postJson(u"/_dev/knobs"_s, {{u"feedFloor"_s, QJsonObject{{a.email, -1}}}}).status, 400);

        // Sends the short form of the request, with one item's fields beside "user" and no "items"
        // array. The body is taken by value so that "user" can be added to it.
        const auto feed = [&](QJsonObject body) {
            body.insert(u"user"_s, a.email);
            return m_server.postJson(u"/_dev/feed"_s, body).status;
        };
        // Each of the next bodies breaks one rule: "data" must be an object, either "data" or
        // "deleted" must be there, but not both, and the collection needs a name.
        QCOMPARE(feed({{u"collection"_s, u"events"_s}, {u"itemId"_s, u"x"_s}, {u"data"_s, u"text"_s}}), 400);
        QCOMPARE(feed({{u"collection"_s, u"events"_s}, {u"itemId"_s, u"x"_s}}), 400);
        QCOMPARE(feed({{u"collection"_s, u"events"_s},
                       {u"itemId"_s, u"x"_s},
                       {u"data"_s, QJsonObject{}},
                       {u"deleted"_s, true}}),
                 400);
        QCOMPARE(feed({{u"collection"_s, u""_s}, {u"itemId"_s, u"x"_s}, {u"data"_s, QJsonObject{}}}), 400);
        // The first entry is valid and the second is no object, so the batch could be stored in
        // part; the cursor check below rules that out.
        QCOMPARE(feed({{u"items"_s, QJsonArray{item(u"events"_s, u"ok"_s, {}), 7}}}), 400);
        // A refused batch stores none of it.
        QCOMPARE(page(a, u"since=0"_s).cursor, u"0"_s);
        // The body is well formed, so the 404 can only come from the unknown user.
        QCOMPARE(m_server
                     .postJson(u"/_dev/feed"_s, {{u"user"_s, u"nobody@example.com"_s},
                                                 {u"collection"_s, u"events"_s},
                                                 {u"itemId"_s, u"x"_s},
                                                 {u"data"_s, QJsonObject{}}})
                     .status,
                 404);
    }
};

QTEST_GUILESS_MAIN(TestSyncFeed)
}  // namespace tst_SyncFeed
#include "tst_SyncFeed.moc"
