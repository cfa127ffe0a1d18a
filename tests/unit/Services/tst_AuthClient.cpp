// The account client's session and token handling against a small local HTTP
// server giving the answers under test, with the real Keychain (run under
// scripts/test-session.sh) and a manual clock.
#include "AsyncTest.h"
#include "HttpResponder.h"
#include "SecretService.h"
#include "Services/Desktop/Keychain.h"
#include "Services/Server/AuthClient.h"
#include "Services/Sync/Persistence.h"
#include "Support/AppPaths.h"
#include "Support/DebugLog.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

namespace tst_AuthClient {
using namespace std::chrono_literals;
using Reply = HttpResponder::Reply;
using Request = HttpResponder::Request;

namespace {

// Builds the answer body for sign-in, sign-up and renewal. An empty `user` is replaced by the
// default u-1 account, so a test that doesn't look at the profile can leave it out. `expiresIn` is
// a lifetime in seconds, not a date.
QJsonObject authAnswer(const QString& access, const QString& refresh, double expiresIn, QJsonObject user = {}) {
    if (user.isEmpty()) user = {{"id", "u-1"}, {"email", "ann@example.com"}, {"name", "Ann Lee"}};
    return {{"user", user}, {"accessToken", access}, {"refreshToken", refresh}, {"expiresIn", expiresIn}};
}

Reply jsonReply(int status, const QJsonObject& body) {
    return HttpResponder::json(status, QJsonDocument(body).toJson(QJsonDocument::Compact));
}

// A body that isn't a JSON object comes out as an empty object, so a comparison with the expected
// fields fails instead of crashing.
QJsonObject bodyOf(const Request& request) { return QJsonDocument::fromJson(request.body).object(); }

// Runs the task to its end, drops its value and hands back the AuthError it threw. An empty
// optional means the task finished without one. Exceptions of other types pass through to the
// caller.
template <class T>
std::optional<AuthError> authFailure(QCoro::Task<T> task) {
    try {
        asynctest::run(std::move(task));
    } catch (const AuthError& e) {
        return e;
    }
    return std::nullopt;
}

// Logged messages without their time stamps.
QStringList loggedMessages() {
    // Pending events run first, so that a line which reaches the log through the event loop is
    // there before the list is read.
    QCoreApplication::processEvents();
    QStringList out;
    for (const QString& line : DebugLog::shared().lines()) {
        // Cuts at the first double space. In "12:00:00  Auth: signed out" the gap is at 8, so the
        // text from 10 on is kept. A line without a gap is kept whole.
        const qsizetype gap = line.indexOf(QLatin1String("  "));
        out << (gap >= 0 ? line.mid(gap + 2) : line);
    }
    return out;
}

// Started without being awaited, so several callers can be waiting at once. The shared pointer is
// copied into the coroutine and keeps the list alive until the last caller ends; the client is a
// plain pointer and has to outlive them all. Success and AuthError each append one entry, so the
// size of the list counts the finished callers.
QCoro::Task<> collectToken(AuthClient* client, std::shared_ptr<QStringList> results) {
    try {
        results->append(co_await client->accessToken());
    } catch (const AuthError& e) {
        results->append(QStringLiteral("error: ") + e.message());
    }
}

}  // namespace

// Qt Test runs the slots in the order they are declared, and that order matters here: the Keychain
// purge happens once per process, and its test has to come first. The server is shared by the
// whole run, while the clock and the client are made anew for each test. The log is shared too, so
// a line found in it may stem from an earlier test.
class TestAuthClient : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Started once in initTestCase(). Replies and recorded requests outlive a test, which is why
    // init() resets both.
    HttpResponder m_server;
    // Twelve hex digits of a fresh UUID keep the Keychain items of this run apart from those of a
    // real account and of other runs.
    const QString m_prefix =
        QStringLiteral("tst_AuthClient.%1.").arg(QUuid::createUuid().toString(QUuid::Id128).left(12));
    // Declared before the client, which works on a reference to this clock: members are destroyed
    // in reverse order, so the client goes first.
    std::unique_ptr<async::ManualClock> m_clock;
    std::unique_ptr<AuthClient> m_client;

    // The same prefix is handed to the client in makeClient(), so these names point at the very
    // items the client writes.
    QString sessionItem() const { return m_prefix + QLatin1String(AuthClient::sessionAccount); }
    QString tokensItem() const { return m_prefix + QLatin1String(AuthClient::tokensAccount); }

    // Clients made here share the clock and the Keychain prefix. A second one therefore finds what
    // the first one stored, as after a relaunch. The prefix is set before the client is handed
    // out, so no call can reach the unprefixed items.
    std::unique_ptr<AuthClient> makeClient(const QString& base) {
        auto client = std::make_unique<AuthClient>(QUrl(base), *m_clock);
        client->setKeychainPrefixForTesting(m_prefix);
        return client;
    }

    // Reads the Keychain directly instead of asking the client, so a check covers what was really
    // written and not what the client holds in memory.
    std::optional<AuthTokens> storedTokens() { return Keychain::getCodable<AuthTokens>(tokensItem()); }
    std::optional<UserSession> storedSession() { return Keychain::getCodable<UserSession>(sessionItem()); }

    // Signs in through the server with tokens that last `expiresIn` seconds.
    void signInWith(double expiresIn, const QString& access = QStringLiteral("a1"),
                    const QString& refresh = QStringLiteral("r1")) {
        // The reply stays in force for later requests until a test sets another one. A lifetime
        // below a minute, such as 10 or 30, makes the next accessToken() call renew; 3600 does
        // not.
        m_server.setReplies({jsonReply(200, authAnswer(access, refresh, expiresIn))});
        asynctest::run(m_client->signIn(QStringLiteral("ann@example.com"), QStringLiteral("correct horse battery")));
        // Forgets the login request, so that the test counts only what follows.
        m_server.clearRequests();
    }

    // Compares the whole target, so a path with a query string would not match. Tests use it where
    // several kinds of request reach the server and only one kind is to be counted.
    QList<Request> requestsTo(const QByteArray& path) const {
        QList<Request> out;
        for (const Request& r : m_server.requests())
            if (r.target == path) out << r;
        return out;
    }

private slots:
    void initTestCase() {
        // A skip in initTestCase() skips the test functions too, so none of them runs without a
        // Keychain to write to.
        if (!secretServiceAvailable()) QSKIP("needs a running Secret Service: run under scripts/test-session.sh");
        QVERIFY(m_dir.isValid());
        // Has to happen before the first client is made, so that files the code under test keeps
        // go to the temporary folder and not to the user's own data.
        AppPaths::setDataDirectoryForTesting(m_dir.path());
        QVERIFY(m_server.start());
    }

    // The clock is made first because makeClient() dereferences it.
    void init() {
        m_clock = std::make_unique<async::ManualClock>();
        m_client = makeClient(m_server.baseUrl());
        m_server.clearRequests();
        // A test that forgets to set its replies gets a 500 instead of the answers left by the
        // test before it.
        m_server.setReplies({Reply{500, {}, {}, false}});
    }

    // Runs after a failed test as well, so the next one starts signed out. The client goes first,
    // while its clock still exists. The two auth0 names are the old items that the purge test
    // writes.
    void cleanup() {
        m_client.reset();
        for (const char* name : {"plenwick.session", "plenwick.tokens", "auth0.session", "auth0.tokens"})
            Keychain::deleteItem(m_prefix + QLatin1String(name));
    }

    void stalePreviousItemsArePurgedOnce() {
        // Once per process, so this runs first: nothing has read the Keychain yet.
        Keychain::set("old", m_prefix + QStringLiteral("auth0.tokens"));
        // Reading the session is what sets off the purge. The old tokens are deleted, not taken
        // over, so the client still reports no session.
        QVERIFY(!m_client->storedSession());
        QCOMPARE(Keychain::get(m_prefix + QStringLiteral("auth0.tokens")), std::nullopt);
        QVERIFY(loggedMessages().contains(QStringLiteral("Auth: removed stale Keychain item auth0.tokens")));
        // With the item put back, a second read leaves it alone: the value "old again" survives
        // because the purge has already run in this process.
        Keychain::set("old again", m_prefix + QStringLiteral("auth0.tokens"));
        m_client->storedSession();
        QCOMPARE(Keychain::get(m_prefix + QStringLiteral("auth0.tokens")), std::optional<QByteArray>("old again"));
    }

    void signInSendsTheNormalisedAddressAndStoresTheSession() {
        QJsonObject user{{"id", "u-7"}, {"email", "Ann@Example.com"}, {"pictureUrl", "not a url"}};
        m_server.setReplies({jsonReply(200, authAnswer("a1", "r1", 3600, user))});
        // The address has blanks, a line break and capitals, which the client removes or lowers
        // before sending. The password must go out exactly as typed, because blanks are part of
        // it.
        const auto result =
            asynctest::run(m_client->signIn(QStringLiteral("  Ann@Example.COM\n"), QStringLiteral(" pass word ")));

        const Request request = m_server.requests().first();
        QCOMPARE(request.target, QByteArray("/v1/auth/login"));
        QCOMPARE(bodyOf(request), (QJsonObject{{"email", "ann@example.com"},
                                               {"password", " pass word "},
                                               {"deviceId", Persistence::cachedDeviceId()}}));
        QCOMPARE(request.headers.value("content-type"), QByteArray("application/json"));
        QCOMPARE(request.headers.value("accept"), QByteArray("application/json"));
        // There is no token yet at sign-in, so no authorization header may go out. The device id
        // travels in the body, not in a header.
        QVERIFY(!request.headers.contains("authorization"));
        QVERIFY(!request.headers.contains("x-device-id"));

        // The e-mail as the server sent it, no name, no photo (the address did not parse).
        const UserSession expected{QStringLiteral("u-7"), QStringLiteral("Ann@Example.com"), QString(), std::nullopt,
                                   m_clock->now(),        SignInProvider::password};
        QCOMPARE(result.session, expected);
        QCOMPARE(storedSession(), expected);
        // The lifetime becomes a point in time: the clock's now plus 3600 s. The manual clock
        // stands still during the call, so the comparison can be exact.
        QCOMPARE(result.tokens, (AuthTokens{"a1", "r1", m_clock->now().addSecs(3600)}));
        QCOMPARE(storedTokens(), result.tokens);
        // Keychain records use the default date form: seconds since 2001.
        const QJsonObject raw = QJsonDocument::fromJson(*Keychain::get(tokensItem())).object();
        QVERIFY(raw.value("expiresAt").isDouble());

        const QStringList log = loggedMessages();
        // The first line shows the normalised address, the second the one from the server's
        // answer, capitals included.
        QVERIFY(log.contains(QStringLiteral("Auth: signing in ann@example.com")));
        QVERIFY(log.contains(QStringLiteral("Auth: signed in as Ann@Example.com")));
        // All lines are joined for this check, so the password would be noticed wherever it was
        // logged.
        QVERIFY(!log.join(u'\n').contains(QStringLiteral("pass word")));
    }

    void signUpSendsATrimmedNameOnlyWhenThereIsOne() {
        // This single reply answers all three sign-ups.
        m_server.setReplies({jsonReply(200, authAnswer("a1", "r1", 3600))});
        asynctest::run(m_client->signUp(QStringLiteral("ann@example.com"), QStringLiteral("p"), QStringLiteral("   ")));
        asynctest::run(
            m_client->signUp(QStringLiteral("ann@example.com"), QStringLiteral("p"), QStringLiteral("  Ann Lee ")));
        asynctest::run(m_client->signUp(QStringLiteral("ann@example.com"), QStringLiteral("p"), std::nullopt));
        const auto requests = requestsTo("/v1/auth/signup");
        QCOMPARE(requests.size(), 3);
        // Three blanks trim down to nothing, and the key is then left out altogether instead of
        // being sent as an empty string. A missing name is treated the same way.
        QVERIFY(!bodyOf(requests[0]).contains("name"));
        QCOMPARE(bodyOf(requests[1]).value("name").toString(), QStringLiteral("Ann Lee"));
        QVERIFY(!bodyOf(requests[2]).contains("name"));
        QVERIFY(loggedMessages().contains(QStringLiteral("Auth: creating account for ann@example.com")));
    }

    void unreadableAnswerStoresNothing() {
        // A 200 whose body lacks `refreshToken` and `expiresIn`. The whole answer has to be
        // readable before anything is written; otherwise a session without usable tokens would
        // stay behind.
        m_server.setReplies(
            {jsonReply(200, {{"user", QJsonObject{{"id", "u"}, {"email", "e"}}}, {"accessToken", "a"}})});
        const auto error = authFailure(m_client->signIn(QStringLiteral("ann@example.com"), QStringLiteral("p")));
        QVERIFY(error);
        QCOMPARE(error->kind(), AuthError::Kind::server);
        // The error keeps the HTTP status even though the request itself succeeded; only the kind
        // tells that the answer was of no use.
        QCOMPARE(error->status(), 200);
        QCOMPARE(error->message(), QStringLiteral("The server sent a response Plenwick couldn't read."));
        QCOMPARE(storedSession(), std::nullopt);
        QCOMPARE(storedTokens(), std::nullopt);
    }

    void refusalsAreLoggedWithPathAndStatus() {
        // The log line carries the path and the status, while the kind tells the caller that the
        // credentials were wrong.
        m_server.setReplies({jsonReply(401, {{"error", "invalid_credentials"}})});
        const auto error = authFailure(m_client->signIn(QStringLiteral("ann@example.com"), QStringLiteral("wrong")));
        QCOMPARE(error->kind(), AuthError::Kind::invalidCredentials);
        QVERIFY(loggedMessages().contains(QStringLiteral("Auth: /v1/auth/login failed (401)")));
    }

    void passwordReset() {
        // An empty 204 counts as success here, so this request must not insist on a JSON body.
        m_server.setReplies({Reply{204, {}, {}, false}});
        asynctest::run(m_client->requestPasswordReset(QStringLiteral(" Ann@Example.com ")));
        QCOMPARE(bodyOf(m_server.requests().last()), (QJsonObject{{"email", "ann@example.com"}}));

        // The body is HTML, so no message can be read from it. The user gets a fixed text instead
        // of the markup.
        m_server.setReplies({HttpResponder::json(503, "<html>busy</html>")});
        QCOMPARE(authFailure(m_client->requestPasswordReset(QStringLiteral("a@b.c")))->message(),
                 QStringLiteral("Couldn't send the reset email right now. Try again in a minute."));
        // A 501 yields this kind even on a request that has nothing to do with Google.
        m_server.setReplies({HttpResponder::json(501, {})});
        QCOMPARE(authFailure(m_client->requestPasswordReset(QStringLiteral("a@b.c")))->kind(),
                 AuthError::Kind::googleNotAvailable);
    }

    void tokenIsRenewedOnlyInItsLastMinute() {
        // With 61 s left the token is still outside its last minute, so it is handed out without a
        // request.
        signInWith(61);
        QCOMPARE(asynctest::run(m_client->accessToken()), QStringLiteral("a1"));
        QVERIFY(m_server.requests().isEmpty());

        m_clock->advance(2s);  // 59 s left
        m_server.setReplies({jsonReply(200, authAnswer("a2", "r2", 3600))});
        QCOMPARE(asynctest::run(m_client->accessToken()), QStringLiteral("a2"));
        QCOMPARE(m_server.requests().size(), 1);
        QCOMPARE(m_server.requests().first().target, QByteArray("/v1/auth/refresh"));
        QCOMPARE(bodyOf(m_server.requests().first()),
                 (QJsonObject{{"refreshToken", "r1"}, {"deviceId", Persistence::cachedDeviceId()}}));
        // The renewal replaces both tokens. Keeping r1 would make the next renewal send a refresh
        // token that has already been used.
        QCOMPARE(storedTokens(), (AuthTokens{"a2", "r2", m_clock->now().addSecs(3600)}));
        const QStringList log = loggedMessages();
        QVERIFY(log.contains(QStringLiteral("Auth: refreshing access token")));
        QVERIFY(log.contains(QStringLiteral("Auth: access token refreshed")));
        // The log may say that a renewal took place but must not contain the token itself.
        QVERIFY(!log.join(u'\n').contains(QStringLiteral("a2")));
    }

    void concurrentCallersShareOneRenewal() {
        // At 30 s the token is already in its last minute, so each of the five callers needs a new
        // one.
        signInWith(30);
        m_server.setReplies({jsonReply(200, authAnswer("a2", "r2", 3600))});
        auto results = std::make_shared<QStringList>();
        // Each call runs until it first has to wait, so all five are pending before the event loop
        // turns and the answer can arrive. Without sharing, r1 would be sent five times.
        for (int i = 0; i < 5; ++i) collectToken(m_client.get(), results);
        // QTRY_COMPARE keeps the event loop turning, which the waiting coroutines need to finish.
        QTRY_COMPARE(results->size(), 5);
        QCOMPARE(*results, QStringList(5, QStringLiteral("a2")));
        QCOMPARE(requestsTo("/v1/auth/refresh").size(), 1);
    }

    void renewalAfterARejection() {
        // Three hours are far from the last minute, so expiry cannot be the reason for a renewal
        // in this test.
        signInWith(3 * 3600);
        // A token older than the stored one: the stored one, no request.
        QCOMPARE(asynctest::run(m_client->renewAccessToken(QStringLiteral("older"))), QStringLiteral("a1"));
        QVERIFY(m_server.requests().isEmpty());
        // The current token is renewed however long it was meant to last.
        m_server.setReplies({jsonReply(200, authAnswer("a2", "r2", 3600))});
        QCOMPARE(asynctest::run(m_client->renewAccessToken(QStringLiteral("a1"))), QStringLiteral("a2"));
        QCOMPARE(requestsTo("/v1/auth/refresh").size(), 1);
    }

    // The log line has the form "code: message". A missing code is shown as "unknown" and a
    // missing message as "no message", so an empty 401 gives "unknown: no message".
    void refusedRenewalEndsTheSession_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("logLine");
        QTest::newRow("invalid refresh token")
            << 401 << QByteArray("{\"error\":\"invalid_refresh_token\",\"message\":\"Unknown token.\"}")
            << int(AuthError::Kind::sessionExpired)
            << "Auth: refresh rejected (invalid_refresh_token: Unknown token.), session cleared";
        QTest::newRow("401 empty") << 401 << QByteArray() << int(AuthError::Kind::sessionExpired)
                                   << "Auth: refresh rejected (unknown: no message), session cleared";
        QTest::newRow("blocked") << 403 << QByteArray("{\"error\":\"account_blocked\"}")
                                 << int(AuthError::Kind::accountBlocked)
                                 << "Auth: refresh rejected (account_blocked: no message), session cleared";
    }

    void refusedRenewalEndsTheSession() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(int, kind);
        QFETCH(QString, logLine);
        // 10 s are within the last minute, so the accessToken() call below has to ask the server.
        signInWith(10);
        m_server.setReplies({HttpResponder::json(status, body)});
        const auto error = authFailure(m_client->accessToken());
        QVERIFY(error);
        QCOMPARE(int(error->kind()), kind);
        QCOMPARE(storedSession(), std::nullopt);
        QCOMPARE(storedTokens(), std::nullopt);
        QVERIFY(loggedMessages().contains(logLine));
        // The second call shows that the tokens are gone from memory too: it reports notSignedIn,
        // where a client still holding r1 would be refused by the server again.
        QCOMPARE(authFailure(m_client->accessToken())->kind(), AuthError::Kind::notSignedIn);
    }

    // Here the user stays signed in. The 400 row gives the same kind as a refused 401,
    // sessionExpired, yet nothing is cleared, so a caller cannot conclude from the kind alone that
    // the session has been removed.
    void otherRenewalFailuresKeepTheSession_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("kind");
        QTest::newRow("503") << 503 << QByteArray("<html>down</html>") << int(AuthError::Kind::server);
        QTest::newRow("reused token under 400")
            << 400 << QByteArray("{\"error\":\"token_reused\"}") << int(AuthError::Kind::sessionExpired);
        QTest::newRow("unreadable 200") << 200 << QByteArray("{}") << int(AuthError::Kind::server);
    }

    void otherRenewalFailuresKeepTheSession() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(int, kind);
        signInWith(10);
        m_server.setReplies({HttpResponder::json(status, body)});
        const auto error = authFailure(m_client->accessToken());
        QVERIFY(error);
        QVERIFY2(int(error->kind()) == kind, qPrintable(error->message()));
        QVERIFY(storedSession());
        // r1 is still stored, so a later call can try the renewal again.
        QCOMPARE(storedTokens()->refreshToken, QStringLiteral("r1"));
    }

    void unreachableServerKeepsTheSession() {
        signInWith(10);
        // Listening for a moment and closing again yields a local port on which nobody answers, so
        // the connection is refused at once and no time-out has to run.
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const QString base = QStringLiteral("http://127.0.0.1:%1").arg(closed.serverPort());
        closed.close();
        // Has never signed in itself: it finds the session through the shared Keychain prefix.
        auto offline = makeClient(base);
        const auto error = authFailure(offline->accessToken());
        QVERIFY(error);
        QCOMPARE(error->kind(), AuthError::Kind::network);
        // Only the beginning is compared, because the rest depends on the network error.
        QVERIFY(error->message().startsWith(QStringLiteral("Couldn't reach the Plenwick server. ")));
        QVERIFY(storedSession());
        QVERIFY(storedTokens());
        QVERIFY(loggedMessages().contains(
            QStringLiteral("Auth: refresh could not reach the server — keeping the session")));
    }

    void storedSessionReportsWhatItFound() {
        QCOMPARE(m_client->storedSession(), std::nullopt);
        QVERIFY(loggedMessages().contains(QStringLiteral("Auth: stored session missing, tokens missing")));
        signInWith(3600);
        // Removes the tokens behind the client's back, which leaves half of the pair.
        Keychain::deleteItem(tokensItem());
        QVERIFY(m_client->storedSession());
        QVERIFY(loggedMessages().contains(QStringLiteral("Auth: stored session found, tokens missing")));
        // The next launch has a session but cannot get a token.
        auto relaunched = makeClient(m_server.baseUrl());
        QVERIFY(relaunched->storedSession());
        // Needs the new client: the first one signed in itself and may still have its tokens in
        // memory.
        QCOMPARE(authFailure(relaunched->accessToken())->kind(), AuthError::Kind::notSignedIn);
    }

    // In the first part the item holds "{}", which is no complete session. Signing out has to
    // delete it by name without being able to read it.
    void signOut() {
        // Without tokens: no request, and still a clean slate.
        Keychain::set("{}", sessionItem());
        asynctest::run(m_client->signOut());
        QVERIFY(m_server.requests().isEmpty());
        QCOMPARE(Keychain::get(sessionItem()), std::nullopt);
        QVERIFY(loggedMessages().contains(QStringLiteral("Auth: signed out")));

        // With tokens: the server is told (its answer does not matter).
        signInWith(3600);
        // A failing logout must not keep the user signed in on this machine, so the local items go
        // whatever the server says.
        m_server.setReplies({HttpResponder::json(500, "oops")});
        asynctest::run(m_client->signOut());
        QCOMPARE(requestsTo("/v1/auth/logout").size(), 1);
        QCOMPARE(bodyOf(requestsTo("/v1/auth/logout").first()), (QJsonObject{{"refreshToken", "r1"}}));
        QCOMPARE(storedSession(), std::nullopt);
        QCOMPARE(storedTokens(), std::nullopt);
        QCOMPARE(authFailure(m_client->accessToken())->kind(), AuthError::Kind::notSignedIn);
    }

    void signOutWaitsForAServerThatNeverAnswersOnlyThreeSeconds() {
        signInWith(3600);
        // The server takes the logout and never answers.
        m_server.setReplies({Reply{200, {}, {}, true}});
        // The manual clock doesn't move in this test, so the wait is measured with a real timer.
        QElapsedTimer waited;
        waited.start();
        // The bound is the request's own time-out, which runs on real time.
        asynctest::run(m_client->signOut(), 10s);
        const qint64 ms = waited.elapsed();
        QCOMPARE(requestsTo("/v1/auth/logout").size(), 1);
        // The lower limit shows that the client really waited for the logout request; the upper
        // one leaves a slow machine room beyond the three seconds.
        QVERIFY2(ms >= 2500 && ms < 8000, qPrintable(QString::number(ms)));
        QCOMPARE(storedSession(), std::nullopt);
        QCOMPARE(storedTokens(), std::nullopt);
    }

    void signOutCancelsARenewalInFlight() {
        signInWith(10);
        // Only the renewal hangs; the logout gets its 204 at once. Otherwise signing out would run
        // into its own time-out.
        m_server.setHandler([](const Request& r) {
            return r.target == "/v1/auth/refresh" ? Reply{200, {}, {}, true} : Reply{204, {}, {}, false};
        });
        auto results = std::make_shared<QStringList>();
        collectToken(m_client.get(), results);
        collectToken(m_client.get(), results);
        // The renewal has to be at the server before the sign-out begins, or there would be
        // nothing in flight to cancel.
        QTRY_COMPARE(requestsTo("/v1/auth/refresh").size(), 1);
        asynctest::run(m_client->signOut());
        // Both callers have to be released. A cancelled renewal reaches them as a network error,
        // not as an endless wait.
        QTRY_COMPARE(results->size(), 2);
        for (const QString& r : *results)
            QVERIFY2(r.startsWith(QStringLiteral("error: Couldn't reach the Plenwick server.")), qPrintable(r));
        QCOMPARE(requestsTo("/v1/auth/logout").size(), 1);
        // The cancelled renewal must not write tokens back after the sign-out has deleted them.
        QCOMPARE(storedTokens(), std::nullopt);
    }

    void profileUpdates() {
        // The tokens in the first steps last 10 s, so each accessToken() call renews and brings a
        // profile along.
        QJsonObject user{{"id", "u-1"},
                         {"email", "ann@example.com"},
                         {"name", "Ann"},
                         {"pictureUrl", "https://img.example/1.png"}};
        m_server.setReplies({jsonReply(200, authAnswer("a1", "r1", 10, user))});
        asynctest::run(m_client->signIn(QStringLiteral("ann@example.com"), QStringLiteral("p")));
        // Attached after the sign-in, so that only later changes are counted.
        QSignalSpy changed(m_client.get(), &AuthClient::sessionProfileChanged);
        const UserSession before = *storedSession();

        // The same profile with a renewal: nothing written, nothing posted.
        m_server.setReplies({jsonReply(200, authAnswer("a2", "r2", 10, user))});
        // The session records when the user signed in. With the clock moved on, a session built
        // anew would differ from `before`, so the comparison below would notice it.
        m_clock->advance(1s);
        asynctest::run(m_client->accessToken());
        // Gives a queued signal the chance to arrive; without it a count of 0 would prove little.
        QCoreApplication::processEvents();
        QCOMPARE(changed.count(), 0);
        QCOMPARE(*storedSession(), before);

        // No name but a new photo: the name stays, the photo changes, one notice.
        m_server.setReplies(
            {jsonReply(200, authAnswer("a3", "r3", 10,
                                       {{"id", "u-1"}, {"email", "x"}, {"pictureUrl", "https://img.example/2.png"}}))});
        m_clock->advance(1s);
        asynctest::run(m_client->accessToken());
        QTRY_COMPARE(changed.count(), 1);
        // Only the photo differs from `before`. The answer's address "x" is not taken over, and
        // the missing name does not erase "Ann".
        UserSession expected = before;
        expected.pictureURL = QUrl(QStringLiteral("https://img.example/2.png"));
        QCOMPARE(*storedSession(), expected);
        QCOMPARE(changed.first().first().value<UserSession>(), expected);
        QVERIFY(loggedMessages().contains(QStringLiteral("Auth: profile updated from the server")));

        // Through /v1/me: another account's profile changes nothing.
        m_server.setHandler([](const Request& r) {
            if (r.target == "/v1/me") return jsonReply(200, {{"id", "someone-else"}, {"name", "Eve"}});
            return jsonReply(200,
                             authAnswer("a4", "r4", 3600,
                                        {{"id", "u-1"}, {"email", "x"}, {"pictureUrl", "https://img.example/2.png"}}));
        });
        // a3 has 10 s left, so this call first renews to a4 and then asks /v1/me. The renewal
        // repeats the known photo, so it changes nothing by itself.
        asynctest::run(m_client->refreshProfile());
        QCOMPARE(*storedSession(), expected);

        // Our own profile with a new name and no photo: the photo goes.
        m_server.setHandler([](const Request& r) {
            if (r.target == "/v1/me") return jsonReply(200, {{"id", "u-1"}, {"name", "Ann Lee"}});
            return Reply{500, {}, {}, false};
        });
        // a4 lasts an hour, so no renewal is due and the 500 for other paths is not expected to
        // matter.
        asynctest::run(m_client->refreshProfile());
        expected.name = QStringLiteral("Ann Lee");
        expected.pictureURL = std::nullopt;
        QCOMPARE(*storedSession(), expected);
        QTRY_COMPARE(changed.count(), 2);
        // a4 came with the renewal inside the previous refreshProfile() call, and it is the token
        // sent to the server.
        QCOMPARE(requestsTo("/v1/me").last().headers.value("authorization"), QByteArray("Bearer a4"));

        // No server at all: nothing changes and nothing is posted.
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const QString base = QStringLiteral("http://127.0.0.1:%1").arg(closed.serverPort());
        closed.close();
        auto offline = makeClient(base);
        QSignalSpy offlineChanged(offline.get(), &AuthClient::sessionProfileChanged);
        // Returns normally although the server is out of reach: a failed profile refresh is not
        // reported as an exception.
        asynctest::run(offline->refreshProfile());
        QCoreApplication::processEvents();
        QCOMPARE(offlineChanged.count(), 0);
        QCOMPARE(*storedSession(), expected);
    }

    // To be opened, an address has to be a complete http or https URL with a host. Each row breaks
    // one part of that.
    void unusableGoogleSignInAddressOpensNothing_data() {
        QTest::addColumn<QString>("authorizeUrl");
        QTest::newRow("not a URL") << "http://exa mple.com/%zz";
        QTest::newRow("relative") << "/oauth/authorize?state=s";
        QTest::newRow("another scheme") << "file:///etc/passwd";
        QTest::newRow("script") << "javascript:alert(1)";
        QTest::newRow("no host") << "https:///authorize";
    }
    void unusableGoogleSignInAddressOpensNothing() {
        QFETCH(QString, authorizeUrl);
        QList<QUrl> opened;
        // Stands in for the browser: it records the address and reports success, so an address
        // that slipped through would show up in `opened`.
        m_client->setUrlOpener([&opened](const QUrl& url) {
            opened << url;
            return true;
        });
        m_server.setReplies({jsonReply(200, {{"authorizeUrl", authorizeUrl}, {"state", "s1"}})});
        const auto error = authFailure(m_client->signInWithGoogle());
        QVERIFY(error);
        QCOMPARE(error->kind(), AuthError::Kind::server);
        // Status 0, although the server answered 200: it is the client that turns the address
        // down.
        QCOMPARE(error->status(), 0);
        QCOMPARE(error->message(), QStringLiteral("The server returned an unusable sign-in URL."));
        QVERIFY(opened.isEmpty());
        // The flow ends after the start request; nothing further is asked of the server.
        QCOMPARE(m_server.requests().size(), 1);
        QCOMPARE(m_server.requests().first().target, QByteArray("/v1/auth/google/start"));
        QCOMPARE(bodyOf(m_server.requests().first()), (QJsonObject{{"deviceId", Persistence::cachedDeviceId()}}));
        QVERIFY(loggedMessages().contains(QStringLiteral("Auth: starting Google sign-in")));
        QCOMPARE(storedSession(), std::nullopt);
    }

    void plainHttpToAnotherMachineIsRefused() {
        // The reserved .invalid ending never resolves, so the password cannot reach a real host.
        // The other tests use plain http to the local machine, which the client accepts.
        auto remote = makeClient(QStringLiteral("http://auth.example.invalid"));
        const auto error = authFailure(remote->signIn(QStringLiteral("ann@example.com"), QStringLiteral("secret")));
        QVERIFY(error);
        QCOMPARE(error->kind(), AuthError::Kind::insecureServer);
        QVERIFY(error->message().contains(QStringLiteral("auth.example.invalid")));
        // https to the same host would be tried (and fail as a network error).
        auto secure = makeClient(QStringLiteral("https://auth.example.invalid"));
        QCOMPARE(authFailure(secure->requestPasswordReset(QStringLiteral("a@b.c")))->kind(), AuthError::Kind::network);
    }
};

// Runs with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestAuthClient)
}  // namespace tst_AuthClient
#include "tst_AuthClient.moc"
