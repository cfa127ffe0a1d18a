// The Linear client against the stand-in's Linear and, for answers the
// stand-in never gives, a small local server: each operation's documents and
// variables, the error texts, the single token renewal after a 401, the
// bounded paging of workflow states, and a completed task moving its issue.
#include "AsyncTest.h"
#include "HttpResponder.h"
#include "SecretService.h"
#include "Services/Desktop/Keychain.h"
#include "Services/Linear/LinearAPI.h"
#include "Services/Linear/LinearAuth.h"
#include "Store/AppStore.h"
#include "Store/Providers/LinearClient.h"
#include "Store/Tasks/TaskStore.h"
#include "StoreFixture.h"
#include "Support/AppPaths.h"
#include "WorkToolWorld.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>

namespace tst_LinearClient {
using namespace Qt::StringLiterals;

namespace {

// The first match wins. An identifier that is not in the list gives an empty object rather than an
// error: createsAndTrashesIssues relies on that to see that an issue is gone, and elsewhere a
// missing issue shows up as an empty stateName that fails the comparison.
QJsonObject issueNamed(const QJsonArray& issues, const QString& identifier) {
    for (const QJsonValue v : issues)
        if (v.toObject().value("identifier").toString() == identifier) return v.toObject();
    return {};
}

// Compared character for character with what the client sends, so spaces and line breaks count. A
// change to the client's query text, even in layout alone, has to be made here too.
const QString kStatesDocument =
    u"query($after: String) {\n  workflowStates(first: 250, after: $after) {\n    pageInfo { hasNextPage endCursor }\n"
    "    nodes { id name type position team { id } }\n  }\n}"_s;

}  // namespace

class TestLinearClient : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    DevServerProcess m_server;
    // Declared after the server it is built on and before m_auth, which is built from its setup(),
    // so that members are destroyed in the reverse of the order they depend on each other.
    std::unique_ptr<worktools::World> m_world;
    std::unique_ptr<LinearAuth> m_auth;

    worktools::World& w() { return *m_world; }
    // Makes a new client on each call. The client gets a plain pointer to m_auth, which stays
    // owned by the test, so it must not be used once cleanup() has run.
    LinearAPI oauth() {
        return LinearAPI(LinearAPI::Credential::oauth(w().connection.externalId), m_auth.get(), endpoint());
    }
    QUrl endpoint() { return w().root(u"/_sim/linear/graphql"_s); }
    QJsonArray issues() { return w().simList(u"/_dev/sim/linear/issues"_s, u"issues"_s); }
    // Bodies in the order the requests arrived, beginning at the last w().markRequests(). Tests
    // index into this list, so an extra request before the expected one shifts the positions.
    QList<QJsonObject> graphqlBodies() {
        QList<QJsonObject> out;
        for (const QJsonObject& r : w().requests(u"/_sim/linear/graphql"_s)) out << worktools::World::bodyOf(r);
        return out;
    }
    // Sends a myTeams request of its own. A test that goes on to count or index GraphQL bodies has
    // to call w().markRequests() after it. An unknown key gives an empty id.
    QString teamId(const QString& key) {
        const auto teams = asynctest::run(oauth().myTeams());
        for (const LinearAPI::TeamInfo& t : teams)
            if (t.key == key) return t.id;
        return {};
    }

private slots:
    void initTestCase() {
        // A skip in initTestCase skips the whole class, so a machine without the service reports
        // skipped tests and not failed ones.
        if (!secretServiceAvailable()) QSKIP("needs a running Secret Service: run under scripts/test-session.sh");
        QVERIFY(m_dir.isValid());
        // Comes before the first LinearAuth or store is built, so the paths they ask AppPaths for
        // lie in the temporary directory, which is removed when the test object goes.
        AppPaths::setDataDirectoryForTesting(m_dir.path());
        QVERIFY(m_server.start());
    }

    void init() {
        m_world = std::make_unique<worktools::World>(m_server, u"linear"_s, u"ann@acme.example"_s);
        // The id is what oauth() names its connection by. A failure in init() keeps the test
        // function from running, so a world without a connection is reported here and not as a
        // puzzling sign-in error later.
        QVERIFY(!w().connection.externalId.isEmpty());
        m_auth = std::make_unique<LinearAuth>(w().setup());
    }

    void cleanup() {
        // The auth was made from the world's setup(), so it goes first.
        m_auth.reset();
        m_world.reset();
    }

    // The fixture a new workspace starts from, read through every read operation,
    // each sent as its exact document.
    void readsTheWorkspace() {
        const LinearAPI::Identity me = asynctest::run(oauth().identity());
        QCOMPARE(me.viewer.email, u"ann@acme.example"_s);
        QCOMPARE(me.organization.name, u"Acme"_s);
        QCOMPARE(me.organization.urlKey, u"acme"_s);

        const QList<LinearAPI::TeamInfo> teams = asynctest::run(oauth().myTeams());
        QCOMPARE(teams.size(), 2);
        QCOMPARE(teams[0].key, u"ENG"_s);
        QCOMPARE(teams[1].name, u"Design"_s);

        const QList<LinearAPI::StateInfo> states = asynctest::run(oauth().workflowStates());
        QCOMPARE(states.size(), 12);
        QCOMPARE(states[0].teamId, teams[0].id);
        QCOMPARE(states[0].typeOrder(), 0);
        QCOMPARE(states[5].type, u"canceled"_s);
        // typeOrder() ranks the type and is not the position in the list: entry 5 is a canceled
        // state and ranks 4, while entry 0 ranks 0.
        QCOMPARE(states[5].typeOrder(), 4);

        const QList<QJsonObject> bodies = graphqlBodies();
        // One request for each of the three reads. The twelve states fit in one page here, so
        // workflowStates() does not ask again.
        QCOMPARE(bodies.size(), 3);
        QCOMPARE(bodies[0].value("query").toString(),
                 u"query { viewer { id name email } organization { id name urlKey } }"_s);
        // keys() comes back sorted, so this comparison holds only if the body has exactly these
        // two members, and variables is present even when an operation takes none.
        for (const QJsonObject& b : bodies) QCOMPARE(b.keys(), (QStringList{u"query"_s, u"variables"_s}));
        QCOMPARE(bodies[2].value("query").toString(), kStatesDocument);
        // The first page leaves "after" out altogether; it is not sent as null or as an empty
        // string.
        QCOMPARE(bodies[2].value("variables").toObject(), QJsonObject());
        // Brokered: a bearer token.
        QVERIFY(w().requests(u"/_sim/linear/graphql"_s)[0]
                    .value("headers")
                    .toObject()
                    .value("authorization")
                    .toString()
                    .startsWith(u"Bearer sha256:"_s));
    }

    // Pages of five: three requests, the cursor from the second on.
    void pagesTheWorkflowStates() {
        // Twelve states in pages of five come as 5, 5 and 2, which makes three requests. The
        // client has to join them in order, so the last state of the last page is states[11].
        w().setKnobs({{"linearStatesPageSize", 5}});
        const QList<LinearAPI::StateInfo> states = asynctest::run(oauth().workflowStates());
        QCOMPARE(states.size(), 12);
        QCOMPARE(states[11].name, u"Canceled"_s);
        const QList<QJsonObject> bodies = graphqlBodies();
        QCOMPARE(bodies.size(), 3);
        QVERIFY(!bodies[0].value("variables").toObject().contains("after"));
        // The cursor is the endCursor of the page before: "cursor:5" after the first five states,
        // "cursor:10" after ten.
        QCOMPARE(bodies[1].value("variables").toObject().value("after").toString(), u"cursor:5"_s);
        QCOMPARE(bodies[2].value("variables").toObject().value("after").toString(), u"cursor:10"_s);
    }

    // A server that repeats a cursor, or pages on and on, ends the listing with an error.
    void statePagingIsBounded_data() {
        QTest::addColumn<bool>("repeat");
        QTest::addColumn<int>("requests");
        QTest::addColumn<QString>("error");
        // The third column is the number of requests the client may send before it gives up, so a
        // row fails both when the client stops too late and when it stops too early.
        QTest::newRow("repeated cursor") << true << 3 << u"Linear: workflowStates repeated a page cursor"_s;
        QTest::newRow("endless pages") << false << 100 << u"Linear: workflowStates went on past 100 pages"_s;
    }
    void statePagingIsBounded() {
        QFETCH(bool, repeat);
        QFETCH(int, requests);
        QFETCH(QString, error);
        HttpResponder responder;
        QVERIFY(responder.start());
        int served = 0;
        // Answers each request with one valid state and hasNextPage set to true, so nothing in the
        // data ends the listing. Only the client's own limits can.
        responder.setHandler([&](const HttpResponder::Request&) {
            ++served;
            // With repeat set, requests 1, 2 and 3 are answered with c1, c2 and c2, so the
            // repetition is first visible in the third answer. Without it the cursors run c1, c2,
            // c3 and so on, never the same twice, and the limit of 100 pages stops the client
            // before a 101st request.
            const QString cursor = repeat ? u"c%1"_s.arg(std::min(served, 2)) : u"c%1"_s.arg(served);
            const QJsonObject data{
                {"workflowStates",
                 QJsonObject{{"pageInfo", QJsonObject{{"hasNextPage", true}, {"endCursor", cursor}}},
                             {"nodes", QJsonArray{QJsonObject{{"id", cursor},
                                                              {"name", "S"},
                                                              {"type", "started"},
                                                              {"position", 1},
                                                              {"team", QJsonObject{{"id", "t"}}}}}}}}};
            return HttpResponder::Reply{200, QJsonDocument(QJsonObject{{"data", data}}).toJson(), {}};
        });
        // A personal key needs no LinearAuth, hence the null pointer, and no token traffic mixes
        // with the pages being counted.
        const LinearAPI api(LinearAPI::Credential::personalKey(u"lin_api_test"_s), nullptr,
                            QUrl(responder.baseUrl() + u"/graphql"_s));
        // failureOf() gives the error's text, and an empty string when the call succeeds, which is
        // how other cases state success and failure in one comparison.
        QCOMPARE(worktools::failureOf(api.workflowStates()), error);
        QCOMPARE(responder.requests().size(), requests);
    }

    // Moving an issue picks the state of the type with the lowest position.
    void setsTheIssueState_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("state");  // empty: refused
        QTest::addColumn<QString>("error");
        QTest::newRow("completed") << u"completed"_s << u"Done"_s << QString();
        QTest::newRow("canceled") << u"canceled"_s << u"Canceled"_s << QString();
        // "In Progress" (2) before "In Review" (3).
        QTest::newRow("started: the lower position") << u"started"_s << u"In Progress"_s << QString();
        // The error repeats the type as the caller gave it, which the next row shows with its
        // capital letter.
        QTest::newRow("unknown type") << u"triage"_s << QString() << u"Linear: team has no triage state"_s;
        QTest::newRow("types compare exactly")
            << u"Completed"_s << QString() << u"Linear: team has no Completed state"_s;
    }
    void setsTheIssueState() {
        QFETCH(QString, type);
        QFETCH(QString, state);
        QFETCH(QString, error);
        const QJsonObject before = issueNamed(issues(), u"ENG-102"_s);
        QCOMPARE(before.value("stateName").toString(), u"Todo"_s);
        // From here the log holds just what setIssue() sends: one request to look up the team's
        // states, and a second one, the mutation, if a state of the type was found.
        w().markRequests();
        QCOMPARE(worktools::failureOf(
                     oauth().setIssue(before.value("id").toString(), before.value("teamId").toString(), type)),
                 error);
        // Fetched again because "before" is a copy taken ahead of the move and does not change
        // with it.
        const QJsonObject after = issueNamed(issues(), u"ENG-102"_s);
        QCOMPARE(after.value("stateName").toString(), state.isEmpty() ? u"Todo"_s : state);
        // A refused move sends no mutation.
        QCOMPARE(graphqlBodies().size(), state.isEmpty() ? 1 : 2);
    }

    void createsAndTrashesIssues() {
        const QString team = teamId(u"DES"_s);
        // Drops the request teamId() made, so that bodies[0] and bodies[1] below are the two
        // creations.
        w().markRequests();
        // The empty braces leave the optional fields unset. They must then be missing from the
        // input sent, which the exact comparison of bodies[0] checks: just teamId and title.
        LinearAPI::NewIssue bare{team, u"Draw the empty state"_s, {}, {}, {}, {}, {}};
        const LinearAPI::CreatedIssue made = asynctest::run(oauth().createIssue(bare));
        QCOMPARE(made.identifier, u"DES-105"_s);
        QVERIFY(made.url.endsWith(u"/issue/DES-105"_s));
        // The priority is 0 on purpose: a value of zero is set and must be sent, unlike the unset
        // priority of the bare issue. A client that tested the number and not its presence would
        // drop it.
        LinearAPI::NewIssue full{team, u"Plan the review"_s, u"Notes"_s, 0, 3, u"2026-03-05"_s, {}};
        asynctest::run(oauth().createIssue(full));
        const QList<QJsonObject> bodies = graphqlBodies();
        QCOMPARE(bodies[0].value("variables").toObject().value("input").toObject(),
                 (QJsonObject{{"teamId", team}, {"title", "Draw the empty state"}}));
        QCOMPARE(bodies[1].value("variables").toObject().value("input").toObject(),
                 (QJsonObject{{"teamId", team},
                              {"title", "Plan the review"},
                              {"description", "Notes"},
                              {"priority", 0},
                              {"estimate", 3},
                              {"dueDate", "2026-03-05"}}));
        QCOMPARE(issueNamed(issues(), u"DES-106"_s).value("stateName").toString(), u"Todo"_s);

        // trash() takes the id from the creation's answer and not the readable identifier.
        asynctest::run(oauth().trash(made.id));
        QVERIFY(issueNamed(issues(), u"DES-105"_s).isEmpty());
        // Trashing the same issue again is an error and not a silent success; the service's own
        // message comes through behind the "Linear: " prefix.
        QCOMPARE(worktools::failureOf(oauth().trash(made.id)), u"Linear: Entity not found: Issue"_s);
    }

    // A 401 on a brokered connection: one forced renewal and one retry; a
    // second 401 is the error. A personal key is never renewed.
    void renewsOnceAfterA401_data() {
        QTest::addColumn<bool>("personal");
        QTest::addColumn<int>("refusals");
        QTest::addColumn<int>("requests");
        QTest::addColumn<int>("renewals");
        QTest::addColumn<QString>("error");
        const QString refused =
            u"Linear: HTTP 401 {\"errors\":[{\"message\":\"Authentication required, not authenticated\"}]}"_s;
        // With one refusal the first request fails, the token is renewed and the second request
        // succeeds. With two, the retry is refused as well and its 401 is reported: still two
        // requests and one renewal, with no third try.
        QTest::newRow("brokered, one 401") << false << 1 << 2 << 1 << QString();
        QTest::newRow("brokered, two 401s") << false << 2 << 2 << 1 << refused;
        QTest::newRow("personal key") << true << 1 << 1 << 0 << refused;
    }
    void renewsOnceAfterA401() {
        QFETCH(bool, personal);
        QFETCH(int, refusals);
        QFETCH(int, requests);
        QFETCH(int, renewals);
        QFETCH(QString, error);
        // Random, so rows that share the server do not register the same key twice.
        const QString key = u"lin_api_personal_%1"_s.arg(QUuid::createUuid().toString(QUuid::Id128));
        QCOMPARE(
            m_server.postJson(u"/_dev/sim/linear/keys"_s, {{"externalId", w().connection.externalId}, {"key", key}})
                .status,
            204);
        // A token in hand, so only the forced renewal asks the broker.
        (void)asynctest::run(m_auth->accessToken(w().connection.externalId));
        w().setKnobs(
            {{"workToolFailures", QJsonObject{{"linear", QJsonObject{{"status", 401}, {"times", refusals}}}}}});
        // Leaves the token fetched above out of the log; the broker calls counted below are then
        // renewals alone.
        w().markRequests();
        // The personal client is given no LinearAuth at all, so it has nothing to renew a token
        // with.
        const LinearAPI api =
            personal ? LinearAPI(LinearAPI::Credential::personalKey(key), nullptr, endpoint()) : oauth();
        QCOMPARE(worktools::failureOf(api.myTeams()), error);
        QCOMPARE(w().requests(u"/_sim/linear/graphql"_s).size(), requests);
        const QList<QJsonObject> tokenCalls = w().requests(u"/v1/providers/linear/"_s);
        QCOMPARE(tokenCalls.size(), renewals);
        // Guarded because the personal key's row has no broker call and tokenCalls is empty there.
        // "force" is what sets this call apart from an ordinary request for a token.
        if (renewals) QCOMPARE(worktools::World::bodyOf(tokenCalls[0]).value("force").toBool(), true);
        if (personal)
            QCOMPARE(w().requests(u"/_sim/linear/graphql"_s)[0]
                         .value("headers")
                         .toObject()
                         .value("authorization")
                         .toString(),
                     u"[redacted]"_s);
    }

    // Answers the stand-in never gives, read as the service may send them.
    void readsOddAnswers_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("error");  // empty: the teams are read
        // The two bytes cannot be read as text and nothing of them is shown, so the message ends
        // with the space after the status.
        QTest::newRow("500, not UTF-8") << 500 << QByteArray("\xff\xfe") << u"Linear: HTTP 500 "_s;
        // Any message in errors fails the call even though data is usable, and several messages
        // are joined with "; ".
        QTest::newRow("errors win over data")
            << 200
            << QByteArray(R"({"data":{"viewer":{"teams":{"nodes":[]}}},"errors":[{"message":"a"},{"message":"b"}]})")
            << u"Linear: a; b"_s;
        // An empty errors list is no error; the data beside it is read as usual.
        QTest::newRow("empty errors, data")
            << 200 << QByteArray(R"({"data":{"viewer":{"teams":{"nodes":[]}}},"errors":[]})") << QString();
        QTest::newRow("data null") << 200 << QByteArray(R"({"data":null})") << u"Linear: empty response"_s;
        // An entry may be a plain string or an object with a message. The middle object has
        // neither, so it adds nothing, not even a separator.
        QTest::newRow("errors of strings and bare objects")
            << 200 << QByteArray(R"({"errors":["plain words",{"extensions":{"code":"X"}},{"message":"with message"}]})")
            << u"Linear: plain words; with message"_s;
        // The general text is used only when no entry supplies words of its own.
        QTest::newRow("errors without any text")
            << 200 << QByteArray(R"({"errors":[{"code":1}]})") << u"Linear: unknown error"_s;
        QTest::newRow("empty messages say nothing")
            << 200 << QByteArray(R"({"errors":[{"message":""},"",{"message":"b"}]})") << u"Linear: b"_s;
        QTest::newRow("only empty messages")
            << 200 << QByteArray(R"({"errors":[{"message":""}]})") << u"Linear: unknown error"_s;
        // The first node lacks an id. It must not make the whole answer fail, since the second
        // node is complete.
        QTest::newRow("an odd team is skipped")
            << 200
            << QByteArray(
                   R"({"data":{"viewer":{"teams":{"nodes":[{"key":"NOID"},{"id":"t1","key":"A","name":"A"}]}}}})")
            << QString();
        QTest::newRow("not JSON") << 200 << QByteArray("<html>") << u"decode: "_s;
    }
    void readsOddAnswers() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, error);
        HttpResponder responder;
        QVERIFY(responder.start());
        // Just one reply is queued, and the count below shows that one request is enough: even the
        // 500 is not tried again.
        responder.setReplies({HttpResponder::Reply{status, body, {}}});
        const LinearAPI api(LinearAPI::Credential::personalKey(u"lin_api_x"_s), nullptr,
                            QUrl(responder.baseUrl() + u"/graphql"_s));
        const QString failure = worktools::failureOf(api.myTeams());
        // For these rows only the beginning is compared, as the rest of the message is left open;
        // qPrintable shows the full text if the beginning differs.
        if (error.startsWith(u"decode: "_s)) QVERIFY2(failure.startsWith(error), qPrintable(failure));
        else QCOMPARE(failure, error);
        QCOMPARE(responder.requests().size(), 1);
        // A personal key is the whole header value, without the "Bearer " that a brokered token
        // carries.
        QCOMPARE(responder.requests()[0].headers.value("authorization"), QByteArray("lin_api_x"));
    }

    // A Linear address no request may go to is said as Linear's error, and nothing is sent.
    void unusableAddresses_data() {
        QTest::addColumn<QUrl>("endpoint");
        QTest::addColumn<QString>("error");
        QTest::newRow("plain HTTP to another machine")
            << QUrl(u"http://linear.example/graphql"_s)
            << u"Linear: the service's address (linear.example) would carry the sign-in unencrypted."_s;
        // Three slashes leave the host empty while the path is still /graphql.
        QTest::newRow("no host") << QUrl(u"https:///graphql"_s)
                                 << u"Linear: the service's address is not a valid web address."_s;
    }
    void unusableAddresses() {
        QFETCH(QUrl, endpoint);
        QFETCH(QString, error);
        // The same address is tried with a personal key and then with a brokered connection: the
        // refusal must read the same whichever credential and operation are used.
        const LinearAPI api(LinearAPI::Credential::personalKey(u"lin_api_x"_s), nullptr, endpoint);
        QCOMPARE(worktools::failureOf(api.myTeams()), error);
        QCOMPARE(
            worktools::failureOf(
                LinearAPI(LinearAPI::Credential::oauth(w().connection.externalId), m_auth.get(), endpoint).identity()),
            error);
        QCOMPARE(w().requests(u"/_sim/linear/"_s).size(), 0);
    }

    void personalKeyFromTheKeychain_data() {
        // The marker "-" is needed because an empty value is a case of its own: "empty" stores an
        // item without content, "none" stores nothing.
        QTest::addColumn<QByteArray>("stored");  // "-": none
        QTest::addColumn<bool>("usable");
        QTest::newRow("a key") << QByteArray("lin_api_abc") << true;
        QTest::newRow("empty") << QByteArray("") << false;
        QTest::newRow("not UTF-8") << QByteArray("\xff\xfe") << false;
        QTest::newRow("none") << QByteArray("-") << false;
    }
    void personalKeyFromTheKeychain() {
        QFETCH(QByteArray, stored);
        QFETCH(bool, usable);
        const QString account = QString::fromLatin1(LinearAPI::kAPIKeyAccount);
        // The keyring outlives a row, and a failed check returns before the deletion at the end.
        // Without this the "none" row could find a key left by an earlier one.
        Keychain::deleteItem(account);
        if (stored != "-") Keychain::set(stored, account);
        LinearConnection legacy;
        legacy.id = u"legacy-personal-key"_s;
        // Sends forConnection() to the keyring for the key, so the null LinearAuth does no harm.
        legacy.usesOAuth = false;
        // Both outcomes are checked in one body: a client made from an unusable key fails at
        // QVERIFY(usable), and a refusal of a good key fails at QVERIFY(!usable).
        try {
            const LinearAPI api = asynctest::run(LinearAPI::forConnection(legacy, nullptr, endpoint()));
            QVERIFY(usable);
            QCOMPARE(api.credential, LinearAPI::Credential::personalKey(QString::fromUtf8(stored)));
        } catch (const LinearError& e) {
            QVERIFY(!usable);
            QCOMPARE(e.message(), u"Connect a Linear workspace in Settings → Integrations."_s);
        }
        Keychain::deleteItem(account);
    }

    // A refresh token an earlier version kept in the keyring goes to the server
    // before the first token is handed out, and leaves the keyring whatever the
    // server makes of it.
    void keptCredentialIsHandedOver_data() {
        QTest::addColumn<QByteArray>("kept");
        QTest::addColumn<bool>("known");  // the stand-in still honours the refresh token
        QTest::addColumn<bool>("expired");
        QTest::addColumn<bool>("asked");  // the server was asked to adopt it
        QTest::newRow("taken") << QByteArray(R"({"refreshToken":"old-refresh","scope":"read"})") << true << false
                               << true;
        // The server is asked and does not know the token, so the first accessToken() call reports
        // an expired sign-in.
        QTest::newRow("dead") << QByteArray(R"({"refreshToken":"old-refresh"})") << false << true << true;
        QTest::newRow("no refresh token") << QByteArray("{}") << true << true << false;
    }
    void keptCredentialIsHandedOver() {
        QFETCH(QByteArray, kept);
        QFETCH(bool, known);
        QFETCH(bool, expired);
        QFETCH(bool, asked);
        const QString id = w().connection.externalId;
        const QString account = m_auth->legacyAccount(id);
        if (known)
            QCOMPARE(m_server
                         .postJson(u"/_dev/sim/legacy-tokens"_s,
                                   {{"kind", "linear"}, {"refreshToken", "old-refresh"}, {"email", "ann@acme.example"}})
                         .status,
                     204);
        // Stored before the first accessToken() call on this LinearAuth, because that call is the
        // one that looks in the keyring.
        Keychain::set(kept, account);
        w().markRequests();

        QCOMPARE(worktools::failureOf(m_auth->accessToken(id)),
                 expired ? u"Linear sign-in for "_s + id +
                               u" has expired and couldn't be renewed. Reconnect the workspace."_s
                         : QString());
        QCOMPARE(!w().requests(u"/v1/providers/linear/adopt"_s).isEmpty(), asked);
        QVERIFY(!Keychain::get(account));
        // Once settled, the keyring is not read again: the connection's own token comes back.
        Keychain::set(kept, account);
        // Forgets the first hand-over; otherwise its adopt request would still be in the log and
        // fail the check that no second one is made.
        w().markRequests();
        // This succeeds in the expired rows too: the dead credential fails one call, and the next
        // gets the token of the connection the world set up.
        QVERIFY(!asynctest::run(m_auth->accessToken(id)).isEmpty());
        QVERIFY(w().requests(u"/v1/providers/linear/adopt"_s).isEmpty());
        // The item put back is still there, which shows that this call did not take it out. It is
        // then deleted so that it does not reach the next row.
        QVERIFY(Keychain::get(account));
        Keychain::deleteItem(account);
    }

    // A brokered connection whose token cannot be had fails before any request.
    void forConnectionNeedsAToken() {
        LinearConnection gone;
        gone.id = u"org_none_usr_none"_s;
        gone.usesOAuth = true;
        // Only the fact of a failure is checked, not its wording.
        QVERIFY(!worktools::failureOf(LinearAPI::forConnection(gone, m_auth.get(), endpoint())).isEmpty());
        QVERIFY(w().requests(u"/_sim/linear"_s).isEmpty());
        // With no connections and an empty reference there is no workspace to choose, which gives
        // the same message as a missing personal key.
        QCOMPARE(worktools::failureOf(linearAPI({}, LinearRef{}, m_auth.get(), endpoint())),
                 u"Connect a Linear workspace in Settings → Integrations."_s);
    }

    // End to end: completing a task that came from Linear moves its issue as
    // the workspace's completion setting says; reopening moves it back.
    void completingATaskMovesItsIssue_data() {
        QTest::addColumn<LinearCompleteAction>("onComplete");
        QTest::addColumn<QString>("completed");
        QTest::newRow("done") << LinearCompleteAction::done << u"Done"_s;
        QTest::newRow("canceled") << LinearCompleteAction::canceled << u"Canceled"_s;
    }
    void completingATaskMovesItsIssue() {
        QFETCH(LinearCompleteAction, onComplete);
        QFETCH(QString, completed);
        storefixture::StoreFixture fixture(m_server, u"ann-store@example.com"_s);
        // The connections are looked up through the lambda when an issue is to be moved, not now:
        // the writer has to exist before makeStore(), and the store it asks is made only there.
        LinearIssueWriter writer([&fixture] { return fixture.store->linearConnections(); }, m_auth.get(), endpoint());
        fixture.linearIssues = &writer;
        fixture.makeStore(storefixture::clientWithToken(m_server.baseUrl(), fixture.accessToken));

        LinearConnection connection;
        connection.id = w().connection.externalId;
        connection.usesOAuth = true;
        // The setting under test belongs to the connection, not to the task, so the same toggle
        // leads to Done in one row and to Canceled in the other.
        connection.onComplete = onComplete;
        fixture.store->setLinearConnections({connection});
        const QJsonObject issue = issueNamed(issues(), u"ENG-101"_s);
        LinearRef ref;
        ref.issueId = issue.value("id").toString();
        ref.identifier = u"ENG-101"_s;
        ref.teamId = issue.value("teamId").toString();
        // Must equal the connection's id, as this is the task's only link to the workspace and its
        // completion setting.
        ref.connectionID = connection.id;
        TaskItem task;
        task.id = QUuid::createUuid();
        task.title = u"Fix the sync retry"_s;
        task.source = TaskSource::linear(ref);
        fixture.store->setTasks({task});

        TaskStore& tasks = *fixture.store->taskStorePart();
        tasks.toggleComplete(task, false);
        // The toggle returns before the issue has moved, so the list is fetched again and again
        // for up to 20 seconds. Waiting here also keeps the reopening below from overtaking the
        // completion.
        QTRY_COMPARE_WITH_TIMEOUT(issueNamed(issues(), u"ENG-101"_s).value("stateName").toString(), completed, 20000);
        // Takes the task from the store again, because the local copy dates from before the
        // completion and still says it is open.
        tasks.toggleComplete(*tasks.task(task.id), false);
        QTRY_COMPARE_WITH_TIMEOUT(issueNamed(issues(), u"ENG-101"_s).value("stateName").toString(), u"Todo"_s, 20000);
    }
};

QTEST_GUILESS_MAIN(TestLinearClient)
}  // namespace tst_LinearClient
#include "tst_LinearClient.moc"
