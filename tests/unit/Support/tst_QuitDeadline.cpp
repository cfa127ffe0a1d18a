// The quit deadline ends a process whose quit is held up, after its last words,
// and leaves one that gets through in time alone. Each case runs in a child
// process (this program again, with "--child"), whose main thread it holds.
#include "Support/QuitDeadline.h"
#include "Support/SignalQuitter.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// argv: --child <action> <file the last words write>
int runChild(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4) return 2;
    const QString action = args.at(2);
    const QString lastWordsFile = args.at(3);
    const auto lastWords = [lastWordsFile] {
        QFile file(lastWordsFile);
        if (file.open(QIODevice::WriteOnly)) file.write("written");
    };

    if (action == "in-time"_L1) {
        QuitDeadline deadline(1h, lastWords);
        deadline.setExitCode(7);
        deadline.restart();
        return 0;
    }
    QuitDeadline deadline(200ms, lastWords);
    SignalQuitter quitter;
    if (action == "sigterm"_L1) std::raise(SIGTERM);
    else if (action == "sigint"_L1) std::raise(SIGINT);
    else if (action == "teardown"_L1) {
        deadline.setExitCode(7);
        deadline.restart();
    } else return 3;
    // Held: the event loop that would see the signal never runs.
    for (;;) ::pause();
}

}  // namespace

class TestQuitDeadline : public QObject {
    Q_OBJECT

private slots:
    void endsAQuitThatIsHeldUp_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<bool>("lastWords");
        QTest::newRow("SIGTERM nobody sees") << u"sigterm"_s << 0 << true;
        QTest::newRow("SIGINT nobody sees") << u"sigint"_s << 0 << true;
        QTest::newRow("teardown held") << u"teardown"_s << 7 << true;
        QTest::newRow("through in time") << u"in-time"_s << 0 << false;
    }

    void endsAQuitThatIsHeldUp() {
        QFETCH(QString, action);
        QFETCH(int, exitCode);
        QFETCH(bool, lastWords);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString lastWordsFile = dir.filePath(u"last-words"_s);

        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(), {u"--child"_s, action, lastWordsFile});
        const bool ended = child.waitForFinished(30000);
        if (!ended) {
            child.kill();
            child.waitForFinished();
        }
        QVERIFY2(ended, "the held-up process was not ended");
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), exitCode);
        QCOMPARE(QFile::exists(lastWordsFile), lastWords);
    }
};

int main(int argc, char** argv) {
    if (argc >= 2 && qstrcmp(argv[1], "--child") == 0) return runChild(argc, argv);
    QCoreApplication app(argc, argv);
    TestQuitDeadline test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_QuitDeadline.moc"
