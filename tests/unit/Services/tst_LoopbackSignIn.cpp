// Where the browser round all provider sign-ins share gives up: a busy redirect
// port, a consent address that is no web address, and a new connection the
// provider refuses. Each provider's own error text must come out. The broker is
// a small local server; the browser a real HTTP client.
#include "AsyncTest.h"
#include "BrowserStandIn.h"
#include "HttpResponder.h"
#include "LoopbackPorts.h"
#include "Services/GitHub/GitHubAuth.h"
#include "Services/Google/GoogleAuth.h"
#include "Services/Linear/LinearAuth.h"
#include "Services/Microsoft/MicrosoftAuth.h"
#include "Services/Slack/SlackAuth.h"
#include "Support/AppPaths.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

namespace tst_LoopbackSignIn {
using namespace Qt::StringLiterals;

namespace {

// Gives the local path a provider's redirect arrives on: "github" becomes /oauth/github.
// refusedConnectionIsForgotten joins it to the port to build its callback address.
QString redirectPath(const QString& kind) { return u"/oauth/"_s + kind; }

// split yields one element even when the target has no query, so first() holds for any request.
QByteArray pathOf(const HttpResponder::Request& r) { return r.target.split('?').first(); }

}  // namespace

class TestLoopbackSignIn : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    HttpResponder m_broker;
    // What the broker's start answers with ("{base}" stands for its address).
    QString m_authorizeUrl;

    // Both token functions hand out the same fixed text, so a flow needs no session. The caller
    // chooses the port, because each test either occupies it beforehand or checks afterwards that
    // it was let go.
    SignInSetup setup(BrowserStandIn& browser, quint16 port) const {
        SignInSetup s;
        s.providers = ProviderClient(
            QUrl(m_broker.baseUrl()), []() -> QCoro::Task<QString> { co_return u"product-token"_s; },
            [](QString) -> QCoro::Task<QString> { co_return u"product-token"_s; });
        s.openBrowser = browser.opener();
        s.port = port;
        s.keychainPrefix = u"tst_LoopbackSignIn."_s;
        return s;
    }

    // Runs the provider's whole connect flow; the message of its failure.
    QString failureOf(const QString& kind, SignInSetup s) const {
        // The provider object lives only inside its branch, so it is already destroyed when the
        // message is returned; what the tests check afterwards must hold without it. Only
        // ServiceError is turned into a text, any other exception leaves this function.
        try {
            if (kind == u"github"_s) {
                GitHubAuth auth(std::move(s));
                asynctest::run(auth.connect());
            } else if (kind == u"linear"_s) {
                LinearAuth auth(std::move(s));
                asynctest::run(auth.connect());
            } else if (kind == u"microsoft"_s) {
                MicrosoftAuth auth(std::move(s));
                asynctest::run(auth.signIn(std::nullopt));
            } else if (kind == u"slack"_s) {
                // Slack takes a second address for its own API. It points at the broker too, under
                // /slack/, so the handler's auth.test answer reaches this flow.
                SlackAuth auth(std::move(s), QUrl(m_broker.baseUrl() + u"/slack/"_s));
                asynctest::run(auth.connect());
            } else {
                // Any kind not named above ends up here, so a misspelt kind in a data row would
                // run the Google flow.
                GoogleAuth auth(std::move(s));
                asynctest::run(auth.signIn(std::nullopt));
            }
        } catch (const ServiceError& e) {
            return e.message();
        }
        // A flow that raises nothing gives an empty text. No row expects one, so an unexpected
        // success fails the comparison.
        return {};
    }

    // Method and path of each request in the order they came, without the query, so that tests can
    // compare whole lines such as "POST /v1/providers/slack/start".
    QStringList requestLines() const {
        QStringList out;
        for (const HttpResponder::Request& r : m_broker.requests())
            out << QString::fromUtf8(r.method + ' ' + pathOf(r));
        return out;
    }

private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        AppPaths::setDataDirectoryForTesting(m_dir.path());
        LoopbackServer::setSessionEmailSource([] { return std::optional<QString>(); });
        LoopbackServer::setActivator([] {});
        QVERIFY(m_broker.start());
        // One handler serves every test. It goes by the end of the path, first match first, and by
        // the method only for DELETE; whatever is left gets a 404, the consent page included.
        m_broker.setHandler([this](const HttpResponder::Request& r) {
            const QByteArray path = pathOf(r);
            if (path.endsWith("/start")) {
                // The template is read when the request comes, not when the handler is set, so a
                // test may change it just before its flow. replace alters the string in place,
                // hence the copy.
                const QString consent = QString(m_authorizeUrl).replace(u"{base}"_s, m_broker.baseUrl());
                const QJsonObject start{{"authorizeUrl", consent}, {"state", "s1"}};
                return HttpResponder::json(200, QJsonDocument(start).toJson());
            }
            // Splitting /v1/providers/github/connect at the slashes gives an empty first part, so
            // the provider's name is at index 3.
            if (path.endsWith("/connect")) {
                // A connection with an empty profile: no provider's identity.
                const QJsonObject connection{{"id", "c1"},
                                             {"provider", QString::fromUtf8(path.split('/').value(3))},
                                             {"externalId", "ext-1"},
                                             {"status", "active"},
                                             {"profile", QJsonObject()}};
                const QJsonObject answer{{"connection", connection}, {"token", QJsonObject{{"accessToken", "tok"}}}};
                return HttpResponder::json(200, QJsonDocument(answer).toJson());
            }
            // Slack reports a refusal inside a 200 answer, with ok set to false; the status alone
            // would look like success.
            if (path.endsWith("/auth.test")) return HttpResponder::json(200, R"({"ok":false,"error":"invalid_auth"})");
            if (r.method == "DELETE") return HttpResponder::Reply{204, {}, {}};
            return HttpResponder::Reply{404, {}, {}};
        });
    }

    // The broker outlives the single test, so its request list and the consent address are put
    // back before each row.
    void init() {
        m_broker.clearRequests();
        m_authorizeUrl = u"{base}/consent?state=s1"_s;
    }

    void busyPortNamesTheProvider_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("service");
        QTest::newRow("github") << "github"
                                << "GitHub";
        QTest::newRow("linear") << "linear"
                                << "Linear";
        QTest::newRow("microsoft") << "microsoft"
                                   << "Microsoft";
        QTest::newRow("slack") << "slack"
                               << "Slack";
    }
    void busyPortNamesTheProvider() {
        QFETCH(QString, kind);
        QFETCH(QString, service);
        // Port 0 lets the system pick a free one, and this listener holds it to the end of the
        // test, so the sign-in cannot get it.
        QTcpServer other;
        QVERIFY(other.listen(QHostAddress(QHostAddress::LocalHost), 0));
        BrowserStandIn browser;
        QCOMPARE(failureOf(kind, setup(browser, other.serverPort())),
                 u"Port %1 is busy, so the %2 callback can't be received. Close whatever is using it and try again."_s
                     .arg(other.serverPort())
                     .arg(service));
        // Neither a tab nor a request: the port has to be claimed before the broker is asked for
        // anything.
        QVERIFY(browser.opened.isEmpty());
        QVERIFY(m_broker.requests().isEmpty());
    }

    void consentAddressThatIsNoWebAddress_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("github") << "github"
                                << "GitHub authorisation failed: the server returned an unusable authorisation URL";
        QTest::newRow("linear") << "linear"
                                << "Linear authorisation failed: the server returned an unusable authorisation URL";
        QTest::newRow("microsoft") << "microsoft"
                                   << "Microsoft sign-in failed: the server returned an unusable sign-in URL";
        QTest::newRow("slack") << "slack"
                               << "Slack token exchange failed: the server returned an unusable authorisation URL";
        QTest::newRow("google") << "google"
                                << "Google sign-in failed: the server returned an unusable sign-in URL";
    }
    void consentAddressThatIsNoWebAddress() {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        // The state is the one the broker hands out, so the scheme is all that is wrong with this
        // address.
        m_authorizeUrl = u"file:///etc/passwd?state=s1"_s;
        BrowserStandIn browser;
        const quint16 port = freePort();
        QCOMPARE(failureOf(kind, setup(browser, port)), message);
        QVERIFY(browser.opened.isEmpty());
        // The start request is the only one: no code was exchanged and there is no connection to
        // delete.
        QCOMPARE(requestLines(), QStringList{u"POST /v1/providers/%1/start"_s.arg(kind)});
        // The listener let its port go.
        QTRY_VERIFY(portIsFree(port));
    }

    // The tab hears of the failure, and the server forgets the connection it made.
    void refusedConnectionIsForgotten_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("github")
            << "github"
            << "GitHub authorisation failed: the server returned a connection with no GitHub identity";
        QTest::newRow("linear")
            << "linear"
            << "Linear authorisation failed: the server returned a connection with no Linear identity";
        QTest::newRow("microsoft") << "microsoft"
                                   << "Microsoft sign-in failed: the server returned a connection with no address";
        QTest::newRow("slack") << "slack"
                               << "Slack rejected the sign-in. Reconnect Slack in Settings.";
    }
    void refusedConnectionIsForgotten() {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        BrowserStandIn browser;
        browser.followConsent = false;
        const quint16 port = freePort();
        browser.before = {u"http://localhost:%1%2?code=c1&state={state}"_s.arg(port).arg(redirectPath(kind))};
        QCOMPARE(failureOf(kind, setup(browser, port)), message);
        // The flow can fail before the tab has its whole answer, so the page is waited for. The
        // check for an empty list comes first, as front() needs an element.
        QTRY_VERIFY(!browser.visits.empty() && browser.visits.front()->done);
        QVERIFY2(browser.visits.front()->body.contains(u"Error code: exchange_failed"_s),
                 qPrintable(browser.visits.front()->body));
        // The connection is deleted by its externalId, ext-1, and not by its id, c1.
        QVERIFY(requestLines().contains(u"DELETE /v1/providers/%1/ext-1"_s.arg(kind)));
        QTRY_VERIFY(portIsFree(port));
    }
};

QTEST_GUILESS_MAIN(TestLoopbackSignIn)
}  // namespace tst_LoopbackSignIn
#include "tst_LoopbackSignIn.moc"
