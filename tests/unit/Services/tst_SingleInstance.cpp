/*
 * Checks how a later launch hands its links to the program already running, over a local socket
 * that both sides find through a shared directory. Each test uses a fresh QTemporaryDir for that
 * directory, so claims and sockets of different tests can't meet. The running side lives on the
 * test thread and needs its event loop, while the blocking handOver runs on the thread of a
 * Launch; QTRY_VERIFY on done() keeps the loop turning until it returns. Results are read at both
 * ends: what handOver returned, and what a QSignalSpy saw of the received signal. The tests of bad
 * messages go round handOver and write raw bytes to the socket.
 */
#include "Services/Desktop/SingleInstance.h"

#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <thread>

namespace tst_SingleInstance {
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

// A later launch, on its own thread: handOver blocks until the running
// program, served by this thread's event loop, has taken the links.
class Launch {
public:
    // The lambda copies the directory, links and timeout, so the thread doesn't depend on
    // temporaries of the caller, such as a braced list of links.
    Launch(const QString& directory, const QStringList& links, std::chrono::milliseconds timeout = 5s)
        : m_thread([this, directory, links, timeout] {
              // The result is stored before the done flag, so once done() is true, handed() holds
              // the final answer. Swapping the two lines would let a test read false too early.
              m_handed = SingleInstance::handOver(directory, links, timeout);
              m_done = true;
          }) {}
    // A std::thread that is still joinable when destroyed ends the process, and the thread writes
    // to the flags of this object, so the destructor has to wait for it.
    ~Launch() { m_thread.join(); }

    bool done() const { return m_done; }
    bool handed() const { return m_handed; }

private:
    // Both flags are declared before m_thread because members are initialized in order of
    // declaration: the thread starts in the initializer list and may write to them at once.
    std::atomic<bool> m_done{false};
    std::atomic<bool> m_handed{false};
    std::thread m_thread;
};

class TestSingleInstance : public QObject {
    Q_OBJECT

    // Sends `bytes` as a peer would and reports whether the connection was dropped without an answer.
    static bool droppedWithoutAnswer(const QString& path, const QByteArray& bytes) {
        QLocalSocket socket;
        socket.connectToServer(path);
        // Failing to connect returns false, so a server that isn't there can't pass for one that
        // dropped the message.
        if (!socket.waitForConnected(2000)) return false;
        socket.write(bytes);
        socket.flush();
        QByteArray answer;
        QDeadlineTimer deadline(5000);
        while (socket.state() == QLocalSocket::ConnectedState && !deadline.hasExpired()) {
            // The server under test lives on this same thread, so it reads the bytes and closes
            // the connection only while events are processed here. Blocking on the client socket
            // alone would wait until the deadline.
            QCoreApplication::processEvents();
            // Waits in short slices of 20 ms, so that the server gets its turn again soon.
            socket.waitForReadyRead(20);
            answer += socket.readAll();
        }
        // Both halves matter: an answer followed by a close is not a silent drop, and neither is a
        // connection still open after 5 seconds.
        return answer.isEmpty() && socket.state() != QLocalSocket::ConnectedState;
    }

private slots:
    void laterLaunchHandsItsLinksOver_data() {
        QTest::addColumn<QStringList>("links");
        QTest::addColumn<QStringList>("received");
        QTest::newRow("one link") << QStringList{u"plenwick://connect/slack"_s}
                                  << QStringList{u"plenwick://connect/slack"_s};
        QTest::newRow("several, in order") << QStringList{u"plenwick://integrations"_s, u"plenwick://today"_s}
                                           << QStringList{u"plenwick://integrations"_s, u"plenwick://today"_s};
        // A launch without links must still emit the signal once, with an empty list, as that is
        // the request to come to the front.
        QTest::newRow("none: show yourself") << QStringList{} << QStringList{};
        QTest::newRow("line breaks cannot sneak in a second link")
            << QStringList{u"plenwick://a\nplenwick://b"_s, u"plenwick://c\r"_s, u"plenwick://d"_s}
            << QStringList{u"plenwick://d"_s};
        QTest::newRow("not ASCII") << QStringList{u"plenwick://connect/s\u00E9"_s}
                                   << QStringList{u"plenwick://connect/s\u00E9"_s};
    }

    void laterLaunchHandsItsLinksOver() {
        QFETCH(QStringList, links);
        QFETCH(QStringList, received);
        QTemporaryDir dir;
        SingleInstance running(dir.path());
        QVERIFY(running.claim());
        QVERIFY(running.isListening());
        QSignalSpy spy(&running, &SingleInstance::received);

        Launch later(dir.path(), links);
        // QTRY_VERIFY runs the event loop while it waits, which is what lets the running instance
        // accept and answer. A plain wait on the thread would leave handOver without a reply.
        QTRY_VERIFY(later.done());
        QVERIFY(later.handed());
        // One signal per launch carries all its links together, not one signal per link.
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toStringList(), received);
    }

    void onlyOneProcessClaims() {
        QTemporaryDir dir;
        {
            SingleInstance first(dir.path());
            QVERIFY(first.claim());
            // The second claim comes from the same process, so it must be refused there too, not
            // only between processes.
            SingleInstance second(dir.path());
            QVERIFY(!second.claim());
            QVERIFY(!second.isListening());
        }
        // Released with the first: the next launch runs.
        SingleInstance third(dir.path());
        QVERIFY(third.claim());
        QVERIFY(third.isListening());
    }

    void socketLeftByAGoneProgramIsReplaced() {
        QTemporaryDir dir;
        SingleInstance running(dir.path());
        {
            // An ordinary file at the socket path plays the part of the remnant. The inner scope
            // closes it before claim() runs.
            QFile leftOver(running.socketPath());
            QVERIFY(leftOver.open(QIODevice::WriteOnly));
        }
        QVERIFY(running.claim());
        QVERIFY(running.isListening());
        QSignalSpy spy(&running, &SingleInstance::received);
        // Listening alone wouldn't prove that the replaced path can be reached, so a real handover
        // follows.
        Launch later(dir.path(), {u"plenwick://today"_s});
        QTRY_VERIFY(later.done());
        QVERIFY(later.handed());
        QCOMPARE(spy.count(), 1);
    }

    void waitsForAProgramStillStartingUp() {
        QTemporaryDir dir;
        // Built but not yet claimed: it doesn't listen until claim() is called further down.
        SingleInstance running(dir.path());
        QSignalSpy spy(&running, &SingleInstance::received);
        Launch later(dir.path(), {u"plenwick://today"_s});
        // The launch keeps trying until the running program listens.
        QTest::qWait(150);
        // Not done after 150 ms means that the launch is still trying and hasn't reported failure.
        QVERIFY(!later.done());
        QVERIFY(running.claim());
        QTRY_VERIFY(later.done());
        QVERIFY(later.handed());
        QCOMPARE(spy.count(), 1);
    }

    void nobodyListeningFails() {
        QTemporaryDir dir;
        // The 200 ms limit lets handOver give up well within the time QTRY_VERIFY waits.
        Launch later(dir.path(), {u"plenwick://today"_s}, 200ms);
        QTRY_VERIFY(later.done());
        QVERIFY(!later.handed());
    }

    void malformedOrOversizedMessagesAreDropped_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("unknown greeting") << QByteArray("hello\nplenwick://today\n\n");
        // Same form as a valid message apart from the number after the greeting, so the version
        // alone must cause the drop.
        QTest::newRow("another version") << QByteArray("plenwick-handover 2\nplenwick://today\n\n");
        // The greeting is valid here, which leaves the size as the reason: its 20 bytes come on
        // top of kMaxMessageBytes.
        QTest::newRow("oversized") << QByteArray("plenwick-handover 1\n") +
                                          QByteArray(SingleInstance::kMaxMessageBytes, 'x');
    }

    void malformedOrOversizedMessagesAreDropped() {
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        SingleInstance running(dir.path());
        QVERIFY(running.claim());
        QSignalSpy spy(&running, &SingleInstance::received);

        QVERIFY(droppedWithoutAnswer(running.socketPath(), bytes));
        QCOMPARE(spy.count(), 0);
    }

    void socketIsPrivateToTheUser() {
        QTemporaryDir dir;
        SingleInstance running(dir.path());
        QVERIFY(running.claim());
        // Read after claim(), since the socket appears on disk only with it. Neither the group nor
        // others may read or write.
        const QFile::Permissions permissions = QFile::permissions(running.socketPath());
        QVERIFY(!(permissions & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther)));
    }
};

QTEST_GUILESS_MAIN(TestSingleInstance)
}  // namespace tst_SingleInstance
#include "tst_SingleInstance.moc"
