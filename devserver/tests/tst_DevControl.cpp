// The control API that integration tests lean on: the request log, knobs and reset.
#include "DevServerProcess.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QTest>

namespace tst_DevControl {
using namespace Qt::StringLiterals;

using Headers = QList<QPair<QByteArray, QByteArray>>;

// One server process runs for the whole class and there is no reset before each test. Tests
// therefore read the log from the sequence number they found at their start, and put back or reset
// what would disturb the next one. A new test has to do the same, or use addresses of its own.
class TestDevControl : public QObject {
    Q_OBJECT

    DevServerProcess m_server;

private slots:
    void initTestCase() { QVERIFY(m_server.start()); }

    void recordsWhatClientsSent() {
        // The number of the newest entry so far; asking with since returns only what was logged
        // after it. Control calls are not logged, so reading the number does not move it.
        const qint64 since = m_server.request("GET", u"/_dev/requests"_s).json[u"last"_s].toInteger();
        const QByteArray body = R"({"email":"ann@example.com","password":" spaced ","deviceId":"mac-a"})";
        m_server.request("POST", u"/v1/auth/login?probe=1"_s, body, {{"X-Device-Id", "mac-a"}});
        m_server.request("GET", u"/_dev/knobs"_s);  // control calls are not recorded

        const auto log = m_server.request("GET", u"/_dev/requests?since="_s + QString::number(since));
        QCOMPARE(log.status, 200);
        const QJsonArray requests = log.json[u"requests"_s].toArray();
        // Exactly one: the login. The knobs call after it would make two if control calls were
        // recorded.
        QCOMPARE(requests.size(), 1);
        const QJsonObject entry = requests.first().toObject();
        QCOMPARE(entry[u"method"_s].toString(), u"POST"_s);
        QCOMPARE(entry[u"path"_s].toString(), u"/v1/auth/login?probe=1"_s);
        // Passwords stay out of the log; the rest of the body is there to check.
        QCOMPARE(entry[u"body"_s].toString().toUtf8(),
                 R"({"deviceId":"mac-a","email":"ann@example.com","password":"[redacted]"})");
        // The flag tells a reader that the body is not what was sent. The members also come back
        // in alphabetical order, because a redacted body is written anew; the expected text above
        // relies on that.
        QCOMPARE(entry[u"bodyRedacted"_s], QJsonValue(true));
        // Header names are logged in lower case, whatever case the client used.
        QCOMPARE(entry[u"headers"_s][u"x-device-id"_s].toString(), u"mac-a"_s);
        QCOMPARE(entry[u"headers"_s][u"content-type"_s].toString(), u"application/json"_s);
        // The entry holds the outcome too: this address has no account, so the login was answered
        // with 401.
        QCOMPARE(entry[u"status"_s].toInt(), 401);
        QCOMPARE(log.json[u"last"_s].toInteger(), entry[u"seq"_s].toInteger());

        QCOMPARE(m_server.request("GET", u"/_dev/requests?since=x"_s).status, 400);
    }

    void keepsSecretsOutOfTheLog_data() {
        // Each secret in these bodies contains "-secret", so the test can search the whole log
        // reply for that one piece of text.
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("logged");
        QTest::newRow("refresh") << u"/v1/auth/refresh"_s
                                 << QByteArray(R"({"refreshToken":"rt-secret","deviceId":"mac-a"})")
                                 << QByteArray(R"({"deviceId":"mac-a","refreshToken":"[redacted]"})");
        QTest::newRow("logout") << u"/v1/auth/logout"_s << QByteArray(R"({"refreshToken":"rt-secret"})")
                                << QByteArray(R"({"refreshToken":"[redacted]"})");
        QTest::newRow("sign-up") << u"/v1/auth/signup"_s
                                 << QByteArray(
                                        R"({"email":"x@example.com","password":"pw-secret pw-secret","deviceId":"d"})")
                                 << QByteArray(R"({"deviceId":"d","email":"x@example.com","password":"[redacted]"})");
        // The JSON breaks off in the middle, so no member can be singled out. The whole body has
        // to be replaced, since keeping the unreadable text would keep the password.
        QTest::newRow("unreadable auth body")
            << u"/v1/auth/login"_s << QByteArray("{\"password\":\"pw-secret") << QByteArray("[redacted]");
        QTest::newRow("reset form") << u"/reset"_s << QByteArray("token=rt-secret&password=pw-secret")
                                    << QByteArray("[redacted]");
        // %73 is the letter s, so the path means /v1/sync/secrets. A rule that looked at the raw
        // path would miss it and log the body.
        QTest::newRow("secrets, escaped path")
            << u"/v1/sync/%73ecrets"_s << QByteArray(R"({"data":"pw-secret"})") << QByteArray("[redacted]");
    }
    void keepsSecretsOutOfTheLog() {
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, logged);
        const qint64 since = m_server.request("GET", u"/_dev/requests"_s).json[u"last"_s].toInteger();
        // The sync route is written with PUT, the others with POST. The form row likewise needs
        // its own content type below.
        const QByteArray method = path.startsWith(u"/v1/sync"_s) ? "PUT" : "POST";
        m_server.request(
            method, path, body,
            {{"Content-Type", path == u"/reset"_s ? "application/x-www-form-urlencoded" : "application/json"}});
        const auto log = m_server.request("GET", u"/_dev/requests?since="_s + QString::number(since));
        // Searches the complete reply and not just the body field, so a secret that slipped into
        // any other part of the entry is found as well.
        QVERIFY(!log.body.contains("-secret"));
        const QJsonArray requests = log.json[u"requests"_s].toArray();
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.first()[u"body"_s].toString().toUtf8(), logged);
    }

    void knobsAreCheckedAllOrNothing() {
        // Both bad requests carry a valid accessTokenTtl of 90 next to the fault, first an unknown
        // name, then a bad value. The value still being 3600 afterwards shows that the valid half
        // was not applied either.
        auto r = m_server.postJson(u"/_dev/knobs"_s, {{u"accessTokenTtl"_s, 90}, {u"nonsense"_s, true}});
        QCOMPARE(r.status, 400);
        QCOMPARE(r.json[u"error"_s].toString(), u"unknown_knob"_s);
        r = m_server.postJson(u"/_dev/knobs"_s, {{u"accessTokenTtl"_s, 90}, {u"googleSignIn"_s, u"maybe"_s}});
        QCOMPARE(r.status, 400);
        QCOMPARE(m_server.request("GET", u"/_dev/knobs"_s).json[u"accessTokenTtl"_s].toInt(), 3600);

        r = m_server.postJson(u"/_dev/knobs"_s, {{u"accessTokenTtl"_s, 90}});
        QCOMPARE(r.json[u"accessTokenTtl"_s].toInt(), 90);
        // The knob has to take effect and not just be stored: a user made now gets a token with 90
        // seconds to live.
        const auto user = m_server.postJson(u"/_dev/users"_s, {{u"email"_s, u"knob@example.com"_s}});
        QCOMPARE(user.status, 201);
        QCOMPARE(user.json[u"expiresIn"_s].toInt(), 90);
        // Null puts a knob back to its default, which also leaves the later tests with the usual
        // 3600.
        r = m_server.postJson(u"/_dev/knobs"_s, {{u"accessTokenTtl"_s, QJsonValue::Null}});
        QCOMPARE(r.json[u"accessTokenTtl"_s].toInt(), 3600);
    }

    // What a web page or another program on this machine could send is refused.
    void refusesCallersItCannotTrust_data() {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<Headers>("headers");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("error");
        // Other control calls in this class pass no such header and succeed, so the request helper
        // supplies the secret; this row and the next override it, with an empty and with a wrong
        // value.
        QTest::newRow("control call without the secret")
            << QByteArray("POST") << u"/_dev/reset"_s << Headers{{"X-Plenwick-Control", ""}} << QByteArray() << 403
            << u"forbidden"_s;
        QTest::newRow("control call with a wrong secret")
            << QByteArray("GET") << u"/_dev/requests"_s << Headers{{"X-Plenwick-Control", "guess"}} << QByteArray()
            << 403 << u"forbidden"_s;
        QTest::newRow("another host name (DNS rebinding)")
            << QByteArray("GET") << u"/v1/me"_s << Headers{{"Host", "evil.example"}} << QByteArray() << 403
            << u"forbidden_host"_s;
        // The secret is not overridden here, so the refusal shows that the host name is checked on
        // control routes too.
        QTest::newRow("another host name on a control call")
            << QByteArray("POST") << u"/_dev/reset"_s << Headers{{"Host", "evil.example:3000"}} << QByteArray() << 403
            << u"forbidden_host"_s;
        QTest::newRow("a page of another site")
            << QByteArray("POST") << u"/v1/auth/forgot"_s << Headers{{"Origin", "https://evil.example"}}
            << QByteArray(R"({"email":"ann@example.com"})") << 403 << u"forbidden_origin"_s;
        // An origin is scheme, host and port together, so a page on the same machine but another
        // port counts as foreign.
        QTest::newRow("a page on another local port")
            << QByteArray("POST") << u"/v1/auth/forgot"_s << Headers{{"Origin", "http://localhost:1"}}
            << QByteArray(R"({"email":"ann@example.com"})") << 403 << u"forbidden_origin"_s;
        // A browser may send text/plain or a form to another site without asking first. Requiring
        // the JSON type closes that way in, even though the body itself is valid JSON.
        QTest::newRow("a plain-text body on a JSON route")
            << QByteArray("POST") << u"/v1/auth/forgot"_s << Headers{{"Content-Type", "text/plain"}}
            << QByteArray(R"({"email":"ann@example.com"})") << 415 << u"unsupported_media_type"_s;
        QTest::newRow("a form body on a control route")
            << QByteArray("POST") << u"/_dev/knobs"_s << Headers{{"Content-Type", "application/x-www-form-urlencoded"}}
            << QByteArray(R"({"forgot503":true})") << 415 << u"unsupported_media_type"_s;
    }
    void refusesCallersItCannotTrust() {
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(Headers, headers);
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(QString, error);
        // Works as a marker: creating the same user again gives 409 while the store is intact and
        // 201 once it has been emptied. Some of the refused calls are resets, so the 409 below
        // proves they did nothing.
        QCOMPARE(m_server.postJson(u"/_dev/users"_s, {{u"email"_s, u"kept@example.com"_s}}).status, 201);
        const auto r = m_server.request(method, path, body, headers);
        QCOMPARE(r.status, status);
        QCOMPARE(r.json[u"error"_s].toString(), error);
        // Nothing was reset.
        QCOMPARE(m_server.postJson(u"/_dev/users"_s, {{u"email"_s, u"kept@example.com"_s}}).status, 409);
        // A proper reset removes the marker user, so the next row can create it again and get 201.
        QCOMPARE(m_server.request("POST", u"/_dev/reset"_s).status, 204);
        // The same page's own origin is fine.
        const QByteArray own = "http://127.0.0.1:" + QByteArray::number(m_server.port());
        // 401 is the wanted answer: the request got past the origin check and was stopped only for
        // lack of a token.
        QCOMPARE(m_server.request("GET", u"/v1/me"_s, {}, {{"Origin", own}}).status, 401);
    }

    // Nobody reading the log can take a user's credentials from it, and it stays small.
    void logHoldsNoCredentialsAndStaysSmall() {
        const qint64 since = m_server.request("GET", u"/_dev/requests"_s).json[u"last"_s].toInteger();
        // The scheme is written in lower case on purpose to the check below: the log keeps it as
        // sent and replaces the token after it with a SHA-256 digest, while a cookie is dropped
        // entirely.
        m_server.request("GET", u"/v1/me"_s, {},
                         {{"Authorization", "bearer the-access-token"}, {"Cookie", "session=the-cookie"}});
        const auto log = m_server.request("GET", u"/_dev/requests?since="_s + QString::number(since));
        QVERIFY(!log.body.contains("the-access-token"));
        QVERIFY(!log.body.contains("the-cookie"));
        const QJsonObject headers = log.json[u"requests"_s][0][u"headers"_s].toObject();
        QVERIFY(headers[u"authorization"_s].toString().startsWith(u"bearer sha256:"_s));
        QCOMPARE(headers[u"cookie"_s].toString(), u"[redacted]"_s);

        // 400 bodies of 64 KB: the log keeps the newest within its 16 MiB.
        QList<DevServerProcess::Request> big;
        // Each body is 65,536 characters plus 8 of JSON around them, so 400 come to about 25 MiB.
        // No more than 255 of them fit into 16 MiB, and older entries have to go.
        const QByteArray body = "{\"x\":\"" + QByteArray(64 * 1024, 'x') + "\"}";
        for (int i = 0; i < 400; ++i) big.append({"POST", u"/v1/nothing"_s, body, {}});
        // Sends the requests in eight batches of 50 rather than all 400 at once.
        for (qsizetype done = 0; done < big.size(); done += 50) m_server.requestAll(big.mid(done, 50));
        const auto all = m_server.request("GET", u"/_dev/requests?since=0"_s);
        const QJsonArray entries = all.json[u"requests"_s].toArray();
        QVERIFY(entries.size() < 400);
        qint64 bytes = 0;
        // The bodies are plain ASCII, so the number of characters equals the number of bytes.
        for (const QJsonValue e : entries) bytes += e[u"body"_s].toString().size();
        QVERIFY2(bytes <= 16 * 1024 * 1024, qPrintable(QString::number(bytes)));
        // The last entry kept is the newest one logged, so room was made at the old end.
        QCOMPARE(entries.last()[u"seq"_s].toInteger(), all.json[u"last"_s].toInteger());
    }

    // As a person runs it: no control API, and reset links go nowhere.
    void withoutControlApi() {
        // A second process of its own, since the control API is switched off at start and m_server
        // has to keep it.
        DevServerProcess plain;
        QVERIFY(plain.start({}, false));
        QCOMPARE(plain.request("POST", u"/_dev/reset"_s).status, 404);
        QCOMPARE(plain.request("GET", u"/_dev/requests"_s).status, 404);
        QCOMPARE(plain
                     .request("POST", u"/v1/auth/signup"_s,
                              R"({"email":"ann@example.com","password":"a long enough passphrase","deviceId":"d"})")
                     .status,
                 200);
        QCOMPARE(plain.request("POST", u"/v1/auth/forgot"_s, R"({"email":"ann@example.com"})").status, 204);
        // Stopping first means the output is complete when it is searched; while the process ran,
        // a link might still have been on its way.
        QCOMPARE(plain.stop(), 0);
        QVERIFY(!plain.printed().contains("reset"));

        // With it, the link is printed.
        QCOMPARE(m_server.postJson(u"/_dev/knobs"_s, {{u"passwordHashing"_s, u"fast"_s}}).status, 200);
        QCOMPARE(m_server
                     .request("POST", u"/v1/auth/signup"_s,
                              R"({"email":"ann@example.com","password":"a long enough passphrase","deviceId":"d"})")
                     .status,
                 200);
        QCOMPARE(m_server.request("POST", u"/v1/auth/forgot"_s, R"({"email":"ann@example.com"})").status, 204);
        // The link comes through the process's output, which may arrive after the HTTP reply, so
        // the check is repeated until it holds or times out.
        QTRY_VERIFY(m_server.printed().contains("/reset?token="));
    }

    void resetEmptiesEverything() {
        // Sets up one of each kind of state before the reset: a changed knob, a user and an access
        // token.
        QCOMPARE(m_server.postJson(u"/_dev/knobs"_s, {{u"forgot503"_s, true}}).status, 200);
        const auto user = m_server.postJson(u"/_dev/users"_s, {{u"email"_s, u"gone@example.com"_s}});
        const QByteArray access = user.json[u"accessToken"_s].toString().toUtf8();
        // The token must work first; otherwise the 401 after the reset would prove nothing.
        QCOMPARE(m_server.request("GET", u"/v1/me"_s, {}, {{"Authorization", "Bearer " + access}}).status, 200);

        QCOMPARE(m_server.request("POST", u"/_dev/reset"_s).status, 204);
        QCOMPARE(m_server.request("GET", u"/v1/me"_s, {}, {{"Authorization", "Bearer " + access}}).status, 401);
        QCOMPARE(m_server.request("GET", u"/_dev/knobs"_s).json[u"forgot503"_s].toBool(), false);
        // 201 and not 409: the address is free again, so the user itself is gone and not only the
        // token.
        QCOMPARE(m_server.postJson(u"/_dev/users"_s, {{u"email"_s, u"gone@example.com"_s}}).status, 201);
    }
};

QTEST_GUILESS_MAIN(TestDevControl)
}  // namespace tst_DevControl
#include "tst_DevControl.moc"
