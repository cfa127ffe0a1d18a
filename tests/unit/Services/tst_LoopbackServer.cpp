// The loopback redirect listener over real sockets: browser tabs are plain
// TCP clients, time is a manual clock.
#include "LoopbackPorts.h"
#include "Services/SignIn/LoopbackServer.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <memory>

namespace tst_LoopbackServer {
using namespace std::chrono_literals;
using Kind = GoogleAuthError::Kind;
using Service = CallbackPage::Service;

namespace {

// One browser connection: sends its bytes, keeps everything that comes back.
class Tab : public QObject {
public:
    Tab(quint16 port, const QByteArray& request) {
        connect(&m_socket, &QTcpSocket::readyRead, this, [this] { m_received += m_socket.readAll(); });
        connect(&m_socket, &QTcpSocket::connected, this, [this] { send(std::exchange(m_pending, {})); });
        connect(&m_socket, &QTcpSocket::disconnected, this, [this] { m_closed = true; });
        connect(&m_socket, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
            if (error == QAbstractSocket::ConnectionRefusedError) m_refused = true;
            if (m_socket.state() == QAbstractSocket::UnconnectedState) m_closed = true;
        });
        m_socket.connectToHost(QHostAddress(QHostAddress::LocalHost), port);
        if (!request.isEmpty()) send(request);
    }

    // Written once connected.
    void send(const QByteArray& bytes) {
        if (m_socket.state() != QAbstractSocket::ConnectedState) {
            m_pending += bytes;
            return;
        }
        m_socket.write(bytes);
        m_socket.flush();
    }
    // The connection ended (answered, cut or refused).
    bool closed() const { return m_closed; }
    bool refused() const { return m_refused; }
    const QByteArray& received() const { return m_received; }

    QByteArray statusLine() const { return m_received.left(m_received.indexOf("\r\n")); }
    QByteArray header(const QByteArray& name) const {
        const QByteArray head = m_received.left(m_received.indexOf("\r\n\r\n"));
        for (const QByteArray& line : head.split('\n')) {
            const qsizetype colon = line.indexOf(':');
            if (colon > 0 && line.left(colon).trimmed().toLower() == name.toLower())
                return line.mid(colon + 1).trimmed();
        }
        return {};
    }
    QByteArray bodyBytes() const {
        const qsizetype gap = m_received.indexOf("\r\n\r\n");
        return gap < 0 ? QByteArray() : m_received.mid(gap + 4);
    }
    QString body() const { return QString::fromUtf8(bodyBytes()); }

private:
    QTcpSocket m_socket;
    QByteArray m_pending;
    QByteArray m_received;
    bool m_closed = false;
    bool m_refused = false;
};

std::unique_ptr<Tab> get(quint16 port, const QByteArray& target) {
    return std::make_unique<Tab>(port, "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(port) +
                                           "\r\nAccept: text/html\r\n\r\n");
}

// One waitForCode call, run in the background.
struct Wait {
    std::optional<QString> code;
    std::exception_ptr error;
    bool done = false;

    // The error as the debug log would name it ("timedOut", `noCode("x")`).
    QString errorText() const {
        if (const auto e = authError()) return e->describe();
        return error ? QStringLiteral("other error") : QString();
    }

    std::optional<GoogleAuthError> authError() const {
        if (!error) return std::nullopt;
        try {
            std::rethrow_exception(error);
        } catch (const GoogleAuthError& e) {
            return e;
        } catch (...) {
            return std::nullopt;
        }
    }
};

QCoro::Task<> runWait(std::shared_ptr<LoopbackServer> server, QString state, std::chrono::milliseconds timeout,
                      async::CancelToken cancel, std::shared_ptr<Wait> out) {
    try {
        out->code = co_await server->waitForCode(state, timeout, cancel);
    } catch (...) {
        out->error = std::current_exception();
    }
    out->done = true;
}

std::shared_ptr<Wait> startWait(const std::shared_ptr<LoopbackServer>& server, const QString& state,
                                std::chrono::milliseconds timeout = LoopbackServer::lingerTime,
                                async::CancelToken cancel = {}) {
    auto out = std::make_shared<Wait>();
    runWait(server, state, timeout, std::move(cancel), out);
    return out;
}

QCoro::Task<bool> answerWith(bool result, std::shared_ptr<QStringList> seen, QString code) {
    seen->append(code);
    co_return result;
}

// A port nobody listens on right now.
// Lets queued work run (answers, resumed waiters) without waiting for time.
void settle() {
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// Whether something listens on the port (the handshake needs no event loop).
bool accepting(quint16 port) {
    QTcpSocket probe;
    probe.connectToHost(QHostAddress(QHostAddress::LocalHost), port);
    return probe.waitForConnected(2000);
}

}  // namespace

class TestLoopbackServer : public QObject {
    Q_OBJECT

    async::ManualClock m_clock;
    std::optional<QString> m_email = QStringLiteral("ann@example.com");
    int m_activations = 0;

    std::shared_ptr<LoopbackServer> open(std::optional<quint16> port = std::nullopt) {
        return LoopbackServer::create(port, m_clock);
    }

private slots:
    void initTestCase() {
        LoopbackServer::setSessionEmailSource([this] { return m_email; });
        LoopbackServer::setActivator([this] { ++m_activations; });
    }

    void init() { m_activations = 0; }

    void cleanup() {
        // Lingering servers close at their deadline.
        m_clock.advance(LoopbackServer::lingerTime + 1s);
        settle();
    }

    void redirectDeliversTheCodeAndTheTabGetsTheFinalPage_data() {
        QTest::addColumn<bool>("connected");
        QTest::addColumn<bool>("withService");
        QTest::addColumn<QString>("heading");
        QTest::newRow("connected, service set") << true << true << "Linear is connected.";
        QTest::newRow("connected, no service") << true << false << "You’re connected.";
        QTest::newRow("exchange failed") << false << true << "Linear didn’t connect.";
    }
    void redirectDeliversTheCodeAndTheTabGetsTheFinalPage() {
        QFETCH(bool, connected);
        QFETCH(bool, withService);
        QFETCH(QString, heading);
        auto server = open();
        QVERIFY(server->port() >= LoopbackServer::randomPortFirst && server->port() <= LoopbackServer::randomPortLast);
        if (withService) server->setService(Service::linear);
        auto wait = startWait(server, QStringLiteral("s1"));

        // The tab icon is no redirect.
        auto icon = get(server->port(), "/favicon.ico");
        QTRY_VERIFY(icon->closed());
        QCOMPARE(icon->statusLine(), QByteArray("HTTP/1.1 404 Not Found"));
        QCOMPARE(icon->header("Content-Length"), QByteArray("0"));
        QVERIFY(icon->bodyBytes().isEmpty());

        // The first item of each name counts, percent-decoded.
        auto tab = get(server->port(), "/?code=abc%20d%2B&code=second&state=s1");
        QTRY_VERIFY(wait->done);
        QCOMPARE(wait->code, QStringLiteral("abc d+"));
        settle();
        QVERIFY(!tab->closed());  // held until the outcome is known

        if (connected) {
            server->report(LoopbackServer::Outcome::connected(
                QStringLiteral("Acme"),
                {{QStringLiteral("Acme"), QStringLiteral("Issues assigned to you"), CallbackPage::Row::Badge::fresh},
                 {QStringLiteral("Beta"), QStringLiteral("Issues assigned to you"),
                  CallbackPage::Row::Badge::synced}}));
        } else {
            server->report(LoopbackServer::Outcome::failed(QStringLiteral("exchange_failed")));
        }
        QTRY_VERIFY(tab->closed());
        QCOMPARE(tab->statusLine(), QByteArray("HTTP/1.1 200 OK"));
        QCOMPARE(tab->header("Content-Type"), QByteArray("text/html; charset=utf-8"));
        QCOMPARE(tab->header("Connection"), QByteArray("close"));
        QCOMPARE(tab->header("Content-Length").toLongLong(), tab->bodyBytes().size());
        QVERIFY(tab->body().contains(QStringLiteral("<h1>") + heading + QStringLiteral("</h1>")));
        if (connected && withService) {
            QVERIFY(tab->body().contains(QStringLiteral("Acme is your second Linear workspace.")));
            QVERIFY(tab->body().contains(QStringLiteral("Signed in as ann@example.com · ")));
        }
        if (!connected) QVERIFY(tab->body().contains(QStringLiteral("Error code: exchange_failed · ")));
        // A connected report brings the program forward.
        QTRY_COMPARE(m_activations, connected ? 1 : 0);

        server->stop();
        QVERIFY(!accepting(server->port()));
    }

    void redirectBeforeTheWaitIsHeldUntilItStarts() {
        auto server = open();
        auto good = get(server->port(), "/oauth/slack?code=early&state=s1");
        auto stale = get(server->port(), "/oauth/slack?code=old&state=s0");
        settle();
        QVERIFY(!good->closed());
        QVERIFY(!stale->closed());

        auto wait = startWait(server, QStringLiteral("s1"));
        QTRY_VERIFY(wait->done);
        QCOMPARE(wait->code, QStringLiteral("early"));
        // Checked against the state installed by the wait.
        QTRY_VERIFY(stale->closed());
        QVERIFY(stale->body().contains(QStringLiteral("This sign-in link has expired.")));
        // The service came from the first request's path.
        QCOMPARE(server->service(), std::optional(Service::slack));
        server->stop();
        QTRY_VERIFY(good->closed());
        // Stopped without a report: no verdict either way.
        QVERIFY(good->body().contains(QStringLiteral("<h1>Finishing up in Plenwick.</h1>")));
    }

    void wrongStateGetsTheExpiredPageAndTheWaitGoesOn_data() {
        QTest::addColumn<QByteArray>("target");
        QTest::newRow("another state") << QByteArray("/oauth/github?code=c&state=other");
        QTest::newRow("no state") << QByteArray("/oauth/github?code=c");
        QTest::newRow("state differs in case") << QByteArray("/oauth/github?code=c&state=S1");
        QTest::newRow("error with another state") << QByteArray("/oauth/github?error=access_denied&state=x");
    }
    void wrongStateGetsTheExpiredPageAndTheWaitGoesOn() {
        QFETCH(QByteArray, target);
        auto server = open();
        auto wait = startWait(server, QStringLiteral("s1"));
        auto stale = get(server->port(), target);
        QTRY_VERIFY(stale->closed());
        QCOMPARE(stale->statusLine(), QByteArray("HTTP/1.1 200 OK"));
        QVERIFY(stale->body().contains(QStringLiteral("<h1>This sign-in link has expired.</h1>")));
        QVERIFY(stale->body().contains(QStringLiteral("href=\"plenwick://connect/github\">Start again</a>")));
        // Any page can send such a request: it must not bring the program forward.
        settle();
        QCOMPARE(m_activations, 0);
        QVERIFY(!wait->done);

        auto good = get(server->port(), "/oauth/github?code=real&state=s1");
        QTRY_VERIFY(wait->done);
        QCOMPARE(wait->code, QStringLiteral("real"));
        server->report(LoopbackServer::Outcome::connected(QStringLiteral("Acme"), {}));
        QTRY_VERIFY(good->closed());
        QTRY_COMPARE(m_activations, 1);
        server->stop();
    }

    void providerErrors_data() {
        QTest::addColumn<QByteArray>("error");
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("reason");
        QTest::newRow("cancelled") << QByteArray("access_denied") << Kind::cancelled << "Sign-in cancelled."
                                   << "You pressed Cancel on Slack’s permission screen";
        QTest::newRow("scopes refused") << QByteArray("invalid_scope") << Kind::noCode
                                        << "Google didn't return an authorization code (invalid_scope)."
                                        << "Slack didn’t accept the permissions Plenwick asked for.";
    }
    void providerErrors() {
        QFETCH(QByteArray, error);
        QFETCH(Kind, kind);
        QFETCH(QString, message);
        QFETCH(QString, reason);
        auto server = open();
        auto wait = startWait(server, QStringLiteral("s1"));
        auto tab = get(server->port(), "/oauth/slack?error=" + error + "&state=s1");
        QTRY_VERIFY(wait->done);
        QVERIFY(wait->authError());
        QVERIFY(wait->authError()->kind() == kind);
        QCOMPARE(wait->authError()->message(), message);
        QTRY_VERIFY(tab->closed());
        QVERIFY(tab->body().contains(reason));
        QVERIFY(tab->body().contains(QStringLiteral("Error code: ") + QString::fromLatin1(error)));
        server->stop();
    }

    void timeOutLingersForLateTabs_data() {
        QTest::addColumn<bool>("lateConnects");
        QTest::addColumn<QString>("latePage");
        QTest::newRow("late code connects") << true << "<h1>You’re connected.</h1>";
        QTest::newRow("late code fails") << false << "This sign-in took too long to come back.";
    }
    void timeOutLingersForLateTabs() {
        QFETCH(bool, lateConnects);
        QFETCH(QString, latePage);
        auto server = open();
        server->setService(Service::google);
        auto wait = startWait(server, QStringLiteral("s1"), 900s);
        m_clock.advance(899s);
        settle();
        QVERIFY(!wait->done);
        m_clock.advance(1s);
        QTRY_VERIFY(wait->done);
        QCOMPARE(wait->errorText(), QStringLiteral("timedOut"));
        QCOMPARE(wait->authError()->message(),
                 QStringLiteral("The browser never came back. Close the tab and try again."));

        // Stopping a lingering server leaves it up; a later wait fails at once.
        server->stop();
        auto again = startWait(server, QStringLiteral("s1"));
        QTRY_VERIFY(again->done);
        QCOMPARE(again->errorText(), QStringLiteral("timedOut"));

        // Without a handler a late code only gets the expired page.
        auto late = get(server->port(), "/?code=late&state=s1");
        QTRY_VERIFY(late->closed());
        QVERIFY(late->body().contains(QStringLiteral("This sign-in link has expired.")));

        auto seen = std::make_shared<QStringList>();
        server->linger([lateConnects, seen](QString code) { return answerWith(lateConnects, seen, std::move(code)); });
        const int before = m_activations;
        auto lateWithHandler = get(server->port(), "/?code=late2&state=s1");
        QTRY_VERIFY(lateWithHandler->closed());
        QCOMPARE(*seen, QStringList{QStringLiteral("late2")});
        QVERIFY(lateWithHandler->body().contains(latePage));
        QTRY_COMPARE(m_activations, before + 1);

        // The handler runs once.
        auto third = get(server->port(), "/?code=late3&state=s1");
        QTRY_VERIFY(third->closed());
        QVERIFY(third->body().contains(QStringLiteral("This sign-in link has expired.")));
        QCOMPARE(seen->size(), 1);

        // linger() re-armed the 900 s; then the port is given back.
        m_clock.advance(899s);
        QVERIFY(accepting(server->port()));
        m_clock.advance(1s);
        settle();
        QVERIFY(!accepting(server->port()));
    }

    void tabIsAnsweredAfter25SecondsWithoutAReport() {
        auto server = open();
        auto wait = startWait(server, QStringLiteral("s1"));
        auto tab = get(server->port(), "/?code=c&state=s1");
        QTRY_VERIFY(wait->done);
        m_clock.advance(24s);
        settle();
        QVERIFY(!tab->closed());
        m_clock.advance(1s);
        QTRY_VERIFY(tab->closed());
        // The exchange's outcome is unknown: a neutral page, never "connected".
        QVERIFY(tab->body().contains(QStringLiteral("<h1>Finishing up in Plenwick.</h1>")));
        QVERIFY(!tab->body().contains(QStringLiteral("You’re connected.")));
        // A report afterwards finds no tab waiting.
        server->report(LoopbackServer::Outcome::failed(QStringLiteral("exchange_failed")));
        server->stop();
    }

    void secondRedirectReceivesTheFinalPage() {
        auto server = open();
        server->setService(Service::outlook);
        auto wait = startWait(server, QStringLiteral("s1"));
        auto first = get(server->port(), "/oauth/microsoft?code=one&state=s1");
        QTRY_VERIFY(wait->done);
        auto second = get(server->port(), "/oauth/microsoft?code=two&state=s1");
        settle();
        QCOMPARE(wait->code, QStringLiteral("one"));
        server->report(LoopbackServer::Outcome::connected(QStringLiteral("ann@corp.example"), {}));
        QTRY_VERIFY(second->closed());
        QVERIFY(second->body().contains(QStringLiteral("Outlook is connected.")));
        QVERIFY(!first->closed());
        // The first one is cut, unanswered, when the server closes.
        server->stop();
        QTRY_VERIFY(first->closed());
        QVERIFY(first->received().isEmpty());
    }

    void stopAndRebindAFixedPort() {
        const quint16 port = freePort();
        auto server = open(port);
        QCOMPARE(server->port(), port);
        auto wait = startWait(server, QStringLiteral("s1"));
        auto tab = get(port, "/oauth/linear?code=c&state=s1");
        QTRY_VERIFY(wait->done);
        server->report(LoopbackServer::Outcome::connected(QStringLiteral("Acme"), {}));
        server->stop();
        QTRY_VERIFY(tab->closed());
        QVERIFY(tab->body().contains(QStringLiteral("<h1>Linear is connected.</h1>")));

        // The port can be bound again at once.
        auto next = open(port);
        QCOMPARE(next->port(), port);
        // Stopping while a wait runs ends the wait.
        auto pending = startWait(next, QStringLiteral("s2"));
        next->stop();
        QTRY_VERIFY(pending->done);
        QCOMPARE(pending->errorText(), QStringLiteral("cancelled"));

        // A lingering server on a fixed port gives way to the next attempt on it.
        auto third = open(port);
        auto timedOut = startWait(third, QStringLiteral("s3"), 1s);
        m_clock.advance(1s);
        QTRY_VERIFY(timedOut->done);
        third->stop();
        QVERIFY(accepting(port));
        auto fourth = open(port);
        QCOMPARE(fourth->port(), port);
        auto fresh = startWait(fourth, QStringLiteral("s4"));
        auto tab4 = get(port, "/oauth/linear?code=c4&state=s4");
        QTRY_VERIFY(fresh->done);
        QCOMPARE(fresh->code, QStringLiteral("c4"));
        fourth->stop();
    }

    void fifthLingeringServerEvictsTheLowestPort() {
        std::vector<std::shared_ptr<LoopbackServer>> servers;
        for (int i = 0; i < 5; ++i) {
            servers.push_back(open());
            servers.back()->linger({});
        }
        settle();
        std::vector<quint16> ports;
        for (const auto& s : servers) ports.push_back(s->port());
        // The newcomer stays, whatever its port: the lowest of the others goes.
        const quint16 lowest = *std::min_element(ports.begin(), ports.end() - 1);
        for (quint16 port : ports) QCOMPARE(accepting(port), port != lowest);
    }

    void portHeldByAnotherProgram_data() {
        QTest::addColumn<bool>("anyAddress");
        QTest::newRow("on 127.0.0.1") << false;
        QTest::newRow("on every address") << true;
    }
    void portHeldByAnotherProgram() {
        QFETCH(bool, anyAddress);
        QTcpServer other;
        QVERIFY(other.listen(QHostAddress(anyAddress ? QHostAddress::Any : QHostAddress::LocalHost), 0));
        try {
            open(other.serverPort());
            QFAIL("bound a port another program holds");
        } catch (const GoogleAuthError& e) {
            QCOMPARE(e.kind(), Kind::tokenExchangeFailed);
            QCOMPARE(e.message(), QStringLiteral("Google sign-in failed: port %1 is already in use; close whatever is "
                                                 "using it and try again")
                                      .arg(other.serverPort()));
        }
    }

    void onlyTheCallbackPathCarriesRedirects_data() {
        QTest::addColumn<QByteArray>("request");
        QTest::newRow("another path") << QByteArray(
            "GET /favicon.ico?code=x&state=s1 HTTP/1.1\r\nHost: 127.0.0.1:{port}\r\n\r\n");
        QTest::newRow("longer path") << QByteArray(
            "GET /auth/callbackx?code=x&state=s1 HTTP/1.1\r\nHost: 127.0.0.1:{port}\r\n\r\n");
        QTest::newRow("root") << QByteArray("GET /?code=x&state=s1 HTTP/1.1\r\nHost: 127.0.0.1:{port}\r\n\r\n");
        QTest::newRow("no target") << QByteArray("GET\r\n\r\n");
        QTest::newRow("absolute target") << QByteArray(
            "GET http://evil.example/auth/callback?code=x&state=s1 HTTP/1.1\r\nHost: 127.0.0.1:{port}\r\n\r\n");
        QTest::newRow("broken escape") << QByteArray(
            "GET /auth/callback?code=%zz&state=s1 HTTP/1.1\r\nHost: 127.0.0.1:{port}\r\n\r\n");
    }
    void onlyTheCallbackPathCarriesRedirects() {
        QFETCH(QByteArray, request);
        auto server = open();
        server->setCallbackPath(QStringLiteral("/auth/callback"));
        auto wait = startWait(server, QStringLiteral("s1"));
        Tab wrong(server->port(), QByteArray(request).replace("{port}", QByteArray::number(server->port())));
        QTRY_VERIFY(wrong.closed());
        QCOMPARE(wrong.statusLine(), QByteArray("HTTP/1.1 404 Not Found"));
        settle();
        QVERIFY(!wait->done);
        auto right = get(server->port(), "/auth/callback?code=good&state=s1");
        QTRY_VERIFY(wait->done);
        QCOMPARE(wait->code, QStringLiteral("good"));
        server->stop();
    }

    void requestsSplitOrTooLarge() {
        auto server = open();
        auto wait = startWait(server, QStringLiteral("s1"));

        // A header block that never ends is cut without an answer.
        Tab huge(server->port(),
                 "GET /?code=x&state=s1 HTTP/1.1\r\nX-Filler: " + QByteArray(LoopbackServer::maxRequestBytes, 'a'));
        QTRY_VERIFY(huge.closed());
        QVERIFY(huge.received().isEmpty());
        // So is one that ends before its blank line.
        auto cut = std::make_unique<Tab>(server->port(), "GET /?code=x&state=s1 HTTP/1.1\r\n");
        settle();
        cut.reset();
        settle();
        QVERIFY(!wait->done);

        // A header block in pieces counts once the blank line arrives.
        Tab split(server->port(), "GET /?code=split&state=s1 HTTP/1.1\r\nHost: 127.0.0.1:" +
                                      QByteArray::number(server->port()) + "\r\n");
        settle();
        QVERIFY(!wait->done);
        split.send("\r\n");
        QTRY_VERIFY(wait->done);
        QCOMPARE(wait->code, QStringLiteral("split"));
        server->stop();
        QTRY_VERIFY(split.closed());
        QVERIFY(split.body().contains(QStringLiteral("Finishing up in Plenwick.")));
    }

    void cancellingTheWaitLingers() {
        auto server = open();
        async::CancelToken cancel;
        auto wait = startWait(server, QStringLiteral("s1"), 900s, cancel);
        settle();
        cancel.cancel();
        QTRY_VERIFY(wait->done);
        QCOMPARE(wait->errorText(), QStringLiteral("cancelled"));
        server->stop();
        // Still there for a tab that comes back late.
        auto late = get(server->port(), "/?error=access_denied&state=s1");
        QTRY_VERIFY(late->closed());
        QVERIFY(late->body().contains(QStringLiteral("You pressed Cancel on Your account’s permission screen")));
    }

    // Raw requests against a waiting listener: what each one is answered, and
    // whether it reached the wait.
    void rawRequests_data() {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<QByteArray>("status");
        QTest::addColumn<QString>("page");
        QTest::addColumn<bool>("delivers");
        const QByteArray host = "Host: 127.0.0.1:{port}\r\n";
        QTest::newRow("redirect") << "GET /?code=c&state=s1 HTTP/1.1\r\n" + host + "\r\n"
                                  << QByteArray() << QString() << true;
        QTest::newRow("localhost in capitals")
            << QByteArray("GET /?code=c&state=s1 HTTP/1.1\r\nhost: LocalHost:{port}\r\n\r\n") << QByteArray()
            << QString() << true;
        QTest::newRow("favicon") << "GET /favicon.ico HTTP/1.1\r\n" + host + "\r\n"
                                 << QByteArray("404 Not Found") << QString() << false;
        QTest::newRow("wrong state") << "GET /?code=c&state=s0 HTTP/1.1\r\n" + host + "\r\n"
                                     << QByteArray("200 OK") << "This sign-in link has expired." << false;
        QTest::newRow("no Host") << QByteArray("GET /?code=c&state=s1 HTTP/1.1\r\n\r\n") << QByteArray("404 Not Found")
                                 << QString() << false;
        QTest::newRow("another host") << QByteArray(
                                             "GET /?code=c&state=s1 HTTP/1.1\r\nHost: evil.example:{port}\r\n\r\n")
                                      << QByteArray("404 Not Found") << QString() << false;
        QTest::newRow("another port") << QByteArray("GET /?code=c&state=s1 HTTP/1.1\r\nHost: 127.0.0.1:1\r\n\r\n")
                                      << QByteArray("404 Not Found") << QString() << false;
        QTest::newRow("POST") << "POST /?code=c&state=s1 HTTP/1.1\r\n" + host + "Content-Length: 0\r\n\r\n"
                              << QByteArray("404 Not Found") << QString() << false;
        QTest::newRow("not UTF-8") << "GET /?code=\xff&state=s1 HTTP/1.1\r\n" + host + "\r\n"
                                   << QByteArray() << QString() << false;
    }
    void rawRequests() {
        QFETCH(QByteArray, request);
        QFETCH(QByteArray, status);
        QFETCH(QString, page);
        QFETCH(bool, delivers);
        auto server = open();
        auto wait = startWait(server, QStringLiteral("s1"));
        Tab tab(server->port(), QByteArray(request).replace("{port}", QByteArray::number(server->port())));
        if (delivers) {
            QTRY_VERIFY(wait->done);
            QCOMPARE(wait->code, QStringLiteral("c"));
        } else if (!status.isEmpty()) {
            QTRY_VERIFY(tab.closed());
            QCOMPARE(tab.statusLine(), "HTTP/1.1 " + status);
            if (!page.isEmpty()) QVERIFY(tab.body().contains(page));
            // A stale page never names who is signed in.
            QVERIFY(!tab.body().contains(QStringLiteral("ann@example.com")));
            settle();
            QVERIFY(!wait->done);
        } else {
            // Never a complete request: cut after the head time.
            QTRY_COMPARE(server->openConnections(), 1);
            m_clock.advance(LoopbackServer::headTime);
            QTRY_VERIFY(tab.closed());
            QVERIFY(tab.received().isEmpty());
            QVERIFY(!wait->done);
        }
        server->stop();
    }

    // After the wait failed, a redirect still needs this attempt's state, and
    // a listener that never knew a state takes no code at all.
    void stateIsCheckedWhileLingering() {
        auto server = open();
        auto seen = std::make_shared<QStringList>();
        auto wait = startWait(server, QStringLiteral("s1"), 1s);
        m_clock.advance(1s);
        QTRY_VERIFY(wait->done);
        server->linger([seen](QString code) { return answerWith(true, seen, std::move(code)); });
        auto foreign = get(server->port(), "/?code=forged&state=other");
        QTRY_VERIFY(foreign->closed());
        QVERIFY(foreign->body().contains(QStringLiteral("This sign-in link has expired.")));
        QVERIFY(seen->isEmpty());

        auto stateless = open();
        stateless->linger([seen](QString code) { return answerWith(true, seen, std::move(code)); });
        auto guess = get(stateless->port(), "/?code=forged");
        QTRY_VERIFY(guess->closed());
        QVERIFY(guess->body().contains(QStringLiteral("This sign-in link has expired.")));
        QVERIFY(seen->isEmpty());
        // Neither brought the program forward.
        settle();
        QCOMPARE(m_activations, 0);

        // A state given before the wait counts as soon as the wait starts.
        auto known = open();
        known->expectState(QStringLiteral("s9"));
        auto early = get(known->port(), "/?code=early&state=s9");
        settle();
        auto knownWait = startWait(known, QStringLiteral("s9"));
        QTRY_VERIFY(knownWait->done);
        QCOMPARE(knownWait->code, QStringLiteral("early"));
        known->report(LoopbackServer::Outcome::failed(QStringLiteral("exchange_failed")));
        QTRY_VERIFY(early->closed());
        QVERIFY(early->body().contains(QStringLiteral("Error code: exchange_failed")));
        known->stop();
    }

    // Idle and half-sent connections can neither use up the listener nor keep
    // a real redirect out.
    void idleConnectionsAreCappedAndCut() {
        auto server = open();
        auto wait = startWait(server, QStringLiteral("s1"));
        std::vector<std::unique_ptr<Tab>> idle;
        for (int i = 0; i < LoopbackServer::maxConnections + 20; ++i)
            idle.push_back(std::make_unique<Tab>(server->port(), i % 2 ? QByteArray("GET /?code=x") : QByteArray()));
        QTRY_COMPARE(server->openConnections(), LoopbackServer::maxConnections);
        QTRY_VERIFY(std::count_if(idle.begin(), idle.end(), [](const auto& t) { return t->closed(); }) >= 20);

        // The redirect still gets in.
        auto tab = get(server->port(), "/?code=real&state=s1");
        QTRY_VERIFY(wait->done);
        QCOMPARE(wait->code, QStringLiteral("real"));

        // Whatever has not sent its head after 5 s is cut; the parked tab stays.
        m_clock.advance(LoopbackServer::headTime);
        QTRY_COMPARE(server->openConnections(), 1);
        QVERIFY(!tab->closed());
        server->report(LoopbackServer::Outcome::connected(QStringLiteral("Acme"), {}));
        QTRY_VERIFY(tab->closed());
        server->stop();
    }
};

QTEST_GUILESS_MAIN(TestLoopbackServer)
}  // namespace tst_LoopbackServer
#include "tst_LoopbackServer.moc"
