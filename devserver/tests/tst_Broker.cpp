// The stand-in's provider broker over real HTTP: the refusals the client maps
// (404, 409 "reauth_required", 503, 400), one-time codes bound to their state
// and user, adopt, Fireflies keys, removals and the Slack watches.
#include "DevServerProcess.h"

#include <QJsonArray>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QUrlQuery>

namespace tst_Broker {
using namespace Qt::StringLiterals;

// Tests speak to one server process over HTTP, and init() gives each a reset server and a new
// owner. Most requests go through call(), which signs in as that owner unless handed another
// user's token. consent() runs the browser's half of a connection and connect() spends what it
// returns; tests that misuse a code call consent() alone. The /_dev and /_sim routes, which set up
// or inspect the server, are reached through m_server directly, without the owner's token.
class TestBroker : public QObject {
    Q_OBJECT

    DevServerProcess m_server;
    // The owner's token, made anew by init() for each test.
    QByteArray m_bearer;

    // An empty `bearer` means the owner, so this cannot send a request without a sign-in; tests
    // that want one use m_server.request.
    DevServerProcess::Reply call(const QByteArray& method, const QString& path, const QJsonObject& body = {},
                                 const QByteArray& bearer = {}) {
        QList<QPair<QByteArray, QByteArray>> headers{
            {"Authorization", "Bearer " + (bearer.isEmpty() ? m_bearer : bearer)}};
        // GET and DELETE go out without a body or content type, and a `body` passed with them is
        // dropped. Other methods send JSON, "{}" when none was given.
        if (method == "GET" || method == "DELETE") return m_server.request(method, path, {}, headers);
        headers << qMakePair(QByteArray("Content-Type"), QByteArray("application/json"));
        return m_server.request(method, path, QJsonDocument(body).toJson(QJsonDocument::Compact), headers);
    }
    // Makes the user and returns its token. The status is not checked here: a failure gives an
    // empty token, and call() would take that for the owner.
    QByteArray userToken(const QString& email) {
        return m_server.postJson(u"/_dev/users"_s, {{"email", email}}).json[u"accessToken"_s].toString().toUtf8();
    }
    // start → consent (automatic) → the code and state the browser would bring back.
    std::pair<QString, QString> consent(const QString& kind, const QByteArray& bearer = {}) {
        // The flow belongs to the user who starts it, so `bearer` must be the same one that later
        // calls connect, unless a test wants the mismatch.
        const auto started = call("POST", u"/v1/providers/%1/start"_s.arg(kind),
                                  {{"deviceId", "mac-a"}, {"redirectUri", "http://localhost:8413/oauth/x"}}, bearer);
        const QUrl authorize(started.json[u"authorizeUrl"_s].toString());
        QNetworkAccessManager nam;
        QNetworkRequest req(authorize);
        // The code is read from the redirect's Location header, so the redirect must not be
        // followed to localhost:8413, where the test opens no listener.
        req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        QNetworkReply* reply = nam.get(req);
        // The reply is handled only once wait() runs the event loop, so the spy is in place before
        // finished() can fire.
        QSignalSpy done(reply, &QNetworkReply::finished);
        done.wait(30000);
        const QUrlQuery back(QUrl(QString::fromUtf8(reply->rawHeader("Location"))));
        reply->deleteLater();
        // The state is the one start returned, not the one in the redirect. If no redirect came,
        // the code is empty.
        return {back.queryItemValue(u"code"_s, QUrl::FullyDecoded), started.json[u"state"_s].toString()};
    }
    DevServerProcess::Reply connect(const QString& kind, const QByteArray& bearer = {}) {
        // Both halves take the same `bearer`, since a code is good only for the user whose flow it
        // is.
        const auto [code, state] = consent(kind, bearer);
        return call("POST", u"/v1/providers/%1/connect"_s.arg(kind),
                    {{"code", code}, {"state", state}, {"deviceId", "mac-a"}}, bearer);
    }

private slots:
    void initTestCase() { QVERIFY(m_server.start()); }
    void init() {
        // autoConsent is what makes consent() work: the authorize URL must answer a plain GET with
        // the redirect at once.
        QVERIFY(m_server.reset({{"passwordHashing", "fast"}, {"autoConsent", true}}));
        m_bearer = userToken(u"owner@example.com"_s);
    }

    // Follows one Slack connection from its making to its removal. The order matters: the token
    // and list checks need it alive, and the last ones need it gone.
    void connectIssuesAConnectionAndAToken() {
        const auto made = connect(u"slack"_s);
        QCOMPARE(made.status, 200);
        const QJsonObject connection = made.json[u"connection"_s].toObject();
        QCOMPARE(connection[u"status"_s].toString(), u"active"_s);
        const QString id = connection[u"externalId"_s].toString();
        QVERIFY(id.contains(u'|'));
        const QString token = made.json[u"token"_s][u"accessToken"_s].toString();
        QVERIFY(!made.json[u"token"_s][u"expiresAt"_s].toString().isEmpty());
        // Slack's auth.test knows the token and names the connection's team and user.
        const auto identity = m_server.request("GET", u"/_sim/slack/api/auth.test"_s, {},
                                               {{"Authorization", "Bearer " + token.toUtf8()}});
        QCOMPARE(identity.json[u"ok"_s].toBool(), true);
        // The external id is team and user joined by '|', so a team "T1" and user "U1" would make
        // "T1|U1".
        QCOMPARE(identity.json[u"team_id"_s].toString() + u"|"_s + identity.json[u"user_id"_s].toString(), id);
        const auto unknown =
            m_server.request("GET", u"/_sim/slack/api/auth.test"_s, {}, {{"Authorization", "Bearer nope"}});
        QCOMPARE(unknown.json[u"error"_s].toString(), u"invalid_auth"_s);
        // The code was for one exchange; the request log never shows it.
        const auto log = m_server.request("GET", u"/_dev/requests?since=0"_s).body;
        QVERIFY(!log.contains(token.toUtf8()));

        // Token, list, removal.
        const QString path = u"/v1/providers/slack/"_s + QString::fromUtf8(QUrl::toPercentEncoding(id));
        QCOMPARE(call("POST", path + u"/token"_s).status, 200);
        QCOMPARE(call("GET", u"/v1/providers"_s).json[u"connections"_s].toArray().size(), 1);
        QCOMPARE(call("DELETE", path).status, 204);
        // A second removal finds nothing and says 404 rather than repeating the 204; the token
        // request after it is refused as not_found.
        QCOMPARE(call("DELETE", path).status, 404);
        QCOMPARE(call("POST", path + u"/token"_s).json[u"error"_s].toString(), u"not_found"_s);
    }

    void refusals() {
        const QString id = connect(u"github"_s).json[u"connection"_s][u"externalId"_s].toString();
        const QString path = u"/v1/providers/github/"_s + id;
        // The control route takes the connection's own `id`, not the externalId used in the
        // provider paths, so it is looked up in the list.
        const QString conn = call("GET", u"/v1/providers"_s).json[u"connections"_s][0][u"id"_s].toString();
        QCOMPARE(m_server.postJson(u"/_dev/connections/%1/status"_s.arg(conn), {{"status", "needs_reauth"}}).status,
                 204);
        // Both asking for a token and polling must be refused with 409 while the connection needs
        // a new sign-in.
        const auto dead = call("POST", path + u"/token"_s);
        QCOMPARE(dead.status, 409);
        QCOMPARE(dead.json[u"error"_s].toString(), u"reauth_required"_s);
        QCOMPARE(call("POST", path + u"/poll"_s).status, 409);
        QCOMPARE(m_server.postJson(u"/_dev/knobs"_s, {{"providerUnavailable", QJsonArray{"github"}}}).status, 200);
        // The connection still needs a new sign-in here, yet the answer is 503: an unavailable
        // provider is reported before the connection's state.
        QCOMPARE(call("POST", path + u"/token"_s).status, 503);
        // Cleared before the next check, where a 503 could otherwise hide the 404 it looks for.
        QCOMPARE(m_server.postJson(u"/_dev/knobs"_s, {{"providerUnavailable", QJsonArray{}}}).status, 200);
        // Another user holds nothing of this one's.
        QCOMPARE(call("POST", path + u"/token"_s, {}, userToken(u"third@example.com"_s)).status, 404);
        // Codes go back to this machine only.
        const auto elsewhere = call("POST", u"/v1/providers/linear/start"_s,
                                    {{"deviceId", "d"}, {"redirectUri", "https://evil.example/cb"}});
        // The refusal comes at start, before there is a flow or a code to send anywhere.
        QCOMPARE(elsewhere.json[u"error"_s].toString(), u"invalid_redirect_uri"_s);
    }

    // A code is good once, for one user and one provider. Each try below breaks one of these and
    // must be refused.
    void codesBelongToTheirStateAndUser() {
        const auto [code, state] = consent(u"linear"_s);
        // Another user cannot spend it, and it is spent by the try.
        const auto stolen =
            call("POST", u"/v1/providers/linear/connect"_s, {{"code", code}, {"state", state}, {"deviceId", "mac-a"}},
                 userToken(u"thief@example.com"_s));
        QCOMPARE(stolen.status, 400);
        // The owner now sends the very values that were right for her. They fail with
        // invalid_state because the other user's try already used up the flow.
        const auto again =
            call("POST", u"/v1/providers/linear/connect"_s, {{"code", code}, {"state", state}, {"deviceId", "mac-a"}});
        QCOMPARE(again.json[u"error"_s].toString(), u"invalid_state"_s);
        // A code of another flow does not fit.
        const auto [slackCode, slackState] = consent(u"slack"_s);
        // Code and state match each other here, but they come from a Slack flow and are handed to
        // Linear.
        QCOMPARE(call("POST", u"/v1/providers/linear/connect"_s,
                      {{"code", slackCode}, {"state", slackState}, {"deviceId", "mac-a"}})
                     .status,
                 400);
    }

    // A user's flows left waiting give way to the newest twenty.
    void oldFlowsGiveWay() {
        const auto start = [&] {
            return call("POST", u"/v1/providers/linear/start"_s,
                        {{"deviceId", "mac-a"}, {"redirectUri", "http://localhost:8413/oauth/x"}});
        };
        const QUrl first(start().json[u"authorizeUrl"_s].toString());
        // The first flow plus these twenty make twenty-one waiting, one over the limit, so the
        // first is the one dropped. With nineteen it would still be among the newest twenty.
        for (int i = 0; i < 20; ++i) QCOMPARE(start().status, 200);
        // m_server.request takes a path, so host and port are left off. The query stays encoded,
        // or the redirect address inside it would be garbled.
        const auto page = m_server.request("GET", first.path() + u"?"_s + first.query(QUrl::FullyEncoded));
        QCOMPARE(page.status, 400);
        QVERIFY(page.body.contains("expired"));
        // Being at the limit blocks no one: a new flow still starts and connects.
        QCOMPARE(connect(u"linear"_s).status, 200);
    }

    // Three short checks in one test, each on its own routes. In the first two, a credential is
    // refused while unknown, then registered through a /_dev route, then accepted.
    void adoptKeysAndWatches() {
        QCOMPARE(call("POST", u"/v1/providers/google/adopt"_s, {{"refreshToken", "old"}}).json[u"error"_s].toString(),
                 u"reauth_required"_s);
        QCOMPARE(m_server
                     .postJson(u"/_dev/sim/legacy-tokens"_s,
                               {{"kind", "google"}, {"refreshToken", "old"}, {"email", "ann@example.com"}})
                     .status,
                 204);
        // The same token that was refused above now works, and the connection's external id is the
        // email registered with it.
        const auto adopted = call("POST", u"/v1/providers/google/adopt"_s, {{"refreshToken", "old"}});
        QCOMPARE(adopted.json[u"connection"_s][u"externalId"_s].toString(), u"ann@example.com"_s);
        // A refresh token can be adopted once; the second try gets 409.
        QCOMPARE(call("POST", u"/v1/providers/google/adopt"_s, {{"refreshToken", "old"}}).status, 409);

        QCOMPARE(call("POST", u"/v1/providers/fireflies/key"_s, {{"apiKey", "k"}}).json[u"error"_s].toString(),
                 u"invalid_key"_s);
        QCOMPARE(
            m_server.postJson(u"/_dev/sim/fireflies/keys"_s, {{"apiKey", "k"}, {"email", "ann@example.com"}}).status,
            204);
        // The key was registered as "k" and is sent as " k ", so spaces around a pasted key must
        // not matter.
        QCOMPARE(call("POST", u"/v1/providers/fireflies/key"_s, {{"apiKey", " k "}})
                     .json[u"connection"_s][u"provider"_s]
                     .toString(),
                 u"fireflies"_s);

        const QJsonArray watches{QJsonObject{{"teamId", "T1"}, {"userId", "U1"}}};
        QCOMPARE(call("PUT", u"/v1/slack/watches"_s, {{"watches", watches}}).status, 204);
        QCOMPARE(m_server.request("GET", u"/_dev/slack/watches?user=owner@example.com"_s).json[u"watches"_s].toArray(),
                 watches);
        // A PUT replaces the whole list, so an empty array removes the watch set just before.
        QCOMPARE(call("PUT", u"/v1/slack/watches"_s, {{"watches", QJsonArray{}}}).status, 204);
        QCOMPARE(m_server.request("GET", u"/_dev/slack/watches?user=owner@example.com"_s)
                     .json[u"watches"_s]
                     .toArray()
                     .size(),
                 0);
    }

    // Plays a user who gets a key from the fake key page and pastes it into the client. The page's
    // requests carry no sign-in; only the last step, which uses the key, is made as the owner.
    void firefliesKeyPageGivesAKeyThatConnects() {
        const auto form = m_server.request("GET", u"/_sim/fireflies/integrations"_s);
        QCOMPARE(form.status, 200);
        QVERIFY(form.body.contains("name=\"email\""));
        const QList<QPair<QByteArray, QByteArray>> posted{{"Content-Type", "application/x-www-form-urlencoded"}};
        // In a form body '+' stands for a space, so the address sent is "not an address", and the
        // page must refuse it.
        QCOMPARE(m_server.request("POST", u"/_sim/fireflies/integrations"_s, "email=not+an+address", posted).status,
                 400);

        const auto page =
            m_server.request("POST", u"/_sim/fireflies/integrations"_s, "email=ann%40example.com&name=Ann", posted);
        QCOMPARE(page.status, 200);
        // The key is cut out of the page's HTML by the id of its element, so that id and the tag's
        // exact spelling are part of what is tested.
        static const QRegularExpression shown(u"<code id=\"apiKey\">([^<]+)</code>"_s);
        const QString key = shown.match(QString::fromUtf8(page.body)).captured(1);
        // Without a match captured(1) is empty, so this also catches a page that shows no key, and
        // prints the page.
        QVERIFY2(key.size() >= 10, page.body.constData());
        const auto made = call("POST", u"/v1/providers/fireflies/key"_s, {{"apiKey", key}});
        QCOMPARE(made.status, 200);
        QCOMPARE(made.json[u"connection"_s][u"provider"_s].toString(), u"fireflies"_s);
        // The address typed into the form, sent as ann%40example.com, must come back with the
        // connection, which shows that the key stands for that account.
        QVERIFY2(made.body.contains("ann@example.com"), made.body.constData());
    }
};

// A core application is enough: nothing is drawn, but the network calls in consent() need its
// event loop.
QTEST_GUILESS_MAIN(TestBroker)
}  // namespace tst_Broker
#include "tst_Broker.moc"
