// The listener's budget for answers its clients have not taken yet holds while
// an answer is being made, not only once it is whole: an answer that outgrows
// the budget is given up part-way (its client is told to come back), and the
// bytes it held are given back. Runs the listener in this process on loopback,
// with a route that makes its answer a megabyte at a time. Also: which ports
// the listener takes.
// A program of its own: it links the stand-in's library.

#include "Listener.h"

#include <QCoreApplication>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <string>

namespace {

constexpr size_t kMegabyte = size_t(1) << 20;

}  // namespace

class TestAnswerBudget : public QObject {
    Q_OBJECT

private slots:
    void anAnswerIsCountedWhileItIsMade() {
        devserver::Engine engine;
        devserver::Listener::Limits limits;
        limits.maxBufferedAnswerBytes = 16 * kMegabyte;
        devserver::Listener listener(engine, limits, [](const devserver::Listener::Head&) { return -1; });
        std::atomic<size_t> made{0};
        // Whether the budget counted at least what had been made, at every step.
        std::atomic<bool> counted{true};
        const size_t whole = 64 * kMegabyte;
        engine.Get("/grow", [&](const httplib::Request&, httplib::Response& res) {
            res.set_content_provider(whole, "application/octet-stream", [&](size_t, size_t, httplib::DataSink& sink) {
                const std::string chunk(kMegabyte, 'a');
                if (!sink.write(chunk.data(), chunk.size())) return false;
                made += chunk.size();
                if (listener.bufferedAnswerBytes() < made) counted = false;
                return true;
            });
        });
        const int port = listener.bind(0);
        QVERIFY(port > 0);
        listener.start();

        QTcpSocket socket;
        socket.connectToHost(QStringLiteral("127.0.0.1"), quint16(port));
        QVERIFY(socket.waitForConnected(5000));
        socket.write("GET /grow HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(port) + "\r\n\r\n");
        QByteArray answer;
        QTRY_VERIFY_WITH_TIMEOUT((answer += socket.readAll()).contains("\r\n\r\n"), 30000);
        QCOMPARE(answer.left(answer.indexOf("\r\n")), QByteArray("HTTP/1.1 503 Service Unavailable"));
        QVERIFY(answer.contains("Retry-After: 1"));
        // Given up once it no longer fitted, long before it was whole.
        QVERIFY2(made <= limits.maxBufferedAnswerBytes, qPrintable(QString::number(made.load())));
        QVERIFY(counted);
        QTRY_COMPARE_WITH_TIMEOUT(listener.bufferedAnswerBytes(), size_t(0), 10000);
        listener.stop();
    }

    // With another program on [::1]:N, a client of localhost:N could reach it
    // instead: that port is refused, and a port chosen here is never such a one.
    void aPortTakenOnIPv6IsNotServed() {
        QTcpServer other;
        if (!other.listen(QHostAddress::LocalHostIPv6)) QSKIP("no IPv6 loopback here");
        const int taken = other.serverPort();
        devserver::Engine engine;
        devserver::Listener asked(engine, {}, [](const devserver::Listener::Head&) { return -1; });
        QCOMPARE(asked.bind(taken), -1);
        devserver::Listener chosen(engine, {}, [](const devserver::Listener::Head&) { return -1; });
        const int port = chosen.bind(0);
        QVERIFY(port > 0 && port != taken);
        QTcpServer probe;
        QVERIFY(!probe.listen(QHostAddress::LocalHostIPv6, quint16(port)));
    }
};

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    TestAnswerBudget test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_AnswerBudget.moc"
