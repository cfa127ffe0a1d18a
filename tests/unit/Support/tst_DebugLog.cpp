/*
 * Exercises a log that keeps its recent lines in memory and writes them to a file in batches. The
 * tests build their own logs on new paths in one temporary directory, with a fixed clock, so that
 * whole lines and whole files can be compared exactly. Where a test needs to see the state between
 * adding and writing, it passes a delay of an hour and calls flushPending itself. initTestCase has
 * to run first, because it sets the zone the stamps are shown in and the data directory of the
 * process-wide log, which only the last test uses.
 */
#include "Support/AppPaths.h"
#include "Support/DebugLog.h"

#include <QSignalSpy>
#include <QTest>

#include <chrono>
#include <ctime>
#include <thread>

#include <sys/stat.h>

namespace tst_DebugLog {
using namespace std::chrono_literals;

namespace {

// 7 March 2024, 14:05:09.123 local time.
QDateTime fixedTime() { return QDateTime(QDate(2024, 3, 7), QTime(14, 5, 9, 123)); }
// fixedTime as the log prints it: month and day, then the time to the millisecond, without the
// year. The two must be changed together.
const QString kFixedStamp = QStringLiteral("03-07 14:05:09.123");

// Gives the same instant on every call, so the stamp of a line doesn't depend on when the test
// adds it.
DebugLog::Clock fixedClock() {
    return [] { return fixedTime(); };
}

QString lineNumber(int i) { return QStringLiteral("line %1").arg(i, 4, 10, QLatin1Char('0')); }

// QVERIFY and QCOMPARE return from this helper only: a failure is recorded, but the calling test
// runs on.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

// The file's permission bits; -1 when it is missing.
int modeOf(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return -1;
    // The mask drops the file type bits, so a regular file can be compared with a plain 0600.
    return int(st.st_mode & 07777);
}

// A missing file and an empty one both read as empty here. Tests that must tell them apart ask
// QFile::exists.
QByteArray readFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

// `count` lines "line 0001" … with the first line padded so the file has exactly `size` bytes.
QByteArray fileOfSize(qint64 size, int count) {
    QByteArray rest;
    for (int i = 2; i <= count; ++i) rest += lineNumber(i).toUtf8() + '\n';
    QByteArray first = lineNumber(1).toUtf8() + ' ';
    // The padding takes up what the other lines, the final line feed and the first line's own text
    // leave over. For 2045 bytes and 100 lines that is 2045 - 990 - 10 - 1 = 1044. The size must
    // be at least 10 * count + 1, or there is no room for the padding.
    first += QByteArray(size - rest.size() - first.size() - 1, 'x');
    return first + '\n' + rest;
}

}  // namespace

class TestDebugLog : public QObject {
    Q_OBJECT

private:
    // Lives as long as the test object, thus for the whole run, and removes its files at the end.
    QTemporaryDir m_dir;
    int m_fileCounter = 0;

    // Counts up before use, so each call, and with it each data row, gets a file that no earlier
    // row has written.
    QString freshPath() { return m_dir.filePath(QStringLiteral("debug-%1.log").arg(++m_fileCounter)); }

private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        // A fixed zone two hours east of UTC, and a locale with Latin digits.
        qputenv("TZ", "PLT-2");
        // Makes the C library read TZ again. In a POSIX zone string the sign counts westward,
        // which is why -2 lies east of UTC.
        tzset();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // Must come before the first use of the shared log, whose path logFromAnyThread expects
        // below this directory.
        AppPaths::setDataDirectoryForTesting(m_dir.filePath(QStringLiteral("data")));
    }

    void lineFormat_data() {
        QTest::addColumn<QDateTime>("time");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("expected");

        QTest::newRow("local time") << fixedTime() << "Auth: signed in" << kFixedStamp + "  Auth: signed in";
        // 12:05 UTC is 14:05 in the test zone, so the stamp equals that of the local time above.
        QTest::newRow("utc shown in the local zone") << QDateTime(QDate(2024, 3, 7), QTime(12, 5, 9, 123), Qt::UTC)
                                                     << "Keychain: x" << kFixedStamp + "  Keychain: x";
        QTest::newRow("whole second and padding") << QDateTime(QDate(2024, 11, 30), QTime(3, 4, 5, 0)) << "a"
                                                  << "11-30 03:04:05.000  a";
        // The four spaces in the result are the two of the separator and the two the message
        // begins with; the trailing ones stay too.
        QTest::newRow("message kept as passed")
            << fixedTime() << "  Sync stream: lost  " << kFixedStamp + "    Sync stream: lost  ";
        // Two hours on from 23:00 is 01:00 the next day, so the date has to be converted along
        // with the time.
        QTest::newRow("new year's eve crossing in the local zone")
            << QDateTime(QDate(2023, 12, 31), QTime(23, 0, 0, 7), Qt::UTC) << "m"
            << "01-01 01:00:00.007  m";
    }

    void lineFormat() {
        QFETCH(QDateTime, time);
        QFETCH(QString, message);
        QFETCH(QString, expected);
        DebugLog log(freshPath(), [time] { return time; });
        QSignalSpy changed(&log, &DebugLog::linesChanged);
        log.add(message);
        QCOMPARE(log.lines(), QStringList{expected});
        // The signal has arrived by the time add returns, without the event loop running.
        QCOMPARE(changed.count(), 1);

        log.flushPending();
        QCOMPARE(readFile(log.filePath()), expected.toUtf8() + '\n');
    }

    void startsFromThePreviousFile_data() {
        QTest::addColumn<std::optional<QByteArray>>("file");
        QTest::addColumn<QStringList>("expected");

        QStringList last400;
        QByteArray thousand;
        for (int i = 1; i <= 1000; ++i) {
            thousand += lineNumber(i).toUtf8() + '\n';
            if (i > 600) last400 << lineNumber(i);
        }
        const QString marker = DebugLog::launchMarker();

        // An empty optional means that no file is made, while the empty string in the next row
        // makes one of zero bytes. Only an existing file earns the marker.
        QTest::newRow("first run: no file, no marker") << std::optional<QByteArray>() << QStringList();
        QTest::newRow("empty file: only the marker") << std::optional<QByteArray>("") << QStringList{marker};
        QTest::newRow("1000 lines: the last 400 and the marker")
            << std::optional<QByteArray>(thousand) << (last400 + QStringList{marker});
        // The last line counts even though no line feed ends it.
        QTest::newRow("empty lines dropped")
            << std::optional<QByteArray>("\n\na\n\n\nb\nc") << QStringList{"a", "b", "c", marker};
        // The byte 0xff can't occur in UTF-8. It costs the whole file, the readable "ok" line and
        // the marker included.
        QTest::newRow("not UTF-8: nothing")
            << std::optional<QByteArray>(QByteArray("ok\n\xff\xfe broken\n")) << QStringList();
    }

    void startsFromThePreviousFile() {
        QFETCH(std::optional<QByteArray>, file);
        QFETCH(QStringList, expected);
        const QString path = freshPath();
        if (file) writeFile(path, *file);

        DebugLog log(path, fixedClock());
        QCOMPARE(log.lines(), expected);
        // Nothing was added, so this flush must leave the file as it was.
        log.flushPending();
        QCOMPARE(readFile(path), file.value_or(QByteArray()));  // the marker never reaches the file
    }

    void launchMarkerText() {
        QCOMPARE(DebugLog::launchMarker().toUtf8(),
                 QByteArray("\xe2\x80\x94\xe2\x80\x94 launched \xe2\x80\x94\xe2\x80\x94"));
        // Two dashes of 3 bytes on each side, two spaces and the 8 letters of the word: 6 + 1 + 8
        // + 1 + 6 = 22.
        QCOMPARE(DebugLog::launchMarker().toUtf8().size(), 22);
    }

    void keepsTheLast400Lines() {
        QByteArray thousand;
        for (int i = 1; i <= 1000; ++i) thousand += lineNumber(i).toUtf8() + '\n';
        const QString path = freshPath();
        writeFile(path, thousand);

        DebugLog log(path, fixedClock(), 1h);
        // The marker comes on top of the 400 lines read, so the list may start one over the limit;
        // the next add trims it.
        QCOMPARE(log.lines().size(), 401);
        log.add(QStringLiteral("first new"));
        QCOMPARE(log.lines().size(), 400);
        QCOMPARE(log.lines().first(), lineNumber(603));
        QCOMPARE(log.lines().at(398), DebugLog::launchMarker());
        QCOMPARE(log.lines().last(), kFixedStamp + "  first new");

        for (int i = 0; i < 450; ++i) log.add(QString::number(i));
        QCOMPARE(log.lines().size(), 400);
        // Of the 450 numbers from 0 to 449 the first 50 are pushed out, and the marker and the
        // older lines with them.
        QCOMPARE(log.lines().first(), kFixedStamp + "  50");
        QCOMPARE(log.lines().last(), kFixedStamp + "  449");
    }

    void fileCap_data() {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("cutBack");
        // The limit itself, 512 * 1024, still counts as within bounds.
        QTest::newRow("exactly 512 KiB is appended to") << qint64(524288) << 1000 << false;
        QTest::newRow("one byte over is cut back to 400 lines") << qint64(524289) << 1000 << true;
        QTest::newRow("small file is appended to") << qint64(2048) << 100 << false;
    }

    void fileCap() {
        QFETCH(qint64, size);
        QFETCH(int, count);
        QFETCH(bool, cutBack);
        const QString path = freshPath();
        // Blank lines among the kept ones show they are dropped when the file is cut back.
        QByteArray original = fileOfSize(size - 3, count) + "\n\n\n";
        QCOMPARE(qint64(original.size()), size);
        writeFile(path, original);

        DebugLog log(path, fixedClock(), 1h);
        log.add(QStringLiteral("new 1"));
        log.add(QStringLiteral("new 2"));
        log.flushPending();

        const QByteArray batch = (kFixedStamp + "  new 1\n" + kFixedStamp + "  new 2\n").toUtf8();
        const QByteArray text = readFile(path);
        if (!cutBack) {
            // The size before the batch decides: at exactly 524288 bytes the file is appended to,
            // although the batch takes it past the limit.
            QCOMPARE(text, original + batch);
            return;
        }
        QByteArray kept;
        // The padded first line is not among the last 400, so the kept ones are plain numbered
        // lines.
        for (int i = 601; i <= 1000; ++i) kept += lineNumber(i).toUtf8() + '\n';
        QCOMPARE(text, kept + batch);
    }

    // The file is its owner's alone however it comes to be written: made new,
    // appended to, or cut back; one left readable by an earlier version is tightened.
    void fileIsOwnerOnly_data() {
        QTest::addColumn<int>("existing");
        QTest::addColumn<qint64>("size");
        // A negative mode stands for no file at all, and the size is then not used.
        QTest::newRow("made new") << -1 << qint64(0);
        QTest::newRow("appended to a world-readable file") << 0644 << qint64(2048);
        QTest::newRow("a world-readable file cut back") << 0644 << qint64(524289);
        QTest::newRow("appended to a group-writable file") << 0664 << qint64(2048);
    }

    void fileIsOwnerOnly() {
        QFETCH(int, existing);
        QFETCH(qint64, size);
        const QString path = freshPath();
        if (existing >= 0) {
            writeFile(path, fileOfSize(size, 100));
            // The mode is set with chmod because the one a new file gets depends on the umask of
            // the process.
            QVERIFY(::chmod(QFile::encodeName(path).constData(), mode_t(existing)) == 0);
        }
        DebugLog log(path, fixedClock(), 1h);
        // Opening the log already tightens the file, before anything is added or written.
        if (existing >= 0) QCOMPARE(modeOf(path), 0600);
        log.add(QStringLiteral("one"));
        log.flushPending();
        QCOMPARE(modeOf(path), 0600);
        // Only the end is compared, since what stands before it differs from row to row.
        QVERIFY(readFile(path).endsWith((kFixedStamp + "  one\n").toUtf8()));
    }

    void linesReachTheFileInOneBatch() {
        const QString path = freshPath();
        DebugLog log(path, fixedClock(), 1h);
        QByteArray expected;
        for (int i = 0; i < 10; ++i) {
            log.add(lineNumber(i));
            expected += (kFixedStamp + "  " + lineNumber(i)).toUtf8() + '\n';
        }
        log.flushPending();
        QCOMPARE(readFile(path), expected);
    }

    void writerFlushesAfterItsDelay() {
        const QString path = freshPath();
        DebugLog log(path, fixedClock(), 5ms);
        log.add(QStringLiteral("soon on disk"));
        // Runs the event loop and reads the file again until it matches or the wait times out, so
        // a slow machine doesn't fail the test.
        QTRY_COMPARE(readFile(path), (kFixedStamp + "  soon on disk\n").toUtf8());
    }

    void messageWithLineFeeds() {
        const QString path = freshPath();
        {
            DebugLog log(path, fixedClock(), 1h);
            log.add(QStringLiteral("Auth: two\nlines"));
            // In memory the message stays one entry. The file has no mark for that, so the next
            // log to read it sees two lines.
            QCOMPARE(log.lines(), QStringList{kFixedStamp + "  Auth: two\nlines"});
            log.flushPending();
        }
        DebugLog next(path, fixedClock());
        QCOMPARE(next.lines(),
                 (QStringList{kFixedStamp + "  Auth: two", QStringLiteral("lines"), DebugLog::launchMarker()}));
    }

    void clearLeavesOnlyPendingLines_data() {
        QTest::addColumn<bool>("pending");
        QTest::newRow("nothing pending: no file") << false;
        QTest::newRow("pending lines: a new file with them") << true;
    }

    void clearLeavesOnlyPendingLines() {
        QFETCH(bool, pending);
        const QString path = freshPath();
        DebugLog log(path, fixedClock(), 1h);
        log.add(QStringLiteral("written"));
        log.flushPending();
        QVERIFY(QFile::exists(path));
        if (pending) log.add(QStringLiteral("pending"));

        // Made after the lines were added, so it counts only the signal from clear.
        QSignalSpy changed(&log, &DebugLog::linesChanged);
        log.clear();
        QVERIFY(log.lines().isEmpty());
        QCOMPARE(changed.count(), 1);
        QVERIFY(!QFile::exists(path));

        // Lines that were waiting outlive clear and go into a new file. With none waiting, the
        // flush must not bring the file back.
        log.flushPending();
        if (pending) QCOMPARE(readFile(path), (kFixedStamp + "  pending\n").toUtf8());
        else QVERIFY(!QFile::exists(path));
    }

    void logFromAnyThread() {
        // The first use comes from worker threads: the log must still add on the main thread.
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t) {
            threads.emplace_back([t] {
                for (int i = 0; i < 25; ++i) DebugLog::log(QStringLiteral("T%1: %2").arg(t).arg(i));
            });
        }
        for (auto& thread : threads) thread.join();

        DebugLog& shared = DebugLog::shared();
        // The shared log belongs to the main thread even though the workers called it first.
        QCOMPARE(shared.thread(), QThread::currentThread());
        QCOMPARE(shared.filePath(), m_dir.filePath(QStringLiteral("data/debug.log")));
        // No file before, so no marker; the lines arrive through the main thread's event loop.
        QVERIFY(shared.lines().isEmpty());

        QTRY_COMPARE(shared.lines().size(), qsizetype(100));
        const QRegularExpression stamped(QStringLiteral(R"(^\d\d-\d\d \d\d:\d\d:\d\d\.\d\d\d  T(\d): (\d+)$)"));
        // The threads may interleave in any way, so the order is checked by a separate count for
        // each of them.
        QList<int> nextPerThread(4, 0);
        for (qsizetype i = 0; i < shared.lines().size(); ++i) {
            const auto match = stamped.match(shared.lines().at(i));
            QVERIFY2(match.hasMatch(), qPrintable(shared.lines().at(i)));
            const int t = match.captured(1).toInt();
            QCOMPARE(match.captured(2).toInt(), nextPerThread[t]++);  // each thread's lines in order
        }

        shared.flushPending();
        // Four threads with 25 messages each, none holding a line feed, make 100.
        QCOMPARE(readFile(shared.filePath()).count('\n'), qsizetype(100));
    }
};

// Supplies an application object without a GUI, which the event loop in the waiting tests needs.
QTEST_GUILESS_MAIN(TestDebugLog)
}  // namespace tst_DebugLog
#include "tst_DebugLog.moc"
