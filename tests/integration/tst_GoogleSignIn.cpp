// The account's Google sign-in end to end: the account client against the
// stand-in, whose consent page sends the browser back to the loopback listener
// on 127.0.0.1:8414. The "browser" is a network manager that follows the
// redirects. Port 8414 is fixed, so every test that needs it lives here.
#include "AsyncTest.h"
#include "BrowserStandIn.h"
#include "DevServerProcess.h"
#include "SecretService.h"
#include "Services/Desktop/Keychain.h"
#include "Services/Google/GoogleAuthError.h"
#include "Services/Server/AuthClient.h"
#include "Support/AppPaths.h"
#include "Support/DebugLog.h"

#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>
#include <QUuid>

namespace tst_GoogleSignIn {
using namespace std::chrono_literals;

namespace {

// The port comes from the client, but the callback addresses and the expected port message below
// spell 8414 out, so a change of the constant must be carried into those strings as well.
constexpr quint16 kPort = AuthClient::googleCallbackPort;

using Browser = BrowserStandIn;

// Filled in by runSignIn: a finished attempt has either result or error, and done is set in both
// cases.
struct Outcome {
    std::optional<AuthClient::SignInResult> result;
    std::exception_ptr error;
    bool done = false;
};

// A QCoro task runs at once up to its first suspension and goes on when the returned task is
// dropped, so a test can start a sign-in, move the clock or cancel, and poll out->done. The shared
// pointer keeps the outcome alive for the coroutine; client is a bare pointer and must outlive it.
QCoro::Task<> runSignIn(AuthClient* client, async::CancelToken cancel, std::shared_ptr<Outcome> out) {
    try {
        out->result = co_await client->signInWithGoogle(cancel);
    } catch (...) {
        out->error = std::current_exception();
    }
    // Set last, so a test that sees done can read result or error.
    out->done = true;
}

// The user-facing text of a failure.
QString failureText(std::exception_ptr error) {
    // The pointer must not be null, since rethrowing a null one is undefined. The prefix records
    // which type was caught, so the tests tell a failure of the Google step from one of the
    // account client even where the wording is close.
    try {
        std::rethrow_exception(error);
    } catch (const GoogleAuthError& e) {
        return QStringLiteral("GoogleAuthError: ") + e.message();
    } catch (const AuthError& e) {
        return QStringLiteral("AuthError: ") + e.message();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
}

// Runs the task to its end and drops a successful result. Success gives an empty string, which
// matches none of the expected texts, so a sign-in that should have failed fails the test.
QString failureOf(QCoro::Task<AuthClient::SignInResult> task) {
    try {
        asynctest::run(std::move(task));
    } catch (...) {
        return failureText(std::current_exception());
    }
    return {};
}

// Pending events run first, so work already queued is done before the lines are read. Each line is
// cut after its first double space: "12:00  Auth: x" becomes "Auth: x". A line without one is kept
// whole.
QStringList loggedMessages() {
    QCoreApplication::processEvents();
    QStringList out;
    for (const QString& line : DebugLog::shared().lines()) {
        const qsizetype gap = line.indexOf(QLatin1String("  "));
        out << (gap >= 0 ? line.mid(gap + 2) : line);
    }
    return out;
}

// Tries to bind the port itself; the probe is destroyed on return, which releases the port again
// for the sign-in that follows.
bool portIsFree() {
    QTcpServer probe;
    return probe.listen(QHostAddress(QHostAddress::LocalHost), kPort);
}

}  // namespace

// Each test gets a freshly reset server and an empty keyring entry, while the server process, the
// manual clock and the keychain prefix last for the whole run. A test sets the browser's
// behaviour, makes a client that opens its pages there, and then checks the outcome from several
// sides: the result or error text, the keyring, the page the tab got, the server's request log and
// whether the port was released.
class TestGoogleSignIn : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    DevServerProcess m_server;
    // Used just by the tests that wait for a deadline; other clients run on the system clock. It
    // is never set back, so tests rely on differences in time, not on absolute values.
    async::ManualClock m_clock;
    // The server's last request number as read in init(); serverRequests() asks for what came
    // after it.
    qint64 m_since = 0;
    // Twelve hex digits of a random UUID keep this run's keyring items apart from a real account's
    // and from those of a parallel run.
    const QString m_prefix =
        QStringLiteral("tst_GoogleSignIn.%1.").arg(QUuid::createUuid().toString(QUuid::Id128).left(12));

    // The tests declare the browser before the client, so the client is destroyed first and its
    // opener does not outlive the browser.
    std::unique_ptr<AuthClient> makeClient(Browser& browser, async::Clock& clock = async::Clock::system()) {
        auto client = std::make_unique<AuthClient>(m_server.baseUrl(), clock);
        client->setKeychainPrefixForTesting(m_prefix);
        client->setUrlOpener(browser.opener());
        return client;
    }

    QString sessionItem() const { return m_prefix + QLatin1String(AuthClient::sessionAccount); }
    QString tokensItem() const { return m_prefix + QLatin1String(AuthClient::tokensAccount); }

    // A failed QVERIFY2 returns from this helper alone: the test is marked as failed, but its next
    // lines still run.
    void setKnobs(const QJsonObject& knobs) {
        const auto reply = m_server.postJson(QStringLiteral("/_dev/knobs"), knobs);
        QVERIFY2(reply.status == 200, reply.body.constData());
    }

    // The stand-in's record of requests to the product's server, without its control API.
    QList<QJsonObject> serverRequests() {
        const auto reply = m_server.request("GET", QStringLiteral("/_dev/requests?since=%1").arg(m_since));
        QList<QJsonObject> out;
        for (const QJsonValue v : reply.json.toObject().value("requests").toArray())
            if (!v.toObject().value("path").toString().startsWith(QLatin1String("/_dev"))) out << v.toObject();
        return out;
    }
    QStringList requestLines() {
        QStringList out;
        for (const QJsonObject& r : serverRequests()) {
            const QString path = r.value("path").toString();
            // The query is dropped because codes and states differ on each run. Without a "?"
            // indexOf gives -1, and left(-1) returns the whole path.
            out << QStringLiteral("%1 %2 %3")
                       .arg(r.value("method").toString(), path.left(path.indexOf(u'?')))
                       .arg(r.value("status").toInt());
        }
        return out;
    }

private slots:
    void initTestCase() {
        // A skip in initTestCase skips every test of the class, so a missing keyring or a taken
        // port is not reported as a failure.
        if (!secretServiceAvailable()) QSKIP("needs a running Secret Service: run under scripts/test-session.sh");
        if (!portIsFree())
            QSKIP("port 8414 on 127.0.0.1 is taken by another program; the Google sign-in tests need it");
        QVERIFY(m_dir.isValid());
        AppPaths::setDataDirectoryForTesting(m_dir.path());
        QVERIFY(m_server.start());
    }

    void init() {
        QVERIFY(m_server.reset({{"passwordHashing", "fast"}, {"autoConsent", true}}));
        // Read after the reset, so requests made up to here stay out of the test's log.
        m_since =
            m_server.request("GET", QStringLiteral("/_dev/requests?since=0")).json.toObject().value("last").toInteger();
    }

    void cleanup() {
        // A listener left lingering by a test closes at its deadline.
        m_clock.advance(901s);
        QCoreApplication::processEvents();
        // Keyring items live outside the temporary directory and would survive it. Left behind,
        // they would also break the tests that expect no stored session.
        Keychain::deleteItem(sessionItem());
        Keychain::deleteItem(tokensItem());
    }

    void signsInThroughTheBrowser() {
        // The address is given in mixed case on purpose: the session must carry it in lower case,
        // while the name keeps its spelling.
        setKnobs({{"consentIdentity",
                   QJsonObject{{"signin", QJsonObject{{"email", "Ann.Lee@Example.com"}, {"name", "Ann Lee"}}}}}});
        Browser browser;
        auto client = makeClient(browser);
        const auto result = asynctest::run(client->signInWithGoogle());

        QCOMPARE(result.session.email, QStringLiteral("ann.lee@example.com"));
        QCOMPARE(result.session.name, QStringLiteral("Ann Lee"));
        QCOMPARE(result.session.provider, SignInProvider::google);
        QVERIFY(result.session.sub.startsWith(QLatin1String("usr_")));
        QCOMPARE(client->storedSession(), result.session);
        QCOMPARE(Keychain::getCodable<AuthTokens>(tokensItem()), result.tokens);

        // The browser went to the consent page and came back to the listener,
        // which answered the tab once the code was in hand.
        QCOMPARE(browser.opened.size(), 1);
        QCOMPARE(browser.opened.first().path(), QStringLiteral("/_sim/oauth/signin/authorize"));
        const auto tab = browser.visits.front();
        // The sign-in can finish before the tab has received its page, so the page is waited for.
        QTRY_VERIFY(tab->done);
        QCOMPARE(tab->finalUrl.host(), QStringLiteral("127.0.0.1"));
        QCOMPARE(tab->finalUrl.port(), int(kPort));
        QCOMPARE(tab->finalUrl.path(), QStringLiteral("/auth/callback"));
        QCOMPARE(tab->status, 200);
        QVERIFY(tab->body.contains(QStringLiteral("<h1>You’re connected.</h1>")));

        // The callback is missing from this list because it goes to the loopback listener, not to
        // the server.
        QCOMPARE(requestLines(), (QStringList{QStringLiteral("POST /v1/auth/google/start 200"),
                                              QStringLiteral("GET /_sim/oauth/signin/authorize 302"),
                                              QStringLiteral("POST /v1/auth/google 200")}));
        const QJsonObject finish =
            QJsonDocument::fromJson(serverRequests().last().value("body").toString().toUtf8()).object();
        const QUrlQuery redirect(tab->finalUrl);
        // Fully decoded, so percent-encoding in the address does not make equal values differ.
        QCOMPARE(finish.value("code").toString(), redirect.queryItemValue(QStringLiteral("code"), QUrl::FullyDecoded));
        QCOMPARE(finish.value("state").toString(),
                 redirect.queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded));
        QVERIFY(!finish.value("deviceId").toString().isEmpty());

        const QStringList log = loggedMessages();
        QVERIFY(log.contains(QStringLiteral("Auth: starting Google sign-in")));
        QVERIFY(log.contains(QStringLiteral("Auth: signed in as ann.lee@example.com")));
        // The listener is gone.
        QVERIFY(portIsFree());
    }

    void foreignTabsDoNotCount() {
        Browser browser;
        // A tab of an earlier attempt, and a forged code on another path of the listener.
        browser.before = {QStringLiteral("http://127.0.0.1:8414/auth/callback?code=forged&state=earlier"),
                          QStringLiteral("http://127.0.0.1:8414/favicon.ico?code=forged&state={state}")};
        auto client = makeClient(browser);
        const auto result = asynctest::run(client->signInWithGoogle());
        QCOMPARE(result.session.email, QStringLiteral("dev@plenwick.test"));

        // Three visits: the two addresses in before, then the consent page.
        QTRY_VERIFY(browser.visits.size() == 3 && browser.visits.back()->done);
        // The first tab has the right path but a wrong state and gets the expired page; the second
        // has the right state but a wrong path and gets 404. Neither ends the wait.
        QCOMPARE(browser.visits[0]->status, 200);
        QVERIFY(browser.visits[0]->body.contains(QStringLiteral("<h1>This sign-in link has expired.</h1>")));
        QCOMPARE(browser.visits[1]->status, 404);
        QVERIFY(browser.visits[2]->body.contains(QStringLiteral("<h1>You’re connected.</h1>")));
        const QJsonObject finish =
            QJsonDocument::fromJson(serverRequests().last().value("body").toString().toUtf8()).object();
        QVERIFY(finish.value("code").toString() != QStringLiteral("forged"));
    }

    void refusalAtTheProvider() {
        Browser browser;
        browser.followConsent = false;
        browser.before = {QStringLiteral("http://127.0.0.1:8414/auth/callback?error=access_denied&state={state}")};
        auto client = makeClient(browser);
        QCOMPARE(failureOf(client->signInWithGoogle()), QStringLiteral("GoogleAuthError: Sign-in cancelled."));
        QVERIFY(loggedMessages().contains(QStringLiteral("Auth: Google sign-in did not complete: cancelled")));
        QCOMPARE(client->storedSession(), std::nullopt);
        // No POST to /v1/auth/google follows, as a refusal brings no code to exchange.
        QCOMPARE(requestLines(), QStringList{QStringLiteral("POST /v1/auth/google/start 200")});
        QTRY_VERIFY(browser.visits.front()->done);
        QVERIFY(browser.visits.front()->body.contains(
            QStringLiteral("You pressed Cancel on Your account’s permission screen")));
        QVERIFY(portIsFree());
    }

    void failuresBeforeTheBrowserOpens() {
        Browser browser;
        auto client = makeClient(browser);
        {
            // The inner scope releases the port before the second attempt, which would otherwise
            // stop at the same port error and never reach the 501.
            QTcpServer other;
            QVERIFY(other.listen(QHostAddress(QHostAddress::LocalHost), kPort));
            QCOMPARE(
                failureOf(client->signInWithGoogle()),
                QStringLiteral("AuthError: Port 8414 is already in use. Close whatever is using it and try again."));
        }
        setKnobs({{"googleSignIn", "off"}});
        QCOMPARE(failureOf(client->signInWithGoogle()), QStringLiteral("AuthError: Google sign-in isn't set up yet."));
        QVERIFY(loggedMessages().contains(QStringLiteral("Auth: /v1/auth/google/start failed (501)")));
        QVERIFY(browser.opened.isEmpty());
        QCOMPARE(client->storedSession(), std::nullopt);
    }

    void timeOutThenTheNextAttemptTakesThePortBack() {
        Browser closedTab;
        closedTab.followConsent = false;
        auto client = makeClient(closedTab, m_clock);
        auto outcome = std::make_shared<Outcome>();
        runSignIn(client.get(), {}, outcome);
        // The wait must have begun before the clock moves; otherwise the deadline would be counted
        // from a later time.
        QTRY_COMPARE(closedTab.opened.size(), 1);
        // 899 s leaves the attempt waiting and one more second reaches the 900 s limit, which pins
        // the deadline from both sides.
        m_clock.advance(899s);
        QCoreApplication::processEvents();
        QVERIFY(!outcome->done);
        m_clock.advance(1s);
        QTRY_VERIFY(outcome->done);
        QCOMPARE(failureText(outcome->error),
                 QStringLiteral("GoogleAuthError: The browser never came back. Close the tab and try again."));
        QVERIFY(loggedMessages().contains(QStringLiteral("Auth: Google sign-in did not complete: timedOut")));

        // The listener lingers: a tab that comes back late gets a page.
        const QString state = QUrlQuery(closedTab.opened.first()).queryItemValue(QStringLiteral("state"));
        Browser late;
        late.followConsent = false;
        // The state is the right one, so the expired page here comes from the attempt being over,
        // not from a mismatch.
        late.before = {QStringLiteral("http://127.0.0.1:8414/auth/callback?code=late&state=") + state};
        // The opener is called by hand to start the visit in before; with followConsent off, the
        // address passed in is not followed.
        late.opener()(QUrl(QStringLiteral("http://unused.invalid/")));
        QTRY_VERIFY(!late.visits.empty() && late.visits.front()->done);
        QVERIFY(late.visits.front()->body.contains(QStringLiteral("This sign-in link has expired.")));
        QVERIFY(!portIsFree());

        // The next sign-in takes the port over.
        Browser browser;
        // The first client is still alive and its listener still holds the port, so this succeeds
        // only if the new attempt can take it over.
        auto next = makeClient(browser);
        QCOMPARE(asynctest::run(next->signInWithGoogle()).session.provider, SignInProvider::google);
        QVERIFY(portIsFree());
    }

    void cancellingTheWait() {
        Browser closedTab;
        closedTab.followConsent = false;
        auto client = makeClient(closedTab, m_clock);
        async::CancelToken cancel;
        auto outcome = std::make_shared<Outcome>();
        runSignIn(client.get(), cancel, outcome);
        QTRY_COMPARE(closedTab.opened.size(), 1);
        // The coroutine holds a copy of the token; cancelling this one reaches it too.
        cancel.cancel();
        QTRY_VERIFY(outcome->done);
        QCOMPARE(failureText(outcome->error), QStringLiteral("GoogleAuthError: Sign-in cancelled."));
        QVERIFY(loggedMessages().contains(QStringLiteral("Auth: Google sign-in did not complete: cancelled")));
        QCOMPARE(client->storedSession(), std::nullopt);
        // Lingering until its deadline.
        QVERIFY(!portIsFree());
        // The clock has not moved since the attempt began, so 900 s lands exactly on the deadline.
        // Cancelling does not shorten it.
        m_clock.advance(900s);
        QCoreApplication::processEvents();
        QVERIFY(portIsFree());
    }
};

QTEST_GUILESS_MAIN(TestGoogleSignIn)
}  // namespace tst_GoogleSignIn
#include "tst_GoogleSignIn.moc"
