/*
 * Raises real termination signals in the test process and checks that a SignalQuitter turns them
 * into an ordinary end of the event loop. Each data row puts customHandler in place first, so the
 * test can tell whether that handler is back once the quitter's scope has closed. A second test
 * holds two quitters at once and checks that the later one is refused.
 */
#include "Support/SignalQuitter.h"

#include <QTest>

#include <QCoreApplication>
#include <QTimer>

#include <csignal>

namespace tst_SignalQuitter {
namespace {

volatile sig_atomic_t g_custom = 0;
extern "C" void customHandler(int) { g_custom = 1; }

// Asks sigaction with a null new action, which reports the handler in place without changing it.
void (*currentHandler(int signal))(int) {
    struct sigaction action = {};
    sigaction(signal, nullptr, &action);
    return action.sa_handler;
}

}  // namespace

class TestSignalQuitter : public QObject {
    Q_OBJECT

private slots:
    void signalEndsTheEventLoopCleanly_data() {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
    }

    void signalEndsTheEventLoopCleanly() {
        QFETCH(int, signal);
        // The handler before ours comes back afterwards.
        std::signal(signal, customHandler);
        {
            SignalQuitter quitter;
            QVERIFY(quitter.isInstalled());
            int aboutToQuit = 0;
            QMetaObject::Connection c =
                connect(qApp, &QCoreApplication::aboutToQuit, this, [&aboutToQuit] { ++aboutToQuit; });
            // The zero timer fires only once exec() is running, so the signal arrives inside the
            // loop and not before it.
            QTimer::singleShot(0, [signal] { std::raise(signal); });
            // A guard in case the signal never arrives.
            QTimer guard;
            guard.setSingleShot(true);
            bool timedOut = false;
            connect(&guard, &QTimer::timeout, [&timedOut] {
                timedOut = true;
                QCoreApplication::exit(1);
            });
            guard.start(10000);
            QCOMPARE(QCoreApplication::exec(), 0);
            QVERIFY(!timedOut);
            QCOMPARE(aboutToQuit, 1);
            // The lambda holds a reference to a local of this block, while its context object
            // lives on into the next row.
            disconnect(c);
        }
        QVERIFY(currentHandler(signal) == &customHandler);
        // With the default back, the last check in onlyOneQuitterAtATime cannot pass because of a
        // leftover customHandler.
        std::signal(signal, SIG_DFL);
        QCOMPARE(g_custom, 0);
    }

    void onlyOneQuitterAtATime() {
        SignalQuitter first;
        QVERIFY(first.isInstalled());
        QTest::ignoreMessage(QtWarningMsg, "Termination signals are already handled by another SignalQuitter");
        {
            SignalQuitter second;
            QVERIFY(!second.isInstalled());
        }
        // The refused one did not take the first one's handlers away.
        QVERIFY(currentHandler(SIGTERM) != SIG_DFL);
    }
};

QTEST_GUILESS_MAIN(TestSignalQuitter)
}  // namespace tst_SignalQuitter
#include "tst_SignalQuitter.moc"
