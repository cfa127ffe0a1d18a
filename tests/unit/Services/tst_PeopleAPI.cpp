// The Google People client against a small local server that answers as the
// People API does, refusals and broken bodies included: what each operation
// asks in which order, what it makes of the answers, and the debug-log lines,
// which keep typed text and other people's addresses out.
#include "AsyncTest.h"
#include "HttpResponder.h"
#include "Services/Google/PeopleAPI.h"
#include "Support/AppPaths.h"
#include "Support/DebugLog.h"

#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

namespace tst_PeopleAPI {
using namespace Qt::StringLiterals;

namespace {

// Serves any account with the same text, which suggestNeedsTwoCharacters finds again as "Bearer
// tok".
QCoro::Task<QString> token(QString) { co_return u"tok"_s; }

// Builds a person as the API sends one. A name or photo that is not given leaves its key out
// altogether, and a given name is followed by a second one, "Later", so a client that did not take
// the first would be noticed.
QJsonObject person(const QStringList& emails, const QString& name = {}, const QJsonArray& photos = {}) {
    QJsonObject p;
    QJsonArray list;
    for (const QString& e : emails) list.append(QJsonObject{{"value", e}});
    p.insert(u"emailAddresses"_s, list);
    if (!name.isEmpty())
        p.insert(u"names"_s, QJsonArray{QJsonObject{{"displayName", name}}, QJsonObject{{"displayName", "Later"}}});
    if (!photos.isEmpty()) p.insert(u"photos"_s, photos);
    return p;
}

// The default key is added only when true, so an ordinary photo lacks it instead of carrying
// false.
QJsonObject photo(const QString& url, bool isDefault = false) {
    QJsonObject o{{"url", url}};
    if (isDefault) o.insert(u"default"_s, true);
    return o;
}

QByteArray bytes(const QJsonObject& o) { return QJsonDocument(o).toJson(QJsonDocument::Compact); }

}  // namespace

class TestPeopleAPI : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    HttpResponder m_responder;
    // Path → answers, one per request, the last repeating.
    QHash<QByteArray, QList<HttpResponder::Reply>> m_answers;

    // Each call makes a new client, so nothing a client object holds passes from one operation to
    // the next within a test.
    PeopleAPI api() { return PeopleAPI(u"me@acme.example"_s, {token, QUrl(m_responder.baseUrl() + u"/people/v1/"_s)}); }

    void answer(const QByteArray& path, QList<HttpResponder::Reply> replies) {
        m_answers.insert(path, std::move(replies));
    }

    // "<path> <query items>" of each request.
    QStringList asked() const {
        // Keeps the last part of the path, such as "people:searchContacts", and the query with its
        // percent signs decoded, so that commas and @ can be written plainly in the expected
        // lines.
        QStringList out;
        for (const auto& r : m_responder.requests()) {
            const QUrl url(QString::fromLatin1(r.target));
            out << url.path().section(u'/', -1) + u' ' + url.query(QUrl::FullyDecoded);
        }
        return out;
    }

    // Log lines reach the list through the event loop, so pending events are handled before
    // reading. Each line is cut after its first double space, which drops what stands in front of
    // the message, and only messages beginning with "people " are kept.
    QStringList logged() {
        QCoreApplication::processEvents();
        QStringList out;
        for (const QString& line : DebugLog::shared().lines()) {
            const qsizetype gap = line.indexOf(u"  "_s);
            const QString message = gap >= 0 ? line.mid(gap + 2) : line;
            if (message.startsWith(u"people "_s)) out << message;
        }
        return out;
    }

private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        AppPaths::setDataDirectoryForTesting(m_dir.path());
        QVERIFY(m_responder.start());
        // Answers are looked up by the last part of the path alone. An operation without an entry
        // gets an empty object with status 200, which is a valid answer with nothing in it, so a
        // test sets up only the sources it cares about.
        m_responder.setHandler([this](const HttpResponder::Request& r) {
            const QByteArray full = r.target.left(r.target.indexOf('?'));
            const QByteArray path = full.mid(full.lastIndexOf('/') + 1);
            auto it = m_answers.find(path);
            if (it == m_answers.end() || it->isEmpty()) return HttpResponder::json(200, "{}");
            // Answers are used up until one is left, and that one stays: with three of them the
            // third request and every later one get the third. directoryReadsAtMostTwentyPages
            // relies on this for its endless listing.
            return it->size() > 1 ? it->takeFirst() : it->first();
        });
    }
    void init() {
        m_responder.clearRequests();
        m_answers.clear();
        // Lines still on their way from the last test arrive first.
        QCoreApplication::processEvents();
        // Cleared only after the events above are handled, otherwise a late line of the previous
        // test would count as one of this test's.
        DebugLog::shared().clear();
    }

    void sized_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("expected");
        // The size after the last = is replaced whole, with whatever follows it: =s100 and
        // =s100-p-k both become =s128-c. When the text after the last = is no size, as the y in
        // ?x=y, or when there is no =, the address comes back unchanged.
        QTest::newRow("size suffix") << u"https://lh3.example/a/photo=s100"_s
                                     << u"https://lh3.example/a/photo=s128-c"_s;
        QTest::newRow("suffix with more") << u"https://lh3.example/p=s100-p-k"_s << u"https://lh3.example/p=s128-c"_s;
        QTest::newRow("last = is not a size") << u"https://x.example/p=s1?x=y"_s << u"https://x.example/p=s1?x=y"_s;
        QTest::newRow("no =") << u"https://x.example/p.png"_s << u"https://x.example/p.png"_s;
    }
    void sized() {
        QFETCH(QString, url);
        QFETCH(QString, expected);
        QCOMPARE(PeopleAPI::sized(url, 128), expected);
    }

    void suggestNeedsTwoCharacters() {
        QVERIFY(asynctest::run(api().suggest(u"a"_s)).isEmpty());
        // One character that takes two bytes in UTF-8: the minimum counts characters, so this is
        // still too short.
        QVERIFY(asynctest::run(api().suggest(u"é"_s)).isEmpty());
        QVERIFY(m_responder.requests().isEmpty());
        // Two characters are enough. The sources are asked in this order, directory, contacts,
        // other contacts, and the last one is asked for no photos.
        asynctest::run(api().suggest(u"an"_s));
        QCOMPARE(
            asked(),
            (QStringList{u"people:searchDirectoryPeople query=an&readMask=photos,emailAddresses,names&pageSize=10&"
                         "sources=DIRECTORY_SOURCE_TYPE_DOMAIN_PROFILE&sources=DIRECTORY_SOURCE_TYPE_DOMAIN_CONTACT"_s,
                         u"people:searchContacts query=an&readMask=photos,emailAddresses,names&pageSize=10"_s,
                         u"otherContacts:search query=an&readMask=emailAddresses,names&pageSize=10"_s}));
        QCOMPARE(m_responder.requests().first().headers.value("authorization"), QByteArray("Bearer tok"));
    }

    // Each address once, the first source and person deciding; photos as given; a person with three addresses gives three.
    void suggestions() {
        // Ann's address comes twice in different case and must give one pick, in the first
        // spelling. The second person still adds the two addresses that are new, both under the
        // name "Dup".
        answer("people:searchDirectoryPeople",
               {HttpResponder::json(
                   200, bytes({{"people",
                                QJsonArray{person({u"Ann@Acme.example"_s}, u"Ann"_s, {photo(u"https://p/ann=s100"_s)}),
                                           person({u"ann@acme.example"_s, u"bo@acme.example"_s, u"cy@acme.example"_s},
                                                  u"Dup"_s)}}}))});
        // Contacts wrap each person in a result. The second result has no person and must be
        // passed over; the first has no name and only a default photo, so its pick carries
        // neither.
        answer("people:searchContacts",
               {HttpResponder::json(
                   200, bytes({{"results", QJsonArray{QJsonObject{{"person", person({u"dee@x.example"_s}, {},
                                                                                    {photo(u"https://p/d"_s, true)})}},
                                                      QJsonObject{}}}}))});
        // The last source refuses. What the other two gave must still come back, and only the log
        // tells of the refusal.
        answer("otherContacts:search", {HttpResponder::Reply{403, "{\"error\":{}}", {}, false, false}});
        const QList<GuestPick> picks = asynctest::run(api().suggest(u"An"_s));
        // Ann, bo, cy and dee: five addresses came in, and the repeated one is dropped.
        QCOMPARE(picks.size(), 4);
        QCOMPARE(picks[0], (GuestPick{u"Ann@Acme.example"_s, u"Ann"_s, QUrl(u"https://p/ann=s100"_s)}));
        QCOMPARE(picks[1].email, u"bo@acme.example"_s);
        QCOMPARE(picks[1].name, u"Dup"_s);
        QCOMPARE(picks[3], (GuestPick{u"dee@x.example"_s, std::nullopt, std::nullopt}));
        const QStringList lines = logged();
        QCOMPARE(lines.size(), 3);
        // The line counts what the source sent, before repeats are merged: four addresses for
        // three different ones. Each is cut to its first letter and domain, and the typed text
        // shows only as its length.
        QCOMPARE(
            lines[0],
            u"people people:searchDirectoryPeople q=(2 chars) → 2 people, 1 photos; emails=[A…@Acme.example, a…@acme.example, b…@acme.example, c…@acme.example]"_s);
        QCOMPARE(lines[2], u"people otherContacts:search q=(2 chars) as me@acme.example → HTTP 403 {\"error\":{}}"_s);
    }

    void suggestStopsOnceItHasEnough() {
        QJsonArray many;
        // Eight different addresses, p0 to p7, so none is merged away and the directory alone
        // gives enough; the two other sources are then not asked.
        for (int i = 0; i < 8; ++i) many.append(person({u"p%1@acme.example"_s.arg(i)}));
        answer("people:searchDirectoryPeople", {HttpResponder::json(200, bytes({{"people", many}}))});
        QCOMPARE(asynctest::run(api().suggest(u"pp"_s)).size(), 8);
        QCOMPARE(m_responder.requests().size(), 1);
    }

    // The first photo that is not a default one; without one anywhere, the first name found.
    void lookup() {
        // The search also returns someone else, whose photo must not be taken. The right person
        // matches despite the capitals but has only a default photo, so the lookup keeps the name
        // and goes on to the contacts.
        answer(
            "people:searchDirectoryPeople",
            {HttpResponder::json(
                200,
                bytes({{"people", QJsonArray{person({u"other@acme.example"_s}, u"Other"_s, {photo(u"https://p/o"_s)}),
                                             person({u"BO@acme.example"_s}, u"Bo"_s,
                                                    {photo(u"https://p/default=s100"_s, true)})}}}))});
        answer(
            "people:searchContacts",
            {HttpResponder::json(
                200,
                bytes({{"results", QJsonArray{QJsonObject{{"person", person({u"bo@acme.example"_s}, u"Bo B"_s,
                                                                            {photo(u"https://p/default=s100"_s, true),
                                                                             photo(u"https://p/bo=s100"_s)})}}}}}))});
        // The address is matched without regard to case, yet sent as it was typed. The contact's
        // default photo is passed over for the second one, whose =s100 becomes =s128-c.
        const auto match = asynctest::run(api().lookup(u"Bo@Acme.example"_s));
        QVERIFY(match);
        QCOMPARE(match->photoURL, QUrl(u"https://p/bo=s128-c"_s));
        // The first name found stays.
        QCOMPARE(match->name, u"Bo"_s);
        // A real photo ends the search, so the third source is not asked.
        QCOMPARE(m_responder.requests().size(), 2);
        QVERIFY(asked().first().startsWith(u"people:searchDirectoryPeople query=Bo@Acme.example&"_s));

        m_responder.clearRequests();
        // Only the contacts answer changes; the directory's single answer still repeats. With no
        // real photo anywhere all three sources are asked, and the directory's name is what
        // remains.
        answer("people:searchContacts", {HttpResponder::json(200, "{}")});
        const auto nameOnly = asynctest::run(api().lookup(u"bo@acme.example"_s));
        QCOMPARE(nameOnly, (PeopleAPI::Match{std::nullopt, u"Bo"_s}));
        QCOMPARE(m_responder.requests().size(), 3);
        m_answers.clear();
        QCOMPARE(asynctest::run(api().lookup(u"nobody@acme.example"_s)), std::nullopt);
    }

    // An empty query to both contact searches, which is how the People API is told to refresh its
    // search cache. The directory search is not part of it.
    void warmUp() {
        asynctest::run(api().warmUp());
        QCOMPARE(asked(),
                 (QStringList{u"otherContacts:search query=&readMask=emailAddresses,names&pageSize=10"_s,
                              u"people:searchContacts query=&readMask=emailAddresses,names,photos&pageSize=10"_s}));
    }

    // Pages until one has no token; the last person of an address wins; a failed page ends the listing.
    void directory() {
        // The first page carries a token that is present but empty, which still leads to a second
        // request, with pageToken= and nothing behind it. The second page names p3, and that page
        // fails.
        answer(
            "people:listDirectoryPeople",
            {HttpResponder::json(200, bytes({{"people", QJsonArray{person({u"Ann@acme.example"_s, u"a2@acme.example"_s},
                                                                          u"Ann"_s, {photo(u"https://p/ann=s100"_s)})}},
                                             {"nextPageToken", ""}})),
             HttpResponder::json(200, bytes({{"people", QJsonArray{person({u"ann@acme.example"_s}, u"Ann Again"_s)}},
                                             {"nextPageToken", "p3"}})),
             HttpResponder::Reply{500, QByteArray("line one\nline two"), {}, false, false}});
        const PeopleAPI::Directory directory = asynctest::run(api().directory());
        QCOMPARE(directory.size(), 2);
        // The later entry replaces the earlier one whole: the photo from the first page is gone,
        // since the second person had none. The key is the address in lower case.
        QCOMPARE(directory.value(u"ann@acme.example"_s), (PeopleAPI::Match{std::nullopt, u"Ann Again"_s}));
        QCOMPARE(directory.value(u"a2@acme.example"_s).photoURL, QUrl(u"https://p/ann=s128-c"_s));
        const QStringList requests = asked();
        QCOMPARE(requests.size(), 3);
        QCOMPARE(
            requests[0],
            u"people:listDirectoryPeople readMask=photos,emailAddresses,names&sources=DIRECTORY_SOURCE_TYPE_DOMAIN_PROFILE&"
            "sources=DIRECTORY_SOURCE_TYPE_DOMAIN_CONTACT&pageSize=1000"_s);
        QVERIFY(requests[1].endsWith(u"&pageToken="_s));
        QVERIFY(requests[2].endsWith(u"&pageToken=p3"_s));
        // The failed page leaves its own line, with the line break in its body turned into a
        // space, and the closing count covers the pages read before it.
        QCOMPARE(logged(), (QStringList{u"people listDirectoryPeople as me@acme.example → HTTP 500 line one line two"_s,
                                        u"people listDirectoryPeople as me@acme.example → 2 emails, 1 with photos"_s}));
    }

    void directoryReadsAtMostTwentyPages() {
        // The single answer repeats and names a next page each time, so nothing but the client's
        // own limit ends the listing.
        answer("people:listDirectoryPeople", {HttpResponder::json(200, R"({"people":[],"nextPageToken":"more"})")});
        QVERIFY(asynctest::run(api().directory()).isEmpty());
        QCOMPARE(m_responder.requests().size(), 20);
    }

    void brokenAnswers_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("line");
        // The expected text stops where the parser's own words would begin, so those may vary;
        // only the row with status 503 is compared to its end.
        QTest::newRow("empty body") << QByteArray() << 200 << u"people people:searchDirectoryPeople failed: "_s;
        QTest::newRow("wrong type") << QByteArray(R"({"people":{}})") << 200
                                    << u"people people:searchDirectoryPeople failed: people: "_s;
        QTest::newRow("empty object")
            << QByteArray("{}") << 200
            << u"people people:searchDirectoryPeople q=(11 chars) → 0 people, 0 photos; emails=[]"_s;
        // The 400th byte falls inside "é": no preview at all.
        QTest::newRow("preview cut in a character")
            << QByteArray(399, 'x') + "é" << 503
            << u"people people:searchDirectoryPeople q=(11 chars) as me@acme.example → HTTP 503 "_s;
    }
    void brokenAnswers() {
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(QString, line);
        answer("people:searchDirectoryPeople", {HttpResponder::Reply{status, body, {}, false, false}});
        // The address has 11 characters, which is the number in the expected lines. A broken
        // directory answer must not raise an error here, it counts as no match.
        QCOMPARE(asynctest::run(api().lookup(u"sam@acme.ex"_s)), std::nullopt);
        // value(0) gives an empty text when nothing was logged, so the check below fails with a
        // message instead of reading past the end.
        const QString first = logged().value(0);
        QVERIFY2(first.startsWith(line), qPrintable(first));
        // A whole comparison, because here the point is that nothing follows the status:
        // startsWith would also accept half a character.
        if (status == 503) QCOMPARE(first, line);
        // The lookup went on with the other sources.
        QCOMPARE(m_responder.requests().size(), 3);
    }

    // Typed text and other people's addresses stay out of the log.
    void logKeepsPersonalDataOut() {
        answer("people:searchContacts",
               {HttpResponder::json(
                   200,
                   bytes({{"results", QJsonArray{QJsonObject{
                                          {"person", person({u"secret.person@hidden.example"_s}, u"Secret Person"_s,
                                                            {photo(u"https://photos.example/private/123"_s)})}}}}}))});
        asynctest::run(api().suggest(u"secret pers"_s));
        const QString log = logged().join(u'\n');
        // Compared without regard to case, so that the typed text, the address and the name
        // "Secret Person" are all caught by one check.
        QVERIFY(!log.contains(u"secret"_s, Qt::CaseInsensitive));
        QVERIFY(!log.contains(u"private/123"_s));
        // Shows that the person was logged at all; the two checks above would also hold for an
        // empty log.
        QVERIFY(log.contains(u"s…@hidden.example"_s));
    }
};

QTEST_GUILESS_MAIN(TestPeopleAPI)
}  // namespace tst_PeopleAPI
#include "tst_PeopleAPI.moc"
