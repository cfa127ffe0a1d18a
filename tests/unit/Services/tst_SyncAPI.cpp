// The sync client against a small local HTTP server that gives the answers
// under test, over real HTTP on loopback.
#include "AsyncTest.h"
#include "HttpResponder.h"
#include "Services/Server/AuthError.h"
#include "Services/Server/SyncAPI.h"
#include "Services/Sync/Persistence.h"
#include "Support/AppPaths.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <variant>

namespace tst_SyncAPI {
using namespace Qt::StringLiterals;
using Reply = HttpResponder::Reply;

namespace {

// The token side of the client: counts calls and renews on demand.
struct Tokens {
    // State shared between a test and the two token callbacks. The client starts with "t1", and a
    // renewal changes it to "t2", so the authorization header tells which token a request used.
    QString current = QStringLiteral("t1");
    int tokenCalls = 0;
    QStringList renewed;
    // When set, a renewal throws this instead of giving a new token.
    std::optional<AuthError> renewFailure;
};

// The pointer is taken by value because a coroutine keeps copies of its parameters in its frame; a
// reference could dangle while the task is suspended.
QCoro::Task<QString> currentToken(std::shared_ptr<Tokens> tokens) {
    ++tokens->tokenCalls;
    co_return tokens->current;
}

QCoro::Task<QString> renewToken(std::shared_ptr<Tokens> tokens, QString rejected) {
    // Noted before the possible throw, so failed renewals are counted as well.
    tokens->renewed << rejected;
    if (tokens->renewFailure) throw *tokens->renewFailure;
    tokens->current = QStringLiteral("t2");
    co_return tokens->current;
}

// Both lambdas own a share of the tokens, so the state lives as long as the client. They are plain
// functions that pass the pointer on to a coroutine. If they were coroutines themselves, their
// captures could be gone after a suspension.
SyncAPI makeApi(const QString& base, std::shared_ptr<Tokens> tokens) {
    return SyncAPI(
        QUrl(base), [tokens] { return currentToken(tokens); },
        [tokens](QString rejected) { return renewToken(tokens, std::move(rejected)); });
}

// Runs the task to its end and returns the SyncAPIError it threw, or nothing when it succeeded;
// the value of a successful task is discarded. Other exception types, AuthError among them, pass
// through, which is why failedRenewal has its own try block.
template <class T>
std::optional<SyncAPIError> failure(QCoro::Task<T> task) {
    try {
        asynctest::run(std::move(task));
    } catch (const SyncAPIError& e) {
        return e;
    }
    return std::nullopt;
}

// A body that isn't a JSON object gives an empty object, so a comparison with the expected fields
// then fails.
QJsonObject bodyOf(const HttpResponder::Request& request) { return QJsonDocument::fromJson(request.body).object(); }

}  // namespace

class TestSyncAPI : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    HttpResponder m_server;
    std::shared_ptr<Tokens> m_tokens;

    // Makes a new client on each call, with m_tokens as the shared state. The temporary lives
    // until the end of the full expression, so its task has to be run to completion within that
    // same expression, as asynctest::run and failure do.
    SyncAPI api() { return makeApi(m_server.baseUrl(), m_tokens); }

private slots:
    void initTestCase() {
        // The device id lives in the data folder.
        QVERIFY(m_dir.isValid());
        // Set before the first request goes out, since requests carry the device id in a header.
        AppPaths::setDataDirectoryForTesting(m_dir.path());
        QVERIFY(m_server.start());
    }

    // Gives each test function and data row fresh tokens and an empty request log. Replies are not
    // reset here, so each test that reaches the server sets its own.
    void init() {
        m_tokens = std::make_shared<Tokens>();
        m_server.clearRequests();
    }

    void requestsCarryTheTokenHeaders() {
        m_server.setReplies({HttpResponder::json(200, "{\"id\":\"u1\"}")});
        // Trailing slashes of the base are dropped; the base's own path stays.
        const SyncAPI client = makeApi(m_server.baseUrl() + QStringLiteral("/base//"), m_tokens);
        const SyncAPI::Me me = asynctest::run(client.me());
        // Only the id was in the answer; the other fields must stay empty and not cause an error.
        QCOMPARE(me, (SyncAPI::Me{QStringLiteral("u1"), {}, {}, {}, {}}));

        QCOMPARE(m_server.requests().size(), 1);
        const auto& request = m_server.requests().first();
        QCOMPARE(request.method, QByteArray("GET"));
        // "/base//" followed by the call's own path gives /base/v1/me, without doubled slashes.
        QCOMPARE(request.target, QByteArray("/base/v1/me"));
        QCOMPARE(request.headers.value("authorization"), QByteArray("Bearer t1"));
        QCOMPARE(request.headers.value("accept"), QByteArray("application/json"));
        QCOMPARE(request.headers.value("x-device-id"), Persistence::cachedDeviceId().toUtf8());
        // A request without a body names no content type, and the conditional header belongs only
        // to a fetchAll that is given an ETag.
        QVERIFY(!request.headers.contains("content-type"));
        QVERIFY(!request.headers.contains("if-none-match"));
    }

    void profileAnswers_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("readable");
        // The unknown key "extra" must be ignored, so that a server can add fields without
        // breaking the client.
        QTest::newRow("everything")
            << QByteArray(
                   "{\"id\":\"u\",\"email\":\"a@b.c\",\"name\":\"A\",\"pictureUrl\":\"https://x/p.png\",\"createdAt\":\"2025\",\"extra\":1}")
            << true;
        // A null counts the same as a missing field; only the id is required.
        QTest::newRow("nulls") << QByteArray("{\"id\":\"u\",\"email\":null,\"name\":null}") << true;
        QTest::newRow("no id") << QByteArray("{\"email\":\"a@b.c\"}") << false;
        // A value of the wrong type is not treated as missing: it makes the whole answer
        // unreadable.
        QTest::newRow("number e-mail") << QByteArray("{\"id\":\"u\",\"email\":5}") << false;
        QTest::newRow("array") << QByteArray("[]") << false;
        QTest::newRow("not JSON") << QByteArray("<html>") << false;
    }

    void profileAnswers() {
        QFETCH(QByteArray, body);
        QFETCH(bool, readable);
        m_server.setReplies({HttpResponder::json(200, body)});
        const auto error = failure(api().me());
        QCOMPARE(!error.has_value(), readable);
        if (error) QCOMPARE(error->kind(), SyncAPIError::Kind::decoding);
    }

    void rejectedTokenIsRenewedOnceAndResent() {
        // The replies are used in order: the first request is rejected, the resent one is
        // answered.
        m_server.setReplies({Reply{401, {}, {}, false}, HttpResponder::json(200, "{\"id\":\"u1\"}")});
        QCOMPARE(asynctest::run(api().me()).id, QStringLiteral("u1"));
        // The token callback is asked once only, because the second request takes its token from
        // the result of the renewal.
        QCOMPARE(m_tokens->tokenCalls, 1);
        // The renewal is told which token was rejected, here t1.
        QCOMPARE(m_tokens->renewed, QStringList{QStringLiteral("t1")});
        QCOMPARE(m_server.requests().size(), 2);
        QCOMPARE(m_server.requests().at(1).headers.value("authorization"), QByteArray("Bearer t2"));
    }

    void secondRejectionIsUnauthorized() {
        // The single reply in the list serves both requests, so the renewed token is rejected as
        // well.
        m_server.setReplies({Reply{401, {}, {}, false}});
        const auto error = failure(api().me());
        QVERIFY(error);
        QCOMPARE(error->kind(), SyncAPIError::Kind::unauthorized);
        // One request and one resend, then the client gives up. This is what rules out an endless
        // loop of renewals against a server that rejects each token.
        QCOMPARE(m_server.requests().size(), 2);
        QCOMPARE(m_tokens->renewed.size(), 1);
    }

    void failedRenewal_data() {
        QTest::addColumn<int>("authKind");
        QTest::addColumn<bool>("unauthorized");
        // The two kinds that mean there is no usable session become unauthorized. The others keep
        // their AuthError, so that a caller can tell a blocked account or a lost network from the
        // need to sign in again.
        QTest::newRow("session expired") << int(AuthError::Kind::sessionExpired) << true;
        QTest::newRow("not signed in") << int(AuthError::Kind::notSignedIn) << true;
        QTest::newRow("blocked passes through") << int(AuthError::Kind::accountBlocked) << false;
        QTest::newRow("network passes through") << int(AuthError::Kind::network) << false;
    }

    void failedRenewal() {
        QFETCH(int, authKind);
        QFETCH(bool, unauthorized);
        const auto kind = AuthError::Kind(authKind);
        // A network failure carries a description and is made by its own factory; the other kinds
        // come from of().
        m_tokens->renewFailure =
            kind == AuthError::Kind::network ? AuthError::network(QStringLiteral("offline")) : AuthError::of(kind);
        m_server.setReplies({Reply{401, {}, {}, false}});
        try {
            asynctest::run(api().me());
            QFAIL("no error");
        } catch (const SyncAPIError& e) {
            // Which handler is reached is itself the result: each one first checks that the row
            // expected its type of error.
            QVERIFY(unauthorized);
            QCOMPARE(e.kind(), SyncAPIError::Kind::unauthorized);
        } catch (const AuthError& e) {
            QVERIFY(!unauthorized);
            QCOMPARE(e, *m_tokens->renewFailure);
        }
        // With no new token there is nothing to resend, so the rejected request stays the only
        // one.
        QCOMPARE(m_server.requests().size(), 1);
    }

    void statusesBecomeErrors_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<SyncAPIError::Kind>("kind");
        QTest::addColumn<QString>("message");
        // A 409 is a conflict here because its body holds the document that won.
        QTest::newRow("409 with a current document")
            << 409 << QByteArray("{\"current\":{\"collection\":\"tasks\",\"version\":7}}")
            << SyncAPIError::Kind::conflict << "Another computer saved first.";
        // Without that document, a 409 to a fetch is just an HTTP error. A put treats the same
        // empty answer as a conflict, as putConflicts shows.
        QTest::newRow("409 empty") << 409 << QByteArray() << SyncAPIError::Kind::http << "Sync server error 409: ";
        QTest::newRow("410 cursor expired")
            << 410 << QByteArray("{\"error\":\"cursor_expired\"}") << SyncAPIError::Kind::cursorExpired
            << "This computer is too far behind to catch up; reloading everything.";
        // The status 410 alone isn't enough: only the error cursor_expired leads to a full reload,
        // and other bodies give the general HTTP error.
        QTest::newRow("410 other") << 410 << QByteArray("{\"error\":\"gone\"}") << SyncAPIError::Kind::http
                                   << "Sync server error 410: {\"error\":\"gone\"}";
        // The text for 413 is fixed and tells the user what to do; the server's body "too big"
        // doesn't appear in it.
        QTest::newRow("413")
            << 413 << QByteArray("too big") << SyncAPIError::Kind::http
            << "This computer has more data than the sync server accepts (2 MB per collection). Empty the Trash or remove old tasks.";
        // Of the 300 characters in the body only the first 200 go into the message, which keeps a
        // long error page out of it.
        QTest::newRow("500 long") << 500 << QByteArray(300, 'e') << SyncAPIError::Kind::http
                                  << QStringLiteral("Sync server error 500: ") + QString(200, u'e');
        // Qt flags these as protocol and access errors; they are still answers.
        QTest::newRow("400") << 400 << QByteArray("bad") << SyncAPIError::Kind::http << "Sync server error 400: bad";
        QTest::newRow("403") << 403 << QByteArray("no") << SyncAPIError::Kind::http << "Sync server error 403: no";
        QTest::newRow("429") << 429 << QByteArray("slow down") << SyncAPIError::Kind::http
                             << "Sync server error 429: slow down";
    }

    void statusesBecomeErrors() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(SyncAPIError::Kind, kind);
        QFETCH(QString, message);
        m_server.setReplies({HttpResponder::json(status, body)});
        const auto error = failure(api().fetch(QStringLiteral("tasks")));
        QVERIFY(error);
        QCOMPARE(error->kind(), kind);
        QCOMPARE(error->message(), message);
        // Only a conflict brings the server's document along; its version, 7 here, is what the
        // caller needs to merge and try again.
        if (kind == SyncAPIError::Kind::conflict) {
            QCOMPARE(error->current().collection, QStringLiteral("tasks"));
            QCOMPARE(error->current().version, 7);
        }
        if (kind == SyncAPIError::Kind::http) QCOMPARE(error->status(), status);
    }

    void fetchAllIsConditional() {
        // A 304 means that nothing has changed since the given ETag, and it comes back as no value
        // rather than as an empty list.
        m_server.setReplies({Reply{304, {}, {}, false}});
        QCOMPARE(asynctest::run(api().fetchAll(QStringLiteral("\"docs-3\""))), std::nullopt);
        // The quotation marks are part of the ETag and are sent back unchanged.
        QCOMPARE(m_server.requests().last().headers.value("if-none-match"), QByteArray("\"docs-3\""));

        // Four entries that test the defaults: a complete one, one without a collection, one with
        // an unreadable date and null data, and one with nothing but its collection.
        const QByteArray body =
            "{\"documents\":[ {\"collection\":\"tasks\",\"version\":3,\"updatedAt\":\"2025-03-04T05:06:07.123Z\",\"deviceId\":\"d1\",\"data\":{\"b\":1,\"a\":[true,null]}}, {\"version\":4,\"data\":{}}, {\"collection\":\"settings\",\"updatedAt\":\"not a date\",\"data\":null}, {\"collection\":\"secrets\"}]}";
        m_server.setReplies({HttpResponder::json(200, body, {{"ETag", "\"docs-4\""}})});
        const auto all = asynctest::run(api().fetchAll(std::nullopt));
        QVERIFY(all);
        QVERIFY(!m_server.requests().last().headers.contains("if-none-match"));
        QCOMPARE(all->etag, QStringLiteral("\"docs-4\""));
        // The second entry has no collection and is left out, so three of the four remain and
        // settings moves up to index 1.
        QCOMPARE(all->documents.size(), 3);
        const SyncDocument& tasks = all->documents.at(0);
        QCOMPARE(tasks.version, 3);
        // The milliseconds must survive: the .123 of the text is the 123 at the end of the number.
        QCOMPARE(tasks.updatedAt, QDateTime::fromMSecsSinceEpoch(1741064767123, Qt::UTC));
        QCOMPARE(tasks.deviceId, QStringLiteral("d1"));
        // The data is written anew in compact form with sorted keys: b came before a in the
        // answer, and a comes first here. Comparisons of the bytes therefore don't depend on the
        // order the server chose.
        QCOMPARE(tasks.data, QByteArray("{\"a\":[true,null],\"b\":1}"));
        const SyncDocument& settings = all->documents.at(1);
        // A missing version reads as 0, and a date that can't be read becomes distantPast(), which
        // makes the document older than any with a real date.
        QCOMPARE(settings.version, 0);
        QCOMPARE(settings.updatedAt, SyncAPI::distantPast());
        QCOMPARE(settings.deviceId, std::nullopt);
        QCOMPARE(settings.data, QByteArray("null"));
        // Data that is absent gives the same bytes as data that is null.
        QCOMPARE(all->documents.at(2).data, QByteArray("null"));

        m_server.setReplies({HttpResponder::json(200, "{\"documents\":[]}")});
        // The ETag comes from the response header alone; without one there is nothing to send on
        // the next call.
        QCOMPARE(asynctest::run(api().fetchAll(std::nullopt))->etag, std::nullopt);
        // An entry that is no document is skipped and named, and the server's own unreadable ones are listed.
        m_server.setReplies(
            {HttpResponder::json(200,
                                 "{\"documents\":[1,{\"collection\":\"tasks\",\"data\":[]},\"x\",{\"data\":{}}],"
                                 "\"unreadable\":[\"secrets\",3]}")});
        const auto partial = asynctest::run(api().fetchAll(std::nullopt));
        QCOMPARE(partial->documents.size(), 1);
        QCOMPARE(partial->documents.first().collection, QStringLiteral("tasks"));
        // Entries are counted from 1 in these texts, so the array's elements 0, 2 and 3 are named
        // 1, 3 and 4.
        QCOMPARE(partial->skipped,
                 (QStringList{QStringLiteral("entry 1: not an object"), QStringLiteral("entry 3: not an object"),
                              QStringLiteral("entry 4: no collection name")}));
        // The 3 in the server's list is not a string and is passed over.
        QCOMPARE(partial->unreadable, QStringList{QStringLiteral("secrets")});
        // An answer that is no list of documents still fails whole.
        m_server.setReplies({HttpResponder::json(200, "{\"documents\":{}}")});
        QCOMPARE(failure(api().fetchAll(std::nullopt))->kind(), SyncAPIError::Kind::decoding);
    }

    void fetchOneDocument() {
        m_server.setReplies({HttpResponder::json(404, "{\"error\":\"not_found\"}")});
        // A missing document is an ordinary result, so a 404 gives no value instead of an error.
        QCOMPARE(asynctest::run(api().fetch(QStringLiteral("linearConnections"))), std::nullopt);
        QCOMPARE(m_server.requests().last().target, QByteArray("/v1/sync/linearConnections"));

        m_server.setReplies({HttpResponder::json(200, "[]")});
        QCOMPARE(failure(api().fetch(QStringLiteral("tasks")))->kind(), SyncAPIError::Kind::decoding);

        m_server.setReplies({HttpResponder::json(200, "{\"collection\":\"tasks\",\"version\":2,\"data\":[1]}")});
        const auto doc = asynctest::run(api().fetch(QStringLiteral("tasks")));
        QVERIFY(doc);
        QCOMPARE(doc->version, 2);
        // The data may be any JSON value, not only an object, and is handed on as its bytes.
        QCOMPARE(doc->data, QByteArray("[1]"));
    }

    void putSendsTheBaseVersionOnlyWhenGiven() {
        m_server.setReplies({HttpResponder::json(200, "{\"version\":8}")});
        // The reply has no updatedAt, so the client must fill in the current time. One second of
        // slack on either side keeps the check from failing on rounding.
        const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-1);
        const auto written =
            asynctest::run(api().put(QStringLiteral("tasks"), "[1,2]", std::nullopt, QStringLiteral("dev")));
        QCOMPARE(written.version, 8);
        QVERIFY(written.updatedAt >= before && written.updatedAt <= QDateTime::currentDateTimeUtc().addSecs(1));
        const auto& request = m_server.requests().last();
        QCOMPARE(request.method, QByteArray("PUT"));
        QCOMPARE(request.target, QByteArray("/v1/sync/tasks"));
        QCOMPARE(request.headers.value("content-type"), QByteArray("application/json"));
        // The whole body is compared, so a baseVersion sent by mistake, even as null, would fail
        // here.
        QCOMPARE(bodyOf(request), (QJsonObject{{"data", QJsonArray{1, 2}}, {"deviceId", "dev"}}));

        m_server.setReplies({HttpResponder::json(200, "{\"version\":1,\"updatedAt\":\"2025-03-04T07:06:07+02:00\"}")});
        const auto first =
            asynctest::run(api().put(QStringLiteral("settings"), "\"scalar\"", 0, QStringLiteral("dev")));
        // The offset is applied: 07:06:07 at +02:00 is 05:06:07 UTC.
        QCOMPARE(first.updatedAt, QDateTime(QDate(2025, 3, 4), QTime(5, 6, 7), Qt::UTC));
        QCOMPARE(bodyOf(m_server.requests().last()),
                 (QJsonObject{{"data", "scalar"}, {"deviceId", "dev"}, {"baseVersion", 0}}));

        // The time may be missing from an answer to a put, but the version may not: without it the
        // caller would have no base for its next write.
        m_server.setReplies({HttpResponder::json(200, "{\"updatedAt\":\"2025-03-04T07:06:07Z\"}")});
        QCOMPARE(failure(api().put(QStringLiteral("tasks"), "[]", 1, QStringLiteral("dev")))->kind(),
                 SyncAPIError::Kind::decoding);
    }

    void putConflicts() {
        // A put that gets an empty 409 is still a conflict. Its current document is then a
        // placeholder built from the requested collection, with version 0, distantPast() and null
        // data.
        m_server.setReplies({HttpResponder::json(409, {})});
        auto error = failure(api().put(QStringLiteral("tasks"), "[]", 3, QStringLiteral("dev")));
        QVERIFY(error);
        QCOMPARE(error->kind(), SyncAPIError::Kind::conflict);
        QCOMPARE(error->current(),
                 (SyncDocument{QStringLiteral("tasks"), 0, SyncAPI::distantPast(), std::nullopt, "null"}));

        // When the server does send its document, the error carries that one, here version 9
        // against the base version 3 of the call.
        m_server.setReplies({HttpResponder::json(
            409,
            "{\"error\":\"version_conflict\",\"current\":{\"collection\":\"tasks\",\"version\":9,\"deviceId\":\"other\",\"data\":[3]}}")});
        error = failure(api().put(QStringLiteral("tasks"), "[]", 3, QStringLiteral("dev")));
        QCOMPARE(error->current().version, 9);
        QCOMPARE(error->current().data, QByteArray("[3]"));

        // A payload that is not JSON fails before anything is sent.
        m_server.clearRequests();
        // The payload is parsed first because it is embedded in the request body as a JSON value,
        // so broken text can't be passed on.
        QCOMPARE(failure(api().put(QStringLiteral("tasks"), "{oops", 3, QStringLiteral("dev")))->kind(),
                 SyncAPIError::Kind::decoding);
        QVERIFY(m_server.requests().isEmpty());
    }

    void changesPage() {
        // Four items: two good ones, one without an itemId and one without a collection. The last
        // two are left out, so the page holds two.
        const QByteArray body =
            "{\"items\":[ {\"collection\":\"events\",\"itemId\":\"a|c|e1\",\"seq\":\"41\",\"updatedAt\":\"2025-03-04T05:06:07Z\",\"deviceId\":\"d\",\"deleted\":false,\"data\":{\"z\":1,\"a\":2}}, {\"collection\":\"events\",\"itemId\":\"a|c|e2\",\"seq\":42,\"deleted\":true,\"data\":null}, {\"collection\":\"events\",\"seq\":\"43\"}, {\"itemId\":\"x\"}],\"serverTime\":\"2025-03-04T05:06:08Z\"}";
        m_server.setReplies({HttpResponder::json(200, body)});
        const SyncChangesPage page = asynctest::run(
            api().changes(QStringLiteral("40"), {QStringLiteral("events"), QStringLiteral("calendarSources")}, 500));
        // The collections are joined with commas in the order given, and the cursor goes out as
        // since.
        QCOMPARE(m_server.requests().last().target,
                 QByteArray("/v1/sync/changes?since=40&limit=500&collections=events,calendarSources"));
        QCOMPARE(page.items.size(), 2);
        QCOMPARE(page.items.at(0).seq, QStringLiteral("41"));
        QCOMPARE(page.items.at(0).data, QByteArray("{\"a\":2,\"z\":1}"));
        QCOMPARE(page.items.at(0).deviceId, QStringLiteral("d"));
        // Sequence numbers are expected as text. The plain number 42 is not converted and reads as
        // "0", unlike the "41" of the first item.
        QCOMPARE(page.items.at(1).seq, QStringLiteral("0"));
        QVERIFY(page.items.at(1).deleted);
        // For an item, null data means that there is none, whereas a document of fetchAll keeps
        // the bytes "null".
        QCOMPARE(page.items.at(1).data, std::nullopt);
        QCOMPARE(page.items.at(1).updatedAt, SyncAPI::distantPast());
        // The answer names no cursor, so the page keeps the one that was asked with. The next call
        // then starts again at 40 and skips nothing.
        QCOMPARE(page.cursor, QStringLiteral("40"));
        QVERIFY(!page.hasMore);
        QCOMPARE(page.serverTime, QDateTime(QDate(2025, 3, 4), QTime(5, 6, 8), Qt::UTC));

        m_server.setReplies(
            {HttpResponder::json(200, "{\"items\":[],\"cursor\":\"99\",\"hasMore\":true,\"serverTime\":\"soon\"}")});
        const SyncChangesPage next = asynctest::run(api().changes(QStringLiteral("0"), {}, 10));
        // An empty list leaves the collections parameter out altogether instead of sending it
        // empty.
        QCOMPARE(m_server.requests().last().target, QByteArray("/v1/sync/changes?since=0&limit=10"));
        QCOMPARE(next.cursor, QStringLiteral("99"));
        QVERIFY(next.hasMore);
        // The server time is optional: text that is no date gives no value and doesn't fail the
        // page.
        QCOMPARE(next.serverTime, std::nullopt);

        // The items list is the one part that can't be missing, even when a cursor is there.
        m_server.setReplies({HttpResponder::json(200, "{\"cursor\":\"1\"}")});
        QCOMPARE(failure(api().changes(QStringLiteral("0"), {}, 10))->kind(), SyncAPIError::Kind::decoding);
    }

    // Each item of a feed page is read on its own: one that does not read is
    // left out (and listed) while the rest of the page and its cursor count.
    void changesPageLeavesOutItemsThatDoNotRead_data() {
        QTest::addColumn<QByteArray>("bad");
        QTest::addColumn<QString>("why");
        // 1,000 opening brackets and as many closing ones: valid JSON, but deeper than the reader
        // goes.
        const QByteArray nested = QByteArray(1000, '[') + QByteArray(1000, ']');
        QTest::newRow("data nested 1,000 deep")
            << QByteArray("{\"collection\":\"events\",\"itemId\":\"deep\",\"data\":{\"descriptionText\":" + nested +
                          "}}")
            << u"too deeply nested"_s;
        QTest::newRow("an item nested 1,000 deep") << nested << u"too deeply nested"_s;
        QTest::newRow("a number") << QByteArray("5") << u"not an object"_s;
        // The item inside the array would be fine on its own, but it isn't unwrapped.
        QTest::newRow("an array") << QByteArray("[{\"collection\":\"events\",\"itemId\":\"x\"}]") << u"not an object"_s;
        // The JSON text holds b\q, and \q is not an escape that JSON knows.
        QTest::newRow("a bad escape") << QByteArray("{\"collection\":\"events\",\"itemId\":\"b\\q\"}")
                                      << u"invalid escape"_s;
        // Here the byte 0x01 stands raw inside the string. In C++ a \x escape takes all hex digits
        // that follow, so a letter from a to f or a digit right after \x01 would change the byte.
        QTest::newRow("a control character")
            << QByteArray("{\"collection\":\"events\",\"itemId\":\"b\x01\"}") << u"unescaped control character"_s;
        // JSON allows no leading zeros: the number ends after the 0, and the reader then finds a 1
        // where a comma or a closing brace must come.
        QTest::newRow("a bad number") << QByteArray("{\"collection\":\"events\",\"itemId\":\"n\",\"seq\":01}")
                                      << u"expected ',' or '}'"_s;
        QTest::newRow("a bad word") << QByteArray("nul") << u"invalid literal"_s;
    }

    void changesPageLeavesOutItemsThatDoNotRead() {
        QFETCH(QByteArray, bad);
        QFETCH(QString, why);
        const auto item = [](const char* id) {
            return "{\"collection\":\"events\",\"itemId\":\"" + QByteArray(id) + "\",\"data\":{\"id\":\"" + id + "\"}}";
        };
        // The bad item sits between two good ones, with stray spaces and a line break around it,
        // and hasMore comes after the list. Reading must therefore find the end of the bad item
        // exactly in order to go on.
        const QByteArray body =
            "{\"cursor\":\"9\",\"items\":[" + item("a") + ", " + bad + " ,\n" + item("b") + "],\"hasMore\":true}";
        m_server.setReplies({HttpResponder::json(200, body)});
        const SyncChangesPage page = asynctest::run(api().changes(QStringLiteral("3"), {}, 10));
        QCOMPARE(page.items.size(), 2);
        QCOMPARE(page.items.at(0).itemId, QStringLiteral("a"));
        QCOMPARE(page.items.at(0).data, QByteArray("{\"id\":\"a\"}"));
        QCOMPARE(page.items.at(1).itemId, QStringLiteral("b"));
        // The cursor still moves to 9. If a bad item held it back, the same page would be fetched
        // again and again.
        QCOMPARE(page.cursor, QStringLiteral("9"));
        QVERIFY(page.hasMore);
        QCOMPARE(page.skipped.size(), 1);
        // Positions count from 1, so the item in the middle is number 2. On failure the full text
        // is printed.
        QVERIFY2(page.skipped.first().startsWith(QStringLiteral("item 2: ")) && page.skipped.first().contains(why),
                 qPrintable(page.skipped.first()));
    }

    // Readable items as deep as the reader goes, or very long, still count.
    void changesPageKeepsLargeItems() {
        // Half the depth that the previous test has refused, and still accepted.
        const QByteArray deep = QByteArray(500, '[') + QByteArray(500, ']');
        // 7 MiB in one string, large for a single item but well below the 32 MB limit for a whole
        // answer.
        const QByteArray longText(7 * 1024 * 1024, 'x');
        const QByteArray body = "{\"items\":[{\"collection\":\"events\",\"itemId\":\"deep\",\"data\":{\"d\":" + deep +
                                "}},{\"collection\":\"events\",\"itemId\":\"long\",\"data\":{\"descriptionText\":\"" +
                                longText + "\"}}],\"cursor\":\"4\"}";
        m_server.setReplies({HttpResponder::json(200, body)});
        const SyncChangesPage page = asynctest::run(api().changes(QStringLiteral("3"), {}, 10));
        QCOMPARE(page.items.size(), 2);
        QVERIFY(page.skipped.isEmpty());
        QCOMPARE(page.items.at(0).data, "{\"d\":" + deep + "}");
        // The 22 extra bytes are the wrapping around the text: {"descriptionText":" has 20 and "}
        // has 2.
        QCOMPARE(page.items.at(1).data->size(), longText.size() + 22);
        QCOMPARE(page.cursor, QStringLiteral("4"));
    }

    // Around the items the page must be JSON, and an item must at least end
    // where JSON would: otherwise nothing of the page counts.
    void unreadablePages_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("not JSON") << QByteArray("<html>");
        QTest::newRow("no items") << QByteArray("{\"cursor\":\"1\"}");
        QTest::newRow("items not a list") << QByteArray("{\"items\":{},\"cursor\":\"1\"}");
        // An object with items inside a list isn't a page; the top level has to be the object
        // itself.
        QTest::newRow("a list") << QByteArray("[{\"items\":[]}]");
        // The inner bracket is closed by a brace, so the end of the item can't be found and
        // nothing after it can be placed.
        QTest::newRow("brackets that do not pair") << QByteArray("{\"items\":[{\"a\":[}],\"cursor\":\"1\"}");
        // The same bad number that costs only one item when it stands inside it makes the whole
        // page unreadable here, because the cursor can no longer be relied on.
        QTest::newRow("bad JSON beside the items") << QByteArray("{\"items\":[],\"cursor\":01}");
    }

    void unreadablePages() {
        QFETCH(QByteArray, body);
        m_server.setReplies({HttpResponder::json(200, body)});
        const auto error = failure(api().changes(QStringLiteral("0"), {}, 10));
        QVERIFY(error);
        QCOMPARE(error->kind(), SyncAPIError::Kind::decoding);
    }

    // A page is taken whole or not at all: one holding more changes than were
    // asked for, or more bytes than any sound answer, is refused with a clear
    // error before its items are kept, however it arrives.
    void changesPageOverTheCaps_data() {
        QTest::addColumn<int>("limit");
        QTest::addColumn<int>("items");
        QTest::addColumn<int>("padding");
        QTest::addColumn<bool>("stream");
        QTest::addColumn<QString>("refusal");
        // The limit itself is allowed: 10 items for 10 asked. An empty refusal in a row means that
        // the page must be accepted.
        QTest::newRow("as many as asked") << 10 << 10 << 0 << false << QString();
        QTest::newRow("one more than asked")
            << 10 << 11 << 0 << false << u"sent 11 changes in one page, more than the 10 asked for"_s;
        QTest::newRow("200,000 for a page of 500")
            << 500 << 200'000 << 0 << false << u"sent 200000 changes in one page, more than the 500 asked for"_s;
        // The padding alone is as long as the largest allowed answer, so the JSON around it pushes
        // the body over the limit.
        const int over = int(SyncAPI::maxAnswerBytes);
        QTest::newRow("larger than any answer") << 500 << 1 << over << false << u"larger than 32 MB"_s;
        // With no length announced up front, the client can only notice the excess by counting the
        // bytes as they arrive.
        QTest::newRow("larger, streamed without a length") << 500 << 1 << over << true << u"larger than 32 MB"_s;
    }

    void changesPageOverTheCaps() {
        QFETCH(int, limit);
        QFETCH(int, items);
        QFETCH(int, padding);
        QFETCH(bool, stream);
        QFETCH(QString, refusal);
        QByteArray body = "{\"cursor\":\"9\",\"items\":[";
        for (int i = 0; i < items; ++i)
            body += (i ? ",{\"collection\":\"events\",\"itemId\":\"e" : "{\"collection\":\"events\",\"itemId\":\"e") +
                    QByteArray::number(i) + "\"}";
        // The padding comes after the items, so the one item is complete long before the limit is
        // passed, and the page must be refused all the same.
        body += "],\"pad\":\"" + QByteArray(padding, 'x') + "\"}";
        Reply reply = HttpResponder::json(200, body);
        reply.stream = stream;
        m_server.setReplies({reply});

        // The lambda is called on the spot and turns either outcome into a value, so
        // closeStreams() below runs before a check can leave the function.
        const auto answer = [&]() -> std::variant<SyncChangesPage, SyncAPIError> {
            try {
                return asynctest::run(api().changes(QStringLiteral("3"), {}, limit));
            } catch (const SyncAPIError& e) {
                return e;
            }
        }();
        m_server.closeStreams();
        if (refusal.isEmpty()) {
            QCOMPARE(std::get<SyncChangesPage>(answer).items.size(), items);
            return;
        }
        QVERIFY(std::holds_alternative<SyncAPIError>(answer));
        const SyncAPIError& error = std::get<SyncAPIError>(answer);
        // Kept apart from decoding: the JSON is well formed, but the client declines to take it.
        QCOMPARE(error.kind(), SyncAPIError::Kind::refused);
        QVERIFY2(error.message().contains(refusal), qPrintable(error.message()));
    }

    void responseHeadersAreLowerCased() {
        // An ETag header on a 200 arrives under "etag" whatever its spelling.
        m_server.setReplies({HttpResponder::json(200, "{\"documents\":[]}", {{"eTaG", "W/\"x\""}})});
        // The prefix W/ and the quotation marks are part of the value and stay in it.
        QCOMPARE(asynctest::run(api().fetchAll(std::nullopt))->etag, QStringLiteral("W/\"x\""));
    }

    void transportFailures() {
        // Nothing listens: a network error with the transport's description.
        QTcpServer closed;
        // Listening without naming a port lets the system choose a free one. Closing the server
        // again leaves a port number at which a connection is refused.
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const quint16 port = closed.serverPort();
        closed.close();
        auto error = failure(makeApi(QStringLiteral("http://127.0.0.1:%1").arg(port), m_tokens).me());
        QVERIFY(error);
        QCOMPARE(error->kind(), SyncAPIError::Kind::network);
        QCOMPARE(error->networkError(), QNetworkReply::ConnectionRefusedError);
        QVERIFY(!error->message().isEmpty());

        // Cancelling stops the transfer and fails as network.
        m_server.setReplies({Reply{200, {}, {}, true}});
        async::CancelToken cancel;
        // A zero timer fires only once the event loop runs, so the cancel arrives after me() has
        // been called and not before. The lambda holds a copy of the token, so the test relies on
        // copies sharing their state.
        QTimer::singleShot(0, [cancel] { cancel.cancel(); });
        error = failure(api().me(cancel));
        QVERIFY(error);
        QCOMPARE(error->kind(), SyncAPIError::Kind::network);
        // The error code tells a cancelled request from a real network failure, as both have the
        // kind network.
        QCOMPARE(error->networkError(), QNetworkReply::OperationCanceledError);
    }

    void plainHttpToAnotherMachineIsRefused() {
        // Nothing is sent: not even a connection is tried.
        const auto error = failure(makeApi(QStringLiteral("http://sync.example.invalid"), m_tokens).me());
        QVERIFY(error);
        QCOMPARE(error->kind(), SyncAPIError::Kind::insecureServer);
        // The message must name the host, so that the user can see which address was refused.
        QVERIFY(error->message().contains(QStringLiteral("sync.example.invalid")));
    }

    void serverDates_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("msecs");  // -1: absent
        QTest::newRow("fraction") << "2025-03-04T05:06:07.123Z" << qint64(1741064767123);
        QTest::newRow("whole seconds") << "2025-03-04T05:06:07Z" << qint64(1741064767000);
        // The same instant as the row before, written with an offset: 07:06:07 at +02:00 equals
        // 05:06:07 UTC.
        QTest::newRow("offset") << "2025-03-04T07:06:07+02:00" << qint64(1741064767000);
        // A date without a time is not read as midnight; it gives no value.
        QTest::newRow("bare date") << "2025-03-04" << qint64(-1);
        QTest::newRow("empty") << "" << qint64(-1);
    }

    void serverDates() {
        QFETCH(QString, text);
        QFETCH(qint64, msecs);
        const auto date = SyncAPI::date(text);
        // Negative numbers serve only as the mark for "no date" in this table; none of the rows
        // expects a time before 1970.
        if (msecs < 0) QCOMPARE(date, std::nullopt);
        else QCOMPARE(date, QDateTime::fromMSecsSinceEpoch(msecs, Qt::UTC));
    }
};

// Runs the tests under a QCoreApplication, which supplies the event loop for the sockets and
// timers without needing a display.
QTEST_GUILESS_MAIN(TestSyncAPI)
}  // namespace tst_SyncAPI
#include "tst_SyncAPI.moc"
