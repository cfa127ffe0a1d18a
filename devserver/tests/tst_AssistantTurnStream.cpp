// The assistant's turn stream and its reader: a turn holds the user's slot while
// someone reads it, and gives it up the moment the reader leaves.
#include "DevServerProcess.h"

#include <QDeadlineTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>
#include <QTest>

#include <sys/socket.h>

namespace tst_AssistantTurnStream {
using namespace Qt::StringLiterals;

namespace {

constexpr int kWaitMs = 10000;

QByteArray turnBody(const QString& text) {
    return QJsonDocument(QJsonObject{{u"text"_s, text}, {u"tz"_s, u"UTC"_s}, {u"threadId"_s, QJsonValue::Null}})
        .toJson(QJsonDocument::Compact);
}

// One POST /v1/assistant/turn on a connection of its own, read as it streams.
class TurnReader {
public:
    TurnReader(int port, const QByteArray& access, const QString& text) {
        const QByteArray body = turnBody(text);
        m_socket.connectToHost(u"127.0.0.1"_s, quint16(port));
        m_socket.write("POST /v1/assistant/turn HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer " + access +
                       "\r\nContent-Type: application/json\r\nContent-Length: " + QByteArray::number(body.size()) +
                       "\r\n\r\n" + body);
    }

    // Reads until the stream holds `what` (or time runs out).
    bool waitFor(const QByteArray& what) {
        QDeadlineTimer deadline(kWaitMs);
        while (!m_bytes.contains(what) && !deadline.hasExpired()) {
            if (m_socket.state() == QAbstractSocket::UnconnectedState) break;
            m_socket.waitForReadyRead(50);
            m_bytes += m_socket.readAll();
        }
        return m_bytes.contains(what);
    }

    // Leaves as a client that stops reading does: an orderly close, or a reset.
    void leave(bool reset) {
        if (reset) {
            const linger now{1, 0};
            ::setsockopt(int(m_socket.socketDescriptor()), SOL_SOCKET, SO_LINGER, &now, sizeof now);
        }
        m_socket.abort();
    }

    const QByteArray& bytes() const { return m_bytes; }

private:
    QTcpSocket m_socket;
    QByteArray m_bytes;
};

}  // namespace

class TestAssistantTurnStream : public QObject {
    Q_OBJECT

    DevServerProcess m_server;
    QByteArray m_access;

    DevServerProcess::Reply turn(const QString& text) const {
        return m_server.request("POST", u"/v1/assistant/turn"_s, turnBody(text),
                                {{"Authorization", "Bearer " + m_access}, {"Content-Type", "application/json"}});
    }

private slots:
    void initTestCase() { QVERIFY(m_server.start()); }

    void init() {
        QVERIFY(m_server.reset());
        const auto r = m_server.postJson(u"/_dev/users"_s, {{u"email"_s, u"ana@example.com"_s},
                                                            {u"password"_s, u"a long enough passphrase"_s},
                                                            {u"deviceId"_s, u"mac-a"_s}});
        QCOMPARE(r.status, 201);
        m_access = r.json[u"accessToken"_s].toString().toUtf8();
    }

    void aTurnWhoseReaderLeftIsOverAtOnce_data() {
        QTest::addColumn<bool>("reset");
        QTest::newRow("closed") << false;
        QTest::newRow("reset") << true;
    }
    void aTurnWhoseReaderLeftIsOverAtOnce() {
        QFETCH(bool, reset);
        // A minute between events: only the reader leaving can end this turn in time.
        QCOMPARE(m_server.postJson(u"/_dev/knobs"_s, {{u"assistantEventDelayMs"_s, 60000}}).status, 200);
        TurnReader first(m_server.port(), m_access, u"plan my week"_s);
        QVERIFY2(first.waitFor("event: thread\n"), first.bytes().constData());
        QVERIFY(first.bytes().startsWith("HTTP/1.1 200"));

        // While it is read, the turn holds.
        const auto refused = turn(u"and another thing"_s);
        QCOMPARE(refused.status, 409);
        QCOMPARE(refused.json[u"error"_s].toString(), u"turn_in_progress"_s);

        // Stop, then send at once: the next turn is taken and plays whole.
        first.leave(reset);
        QCOMPARE(m_server.postJson(u"/_dev/knobs"_s, {{u"assistantEventDelayMs"_s, 0}}).status, 200);
        const auto next = turn(u"hello there"_s);
        QCOMPARE(next.status, 200);
        QVERIFY2(next.body.contains("event: done\n"), next.body.constData());

        // Once that one ends, the slot is free again.
        QCOMPARE(turn(u"hello again"_s).status, 200);
    }
};

QTEST_GUILESS_MAIN(TestAssistantTurnStream)
}  // namespace tst_AssistantTurnStream
#include "tst_AssistantTurnStream.moc"
