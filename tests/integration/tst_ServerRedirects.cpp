// Every client of a server, sent on by a redirect over real HTTP on loopback:
// a redirect to another port, another host name or another scheme is refused
// with a clear error, and nothing (no token, no password, no message) reaches
// the other address; a redirect within the same server is followed.
#include "AsyncTest.h"
#include "HttpResponder.h"
#include "Services/Desktop/Updater.h"
#include "Services/Providers/ProviderClient.h"
#include "Services/Providers/ProviderHttp.h"
#include "Services/Providers/ProviderRecords.h"
#include "Services/Server/AssistantAPI.h"
#include "Services/Server/AuthClient.h"
#include "Services/Server/SyncAPI.h"
#include "Services/Server/SyncStream.h"
#include "Services/Slack/SlackAPI.h"
#include "Support/AppPaths.h"
#include "Support/AsyncClock.h"
#include "Support/ServiceError.h"
#include "Views/Main/Feedback/FeedbackSheetModel.h"

#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace tst_ServerRedirects {
using namespace Qt::StringLiterals;
using Reply = HttpResponder::Reply;

namespace {

// Handed to the clients as functions rather than as text. The fixed value lets
// redirectWithinTheServerIsFollowed compare the header with "Bearer secret-token"; a request
// carrying renewedToken's text would fail there.
QCoro::Task<QString> fixedToken() { co_return u"secret-token"_s; }
QCoro::Task<QString> renewedToken(QString) { co_return u"renewed-token"_s; }

// The failure's text, or "" when the call succeeded.
template <class T>
QString outcomeOf(QCoro::Task<T> task) {
    try {
        // The call's value is dropped; only whether it threw matters. Handlers are tried in order,
        // so ServiceError stands first to give its own message() rather than what().
        asynctest::run(std::move(task));
    } catch (const ServiceError& e) {
        return e.message();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
    return QString();
}

// The client is taken by value so that it lives in the coroutine's frame for as long as the turn
// is read. Only the first event is awaited, so a refusal has to surface there.
QCoro::Task<QString> firstTurnEvent(AssistantAPI api) {
    AssistantTurn turn = api.turn(std::nullopt, u"hello"_s, QDateTime::currentDateTime(), std::nullopt, false);
    (void)co_await turn.next();
    co_return QString();
}

// Goes straight to providerhttp::send with a bearer token, without a client class around it.
// outcomeOf() ignores the status, so a refusal shows only if send() throws.
QCoro::Task<int> calendarRead(QUrl url) {
    providerhttp::Request request;
    request.url = std::move(url);
    request.bearer = u"secret-token"_s;
    const providerhttp::Answer answer = co_await providerhttp::send(std::move(request));
    co_return answer.status;
}

}  // namespace

class TestServerRedirects : public QObject {
    Q_OBJECT

    QTemporaryDir m_data;
    // Every request starts here. This server is also the target of the "another host" and "another
    // scheme" rows, which keep its port and change the rest of the address.
    HttpResponder m_origin;
    HttpResponder m_other;
    // A fixed time for the clients that take a clock; no test here moves it.
    async::ManualClock m_clock{QDateTime(QDate(2026, 3, 14), QTime(9, 0), Qt::UTC)};

    QString originBase() const { return m_origin.baseUrl(); }

    // Requests that reached a redirect's target, on either server.
    int reachedElsewhere() const {
        // Both servers are counted because a redirect to localhost lands on m_origin itself. The
        // handlers put "/elsewhere" before the original path, which tells a followed request from
        // a first one.
        int n = 0;
        for (const HttpResponder* server : {&m_origin, &m_other})
            for (const auto& request : server->requests())
                if (request.target.startsWith("/elsewhere")) ++n;
        return n;
    }

    // Sends the request of `client` to the origin server and hands back what
    // the client made of it: its error text, or "" for success.
    QString attempt(const QString& client) {
        // The names must match the list in redirectElsewhereIsRefused_data(). A temporary client
        // lives until its return expression is done, and outcomeOf() runs the task to its end
        // within that expression.
        const QUrl base(originBase());
        if (client == u"sync") return outcomeOf(SyncAPI(base, fixedToken, renewedToken).me());
        if (client == u"provider tokens")
            return outcomeOf(
                ProviderClient(base, fixedToken, renewedToken).accessToken(ProviderKind::google, u"a@b.c"_s, false));
        if (client == u"assistant")
            return outcomeOf(AssistantAPI(base, fixedToken, renewedToken).send("GET", u"/v1/assistant/today"_s));
        if (client == u"assistant turn") return outcomeOf(firstTurnEvent(AssistantAPI(base, fixedToken, renewedToken)));
        if (client == u"account") {
            AuthClient auth(base, m_clock);
            return outcomeOf(auth.signIn(u"ana@example.com"_s, u"correct horse battery staple"_s));
        }
        if (client == u"calendar writers") return outcomeOf(calendarRead(QUrl(originBase() + u"/calendar/v3/x"_s)));
        if (client == u"Slack")
            return outcomeOf(SlackAPI(u"xoxp-secret"_s, QUrl(originBase() + u"/api/"_s)).identity());
        if (client == u"update checker") {
            Updater updater(Updater::Environment{QUrl(originBase() + u"/appcast.xml"_s), u"0.1.0"_s, u"10"_s}, m_clock);
            // The updater reports its end by signal and its failure through lastError(), so there
            // is no exception to catch. "no end" marks a timeout and cannot pass for the expected
            // refusal.
            QSignalSpy done(&updater, &Updater::checkFinished);
            updater.checkForUpdates();
            if (!done.wait(30'000)) return u"no end"_s;
            return updater.lastError();
        }
        if (client == u"feedback") {
            FeedbackSheetModel model;
            model.setBaseURL(base);
            model.setKind(u"other"_s);
            model.setIncludeDetails(false);
            model.setMessage(u"Could the week start on Saturday?"_s);
            // A failed send is read from errorText(), which is why the task runs without
            // outcomeOf().
            asynctest::run(model.sendNow());
            return model.errorText();
        }
        if (client == u"sync stream") {
            SyncStream stream(base, fixedToken, m_clock);
            QStringList log;
            // The stream gives no task to await, so its first log line serves as the outcome. The
            // sink is set before start() to catch that line, and stop() is called while log, which
            // the sink refers to, still exists.
            stream.setLogSinkForTesting([&log](const QString& line) { log << line; });
            stream.start();
            if (!QTest::qWaitFor([&] { return !log.isEmpty(); }, 30'000)) return u"no failure logged"_s;
            stream.stop();
            return log.first();
        }
        return u"unknown client"_s;
    }

private slots:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(m_data.isValid());
        AppPaths::setDataDirectoryForTesting(m_data.path());
        QVERIFY(m_origin.start());
        QVERIFY(m_other.start());
        // The other server would answer normally, so a client that wrongly followed would leave a
        // recorded request behind.
        m_other.setHandler([](const HttpResponder::Request&) { return HttpResponder::json(200, "{}"); });
    }

    void init() {
        // Runs before each data row, so the request counts start from zero and the updater starts
        // without a stored check date.
        m_origin.clearRequests();
        m_other.clearRequests();
        QSettings().remove(u"updates.lastCheckDate"_s);
    }

    void redirectElsewhereIsRefused_data() {
        QTest::addColumn<QString>("client");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("target");
        const QStringList clients{u"sync"_s,     u"sync stream"_s,     u"assistant"_s, u"assistant turn"_s,
                                  u"account"_s,  u"provider tokens"_s, u"Slack"_s,     u"calendar writers"_s,
                                  u"feedback"_s, u"update checker"_s};
        // The ports are known by now because initTestCase(), which starts both servers, runs
        // before the data functions.
        const quint16 origin = m_origin.port();
        const quint16 other = m_other.port();
        const QList<QPair<QString, QString>> targets{
            {u"another port"_s, u"http://127.0.0.1:%1"_s.arg(other)},
            // The same server under its other name: another origin all the same.
            {u"another host"_s, u"http://localhost:%1"_s.arg(origin)},
            {u"another scheme"_s, u"https://127.0.0.1:%1"_s.arg(origin)},
        };
        // Ten clients, four statuses and three targets make 120 rows, named like "sync, 301 to
        // another port".
        for (const QString& client : clients)
            for (const int status : {301, 302, 307, 308})
                for (const auto& [name, target] : targets)
                    QTest::addRow("%s, %d to %s", qPrintable(client), status, qPrintable(name))
                        << client << status << target;
    }

    void redirectElsewhereIsRefused() {
        QFETCH(QString, client);
        QFETCH(int, status);
        QFETCH(QString, target);
        m_origin.setHandler([status, target](const HttpResponder::Request& request) {
            if (request.target.startsWith("/elsewhere")) return HttpResponder::json(200, "{}");
            Reply moved{status, {}, {{"Location", target.toUtf8() + "/elsewhere" + request.target}}};
            return moved;
        });

        const QString outcome = attempt(client);

        // The text has to name the refused address: a connection that merely failed would also
        // leave the count below at 0.
        QVERIFY2(outcome.contains(u"sent the request on to "_s + target), qPrintable(outcome));
        QCOMPARE(reachedElsewhere(), 0);
        // Without this, a client that never sent anything would pass the count above.
        QVERIFY(!m_origin.requests().isEmpty());
        for (const auto& request : m_other.requests()) QVERIFY(!request.headers.contains("authorization"));
    }

    void redirectWithinTheServerIsFollowed_data() {
        QTest::addColumn<int>("status");
        for (const int status : {301, 302, 307, 308}) QTest::addRow("%d", status) << status;
    }

    void redirectWithinTheServerIsFollowed() {
        QFETCH(int, status);
        const QString base = originBase();
        m_origin.setHandler([status, base](const HttpResponder::Request& request) {
            // Tested before the general "/elsewhere" case, which would match this path too. The
            // blank line at the end of the body completes the event.
            if (request.target.startsWith("/elsewhere/v1/sync/stream")) {
                Reply hello{200, "event: hello\ndata: {\"cursor\":\"7\"}\n\n", {{"Content-Type", "text/event-stream"}}};
                hello.stream = true;
                return hello;
            }
            if (request.target.startsWith("/elsewhere")) return HttpResponder::json(200, "{\"id\":\"u1\"}");
            Reply moved{status, {}, {{"Location", base.toUtf8() + "/elsewhere" + request.target}}};
            return moved;
        });

        const SyncAPI::Me me = asynctest::run(SyncAPI(QUrl(base), fixedToken, renewedToken).me());
        QCOMPARE(me.id, u"u1"_s);

        SyncStream stream(QUrl(base), fixedToken, m_clock);
        std::optional<QString> cursor;
        // A hello without a cursor becomes "none", so an unset value means that no hello has come
        // yet.
        stream.onHello = [&cursor](const std::optional<QString>& c, bool) { cursor = c.value_or(u"none"_s); };
        stream.start();
        QTRY_VERIFY_WITH_TIMEOUT(cursor == u"7"_s, 30'000);
        stream.stop();
        m_origin.closeStreams();

        // The token went along, to the same server only.
        int followed = 0;
        for (const auto& request : m_origin.requests())
            if (request.target.startsWith("/elsewhere")) {
                ++followed;
                QCOMPARE(request.headers.value("authorization"), QByteArray("Bearer secret-token"));
            }
        // One followed request from me() and one from the stream; a retry or reconnect that was
        // redirected again would raise the count.
        QCOMPARE(followed, 2);
    }
};

QTEST_MAIN(TestServerRedirects)
}  // namespace tst_ServerRedirects
#include "tst_ServerRedirects.moc"
