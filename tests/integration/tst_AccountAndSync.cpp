// The account and sync clients against the stand-in server over real HTTP,
// with the real Keychain (run under scripts/test-session.sh).
#include "AsyncTest.h"
#include "DevServerProcess.h"
#include "SecretService.h"
#include "Services/Desktop/Keychain.h"
#include "Services/Server/AuthClient.h"
#include "Services/Server/SyncAPI.h"
#include "Support/AppInfo.h"
#include "Support/AppPaths.h"
#include "Support/DebugLog.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>
#include <QUuid>

namespace tst_AccountAndSync {
using namespace std::chrono_literals;

namespace {

// At 25 characters it lies between the policy's 15 and 72, so a sign-up using it is refused only
// for some other reason.
const QString kPassword = QStringLiteral("violet-harbour-lantern-42");

// Runs the task to its end and turns a thrown AuthError into a value that can be compared. Success
// gives nullopt; any other exception passes through to the test.
template <class T>
std::optional<AuthError> authFailure(QCoro::Task<T> task) {
    try {
        asynctest::run(std::move(task));
    } catch (const AuthError& e) {
        return e;
    }
    return std::nullopt;
}

// Adds exactly one entry whether the call succeeds or fails, so a caller can wait for a count, and
// an error shows up as text in the comparison. The list is a shared pointer taken by value: the
// coroutine's frame keeps it alive while it is suspended.
QCoro::Task<> collectToken(AuthClient* client, std::shared_ptr<QStringList> results) {
    try {
        results->append(co_await client->accessToken());
    } catch (const std::exception& e) {
        results->append(QStringLiteral("error: ") + QString::fromUtf8(e.what()));
    }
}

}  // namespace

// One server process serves the whole class, while each test gets a reset server, a new client and
// no stored tokens. Tests act through AuthClient and SyncAPI, then look behind them in two places:
// the Keychain items, and the server's own request log, which shows how many calls an operation
// really cost. Settings and users are made through the server's /_dev paths.
class TestAccountAndSync : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    DevServerProcess m_server;
    // Twelve random hex digits per run keep these items apart from a real account's and from those
    // of another run on the same Keychain.
    const QString m_prefix =
        QStringLiteral("tst_AccountAndSync.%1.").arg(QUuid::createUuid().toString(QUuid::Id128).left(12));
    std::unique_ptr<AuthClient> m_client;

    // Every client made here shares the prefix, so a second one finds the tokens the first stored,
    // as after a restart. A clock passed in must outlive the client.
    std::unique_ptr<AuthClient> makeClient(async::Clock& clock = async::Clock::system()) {
        // The address comes from the information file, as in the program.
        auto client = std::make_unique<AuthClient>(AuthClient::baseURL(), clock);
        client->setKeychainPrefixForTesting(m_prefix);
        return client;
    }

    // Both callbacks hold the bare pointer, so the returned object must not be used after the
    // client is gone. The first supplies a token for a request; the second is handed the token the
    // server rejected and gets a new one.
    SyncAPI syncApi(AuthClient* client) {
        return SyncAPI(
            SyncAPI::configuredBaseURL(), [client] { return client->accessToken(); },
            [client](QString rejected) { return client->renewAccessToken(std::move(rejected)); });
    }

    // These names must match what the client builds from the same prefix, or the tests would look
    // at, and clean up, items nobody wrote.
    QString tokensItem() const { return m_prefix + QLatin1String(AuthClient::tokensAccount); }
    QString sessionItem() const { return m_prefix + QLatin1String(AuthClient::sessionAccount); }
    std::optional<AuthTokens> storedTokens() { return Keychain::getCodable<AuthTokens>(tokensItem()); }

    // A failed QVERIFY2 returns only from this helper: the test is marked as failed but its
    // remaining lines still run.
    void setKnobs(const QJsonObject& knobs) {
        const auto reply = m_server.postJson(QStringLiteral("/_dev/knobs"), knobs);
        QVERIFY2(reply.status == 200, reply.body.constData());
    }

    // A user made through the control API; returns its id.
    QString createUser(const QString& email, bool blocked = false) {
        const auto reply = m_server.postJson(QStringLiteral("/_dev/users"),
                                             {{"email", email}, {"password", kPassword}, {"blocked", blocked}});
        // Any 2xx counts as made. A failure is only warned about and normally leaves the id empty,
        // which is why refusals() checks for an empty string.
        if (reply.status / 100 != 2) qWarning("create user: %s", reply.body.constData());
        return reply.json.toObject().value("user").toObject().value("id").toString();
    }

    // Taken as a mark just before the step under test, so that requestsSince() leaves out the
    // preparation.
    qint64 lastRequestSeq() {
        return m_server.request("GET", QStringLiteral("/_dev/requests?since=0"))
            .json.toObject()
            .value("last")
            .toInteger();
    }

    // "METHOD path status" of every request to the product's server after `since`.
    QStringList requestsSince(qint64 since) {
        const auto reply = m_server.request("GET", QStringLiteral("/_dev/requests?since=%1").arg(since));
        QStringList out;
        for (const QJsonValue v : reply.json.toObject().value("requests").toArray()) {
            const QJsonObject r = v.toObject();
            const QString path = r.value("path").toString();
            // The tests' own control calls are dropped; otherwise setKnobs() or reading this very
            // log could appear in the expected lists.
            if (path.startsWith(QLatin1String("/_dev"))) continue;
            out << QStringLiteral("%1 %2 %3").arg(r.value("method").toString(), path).arg(r.value("status").toInt());
        }
        return out;
    }

private slots:
    void initTestCase() {
        // A skip here skips every test in the class, since all of them need the Keychain.
        if (!secretServiceAvailable()) QSKIP("needs a running Secret Service: run under scripts/test-session.sh");
        QVERIFY(m_dir.isValid());
        AppPaths::setDataDirectoryForTesting(m_dir.path());
        QVERIFY(m_server.start());
        // The address is known only once the server has started, and it must be in place before
        // init() makes the first client, which reads it on construction.
        AppInfo::overrideForTesting(AppInfo::kApiBaseURL, m_server.baseUrl().toString());
    }

    // Runs before each data row too, not just each test function. That is what lets refusals()
    // create the same two users again for every row.
    void init() {
        QVERIFY(m_server.reset());
        m_client = makeClient();
    }

    void cleanup() {
        // The client goes first, so that it is no longer there to write when its items are
        // deleted. This also runs after a failed test, so leftover tokens cannot sign the next one
        // in.
        m_client.reset();
        Keychain::deleteItem(sessionItem());
        Keychain::deleteItem(tokensItem());
    }

    void signUpSignOutAndSignInAgain() {
        // The blanks and capitals are deliberate: the checks below expect a trimmed, lower-cased
        // address and a trimmed name.
        const auto created = asynctest::run(
            m_client->signUp(QStringLiteral("  New.User@Example.com "), kPassword, QStringLiteral("  Ann Lee ")));
        QVERIFY(created.session.sub.startsWith(QLatin1String("usr_")));
        QCOMPARE(created.session.email, QStringLiteral("new.user@example.com"));
        QCOMPARE(created.session.name, QStringLiteral("Ann Lee"));
        QCOMPARE(created.session.provider, SignInProvider::password);
        QCOMPARE(m_client->storedSession(), created.session);

        // Signing out ends the session on the server too: its refresh token is dead.
        const QString refresh = storedTokens()->refreshToken;
        asynctest::run(m_client->signOut());
        QCOMPARE(m_client->storedSession(), std::nullopt);
        QCOMPARE(storedTokens(), std::nullopt);
        // Sent directly to the server, since the client has already forgotten the token. A 401
        // shows that signing out was not merely local.
        QCOMPARE(m_server.postJson(QStringLiteral("/v1/auth/refresh"), {{"refreshToken", refresh}, {"deviceId", "x"}})
                     .status,
                 401);

        const auto again = asynctest::run(m_client->signIn(QStringLiteral("NEW.USER@example.com"), kPassword));
        QCOMPARE(again.session.sub, created.session.sub);
        // The local session was deleted above, so the name can only have come back from the
        // server.
        QCOMPARE(again.session.name, QStringLiteral("Ann Lee"));
        QCOMPARE(asynctest::run(syncApi(m_client.get()).me()).id, created.session.sub);
    }

    void refusals_data() {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("message");
        // A wrong password and an unknown address share one message, so the answer does not tell
        // whether an account exists.
        const QString invalid = QStringLiteral("Invalid email or password.");
        QTest::newRow("wrong password") << "signIn"
                                        << "ann@example.com"
                                        << "not-the-right-password" << invalid;
        QTest::newRow("unknown address") << "signIn"
                                         << "nobody@example.com" << kPassword << invalid;
        QTest::newRow("blocked") << "signIn"
                                 << "blocked@example.com" << kPassword
                                 << "This account has been suspended. Contact support@plenwick.app.";
        // The capitals show that a taken address is recognised whatever its case.
        QTest::newRow("address taken") << "signUp"
                                       << "ANN@example.com" << kPassword
                                       << "An account with that email already exists. Sign in instead.";
        // The password policy as the user reads it.
        QTest::newRow("too short") << "signUp"
                                   << "new@example.com"
                                   << "short-pass"
                                   << "Use a password of at least 15 characters.";
        // 73 letters and a digit make 74 characters, two over the limit.
        QTest::newRow("too long") << "signUp"
                                  << "new@example.com" << QString(73, u'k') + u'9' << "Use at most 72 characters.";
        // Exactly 15 characters, so the length rule lets it through and the refusal has to come
        // from the check for common passwords.
        QTest::newRow("too common") << "signUp"
                                    << "new@example.com"
                                    << "Qwertyuiop12345"
                                    << "That password is too common or easy to guess — try another.";
        // Long enough at 27 characters; it is refused because it equals the address it is used
        // with.
        QTest::newRow("the address itself") << "signUp"
                                            << "new.person.long@example.com"
                                            << "new.person.long@example.com"
                                            << "That password is too common or easy to guess — try another.";
        QTest::newRow("bad address") << "signUp"
                                     << "not-an-address" << kPassword << "Enter a valid email address.";
    }

    void refusals() {
        QFETCH(QString, operation);
        QFETCH(QString, email);
        QFETCH(QString, password);
        QFETCH(QString, message);
        // Both accounts are made for every row, whichever one it uses, so each row starts from the
        // same server state.
        QVERIFY(!createUser(QStringLiteral("ann@example.com")).isEmpty());
        QVERIFY(!createUser(QStringLiteral("blocked@example.com"), true).isEmpty());
        const auto error = operation == QLatin1String("signIn")
                               ? authFailure(m_client->signIn(email, password))
                               : authFailure(m_client->signUp(email, password, std::nullopt));
        QVERIFY(error);
        QCOMPARE(error->message(), message);
        // A refused attempt must not leave any tokens behind.
        QCOMPARE(storedTokens(), std::nullopt);
    }

    void passwordReset() {
        createUser(QStringLiteral("ann@example.com"));
        asynctest::run(m_client->requestPasswordReset(QStringLiteral(" Ann@Example.com")));
        // Asked for under the plain lower-case address, although the request had a leading blank
        // and a capital: a 200 means that the reset reached the right account.
        const auto token = m_server.request("GET", QStringLiteral("/_dev/reset-token?email=ann%40example.com"));
        QCOMPARE(token.status, 200);
        // Unknown addresses get the same quiet success.
        asynctest::run(m_client->requestPasswordReset(QStringLiteral("nobody@example.com")));

        // The same call for the same known address now fails, and the user should read the
        // client's sentence instead of a bare status.
        setKnobs({{"forgot503", true}});
        QCOMPARE(authFailure(m_client->requestPasswordReset(QStringLiteral("ann@example.com")))->message(),
                 QStringLiteral("Couldn't send the reset email right now. Try again in a minute."));
    }

    void refreshRotatesAndReuseEndsTheSession() {
        setKnobs({{"accessTokenTtl", 30}});  // inside the client's one-minute margin: every use renews
        asynctest::run(m_client->signUp(QStringLiteral("ann@example.com"), kPassword, std::nullopt));
        // Copied before the renewal overwrites the stored pair; the first pair is replayed below.
        const AuthTokens first = *storedTokens();

        const QString renewed = asynctest::run(m_client->accessToken());
        const AuthTokens second = *storedTokens();
        QCOMPARE(renewed, second.accessToken);
        QVERIFY(second.accessToken != first.accessToken);
        // The refresh token changes as well as the access token: each one is good for a single
        // renewal.
        QVERIFY(second.refreshToken != first.refreshToken);

        // A copy of the first tokens turns up again (another machine, a restored backup).
        Keychain::set(json::toBytes(first, json::DateForm::ReferenceSeconds), tokensItem());
        // A new client has nothing in memory and must take the old pair from the Keychain.
        auto replayed = makeClient();
        const qint64 mark = lastRequestSeq();
        const auto error = authFailure(replayed->accessToken());
        QVERIFY(error);
        QCOMPARE(error->kind(), AuthError::Kind::sessionExpired);
        // Exactly one request: a rejected refresh is final and must not be tried again.
        QCOMPARE(requestsSince(mark), QStringList{QStringLiteral("POST /v1/auth/refresh 401")});
        QCOMPARE(storedTokens(), std::nullopt);
        QCOMPARE(replayed->storedSession(), std::nullopt);
        // Lets pending events run first, so that a log line still waiting in the event loop is not
        // missed.
        QCoreApplication::processEvents();
        const QStringList lines = DebugLog::shared().lines();
        // Only the beginning and end are compared, because the text between them is the server's
        // own wording.
        QVERIFY(std::any_of(lines.begin(), lines.end(), [](const QString& l) {
            return l.contains(QLatin1String("Auth: refresh rejected (token_reused: ")) &&
                   l.endsWith(QLatin1String("), session cleared"));
        }));

        // The reuse ended the whole session: the rotated tokens are dead as well.
        Keychain::set(json::toBytes(second, json::DateForm::ReferenceSeconds), tokensItem());
        // The temporary client lives until the end of the full expression, so it is still there
        // while the task runs.
        QCOMPARE(authFailure(makeClient()->accessToken())->kind(), AuthError::Kind::sessionExpired);
    }

    void concurrentCallersCauseOneRefresh() {
        // With 30 seconds of life every caller finds the token too old. If each renewed on its
        // own, the second would send a refresh token already used, which the server treats as
        // reuse and answers by ending the session.
        setKnobs({{"accessTokenTtl", 30}});
        asynctest::run(m_client->signUp(QStringLiteral("ann@example.com"), kPassword, std::nullopt));
        const qint64 mark = lastRequestSeq();
        auto results = std::make_shared<QStringList>();
        // The tasks are started without being awaited, so all five calls are under way before any
        // reply can be handled. QTRY_COMPARE then runs the event loop until each has added its
        // entry.
        for (int i = 0; i < 5; ++i) collectToken(m_client.get(), results);
        QTRY_COMPARE(results->size(), 5);
        // All five callers must receive the one new token, the same that was stored.
        QCOMPARE(*results, QStringList(5, storedTokens()->accessToken));
        QCOMPARE(requestsSince(mark), QStringList{QStringLiteral("POST /v1/auth/refresh 200")});
    }

    void rejectedTokenIsRenewedAndResent() {
        // The server issues tokens that are already expired, while this Mac's
        // clock says an hour is left: the first request is refused.
        async::ManualClock clock(QDateTime::currentDateTimeUtc());
        auto client = makeClient(clock);
        // Zero applies only to the tokens issued at sign-up. The hour set afterwards makes the
        // renewed token last, so that the repeated request is accepted.
        setKnobs({{"accessTokenTtl", 0}});
        asynctest::run(client->signUp(QStringLiteral("ann@example.com"), kPassword, std::nullopt));
        setKnobs({{"accessTokenTtl", 3600}});
        // A token expiring right now looks 3600 seconds away from its end, well beyond the
        // client's one-minute margin. Without this step the client would renew before sending, and
        // the refusal would never happen.
        clock.setNow(clock.now().addSecs(-3600));

        const qint64 mark = lastRequestSeq();
        const SyncAPI::Me me = asynctest::run(syncApi(client.get()).me());
        QVERIFY(me.id.startsWith(QLatin1String("usr_")));
        // The order is the point: one refusal, one renewal, one repeat, with no further attempts.
        QCOMPARE(requestsSince(mark),
                 (QStringList{QStringLiteral("GET /v1/me 401"), QStringLiteral("POST /v1/auth/refresh 200"),
                              QStringLiteral("GET /v1/me 200")}));
    }

    void blockedAccountEndsTheSessionOnRenewal() {
        const auto signedIn =
            asynctest::run(m_client->signUp(QStringLiteral("ann@example.com"), kPassword, std::nullopt));
        // Blocks the account while the client still holds its tokens, so it can learn of this only
        // from the server's answer.
        QCOMPARE(m_server.postJson(QStringLiteral("/_dev/users/") + signedIn.session.sub, {{"blocked", true}}).status,
                 200);
        // The failure has to come through SyncAPI as an AuthError with its own kind, so that a
        // caller can tell a blocked account from an expired session.
        try {
            asynctest::run(syncApi(m_client.get()).me());
            QFAIL("the request went through");
        } catch (const AuthError& e) {
            QCOMPARE(e.kind(), AuthError::Kind::accountBlocked);
        }
        // Being blocked also signs this computer out: both the tokens and the session are gone.
        QCOMPARE(storedTokens(), std::nullopt);
        QCOMPARE(m_client->storedSession(), std::nullopt);
    }

    void documentsConflictAndNotModified() {
        asynctest::run(m_client->signUp(QStringLiteral("ann@example.com"), kPassword, std::nullopt));
        const SyncAPI api = syncApi(m_client.get());

        // A collection never written is an empty answer, not an error.
        QCOMPARE(asynctest::run(api.fetch(QStringLiteral("tasks"))), std::nullopt);
        // No base version is given, as nothing has been written yet; the first write becomes
        // version 1.
        const auto written =
            asynctest::run(api.put(QStringLiteral("tasks"), "[{\"id\":\"a\"}]", std::nullopt, QStringLiteral("mac-1")));
        QCOMPARE(written.version, 1);

        const auto all = asynctest::run(api.fetchAll(std::nullopt));
        QVERIFY(all && all->etag);
        QCOMPARE(all->documents.size(), 1);
        QCOMPARE(all->documents.first().collection, QStringLiteral("tasks"));
        QCOMPARE(all->documents.first().deviceId, QStringLiteral("mac-1"));
        QCOMPARE(all->documents.first().data, QByteArray("[{\"id\":\"a\"}]"));
        QCOMPARE(asynctest::run(api.fetchAll(all->etag)), std::nullopt);  // 304

        // Another Mac writes against a version it never saw: the server's copy comes back.
        try {
            // The base version 0 does not match the stored 1, so the write is refused. The error
            // carries the server's current document, which spares the caller another fetch before
            // merging.
            asynctest::run(api.put(QStringLiteral("tasks"), "[]", 0, QStringLiteral("mac-2")));
            QFAIL("the stale write was accepted");
        } catch (const SyncAPIError& e) {
            QCOMPARE(e.kind(), SyncAPIError::Kind::conflict);
            QCOMPARE(e.current().version, 1);
            QCOMPARE(e.current().data, QByteArray("[{\"id\":\"a\"}]"));
            QCOMPARE(e.message(), QStringLiteral("Another computer saved first."));
        }
        // The same write with the right base succeeds. Version 2 also shows that the refused
        // attempt was not counted.
        QCOMPARE(asynctest::run(api.put(QStringLiteral("tasks"), "[]", 1, QStringLiteral("mac-2"))).version, 2);
        // The old tag no longer matches after the write, so the same call that gave nothing above
        // now returns the documents with a new tag.
        const auto changed = asynctest::run(api.fetchAll(all->etag));
        QVERIFY(changed);
        QVERIFY(changed->etag != all->etag);
        QCOMPARE(asynctest::run(api.fetch(QStringLiteral("tasks")))->data, QByteArray("[]"));
    }
};

QTEST_GUILESS_MAIN(TestAccountAndSync)
}  // namespace tst_AccountAndSync
#include "tst_AccountAndSync.moc"
