// The five provider sign-ins end to end against the stand-in: start, consent
// (a browser stand-in follows the consent page's redirect with a real HTTP
// client), the loopback listener, connect and the tab's final page; then the
// brokered tokens. Listeners take ports of the test's own, never the fixed ones.
#include "AsyncTest.h"
#include "BrowserStandIn.h"
#include "ClosedPort.h"
#include "DevServerProcess.h"
#include "LoopbackPorts.h"
#include "SecretService.h"
#include "Services/Desktop/Keychain.h"
#include "Services/GitHub/GitHubAuth.h"
#include "Services/Google/GoogleAuth.h"
#include "Services/Linear/LinearAuth.h"
#include "Services/Microsoft/MicrosoftAuth.h"
#include "Services/Slack/SlackAuth.h"
#include "Services/Sync/Persistence.h"
#include "Support/AppPaths.h"
#include "Support/DebugLog.h"

#include <QHostAddress>
#include <QJsonArray>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

namespace tst_ProviderSignIn {
using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace {

// Turns a captured exception into the text the tests compare. The pointer must hold an exception,
// since rethrowing a null one is undefined, and an exception that is neither a ServiceError nor a
// std::exception passes through to the caller.
QString failureText(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const ServiceError& e) {
        return e.message();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
}

// Runs the task to its end and gives the message it failed with, dropping any result. A task that
// succeeds gives an empty string, so comparing against a real message also proves that it failed.
template <class T>
QString failureOf(QCoro::Task<T> task) {
    try {
        asynctest::run(std::move(task));
    } catch (...) {
        return failureText(std::current_exception());
    }
    return {};
}

QStringList loggedMessages() {
    // Pending events run first, so whatever they log is in the list.
    QCoreApplication::processEvents();
    QStringList out;
    for (const QString& line : DebugLog::shared().lines()) {
        // A line is cut after its first double space, so "12:00  Google: done" becomes "Google:
        // done"; a line without one is kept whole. Tests can then match a message exactly without
        // knowing what stands before it.
        const qsizetype gap = line.indexOf(QLatin1String("  "));
        out << (gap >= 0 ? line.mid(gap + 2) : line);
    }
    return out;
}

// Many callers at once; each one's token.
QCoro::Task<> collect(QCoro::Task<QString> task, std::shared_ptr<QStringList> out) {
    // Appends when the token arrives, so the list is in order of completion, not of calling. The
    // task and the list are parameters by value and live in the coroutine's own frame, which keeps
    // them valid after the caller's loop has moved on.
    out->append(co_await std::move(task));
}

}  // namespace

class TestProviderSignIn : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    DevServerProcess m_server;
    // The current test's product token, replaced in init(). broker() copies it, so a client made
    // from it belongs to the test that made it.
    QString m_access;
    // Position in the server's request log from which serverRequests() reads; markRequests() moves
    // it forward.
    qint64 m_since = 0;
    // Twelve hex digits of a random UUID keep this run's keyring items apart from those of other
    // runs and of the app itself. It is fixed for the whole run, so two auth objects in one test
    // look at the same items.
    const QString m_prefix = u"tst_ProviderSignIn.%1."_s.arg(QUuid::createUuid().toString(QUuid::Id128).left(12));

    // The first callback supplies the token sent at first, the second the one used after a
    // rejection. With no argument both give m_access; with "stale-token" the first request gets
    // 401 and the repeat, carrying m_access, gets 200. Both tokens are captured by value because
    // the client outlives this call.
    ProviderClient broker(std::optional<QString> token = std::nullopt) const {
        const QString bearer = token.value_or(m_access);
        const QString real = m_access;
        return ProviderClient(
            m_server.baseUrl(), [bearer]() -> QCoro::Task<QString> { co_return bearer; },
            [real](QString) -> QCoro::Task<QString> { co_return real; });
    }

    SignInSetup setup(BrowserStandIn& browser, quint16 port, async::Clock* clock = nullptr) const {
        SignInSetup s;
        s.providers = broker();
        s.openBrowser = browser.opener();
        s.port = port;
        s.clock = clock;
        s.keychainPrefix = m_prefix;
        return s;
    }

    // A failed check here marks the test as failed but returns only from this helper, so the
    // calling test runs on to its next check.
    void setKnobs(const QJsonObject& knobs) {
        const auto reply = m_server.postJson(u"/_dev/knobs"_s, knobs);
        QVERIFY2(reply.status == 200, reply.body.constData());
    }

    // Paths under /_dev are the tests' own controls, this query included. Leaving them out means
    // that setting a knob or reading the log never changes the counts a test compares.
    QList<QJsonObject> serverRequests() {
        const auto reply = m_server.request("GET", u"/_dev/requests?since=%1"_s.arg(m_since));
        QList<QJsonObject> out;
        for (const QJsonValue v : reply.json.toObject().value("requests").toArray())
            if (!v.toObject().value("path").toString().startsWith(QLatin1String("/_dev"))) out << v.toObject();
        return out;
    }
    QStringList requestLines() {
        QStringList out;
        for (const QJsonObject& r : serverRequests()) {
            const QString path = r.value("path").toString();
            // The query is cut off because it carries values that differ on each run, such as the
            // state. For a path without one, indexOf gives -1 and left(-1) returns the whole path.
            out << u"%1 %2 %3"_s.arg(r.value("method").toString(), path.left(path.indexOf(u'?')))
                       .arg(r.value("status").toInt());
        }
        return out;
    }
    // Takes the number of the newest logged request as the new starting point, so earlier ones
    // drop out of later lists. Call it after the preparation and just before the step whose
    // requests are to be counted.
    void markRequests() {
        m_since = m_server.request("GET", u"/_dev/requests?since=0"_s).json.toObject().value("last").toInteger();
    }
    // This is a normal product request, so it shows up in requestLines() as "GET /v1/providers
    // 200". Tests that compare the exact list read it before calling this, or set a new mark
    // afterwards.
    QJsonArray connectionsOnServer() {
        return m_server.request("GET", u"/v1/providers"_s, {}, {{"Authorization", "Bearer " + m_access.toUtf8()}})
            .json.toObject()
            .value("connections")
            .toArray();
    }

    // One provider's sign-in, seen from the token side.
    struct TokenSide {
        // Owns the auth object without naming its type; a shared_ptr<void> still destroys it as
        // the type it was made with. The two functions hold it as well, so a copied function stays
        // usable alone.
        std::shared_ptr<void> auth;
        // Connects one account through the browser; the key its tokens are asked by.
        std::function<QString()> connect;
        std::function<QCoro::Task<QString>(QString key)> token;
    };
    // Every call builds a new auth object on a port of its own, with the same user and keyring
    // prefix. A second one therefore finds the connection the first made on the server but has
    // none of its tokens in memory. A kind that matches none of the four names falls through to
    // Slack.
    TokenSide tokenSide(const QString& kind, BrowserStandIn& browser) const {
        const SignInSetup s = setup(browser, freePort());
        if (kind == u"google"_s) {
            auto a = std::make_shared<GoogleAuth>(s);
            return {a, [a] { return asynctest::run(a->signIn(std::nullopt)).account.email; },
                    [a](QString key) { return a->accessToken(std::move(key)); }};
        }
        if (kind == u"microsoft"_s) {
            auto a = std::make_shared<MicrosoftAuth>(s);
            return {a, [a] { return asynctest::run(a->signIn(std::nullopt)).email; },
                    [a](QString key) { return a->accessToken(std::move(key)); }};
        }
        if (kind == u"github"_s) {
            auto a = std::make_shared<GitHubAuth>(s);
            return {a, [a] { return asynctest::run(a->connect()).connection.id; },
                    [a](QString key) { return a->accessToken(std::move(key)); }};
        }
        if (kind == u"linear"_s) {
            auto a = std::make_shared<LinearAuth>(s);
            return {a, [a] { return asynctest::run(a->connect()).connection.id; },
                    [a](QString key) { return a->accessToken(std::move(key)); }};
        }
        auto a = std::make_shared<SlackAuth>(s, QUrl(m_server.baseUrl().toString() + u"/_sim/slack/api/"_s));
        return {a,
                [a] {
                    // Slack tokens are asked for by team and user joined with a bar, for example
                    // "T1|U1". Google and Microsoft use the account's address, GitHub and Linear
                    // the connection's id.
                    const SlackAPI::Identity who = asynctest::run(a->connect()).identity;
                    return who.team_id + u"|"_s + who.user_id;
                },
                [a](QString key) { return a->accessToken(std::move(key)); }};
    }

private slots:
    void initTestCase() {
        // A skip in initTestCase() skips all the tests of the class. The data directory is
        // redirected before the server starts and before any auth object exists, so what the app
        // stores there goes to the temporary folder.
        if (!secretServiceAvailable()) QSKIP("needs a running Secret Service: run under scripts/test-session.sh");
        QVERIFY(m_dir.isValid());
        AppPaths::setDataDirectoryForTesting(m_dir.path());
        QVERIFY(m_server.start());
    }

    void init() {
        // With autoConsent on, the authorize page answers with a redirect at once (the 302 in the
        // request lists), so a sign-in completes without a form being submitted.
        QVERIFY(m_server.reset({{"passwordHashing", "fast"}, {"autoConsent", true}}));
        const auto user = m_server.postJson(u"/_dev/users"_s, {{"email", "owner@example.com"}});
        QCOMPARE(user.status, 201);
        m_access = user.json.toObject().value("accessToken").toString();
        // Removals waiting to be replayed are kept on the app's side, where resetting the server
        // does not reach them. Left over from one test, they would upset the exact comparisons in
        // another.
        Persistence::setDeferredRemovals({});
        markRequests();
    }

    // One flow per provider: the record built from the server's connection,
    // the token it came with, and the success page in the tab.
    void connectsThroughTheBrowser_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("heading");
        for (const char* kind : {"google", "microsoft", "github", "linear", "slack"}) {
            const QString k = QString::fromLatin1(kind);
            const QString heading = k == u"google"_s      ? u"Google Calendar is connected."_s
                                    : k == u"microsoft"_s ? u"Outlook is connected."_s
                                    : k == u"github"_s    ? u"GitHub is connected."_s
                                    : k == u"linear"_s    ? u"Linear is connected."_s
                                                          : u"Slack is connected."_s;
            QTest::newRow(kind) << k << heading;
        }
    }
    void connectsThroughTheBrowser() {
        QFETCH(QString, kind);
        QFETCH(QString, heading);
        // The address is given in mixed case on purpose. Records must come back in lower case, and
        // the token lookups below use yet other spellings, which shows that the key is normalised
        // on both ways in. The knob has to be set before the sign-in starts.
        setKnobs({{"consentIdentity",
                   QJsonObject{{kind, QJsonObject{{"email", "Ann.Lee@Acme.example"}, {"name", "Ann Lee"}}}}}});
        BrowserStandIn browser;
        const quint16 port = freePort();
        QString token;
        QString expectedRedirect;
        if (kind == u"google"_s) {
            GoogleAuth auth(setup(browser, port));
            const auto result = asynctest::run(auth.signIn(u"ann.lee@acme.example"_s));
            QCOMPARE(result.account.email, u"ann.lee@acme.example"_s);
            QCOMPARE(result.account.name, u"Ann Lee"_s);
            QVERIFY(result.account.pictureURL.has_value());
            // Scopes are filed under the lower-case address, and one scope in common with the
            // photo set is enough for this check.
            QVERIFY(auth.knownScopes().value(u"ann.lee@acme.example"_s).intersects(GoogleAuth::photoScopes()));
            token = asynctest::run(auth.accessToken(u"ANN.LEE@acme.example"_s));
            QCOMPARE(QUrl(browser.opened.first()).path(), u"/_sim/oauth/google/authorize"_s);
        } else if (kind == u"microsoft"_s) {
            MicrosoftAuth auth(setup(browser, port));
            const GoogleAccount account = asynctest::run(auth.signIn(std::nullopt));
            QCOMPARE(account.email, u"ann.lee@acme.example"_s);
            QCOMPARE(account.provider, CalendarProvider::microsoft);
            QCOMPARE(account.pictureURL, std::nullopt);
            token = asynctest::run(auth.accessToken(u"Ann.Lee@acme.example"_s));
            expectedRedirect = u"http://localhost:%1/oauth/microsoft"_s.arg(port);
        } else if (kind == u"github"_s) {
            GitHubAuth auth(setup(browser, port));
            const auto result = asynctest::run(auth.connect());
            QCOMPARE(result.connection.login, u"annlee"_s);
            QCOMPARE(result.connection.email, u"ann.lee@acme.example"_s);
            QVERIFY(result.connection.includeAssigned && !result.connection.includeMentions);
            token = asynctest::run(auth.accessToken(result.connection.id));
            expectedRedirect = u"http://localhost:%1/oauth/github"_s.arg(port);
        } else if (kind == u"linear"_s) {
            LinearAuth auth(setup(browser, port));
            const auto result = asynctest::run(auth.connect());
            QCOMPARE(result.connection.organizationName, u"Acme"_s);
            QCOMPARE(result.connection.viewerEmail, u"ann.lee@acme.example"_s);
            QVERIFY(result.connection.usesOAuth);
            token = asynctest::run(auth.accessToken(result.connection.id));
            expectedRedirect = u"http://localhost:%1/oauth/linear"_s.arg(port);
        } else {
            SlackAuth auth(setup(browser, port), QUrl(m_server.baseUrl().toString() + u"/_sim/slack/api/"_s));
            const auto result = asynctest::run(auth.connect());
            QCOMPARE(result.identity.team, u"Acme"_s);
            QCOMPARE(result.identity.user, u"annlee"_s);
            token = asynctest::run(auth.accessToken(result.identity.team_id + u"|"_s + result.identity.user_id));
            expectedRedirect = u"http://localhost:%1/oauth/slack"_s.arg(port);
            QVERIFY(loggedMessages().contains(u"slack: connected Acme through the broker"_s));
        }
        QVERIFY(!token.isEmpty());

        // The consent page sent the browser back to our listener, which answered
        // the tab once the connection was made.
        const auto tab = browser.visits.front();
        // The sign-in object is already gone with its branch, while the tab may still be reading
        // its page. The wait keeps the event loop running until the page is complete; only then
        // are the final URL, status and body looked at.
        QTRY_VERIFY(tab->done);
        // Google accounts take a random port; the others the one given.
        const quint16 listened = quint16(tab->finalUrl.port());
        if (kind != u"google"_s) QCOMPARE(listened, port);
        QCOMPARE(tab->finalUrl.host(), kind == u"google"_s ? u"127.0.0.1"_s : u"localhost"_s);
        QCOMPARE(tab->status, 200);
        QVERIFY2(tab->body.contains(u"<h1>"_s + heading + u"</h1>"_s), qPrintable(tab->body));
        QVERIFY(tab->body.contains(u"<meta name=\"referrer\" content=\"no-referrer\">"_s));
        // Stays empty for Google, whose port is not known beforehand. The value is compared fully
        // decoded because the address is percent-encoded inside the authorize URL's query.
        if (!expectedRedirect.isEmpty())
            QCOMPARE(QUrlQuery(browser.opened.first()).queryItemValue(u"redirect_uri"_s, QUrl::FullyDecoded),
                     expectedRedirect);

        // The token came with the connect: no token request was needed.
        QStringList lines = requestLines();
        // Slack's own check of the new token comes between connect and the page.
        if (kind == u"slack"_s) QCOMPARE(lines.takeAt(3), u"GET /_sim/slack/api/auth.test 200"_s);
        // With Slack's extra line taken out at index 3, all five providers share the same first
        // four requests in the same order. Anything after the fourth is ignored here, but the
        // search for "/token" that follows covers the whole list.
        QCOMPARE(lines.mid(0, 4),
                 (QStringList{u"POST /v1/providers/%1/start 200"_s.arg(kind),
                              u"GET /_sim/oauth/%1/authorize 302"_s.arg(kind),
                              u"POST /v1/providers/%1/connect 200"_s.arg(kind), u"GET /v1/providers 200"_s}));
        QVERIFY(!lines.join(u'\n').contains(u"/token"_s));
        QCOMPARE(connectionsOnServer().size(), 1);
        // The listener is gone; nothing secret reached the log.
        QVERIFY(portIsFree(listened));
        // The code and state are read from the tab's final URL, so the log is searched for the
        // very values that went through the listener in this run.
        const QString log = loggedMessages().join(u'\n');
        QVERIFY(!log.contains(token));
        QVERIFY(!log.contains(QUrlQuery(tab->finalUrl).queryItemValue(u"code"_s)));
        QVERIFY(!log.contains(QUrlQuery(tab->finalUrl).queryItemValue(u"state"_s)));
    }

    // Deny on the consent page: the tab says so and the sign-in is cancelled.
    // The consent form is taken from the stand-in's own origin only.
    void denyOnTheConsentPage() {
        // Turned off before the sign-in starts, so that the authorize page shows its form and
        // waits instead of redirecting.
        setKnobs({{"autoConsent", false}});
        BrowserStandIn browser;
        const quint16 port = freePort();
        GitHubAuth auth(setup(browser, port));
        auto outcome = std::make_shared<std::exception_ptr>();
        auto done = std::make_shared<bool>(false);
        // The lambda captures nothing and takes everything as parameters. A coroutine's parameters
        // are copied into its frame, whereas captures stay in the lambda object and could be gone
        // when it resumes. The exception is stored before the flag is set, so a true flag means
        // the outcome can be read.
        auto run = [](GitHubAuth* a, std::shared_ptr<std::exception_ptr> out,
                      std::shared_ptr<bool> d) -> QCoro::Task<> {
            try {
                co_await a->connect();
            } catch (...) {
                *out = std::current_exception();
            }
            *d = true;
        };
        // The task begins on this call and stops at its first wait. It cannot be run to the end
        // here, because the sign-in finishes only after the form is submitted further down.
        auto task = run(&auth, outcome, done);
        // The browser opens only after the server has answered the start request, so the list may
        // still be empty; that is tested before front() is touched.
        QTRY_VERIFY(!browser.visits.empty() && browser.visits.front()->done);
        QVERIFY(browser.visits.front()->body.contains(u"<button name=\"decision\" value=\"deny\">Deny</button>"_s));
        const QUrl consent = browser.opened.first();
        QUrlQuery form;
        // The state ties the submitted form to this sign-in, so it is copied from the authorize
        // URL the app opened.
        form.addQueryItem(u"state"_s, QUrlQuery(consent).queryItemValue(u"state"_s));
        form.addQueryItem(u"decision"_s, u"deny"_s);

        const auto foreign = browser.submit(consent, form, "http://evil.example");
        QTRY_VERIFY(foreign->done);
        QCOMPARE(foreign->status, 403);
        // The refused submission must leave the sign-in waiting: the same form with the same state
        // is sent again below and has to work.
        QVERIFY(!*done);

        const QByteArray origin = u"http://127.0.0.1:%1"_s.arg(m_server.port()).toUtf8();
        const auto denied = browser.submit(consent, form, origin);
        QTRY_VERIFY(*done);
        QCOMPARE(failureText(*outcome), u"Sign-in cancelled."_s);
        QTRY_VERIFY(denied->done);
        // The tab ended on the listener's port, so the denial travelled through the app and the
        // page came from there, not from the consent server.
        QCOMPARE(denied->finalUrl.port(), int(port));
        QVERIFY(denied->body.contains(u"You pressed Cancel on GitHub’s permission screen"_s));
        QVERIFY(connectionsOnServer().isEmpty());
    }

    // A Google tab that comes back after the wait gave up still connects the account.
    void lateGoogleTab() {
        // Declared before the auth object, which is given a pointer to it, so that it is destroyed
        // after it.
        async::ManualClock clock;
        BrowserStandIn closedTab;
        // The URL is recorded but not visited, which stands for a tab the user left alone.
        closedTab.followConsent = false;
        GoogleAuth auth(setup(closedTab, 0, &clock));
        QSignalSpy late(&auth, &GoogleAuth::lateConnection);
        auto failure = std::make_shared<std::exception_ptr>();
        auto done = std::make_shared<bool>(false);
        auto run = [](GoogleAuth* a, std::shared_ptr<std::exception_ptr> out,
                      std::shared_ptr<bool> d) -> QCoro::Task<> {
            try {
                co_await a->signIn(std::nullopt);
            } catch (...) {
                *out = std::current_exception();
            }
            *d = true;
        };
        auto task = run(&auth, failure, done);
        // The clock may move only once the browser has been opened; moved sooner, the time could
        // pass before the wait for the tab has begun.
        QTRY_COMPARE(closedTab.opened.size(), 1);
        clock.advance(900s);
        QTRY_VERIFY(*done);
        QCOMPARE(failureText(*failure), u"The browser never came back. Close the tab and try again."_s);

        // The user finds the tab and consents after all.
        BrowserStandIn lateTab;
        // A second browser opens the same authorize URL, state included. For this to connect, the
        // listener and the pending state must outlive the failed signIn().
        const auto visit = lateTab.visit(closedTab.opened.first());
        QTRY_VERIFY(visit->done);
        QVERIFY2(visit->body.contains(u"<h1>You’re connected.</h1>"_s), qPrintable(visit->body));
        QCOMPARE(late.size(), 1);
        QCOMPARE(late.first().first().value<GoogleAccount>().email, u"dev@plenwick.test"_s);
        QVERIFY(loggedMessages().contains(u"Google: a late tab connected dev@plenwick.test"_s));
        QCOMPARE(connectionsOnServer().size(), 1);
        // Goes past another full wait and runs what that wakes while the auth object, the spy and
        // the clock still exist.
        clock.advance(901s);
        QCoreApplication::processEvents();
    }

    // Ten callers at once share one token request; a forced one joins it too.
    void concurrentTokenRequestsShareOneFetch() {
        BrowserStandIn browser;
        GitHubAuth first(setup(browser, freePort()));
        const QString id = asynctest::run(first.connect()).connection.id;
        QTRY_VERIFY(browser.visits.front()->done);

        // A separate object, because the first one already holds the token from its connect and
        // would answer without a request.
        GitHubAuth fresh(setup(browser, freePort()));
        markRequests();
        auto tokens = std::make_shared<QStringList>();
        std::vector<QCoro::Task<>> callers;
        // All ten calls are made before the event loop runs again, so they overlap. The sixth, at
        // index 5, is the forced one; it gets the same token as the rest.
        for (int i = 0; i < 10; ++i)
            callers.push_back(collect(i == 5 ? fresh.refreshedAccessToken(id) : fresh.accessToken(id), tokens));
        QTRY_COMPARE(tokens->size(), 10);
        QCOMPARE(QSet<QString>(tokens->begin(), tokens->end()).size(), 1);
        QCOMPARE(requestLines(), QStringList{u"POST /v1/providers/github/%1/token 200"_s.arg(id)});
        // Kept: the next call needs no request; a forced one does.
        QCOMPARE(asynctest::run(fresh.accessToken(id)), tokens->first());
        QVERIFY(asynctest::run(fresh.refreshedAccessToken(id)) != tokens->first());
        // One request for the ten callers and one for the forced call after them; the plain
        // accessToken() between them added none.
        QCOMPARE(serverRequests().size(), 2);
        QCOMPARE(serverRequests().last().value("body").toString(), u"{\"force\":true}"_s);
    }

    // No token to give: a connection the server does not hold, and one whose
    // grant died. Each provider says so in its own words, naming the key.
    void tokenRefusals_data() {
        // The two texts are templates: %1 is replaced by the key the token was asked for, which is
        // an address, a connection id or Slack's joined pair.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("unknown");
        QTest::addColumn<QString>("dead");
        QTest::newRow("google") << u"google"_s
                                << u"The Plenwick server holds no Google connection for %1. Reconnect the account."_s
                                << u"Google sign-in for %1 has expired. Reconnect the account."_s;
        QTest::newRow("microsoft")
            << u"microsoft"_s << u"The Plenwick server holds no Outlook connection for %1. Reconnect the account."_s
            << u"Outlook sign-in for %1 has expired and couldn't be renewed. Reconnect the account."_s;
        QTest::newRow("github")
            << u"github"_s << u"The Plenwick server holds no GitHub connection for %1. Reconnect the account."_s
            << u"GitHub sign-in for %1 has expired and couldn't be renewed. Reconnect the account."_s;
        QTest::newRow("linear")
            << u"linear"_s << u"The Plenwick server holds no Linear connection for %1. Reconnect the workspace."_s
            << u"Linear sign-in for %1 has expired and couldn't be renewed. Reconnect the workspace."_s;
        QTest::newRow("slack")
            << u"slack"_s << u"No stored Slack credentials for %1. Reconnect the workspace."_s
            << u"Slack sign-in for %1 has expired and couldn't be renewed. Reconnect the workspace."_s;
    }
    void tokenRefusals() {
        QFETCH(QString, kind);
        QFETCH(QString, unknown);
        QFETCH(QString, dead);
        BrowserStandIn browser;
        const TokenSide first = tokenSide(kind, browser);
        const QString nobody = u"nobody@example.com"_s;
        // Asked before anything is connected, so the server has nothing under this key.
        QCOMPARE(failureOf(first.token(nobody)), unknown.arg(nobody));

        const QString key = first.connect();
        QTRY_VERIFY(browser.visits.front()->done);
        const QJsonArray held = connectionsOnServer();
        QCOMPARE(held.size(), 1);
        // The id comes from the server's own list, since the key used for tokens need not be the
        // connection id; for Google and Microsoft it is the address.
        const QString id = held.first().toObject().value("id").toString();
        QCOMPARE(m_server.postJson(u"/_dev/connections/"_s + id + u"/status"_s, {{"status", "needs_reauth"}}).status,
                 204);
        // A fresh object keeps no token from the connect, so it asks the server.
        const TokenSide fresh = tokenSide(kind, browser);
        QCOMPARE(failureOf(fresh.token(key)), dead.arg(key));
    }

    // A refresh token an earlier version kept for a Google account is handed
    // to the server with the first token request, then leaves the keyring;
    // once settled, the keyring is not read again.
    void googleLeftoverCredentialIsHandedOver() {
        const QString address = u"ann@acme.example"_s;
        QCOMPARE(m_server
                     .postJson(u"/_dev/sim/legacy-tokens"_s,
                               {{"kind", "google"}, {"refreshToken", "old-refresh"}, {"email", address}})
                     .status,
                 204);
        const QString item = m_prefix + u"google.tokens."_s + address;
        Keychain::set(R"({"refreshToken":"old-refresh","scope":"openid"})", item);
        BrowserStandIn browser;
        GoogleAuth auth(setup(browser, freePort()));
        markRequests();

        const QString token = asynctest::run(auth.accessToken(u"Ann@Acme.example"_s));
        QVERIFY(!token.isEmpty());
        // The adopt request is the only one: it hands over the old credential and brings back the
        // access token in a single step.
        QCOMPARE(requestLines(), QStringList{u"POST /v1/providers/google/adopt 200"_s});
        QVERIFY(!Keychain::get(item));
        QCOMPARE(connectionsOnServer().size(), 1);

        // A new value under the same name acts as a marker. Were the keyring consulted again, the
        // item would be sent or removed; instead the token comes from memory, no request is made
        // and the marker stays. It is deleted at the end because the keyring outlives the test.
        Keychain::set("left alone", item);
        markRequests();
        QCOMPARE(asynctest::run(auth.accessToken(address)), token);
        QCOMPARE(requestLines(), QStringList());
        QCOMPARE(Keychain::get(item), QByteArray("left alone"));
        Keychain::deleteItem(item);
    }

    // A rejected product token is renewed once and the request sent again.
    void rejectedSessionIsRenewedOnce() {
        const ProviderClient client = broker(u"stale-token"_s);
        QCOMPARE(asynctest::run(client.connections()).size(), 0);
        QCOMPARE(requestLines(), (QStringList{u"GET /v1/providers 401"_s, u"GET /v1/providers 200"_s}));
    }

    // Slack refusing the new token fails the connect, shows the failure page,
    // and the server is asked to forget the connection it made.
    void slackIdentityCheckRefused() {
        setKnobs({{"slackAuthTest", "invalid_auth"}});
        BrowserStandIn browser;
        SlackAuth auth(setup(browser, freePort()), QUrl(m_server.baseUrl().toString() + u"/_sim/slack/api/"_s));
        QCOMPARE(failureOf(auth.connect()), u"Slack rejected the sign-in. Reconnect Slack in Settings."_s);
        QTRY_VERIFY(browser.visits.front()->done);
        QVERIFY(browser.visits.front()->body.contains(u"Error code: exchange_failed"_s));
        QVERIFY(connectionsOnServer().isEmpty());
        // The removal is matched by its start and end because the rest of the id is not known
        // here. The list also holds the sign-in's requests and the connections query just above,
        // so one matching line is enough.
        const QStringList lines = requestLines();
        QVERIFY(std::any_of(lines.begin(), lines.end(), [](const QString& l) {
            return l.startsWith(u"DELETE /v1/providers/slack/T"_s) && l.endsWith(u" 204"_s);
        }));
    }

    // A removal the server cannot take yet is kept and replayed by the next pass.
    void deferredRemovalsReachTheServerLater() {
        BrowserStandIn browser;
        LinearAuth auth(setup(browser, freePort()));
        const QString id = asynctest::run(auth.connect()).connection.id;
        const ClosedPort closed;
        const ProviderClient offline(QUrl(u"http://127.0.0.1:%1"_s.arg(closed.port())),
                                     [a = m_access]() -> QCoro::Task<QString> { co_return a; });
        // With nothing listening on the port the request fails, yet forget() returns normally and
        // queues the removal. The second call shows that the same connection is queued once, as
        // "linear|" followed by its id.
        asynctest::run(offline.forget(ProviderKind::linear, id));
        asynctest::run(offline.forget(ProviderKind::linear, id));
        QCOMPARE(Persistence::deferredRemovals(), QStringList{u"linear|"_s + id});
        QVERIFY(loggedMessages().last().startsWith(u"Linear: the server could not forget the connection yet — "_s));

        // The queue lives in Persistence and not in the client, so another client, this time with
        // the real server address, can replay what the offline one left.
        asynctest::run(broker().retryDeferredRemovals());
        QCOMPARE(Persistence::deferredRemovals(), QStringList());
        QVERIFY(connectionsOnServer().isEmpty());
        // Gone already: a second removal counts as done.
        asynctest::run(broker().forget(ProviderKind::linear, id));
        QCOMPARE(Persistence::deferredRemovals(), QStringList());
    }
};

// Runs on a QCoreApplication, so no display is needed. The moc include after it is required
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestProviderSignIn)
}  // namespace tst_ProviderSignIn
#include "tst_ProviderSignIn.moc"
