// How the stand-in holds up against slow, idle, streaming and malformed clients:
// small bounded load checks on loopback, each over in a few seconds.
#include "DevServerProcess.h"
#include "ProviderAccounts.h"

#include <QDeadlineTimer>
#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <vector>

namespace tst_ServerLimits {
using namespace Qt::StringLiterals;

namespace {

QByteArray statusLine(const QByteArray& answer) { return answer.left(answer.indexOf("\r\n")); }

// A client that asks for an answer and takes it a little at a time: its socket
// buffers hold only a few kilobytes.
struct SlowReader {
    int fd = -1;
    QByteArray answer;  // what arrived so far
    bool ended = false;

    SlowReader(int port, const QByteArray& request) {
        fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const int small = 4096;
        ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(quint16(port));
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0 ||
            ::send(fd, request.constData(), size_t(request.size()), MSG_NOSIGNAL) != request.size())
            ended = true;
    }
    ~SlowReader() { ::close(fd); }
    SlowReader(const SlowReader&) = delete;
    SlowReader& operator=(const SlowReader&) = delete;

    // Takes up to `most` bytes of what has arrived, waiting up to `waitMs` for
    // some; false when nothing came.
    bool take(size_t most, int waitMs = 0) {
        if (ended) return false;
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, waitMs) <= 0) return false;
        QByteArray chunk(qsizetype(most), Qt::Uninitialized);
        const ssize_t n = ::recv(fd, chunk.data(), most, 0);
        if (n > 0) answer += chunk.left(n);
        else ended = true;
        return n > 0;
    }
    QByteArray status() const { return answer.left(answer.indexOf("\r\n")); }
    // The answer arrived whole (as long as its Content-Length says).
    bool whole() const {
        const qsizetype head = answer.indexOf("\r\n\r\n");
        const qsizetype at = answer.indexOf("Content-Length: ");
        if (head < 0 || at < 0 || at > head) return false;
        return answer.size() - head - 4 == answer.mid(at + 16, answer.indexOf("\r\n", at) - at - 16).toLongLong();
    }
};

}  // namespace

class TestServerLimits : public QObject {
    Q_OBJECT

    DevServerProcess m_server;

    QByteArray host() const { return "Host: 127.0.0.1:" + QByteArray::number(m_server.port()) + "\r\n"; }

    // A connection that has sent `bytes` and waits.
    std::unique_ptr<QTcpSocket> openWith(const QByteArray& bytes) {
        auto socket = std::make_unique<QTcpSocket>();
        socket->connectToHost(QHostAddress::LocalHost, quint16(m_server.port()));
        if (!socket->waitForConnected(5000)) return nullptr;
        socket->write(bytes);
        socket->waitForBytesWritten(5000);
        return socket;
    }

    std::unique_ptr<QTcpSocket> openStream(const QByteArray& access, const QByteArray& device) {
        return openWith("GET /v1/sync/stream HTTP/1.1\r\n" + host() + "Authorization: Bearer " + access +
                        "\r\nAccept: text/event-stream\r\nX-Device-Id: " + device + "\r\n\r\n");
    }

    // Reads until `what` arrives (true) or the connection ends or 5 s pass.
    static bool readUntil(QTcpSocket& socket, QByteArray& seen, const QByteArray& what) {
        QElapsedTimer timer;
        timer.start();
        while (!seen.contains(what) && timer.elapsed() < 5000) {
            if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(200) &&
                socket.state() != QAbstractSocket::ConnectedState)
                break;
            seen += socket.readAll();
        }
        return seen.contains(what);
    }

    QByteArray newUser(const QString& email) {
        return m_server.postJson(u"/_dev/users"_s, {{u"email"_s, email}}).json[u"accessToken"_s].toString().toUtf8();
    }

private slots:
    void initTestCase() { QVERIFY(m_server.start()); }
    void init() { QVERIFY(m_server.reset()); }

    // Every bad head gets an answer (and a closed connection), never silence.
    void badHeadsAreAnswered_data() {
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<QByteArray>("status");
        const QByteArray post = "POST /v1/auth/login HTTP/1.1\r\n";
        QTest::newRow("length not a number") << post + "Content-Length: abc\r\n\r\n" << QByteArray("400");
        QTest::newRow("negative length") << post + "Content-Length: -1\r\n\r\n" << QByteArray("400");
        QTest::newRow("length with exponent") << post + "Content-Length: 1e3\r\n\r\n" << QByteArray("400");
        QTest::newRow("length beyond 64 bits") << post + "Content-Length: 99999999999999999999\r\n\r\n"
                                               << QByteArray("400");
        QTest::newRow("two lengths") << post + "Content-Length: 5\r\nContent-Length: 6\r\n\r\nhello"
                                     << QByteArray("400");
        QTest::newRow("folded header") << post + "X-A: 1\r\n  folded\r\n\r\n" << QByteArray("400");
        QTest::newRow("no version") << QByteArray("GET /v1/me\r\n\r\n") << QByteArray("400");
        QTest::newRow("chunked body") << post + "Transfer-Encoding: chunked\r\n\r\n0\r\n\r\n" << QByteArray("501");
        QTest::newRow("body over 8 MB") << post + "Content-Length: 9000000\r\n\r\n" << QByteArray("413");
        QByteArray many = "GET /v1/me HTTP/1.1\r\n";
        for (int i = 0; i < 101; ++i) many += "X-Field-" + QByteArray::number(i) + ": x\r\n";
        QTest::newRow("101 header fields") << many + "\r\n" << QByteArray("431");
        QTest::newRow("70 KB head") << "GET /v1/me HTTP/1.1\r\nX-Big: " + QByteArray(70 * 1024, 'x') + "\r\n\r\n"
                                    << QByteArray("431");
    }
    void badHeadsAreAnswered() {
        QFETCH(QByteArray, head);
        QFETCH(QByteArray, status);
        const QByteArray answer = m_server.raw(head);
        QVERIFY2(statusLine(answer).startsWith("HTTP/1.1 " + status), answer.left(200).constData());
        QVERIFY(answer.contains("\"error\":"));
        // The server is still there for others.
        QCOMPARE(m_server.request("GET", u"/v1/me"_s).status, 401);
    }

    // 100 slow-loris connections and 100 idle ones hold no worker: normal requests
    // keep answering within a second.
    void slowAndIdleClientsHoldNoWorker() {
        std::vector<std::unique_ptr<QTcpSocket>> slow;
        for (int i = 0; i < 100; ++i) {
            slow.push_back(openWith("GET /v1/me HTTP/1.1\r\n" + host() + "X-Slow: "));
            slow.push_back(openWith(QByteArray()));
            QVERIFY(slow.back());
        }
        QList<DevServerProcess::Request> normal;
        for (int i = 0; i < 50; ++i) normal.append({"GET", u"/v1/me"_s, {}, {}});
        // Held behind the slow heads, they would wait for the 10 s head time-out.
        for (const auto& r : m_server.requestAll(normal)) {
            QCOMPARE(r.status, 401);
            QVERIFY2(r.elapsedMs < 5000, qPrintable(u"took %1 ms"_s.arg(r.elapsedMs)));
        }
    }

    // 100 open streams run beside the workers, not on them; a sign-in gets two at most.
    void streamsHoldNoWorker() {
        std::vector<QByteArray> tokens;
        for (int u = 0; u < 50; ++u) tokens.push_back(newUser(u"streamer%1@example.com"_s.arg(u)));
        std::vector<std::unique_ptr<QTcpSocket>> streams;
        for (int u = 0; u < 50; ++u)
            for (int d = 0; d < 2; ++d) {
                streams.push_back(openStream(tokens[size_t(u)], "device-" + QByteArray::number(d)));
                QVERIFY(streams.back());
            }
        for (auto& s : streams) {
            QByteArray seen;
            QVERIFY2(readUntil(*s, seen, "event: hello"), seen.left(300).constData());
        }
        QList<DevServerProcess::Request> normal;
        for (int i = 0; i < 100; ++i)
            normal.append({"GET", u"/v1/sync"_s, {}, {{"Authorization", "Bearer " + tokens[size_t(i % 50)]}}});
        // Held behind the streams, which never end, they would not be answered at all.
        for (const auto& r : m_server.requestAll(normal)) {
            QCOMPARE(r.status, 200);
            QVERIFY2(r.elapsedMs < 5000, qPrintable(u"took %1 ms"_s.arg(r.elapsedMs)));
        }

        // A third device on one sign-in is turned away.
        auto extra = openStream(tokens[0], "device-2");
        QByteArray seen;
        QVERIFY(readUntil(*extra, seen, "\r\n\r\n"));
        QVERIFY2(statusLine(seen) == "HTTP/1.1 429 Too Many Requests", seen.constData());

        // Streams whose client left are gone within a couple of seconds.
        for (int d = 0; d < 2; ++d) streams[size_t(d)]->abort();
        QTRY_COMPARE_WITH_TIMEOUT(m_server
                                      .postJson(u"/_dev/stream/emit"_s, {{u"user"_s, u"streamer0@example.com"_s},
                                                                         {u"event"_s, u"ping"_s},
                                                                         {u"data"_s, QJsonObject()}})
                                      .json[u"delivered"_s]
                                      .toInt(),
                                  0, 5000);
    }

    // Answers that clients take slowly wait in the server, not in its workers, and
    // only up to a budget: more readers of a 6 MB answer than there are workers,
    // each taking 20 KB a second, leave other requests answered and get their whole
    // answer in the end; those beyond the budget are told to come back. Answers
    // that nobody takes any more are given up on after a while, and the budget with them.
    void slowReadersOfLargeAnswersHoldNoWorker() {
        const QByteArray token = newUser(u"big@example.com"_s);
        const QList<QPair<QByteArray, QByteArray>> auth{{"Authorization", "Bearer " + token}};
        const QByteArray filler =
            QJsonDocument(QJsonObject{{u"data"_s, QString(1950 * 1000, u'a')}}).toJson(QJsonDocument::Compact);
        for (const QString& collection : {u"tasks"_s, u"settings"_s, u"accounts"_s})
            QCOMPARE(m_server.request("PUT", u"/v1/sync/"_s + collection, filler, auth).status, 200);

        const QByteArray sync = "GET /v1/sync HTTP/1.1\r\n" + host() + "Authorization: Bearer " + token + "\r\n\r\n";
        std::vector<std::unique_ptr<SlowReader>> readers;
        for (int i = 0; i < 34; ++i) readers.push_back(std::make_unique<SlowReader>(m_server.port(), sync));
        QTimer drip;
        QObject::connect(&drip, &QTimer::timeout, [&] {
            for (auto& r : readers) r->take(2048);
        });
        drip.start(100);
        QTRY_VERIFY_WITH_TIMEOUT(
            std::all_of(readers.begin(), readers.end(), [](const auto& r) { return r->answer.contains("\r\n\r\n"); }),
            30000);
        const QByteArray other = newUser(u"other@example.com"_s);
        QCOMPARE(m_server.request("GET", u"/v1/me"_s, {}, {{"Authorization", "Bearer " + other}}).status, 200);

        drip.stop();
        int busy = 0;
        std::vector<SlowReader*> sending;
        for (const auto& r : readers) {
            QVERIFY2(r->status() == "HTTP/1.1 200 OK" || r->status() == "HTTP/1.1 503 Service Unavailable",
                     r->status().constData());
            if (r->status().contains("503")) {
                ++busy;
                QVERIFY(r->answer.contains("Retry-After: 1"));
            } else {
                sending.push_back(r.get());
            }
        }
        QVERIFY(!sending.empty());
        QVERIFY(busy > 0);
        // All of them read at once: one left waiting while another is read to the
        // end would be a reader that stopped taking, which the server lets go.
        std::vector<SlowReader*> reading = sending;
        const QDeadlineTimer until(120000);
        while (!reading.empty() && !until.hasExpired()) {
            std::vector<pollfd> fds;
            for (SlowReader* r : reading) fds.push_back({r->fd, POLLIN, 0});
            ::poll(fds.data(), nfds_t(fds.size()), 1000);
            for (size_t i = 0; i < fds.size(); ++i)
                if (fds[i].revents != 0) reading[i]->take(1 << 20);
            std::erase_if(reading, [](SlowReader* r) { return r->whole() || r->ended; });
        }
        for (SlowReader* r : sending) QVERIFY2(r->whole(), qPrintable(u"%1 bytes arrived"_s.arg(r->answer.size())));
        readers.clear();

        // Readers one after another, each taking its answer slowly, until the
        // answers waiting fill the budget; once they stop reading, they are let
        // go, and the budget with them.
        drip.start(100);
        for (int i = 0; i < 40 && !(!readers.empty() && readers.back()->status().contains("503")); ++i) {
            readers.push_back(std::make_unique<SlowReader>(m_server.port(), sync));
            QTRY_VERIFY_WITH_TIMEOUT(readers.back()->answer.contains("\r\n\r\n"), 30000);
        }
        QVERIFY(readers.back()->status().contains("503"));
        QTRY_VERIFY_WITH_TIMEOUT(readers.back()->answer.contains("not read yet"), 30000);
        drip.stop();
        QTRY_COMPARE_WITH_TIMEOUT(m_server.request("GET", u"/v1/sync"_s, {}, auth).status, 200, 30000);
    }

    // The work-tool fakes read no body nested deeper than a stored document may
    // be (128 levels below the body's own object), on every route.
    void workToolBodiesNestAtMost128Deep_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("refusal");
        QTest::newRow("Slack") << u"slack"_s << u"/_sim/slack/api/chat.postMessage"_s
                               << QByteArray(R"({"channel":"C-none","text":"hi","blocks":)")
                               << QByteArray("invalid_json");
        QTest::newRow("GitHub") << u"github"_s << u"/_sim/github/repos/acme/web-app/pulls/42/reviews"_s
                                << QByteArray(R"({"event":"COMMENT","comments":)")
                                << QByteArray("Problems parsing JSON");
        QTest::newRow("Linear") << u"linear"_s << u"/_sim/linear/graphql"_s
                                << QByteArray(R"({"query":"query { viewer { id } }","variables":{"x":)")
                                << QByteArray("levels deep");
    }
    void workToolBodiesNestAtMost128Deep() {
        QFETCH(QString, kind);
        QFETCH(QString, path);
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, refusal);
        const QByteArray user = provideraccounts::signUp(m_server, u"deep@example.com"_s);
        const auto tool = provideraccounts::connect(m_server, user, kind, u"deep@example.com"_s);
        QVERIFY(!tool.accessToken.isEmpty());
        const QList<QPair<QByteArray, QByteArray>> auth{{"Authorization", "Bearer " + tool.accessToken.toUtf8()}};
        const QByteArray after = kind == u"linear"_s ? "}}" : "}";
        for (const int depth : {127, 1000}) {
            const QByteArray body = before + QByteArray(depth, '[') + QByteArray(depth, ']') + after;
            const auto r = m_server.request("POST", path, body, auth);
            QVERIFY2(r.body.contains(refusal) == (depth > 128),
                     qPrintable(u"%1 deep: %2 %3"_s.arg(depth).arg(r.status).arg(QString::fromUtf8(r.body.left(300)))));
        }
    }

    // Anyone may send feedback, so what one client may store is bounded: each
    // member's size, and how many messages it sends in a row.
    void feedbackIsBoundedInSizeAndRate() {
        const auto message = [](const QString& text, const QString& name = u"Ann"_s) {
            return QJsonObject{{u"name"_s, name},
                               {u"email"_s, QString()},
                               {u"topic"_s, u"feedback"_s},
                               {u"message"_s, text}};
        };
        const auto kept = [&] {
            return m_server.request("GET", u"/_dev/contact"_s).json[u"messages"_s].toArray().size();
        };
        // 20,000 characters, each of two code units, fit; one more does not.
        QCOMPARE(
            m_server.postJson(u"/v1/contact"_s, message(QString(10000, QChar(0x00e9)) + QString(10000, u'a'))).status,
            204);
        const auto tooLong = m_server.postJson(u"/v1/contact"_s, message(QString(20001, u'a')));
        QCOMPARE(tooLong.status, 413);
        QVERIFY(tooLong.json[u"message"_s].toString().contains(u"20,000 characters"_s));
        QCOMPARE(m_server.postJson(u"/v1/contact"_s, message(u"hello there"_s, QString(201, u'n'))).status, 413);
        QCOMPARE(kept(), 1);

        int accepted = 1;
        DevServerProcess::Reply refused;
        for (int i = 0; i < 20 && refused.status == 0; ++i) {
            const auto r = m_server.postJson(u"/v1/contact"_s, message(u"message number %1"_s.arg(i)));
            if (r.status == 204) ++accepted;
            else refused = r;
        }
        QCOMPARE(accepted, 10);
        QCOMPARE(refused.status, 429);
        QVERIFY(refused.header("Retry-After").toInt() > 0);
        QCOMPARE(kept(), 10);
        // One more a minute later.
        QCOMPARE(m_server.postJson(u"/_dev/clock"_s, {{u"advanceSeconds"_s, 61}}).status, 200);
        QCOMPARE(m_server.postJson(u"/v1/contact"_s, message(u"after a minute"_s)).status, 204);
        QCOMPARE(m_server.postJson(u"/v1/contact"_s, message(u"and another"_s)).status, 429);
    }

    // 20 accounts opening all the streams they may (5 sign-ins, 2 devices each)
    // take only their share once the pool is half taken: anyone else still gets a
    // sync stream, and a chat turn, which has a pool of its own.
    void aFewAccountsCannotTakeEveryStream() {
        QCOMPARE(m_server.postJson(u"/_dev/knobs"_s, {{u"passwordHashing"_s, u"fast"_s}}).status, 200);
        const QString password = u"a long enough passphrase"_s;
        std::vector<std::unique_ptr<QTcpSocket>> streams;
        int open = 0;
        for (int u = 0; u < 20; ++u) {
            const QString email = u"crowd%1@example.com"_s.arg(u);
            const auto made = m_server.postJson(u"/_dev/users"_s, {{u"email"_s, email}, {u"password"_s, password}});
            QCOMPARE(made.status, 201);
            std::vector<QByteArray> tokens{made.json[u"accessToken"_s].toString().toUtf8()};
            for (int s = 1; s < 5; ++s) {
                const auto in = m_server.postJson(
                    u"/v1/auth/login"_s,
                    {{u"email"_s, email}, {u"password"_s, password}, {u"deviceId"_s, u"device-%1"_s.arg(s)}});
                QCOMPARE(in.status, 200);
                tokens.push_back(in.json[u"accessToken"_s].toString().toUtf8());
            }
            int ofUser = 0;
            for (size_t s = 0; s < tokens.size(); ++s)
                for (int d = 0; d < 2; ++d) {
                    streams.push_back(
                        openStream(tokens[s], "device-" + QByteArray::number(s) + "-" + QByteArray::number(d)));
                    QVERIFY(streams.back());
                    QByteArray seen;
                    QVERIFY(readUntil(*streams.back(), seen, "\r\n\r\n"));
                    const QByteArray status = statusLine(seen);
                    QVERIFY2(status == "HTTP/1.1 200 OK" || status == "HTTP/1.1 429 Too Many Requests",
                             seen.constData());
                    if (status.contains("200")) ++ofUser;
                    else streams.pop_back();
                }
            QVERIFY2(ofUser >= 2, qPrintable(u"user %1 has %2 streams"_s.arg(u).arg(ofUser)));
            open += ofUser;
        }
        QVERIFY2(open < 200, qPrintable(u"%1 streams open"_s.arg(open)));

        const QByteArray other = newUser(u"someone@example.com"_s);
        auto stream = openStream(other, "mac-a");
        QByteArray seen;
        QVERIFY2(readUntil(*stream, seen, "event: hello"), seen.left(300).constData());
        const QByteArray turn =
            QJsonDocument(
                QJsonObject{{u"text"_s, u"hello there"_s}, {u"tz"_s, u"UTC"_s}, {u"threadId"_s, QJsonValue::Null}})
                .toJson(QJsonDocument::Compact);
        const auto answered =
            m_server.request("POST", u"/v1/assistant/turn"_s, turn,
                             {{"Authorization", "Bearer " + other}, {"Content-Type", "application/json"}});
        QCOMPARE(answered.status, 200);
        QVERIFY2(answered.body.contains("event: done"), answered.body.left(300).constData());
    }

    // Two requests sent together on one connection each get their own answer.
    void pipelinedRequestsOnOneConnection() {
        const QByteArray two =
            "GET /v1/me HTTP/1.1\r\n" + host() + "\r\nGET /nothing HTTP/1.1\r\n" + host() + "Connection: close\r\n\r\n";
        const QByteArray answer = m_server.raw(two);
        QVERIFY2(answer.startsWith("HTTP/1.1 401"), answer.constData());
        QVERIFY2(answer.contains("HTTP/1.1 404"), answer.constData());
    }
};

QTEST_GUILESS_MAIN(TestServerLimits)
}  // namespace tst_ServerLimits
#include "tst_ServerLimits.moc"
