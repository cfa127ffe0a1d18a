/*
 * Takes the Persistence store through delayed saves, loads, batches with a commit file, the memo,
 * wipes, failed writes, many threads, and ends by signal, by kill and without an event loop. Most
 * tests run in this process on a manual clock: time moves only through advance, and init gives
 * each test a fresh store and folder. Cases that need a process of their own start this same
 * program again with --child; main then picks a run function before any test object exists, and
 * the parent judges the child by its output, exit code and files. Crash writers are forked by one
 * such child, which takes commands on stdin.
 */
#include "Services/Sync/Persistence.h"
#include "Support/AppPaths.h"
#include "Support/SignalQuitter.h"

#include <QTest>

#include <QDir>
#include <QFile>
#include <QMutex>
#include <QProcess>
#include <QRandomGenerator>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <numeric>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// A small record with a date, as most stored records have.
struct Note {
    QString text;
    QDateTime at;
    bool operator==(const Note&) const = default;
    // Both members are required, so a record without one of them fails to decode;
    // unreadableFileIsMovedAside depends on that. Braces evaluate from left to right, so text is
    // read before at.
    static Note decode(json::ObjectReader& r) {
        return {r.required<QString>("text"_L1), r.required<QDateTime>("at"_L1)};
    }
    void encode(json::ObjectWriter& w) const {
        w.put("text"_L1, text);
        w.put("at"_L1, at);
    }
};

// Counts how often the store encodes it.
std::atomic<int> g_encodes{0};
// A type of its own, so that the counting codec below touches no other value the tests save.
struct Counted {
    int value = 0;
};

}  // namespace

// A specialisation cannot be declared inside the unnamed namespace, which is why that is closed
// here and opened again below. It must also stand before the first save of a Counted, or the
// general codec would be chosen.
template <>
struct json::Codec<Counted, void> {
    static Counted decode(const Value& v, Decoder& d) { return {Codec<int>::decode(v, d)}; }
    static void encode(const Counted& c, Writer& w) {
        // Counted at the start of each encoding. writesLastValueOfBurstAfterQuietDelay uses it to
        // show that a burst of eight saves is encoded once and not eight times.
        ++g_encodes;
        w.integer(c.value);
    }
};

namespace {

// Collects the store's log lines instead of printing them.
class LogCapture {
public:
    // A Qt message handler is a plain function, so the lines and the previous handler are static
    // and shared. Only one capture may live at a time: a second would take handle itself for the
    // previous handler, and any foreign message would then call it without end.
    LogCapture() {
        QMutexLocker lock(&s_lock);
        s_lines.clear();
        s_previous = qInstallMessageHandler(&LogCapture::handle);
    }
    ~LogCapture() { qInstallMessageHandler(s_previous); }
    QStringList lines() const {
        QMutexLocker lock(&s_lock);
        return s_lines;
    }

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message) {
        // Only the store's own category is collected. Everything else goes on to the handler that
        // was there before, so the test's normal output still appears.
        if (context.category && qstrcmp(context.category, "app.plenwick.persistence") == 0) {
            QMutexLocker lock(&s_lock);
            s_lines.append(message);
            return;
        }
        s_previous(type, context, message);
    }
    static inline QMutex s_lock;
    static inline QStringList s_lines;
    static inline QtMessageHandler s_previous = nullptr;
};

// Moves the store's manual clock; what falls due within the step runs before the call returns, so
// the tests can look at the files straight after it.
void advance(int ms) { Persistence::Testing::advanceClock(std::chrono::milliseconds(ms)); }

QString path(const QString& key) { return Persistence::filePath(key); }

// The file's bytes; a null array when there is no file.
QByteArray fileBytes(const QString& key) {
    QFile f(path(key));
    // QByteArray treats null and empty as equal in a comparison, so a test that must tell a
    // missing file from an empty one asks QFile::exists or looks at the folder.
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

// Writes past the store, as an earlier run or another program would. It creates no folder, so the
// data folder must be there already. A failed QVERIFY leaves only this helper: the test is marked
// as failed, but its body goes on.
void writeRaw(const QString& key, const QByteArray& bytes) {
    QFile f(path(key));
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Sorted by name, so a test can compare the whole list. Temporary files and those moved aside show
// up as well, which is how the tests notice leftovers.
QStringList folderEntries() {
    return QDir(Persistence::directory()).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
}

// The encoder notes its name each time it runs, so the log shows both the order and the number of
// encodings. The log is held through a shared pointer, as the store may keep the encoder longer
// than the caller's scope.
Persistence::FileEncoder recording(std::shared_ptr<QStringList> log, const QString& name, const QByteArray& bytes) {
    return [log, name, bytes] {
        log->append(name);
        return bytes;
    };
}

// Notes the name before it throws, so the attempt is visible too. The return type is spelled out
// because the body has no return statement to deduce it from.
Persistence::FileEncoder failing(std::shared_ptr<QStringList> log, const QString& name) {
    return [log, name]() -> QByteArray {
        log->append(name);
        throw json::EncodeError(u"cannot encode"_s);
    };
}

// ---- child processes ----------------------------------------------------------------

// Values whose every element names the round that wrote them: a torn file shows.
QStringList roundValue(qint64 round, int count) {
    // Round 7 with a count of 3 gives "7:0", "7:1", "7:2".
    QStringList out;
    out.reserve(count);
    for (int i = 0; i < count; ++i) out.append(QString::number(round) + u':' + QString::number(i));
    return out;
}

// The round of a roundValue, or -1 when the list is not one.
qint64 roundOf(const QStringList& list, int count) {
    // The length is compared first, so first() is not reached with an empty list. The round is
    // taken from the first element and every element must agree: "7:0", "8:1" gives -1, as a mix
    // of two rounds would.
    if (list.size() != count) return -1;
    const qint64 round = list.first().section(u':', 0, 0).toLongLong();
    for (int i = 0; i < count; ++i)
        if (list.at(i) != QString::number(round) + u':' + QString::number(i)) return -1;
    return round;
}

// Writer and checker share these lengths. roundOf rejects a list of any other length, so both must
// use the same constant for a file.
constexpr int kBigCount = 1500;
constexpr int kFeedCount = 300;

// Saves in a tight loop until killed; calls ready once the first round is on disk.
[[noreturn]] void runCrashWriter(const QString& dir, const std::function<void()>& ready) {
    AppPaths::setDataDirectoryForTesting(dir);
    qint64 round = 0;
    // Goes on from the highest round found on disk, so the numbers keep rising when a killed
    // writer is started again in the same folder. The -1 of a broken list loses against the 0 it
    // starts with. The parent's check that no file goes back to an older round depends on this.
    if (auto big = Persistence::load<QStringList>(u"big"_s)) round = std::max(round, roundOf(*big, kBigCount));
    if (auto small = Persistence::load<QString>(u"small"_s)) round = std::max(round, small->toLongLong());
    if (auto a = Persistence::load<QStringList>(u"feedA"_s)) round = std::max(round, roundOf(*a, kFeedCount));
    bool announced = false;
    for (;;) {
        ++round;
        Persistence::save(roundValue(round, kBigCount), u"big"_s);
        Persistence::save(QString::number(round), u"small"_s);
        // Both feed files carry the round that the commit file names. Since the commit comes last,
        // a kill may leave the feed files newer than the cursor but not older.
        Persistence::saveBatch(u"feed"_s,
                               {{u"feedA"_s, Persistence::fileEncoder(roundValue(round, kFeedCount))},
                                {u"feedB"_s, Persistence::fileEncoder(roundValue(round, kFeedCount))}},
                               Persistence::BatchFile{u"cursor"_s, Persistence::fileEncoder(QString::number(round))});
        // Puts the round on disk at once instead of after the delay, so the writer is busy with
        // files nearly all the time and a random kill has a good chance to fall into a write.
        Persistence::flushAll();
        // Said only after the first flush, so the parent does not kill a writer whose folder still
        // lacks some of the files it will read.
        if (!announced) {
            ready();
            announced = true;
        }
    }
}

// Starts crash writers by forking, which costs far less than starting a
// program. Reads tab-separated commands on stdin: "run", folders… (answers
// "ready", pids…, once every writer has its first round on disk) and "reap",
// pids… (answers "reaped", the signal that ended each). It runs no thread of
// its own, so forking it is safe.
int runForkServer() {
    // Nothing outlives the test: the server dies with it, and each writer with the server.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // Taken before any fork, so that a new writer can compare it with its parent.
    const pid_t server = ::getpid();
    char line[65536];
    // Waits for one command per line and leaves the loop when the parent closes its end of the
    // pipe, which is the normal way for the server to finish.
    while (std::fgets(line, sizeof line, stdin)) {
        QList<QByteArray> words = QByteArray(line).trimmed().split('\t');
        const QByteArray command = words.takeFirst();
        QByteArray reply = command == "run" ? "ready" : "reaped";
        if (command == "run") {
            // All writers are forked first and waited for afterwards, so they run at the same time
            // and do not start one after the other.
            QList<int> readyFds;
            for (const QByteArray& dir : std::as_const(words)) {
                int pipeFds[2];
                if (::pipe2(pipeFds, O_CLOEXEC) != 0) return 4;
                // Output still in the buffer would be copied by the fork and could be printed
                // twice, so it is written out first.
                std::fflush(stdout);
                const pid_t pid = ::fork();
                if (pid == 0) {
                    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
                    // The request to die with the parent counts only from the moment it is made.
                    // If the server ended before that, the parent is another process by now, and
                    // the writer leaves by itself. _exit skips the exit handlers copied from the
                    // server.
                    if (::getppid() != server) ::_exit(1);
                    ::close(pipeFds[0]);
                    // One byte through the pipe reports the first round. The function does not
                    // return, so the forked process cannot fall back into the command loop.
                    runCrashWriter(QFile::decodeName(dir),
                                   [fd = pipeFds[1]] { [[maybe_unused]] auto n = ::write(fd, "r", 1); });
                }
                ::close(pipeFds[1]);
                readyFds.append(pipeFds[0]);
                reply += '\t' + QByteArray::number(pid);
            }
            for (int fd : std::as_const(readyFds)) {
                char byte = 0;
                // Waits until this writer has its first round on disk. If it ended without writing
                // its byte, read returns 0, because the server closed its own writing end before
                // the next fork and nobody else holds one. The whole answer then becomes "failed",
                // which the parent does not accept.
                if (::read(fd, &byte, 1) != 1) reply = "failed";
                ::close(fd);
            }
        } else if (command == "reap") {
            for (const QByteArray& pid : std::as_const(words)) {
                int status = 0;
                ::waitpid(pid_t(pid.toInt()), &status, 0);
                // waitpid also clears the ended process away. A writer that left on its own gives
                // -1, so the parent can tell it from one ended by a signal.
                reply += '\t' + QByteArray::number(WIFSIGNALED(status) ? WTERMSIG(status) : -1);
            }
        }
        // Exactly one line for each command, as the parent reads line by line. Into a pipe the
        // output is buffered in blocks, so without the flush the parent would wait in vain.
        std::printf("%s\n", reply.constData());
        std::fflush(stdout);
    }
    return 0;
}

// Saves with a long delay and waits for a termination signal.
int runQuitFlush(const QString& dir) {
    AppPaths::setDataDirectoryForTesting(dir);
    SignalQuitter quitter;
    if (!quitter.isInstalled()) return 3;
    // With an hour's delay the timer cannot write during the test, so any file the parent finds
    // must come from the flush at the end.
    Persistence::Testing::setDebounceDelay(1h);
    Persistence::save(QStringList{u"a"_s, u"b"_s}, u"tasks"_s);
    Persistence::saveBatch(u"feed"_s, {{u"events"_s, Persistence::fileEncoder(QStringList{u"e"_s})}},
                           Persistence::BatchFile{u"syncCursor"_s, Persistence::fileEncoder(u"7"_s)});
    // Runs from within the event loop, so the parent sends its signal only once the loop that has
    // to react to it is running.
    QTimer::singleShot(0, [] {
        std::fputs("ready\n", stdout);
        std::fflush(stdout);
    });
    return QCoreApplication::exec();
}

// In a mount namespace of its own (started under unshare): a small memory file
// system at `dir`, filled up, under the store's writes. Prints what did not
// hold; 77 when no file system can be mounted here.
int runFullDisk(const QString& dir, const QString& unsaved) {
    // 256 KB are quickly filled. The mount needs the rights that unshare gives this process and is
    // visible only in its own mount namespace, so the rest of the machine sees nothing of it.
    if (::mount("tmpfs", QFile::encodeName(dir).constData(), "tmpfs", MS_NOSUID | MS_NODEV, "size=256k") != 0)
        return 77;
    // Made at once: the test tells this run from an unshare that could not start it.
    QDir().mkpath(unsaved);
    AppPaths::setDataDirectoryForTesting(dir);
    Persistence::Testing::setUnsavedDirectory(unsaved);
    Persistence::Testing::useManualClock(true);
    int failed = 0;
    // Notes a condition that does not hold and goes on, so one run reports all of them; the count
    // decides the exit code.
    const auto check = [&failed](bool holds, const char* what) {
        if (holds) return;
        std::fprintf(stderr, "does not hold: %s\n", what);
        ++failed;
    };
    const auto onDisk = [&dir] {
        QFile file(dir + u"/tasks.json"_s);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    QFile filler(dir + u"/filler"_s);
    // Appends blocks until one no longer fits. The flush after each is needed: QFile buffers, and
    // a full disk would otherwise go unnoticed until close. Opening creates the file again after
    // it was removed, so the function serves for the second filling too.
    const auto fill = [&filler] {
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Append)) return false;
        const QByteArray block(4096, 'x');
        while (filler.write(block) == block.size() && filler.flush()) {
        }
        filler.close();
        return true;
    };
    const auto tick = [](std::chrono::milliseconds by) { Persistence::Testing::advanceClock(by); };

    // Written while there is still room, so there is an old file whose survival can be checked.
    Persistence::save(QStringList{u"old"_s}, u"tasks"_s);
    Persistence::flushAll();
    check(onDisk() == R"(["old"])", "the first value written");
    check(fill(), "the disk filled");

    Persistence::save(QStringList{u"new"_s}, u"tasks"_s);
    Persistence::flushAll();
    // Kept as a whole, so that the check after the first new attempt can compare key and error at
    // once.
    Persistence::WriteHealth health = Persistence::writeHealth();
    check(health.failing == QStringList{u"tasks"_s}, "the failing key reported");
    check(health.error == ENOSPC, "a full disk reported");
    check(Persistence::load<QStringList>(u"tasks"_s) == QStringList{u"new"_s}, "the new value kept in memory");
    check(onDisk() == R"(["old"])", "the old file untouched");
    check(!QFile::exists(dir + u"/tasks.json.tmp"_s), "no half-written file left");
    // Tried again a second later, and then two seconds after that.
    tick(1s);
    check(Persistence::writeHealth() == health, "still failing while the disk is full");
    check(filler.remove(), "space made");
    // The attempts come at 0, 1 and 3 seconds. Space is made just after the second, so at 2999 ms
    // the old file must still stand, and the last millisecond brings the write.
    tick(1999ms);
    check(onDisk() == R"(["old"])", "not before the back-off");
    tick(1ms);
    check(onDisk() == R"(["new"])", "written once there is space");
    check(Persistence::writeHealth().failing.isEmpty(), "the failure over");

    // Quitting while the disk is full keeps the value outside the data folder.
    check(fill(), "the disk filled again");
    Persistence::save(QStringList{u"at quit"_s}, u"tasks"_s);
    // Unlike flushAll above, which leaves the value pending in memory, this has to put it
    // somewhere that lasts: the unsaved folder, which lies outside the full file system.
    Persistence::flushForQuit();
    check(onDisk() == R"(["new"])", "the file as it was");
    QFile kept(unsaved + u"/tasks.json"_s);
    check(kept.open(QIODevice::ReadOnly) && kept.readAll() == R"(["at quit"])", "kept for the next start");
    return failed == 0 ? 0 : 1;
}

// Saves with a long delay and ends without ever running the event loop, so
// nothing announces the quit.
int runEndWithoutLoop(const QString& dir) {
    AppPaths::setDataDirectoryForTesting(dir);
    // As the delay will not pass and no event loop runs, the value is still pending on return.
    // Only the end of the application object in main, or something after it, can still write it.
    Persistence::Testing::setDebounceDelay(1h);
    Persistence::save(QStringList{u"a"_s, u"b"_s}, u"tasks"_s);
    return 0;
}

}  // namespace

class TestPersistence : public QObject {
    Q_OBJECT

private:
    // Holds the numbered data folders of all tests and is deleted with the test object.
    QTemporaryDir m_root;
    int m_counter = 0;

private slots:
    void initTestCase() { QVERIFY(m_root.isValid()); }

    void init() {
        // Starts each test as a new process would, with nothing pending or remembered, and on the
        // manual clock. This also runs before each row of a data-driven test, so every row has its
        // own numbered folder and sees no files of the one before.
        Persistence::Testing::reset();
        Persistence::Testing::useManualClock(true);
        g_encodes = 0;
        AppPaths::setDataDirectoryForTesting(m_root.path() + u'/' + QString::number(++m_counter));
    }

    void cleanupTestCase() { Persistence::Testing::reset(); }

    // ---- debounce ------------------------------------------------------------------

    void writesLastValueOfBurstAfterQuietDelay_data() {
        // The times are milliseconds from the start. The steps are all shorter than the delay of
        // 400, so within a row no save may be written before the next one comes.
        QTest::addColumn<QList<int>>("saveTimes");
        QTest::newRow("single save") << QList<int>{0};
        QTest::newRow("two saves 0.1 s apart") << QList<int>{0, 100};
        QTest::newRow("a save every 0.3 s") << QList<int>{0, 300, 600, 900, 1200, 1500, 1800, 2100};
    }

    void writesLastValueOfBurstAfterQuietDelay() {
        QFETCH(QList<int>, saveTimes);
        int now = 0;
        for (int i = 0; i < saveTimes.size(); ++i) {
            // The list holds points in time while the clock takes steps, so the difference is
            // passed: from 300 to 600 it moves by 300.
            advance(saveTimes[i] - now);
            now = saveTimes[i];
            QVERIFY2(!QFile::exists(path(u"k"_s)), "written while saves go on");
            Persistence::save(Counted{i + 1}, u"k"_s);
        }
        // 399 ms after the last save nothing may be there; the next millisecond completes the 400.
        // The file then holds the number of saves, which is the last value: 8 for the eight saves.
        advance(399);
        QVERIFY(!QFile::exists(path(u"k"_s)));
        advance(1);
        QCOMPARE(fileBytes(u"k"_s), QByteArray::number(saveTimes.size()));
        // Values replaced within the burst were not even encoded; the one encoding is for the
        // value that was written.
        QCOMPARE(g_encodes.load(), 1);
    }

    void keysAreDebouncedIndependently() {
        Persistence::save(u"one"_s, u"a"_s);
        advance(200);
        Persistence::save(u"two"_s, u"b"_s);
        // Now at 400 ms: "a", saved at 0, is due, while "b", saved at 200, has to wait until 600.
        // One delay shared by both keys would have put "a" off as well.
        advance(200);
        QCOMPARE(fileBytes(u"a"_s), QByteArray("\"one\""));
        QVERIFY(!QFile::exists(path(u"b"_s)));
        advance(200);
        QCOMPARE(fileBytes(u"b"_s), QByteArray("\"two\""));
    }

    void realTimerWritesWithoutFlush() {
        // The only test in this process that waits for a real timer; QTRY_COMPARE runs the event
        // loop so that it can fire.
        Persistence::Testing::useManualClock(false);
        Persistence::Testing::setDebounceDelay(5ms);
        Persistence::save(QStringList{u"x"_s}, u"k"_s);
        QTRY_COMPARE(fileBytes(u"k"_s), QByteArray("[\"x\"]"));
        QVERIFY(Persistence::Testing::terminationFlushInstalled());
    }

    void flushAllWritesEverythingAndNothingWhenIdle() {
        // With nothing pending the flush must not create a file, not even an empty one.
        Persistence::flushAll();
        QVERIFY(folderEntries().isEmpty());
        Persistence::save(1, u"a"_s);
        Persistence::saveBatch(u"feed"_s, {{u"b"_s, Persistence::fileEncoder(2)}},
                               Persistence::BatchFile{u"c"_s, Persistence::fileEncoder(3)});
        Persistence::flushAll();
        QCOMPARE(folderEntries(), (QStringList{u"a.json"_s, u"b.json"_s, u"c.json"_s}));
        // Nothing is left armed: the timers of flushed keys do not write again.
        writeRaw(u"a"_s, "9");
        // Well past the delay of 400 ms. A timer left over from the saves above would write 1 over
        // the 9 put there by hand.
        advance(1000);
        QCOMPARE(fileBytes(u"a"_s), QByteArray("9"));
    }

    // ---- loading -------------------------------------------------------------------------

    void loadSeesPendingValueThenFile() {
        // Dates are stored in whole seconds: the 789 ms at the end are lost. The load gives the
        // shortened date even while the value is only pending, so a caller sees the same before
        // and after the write.
        const Note note{u"hello"_s, QDateTime::fromMSecsSinceEpoch(1772373909789, Qt::UTC)};
        const Note stored{note.text, QDateTime::fromMSecsSinceEpoch(1772373909000, Qt::UTC)};
        Persistence::save(note, u"note"_s);
        QCOMPARE(Persistence::load<Note>(u"note"_s), stored);
        QVERIFY(!QFile::exists(path(u"note"_s)));
        // Another thread that loads after the save sees it too.
        std::optional<Note> fromThread;
        // The thread writes into fromThread, so it is waited for before the value is read; the
        // scoped pointer deletes it at the end of the test.
        QScopedPointer<QThread> reader(QThread::create([&] { fromThread = Persistence::load<Note>(u"note"_s); }));
        reader->start();
        QVERIFY(reader->wait(5000));
        QCOMPARE(fromThread, stored);
        // A load does not consume the pending value.
        advance(400);
        QCOMPARE(fileBytes(u"note"_s), QByteArray(R"({"text":"hello","at":"2026-03-01T14:05:09Z"})"));
        QCOMPARE(Persistence::load<Note>(u"note"_s), stored);
    }

    void pendingValueThatCannotEncode() {
        Persistence::save(QList<double>{1.5}, u"k"_s);
        Persistence::flushAll();
        LogCapture log;
        // JSON has no form for NaN. While this value is pending a load gives nothing, and not the
        // older 1.5 from the file, which the save was meant to replace.
        Persistence::save(QList<double>{qQNaN()}, u"k"_s);
        QCOMPARE(Persistence::load<QList<double>>(u"k"_s), std::nullopt);
        Persistence::flushAll();
        // One line, from the flush; the load before it logged nothing. A value that cannot be
        // encoded is given up and not tried again, so the load at the end reads the old file once
        // more.
        QCOMPARE(log.lines(), QStringList{u"Persistence save failed for k: Unable to encode a non-finite number"_s});
        QCOMPARE(fileBytes(u"k"_s), QByteArray("[1.5]"));
        QCOMPARE(Persistence::load<QList<double>>(u"k"_s), QList<double>{1.5});
    }

    void unreadableFileIsMovedAside_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("movedAside");
        QTest::newRow("missing required key") << QByteArray(R"({"text":"a"})") << true;
        QTest::newRow("other shape") << QByteArray(R"(["a"])") << true;
        // The store writes whole seconds and accepts nothing else on reading: a fraction of a
        // second makes the file unreadable.
        QTest::newRow("fractional date") << QByteArray(R"({"text":"a","at":"2026-03-01T14:05:09.5Z"})") << true;
        QTest::newRow("bad JSON") << QByteArray(R"({"text":)") << true;
        QTest::newRow("empty file") << QByteArray() << true;
        // null decodes to an absent value. The load gives nothing, as in the other rows, but the
        // file is in order and stays where it is.
        QTest::newRow("null is a saved absent value") << QByteArray("null") << false;
    }

    void unreadableFileIsMovedAside() {
        QFETCH(QByteArray, content);
        QFETCH(bool, movedAside);
        writeRaw(u"tasks"_s, content);
        LogCapture log;
        QCOMPARE(Persistence::load<Note>(u"tasks"_s), std::nullopt);
        QStringList entries = folderEntries();
        if (!movedAside) {
            QVERIFY(log.lines().isEmpty());
            QCOMPARE(entries, QStringList{u"tasks.json"_s});
            return;
        }
        QCOMPARE(entries.size(), 1);
        const QString aside = entries.first();
        // The new name ends in a UTC time to the second, for example
        // tasks.json.corrupt-20260301T140509Z.
        QVERIFY2(QRegularExpression(u"^tasks\\.json\\.corrupt-\\d{8}T\\d{6}Z$"_s).match(aside).hasMatch(),
                 qPrintable(aside));
        QCOMPARE(log.lines().size(), 1);
        QVERIFY2(log.lines().first().contains(u"moved it aside as "_s + aside), qPrintable(log.lines().first()));
        // The next save writes a fresh file; the user's old bytes stay on disk.
        const Note note{u"new"_s, QDateTime::fromSecsSinceEpoch(0, Qt::UTC)};
        Persistence::save(note, u"tasks"_s);
        Persistence::flushAll();
        QCOMPARE(Persistence::load<Note>(u"tasks"_s), note);
        QFile kept(Persistence::directory() + u'/' + aside);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), content);
    }

    void secondCorruptionGetsItsOwnName() {
        // Two broken files set aside within one second would get the same name, so the second one
        // ends in -2. The pair is repeated when the second turned in between, up to ten times; the
        // tenth attempt has to match.
        for (int attempt = 1;; ++attempt) {
            LogCapture log;
            writeRaw(u"tasks"_s, "x");
            QCOMPARE(Persistence::load<Note>(u"tasks"_s), std::nullopt);
            writeRaw(u"tasks"_s, "y");
            QCOMPARE(Persistence::load<Note>(u"tasks"_s), std::nullopt);
            const QStringList entries = folderEntries();
            QCOMPARE(entries.size(), 2);
            QCOMPARE(log.lines().size(), 2);
            // The names hold the second: when the clock's second turned between the two, the
            // second file has a later time of its own, and the pair is made again.
            if (entries.at(1) != entries.at(0) + u"-2"_s && attempt < 10) {
                QVERIFY2(entries.at(1) > entries.at(0), qPrintable(entries.join(u", "_s)));
                // Empties the folder, so the next attempt again finds exactly its own two files.
                for (const QString& entry : entries) QVERIFY(QFile::remove(Persistence::directory() + u'/' + entry));
                continue;
            }
            QCOMPARE(entries.at(1), entries.at(0) + u"-2"_s);
            break;
        }
    }

    void failedWriteKeepsOldFile() {
        Persistence::save(u"old"_s, u"k"_s);
        Persistence::flushAll();
        // A file-size limit makes the write fail as a full disk would.
        struct rlimit previous;
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &previous), 0);
        // Going over the limit raises SIGXFSZ, which ends the process by default. Once ignored,
        // the write merely returns an error, as it does on a full disk.
        const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = previous;
        // Only the soft limit is lowered, so the process may raise it again without special
        // rights.
        small.rlim_cur = 1024;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        LogCapture log;
        // A thousand elements of at least six bytes each with quotes and comma, so far more than
        // the 1024 bytes allowed.
        Persistence::save(roundValue(1, 1000), u"k"_s);
        Persistence::flushAll();
        // Limit and handler are put back before any check, because a failing check leaves the
        // function at once and the later tests would run with the limit.
        setrlimit(RLIMIT_FSIZE, &previous);
        std::signal(SIGXFSZ, previousHandler);
        QCOMPARE(log.lines().size(), 1);
        QVERIFY2(log.lines().first().startsWith(u"Persistence save failed for k: Could not write k.json.tmp: "_s),
                 qPrintable(log.lines().first()));
        // The new value goes to k.json.tmp first, so the failed write touched only that, and the
        // unfinished file is removed again.
        QCOMPARE(fileBytes(u"k"_s), QByteArray("\"old\""));
        QCOMPARE(folderEntries(), QStringList{u"k.json"_s});
    }

    // A real full disk: a small memory file system, filled up, in a mount
    // namespace of a child's own. The write fails and stays pending, says why,
    // is tried again with a back-off and lands once there is space; at quit it
    // is kept outside the data folder, and the next start takes it back.
    void fullDiskKeepsTheChangeAndTriesAgain() {
        const QString dir = m_root.path() + u"/full"_s;
        const QString unsaved = m_root.path() + u"/unsaved"_s;
        QVERIFY(QDir().mkpath(dir));
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        // unshare starts this program in a mount namespace of its own, where it counts as root and
        // may mount. The five arguments it gets, its own name included, are what main tests for
        // this mode.
        child.start(u"unshare"_s, {u"--map-root-user"_s, u"--mount"_s, QCoreApplication::applicationFilePath(),
                                   u"--child"_s, u"full-disk"_s, dir, unsaved});
        if (!child.waitForStarted()) QSKIP("unshare is not here: no file system can be mounted for the test");
        QVERIFY(child.waitForFinished(60000));
        // Two ways to learn that the machine does not allow this: the child's own code 77, or no
        // unsaved folder, which means that unshare failed before the child could create it.
        if (child.exitCode() == 77 || !QFile::exists(unsaved)) QSKIP("this machine lets no test mount a file system");
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);

        // The next start, here in a folder of its own: the kept value is pending again and lands.
        Persistence::Testing::setUnsavedDirectory(unsaved);
        // The kept value comes back as a pending one, so a load sees it before it is on disk. It
        // is due at once, which is why advancing the clock by 0 is enough, and the kept copy goes
        // away when it has landed.
        Persistence::takeBackUnsaved();
        QCOMPARE(Persistence::load<QStringList>(u"tasks"_s), QStringList{u"at quit"_s});
        advance(0);
        QCOMPARE(fileBytes(u"tasks"_s), QByteArray(R"(["at quit"])"));
        QVERIFY(!QFile::exists(unsaved + u"/tasks.json"_s));
        Persistence::Testing::setUnsavedDirectory(QString());
    }

    // The data folder and its files are the user's alone, those of earlier versions included.
    void dataIsTheOwnersOnly() {
        const QString dir = m_root.path() + u"/legacy"_s;
        QVERIFY(QDir().mkpath(dir));
        QFile old(dir + u"/tasks.json"_s);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("[]");
        old.close();
        ::chmod(QFile::encodeName(dir).constData(), 0755);
        ::chmod(QFile::encodeName(old.fileName()).constData(), 0644);
        AppPaths::setDataDirectoryForTesting(dir);
        Persistence::save(1, u"k"_s);
        Persistence::flushAll();
        // A file that cannot be read gives 07777. The mask leaves at most 0777 for a real one, so
        // a missing file equals no expected mode.
        const auto mode = [](const QString& p) {
            struct stat st {};
            return ::stat(QFile::encodeName(p).constData(), &st) == 0 ? st.st_mode & 0777 : mode_t(07777);
        };
        // The folder was made with 0755 and the file with 0644; both have lost the rights of group
        // and others, although only another key, "k", was saved.
        QCOMPARE(mode(dir), mode_t(0700));
        QCOMPARE(mode(old.fileName()), mode_t(0600));
        QCOMPARE(mode(path(u"k"_s)), mode_t(0600));
        // The old file is still read: an empty list, not an absent value.
        QCOMPARE(Persistence::load<QStringList>(u"tasks"_s), QStringList());
    }

    // The settings file is the user's alone too, in a folder of the user's alone:
    // one an earlier version left open, one not there yet, and after a write.
    void settingsAreTheOwnersOnly() {
        const auto mode = [](const QString& p) {
            struct stat st {};
            return ::stat(QFile::encodeName(p).constData(), &st) == 0 ? st.st_mode & 0777 : mode_t(07777);
        };
        const QString dir = m_root.path() + u"/config/Plenwick"_s;
        const QString file = dir + u"/Plenwick.conf"_s;
        {
            // The inner scope matters: QSettings writes its file at the latest when it is
            // destroyed, and the modes set below need a file to act on.
            QSettings earlier(file, QSettings::NativeFormat);
            earlier.setValue(u"plenwick.inverses"_s, u"recipe"_s);
        }
        ::chmod(QFile::encodeName(dir).constData(), 0755);
        ::chmod(QFile::encodeName(file).constData(), 0644);
        QVERIFY(AppPaths::makeSettingsPrivate(file));
        QCOMPARE(mode(dir), mode_t(0700));
        QCOMPARE(mode(file), mode_t(0600));
        {
            // Written once more through QSettings, since saving may put a new file in the old
            // one's place; the mode is therefore checked again afterwards.
            QSettings later(file, QSettings::NativeFormat);
            QCOMPARE(later.value(u"plenwick.inverses"_s).toString(), u"recipe"_s);
            later.setValue(u"another"_s, 1);
        }
        QCOMPARE(mode(file), mode_t(0600));

        // Neither the folder nor the file is there yet. The call has to create both with the
        // narrow modes, so that the first write of QSettings finds the file and keeps its mode.
        const QString fresh = m_root.path() + u"/fresh/Plenwick/Plenwick.conf"_s;
        QVERIFY(AppPaths::makeSettingsPrivate(fresh));
        QCOMPARE(mode(fresh), mode_t(0600));
        QCOMPARE(mode(m_root.path() + u"/fresh/Plenwick"_s), mode_t(0700));
        {
            QSettings first(fresh, QSettings::NativeFormat);
            first.setValue(u"a"_s, 1);
        }
        QCOMPARE(mode(fresh), mode_t(0600));
    }

    void failedWriteIntoMissingFolderIsLogged() {
        // A folder that cannot exist: its parent is a file.
        writeRaw(u"blocker"_s, "");
        // path uses the current data folder, so it is evaluated before the call changes that
        // folder; afterwards "k" would have to lie beneath a plain file.
        AppPaths::setDataDirectoryForTesting(path(u"blocker"_s) + u"/Plenwick"_s);
        LogCapture log;
        Persistence::save(1, u"k"_s);
        Persistence::flushAll();
        QCOMPARE(log.lines().size(), 1);
        QVERIFY(log.lines().first().startsWith(u"Persistence save failed for k: Could not create k.json.tmp: "_s));
        // Kept in memory, to be tried again.
        QCOMPARE(Persistence::load<int>(u"k"_s), 1);
    }

    // ---- batches -------------------------------------------------------------------------

    void batchWritesFilesInOrderThenCommit() {
        auto calls = std::make_shared<QStringList>();
        // The files are given as c, a, b, so an order by name would be noticed.
        Persistence::saveBatch(u"feed"_s,
                               {{u"c"_s, recording(calls, u"c"_s, "3")},
                                {u"a"_s, recording(calls, u"a"_s, "1")},
                                {u"b"_s, recording(calls, u"b"_s, "2")}},
                               Persistence::BatchFile{u"cursor"_s, recording(calls, u"cursor"_s, "\"9\"")});
        advance(399);
        QVERIFY(calls->isEmpty());
        // A load of a pending file runs its encoder, which leaves an entry in the log. That is why
        // the log is cleared before the write whose order is checked.
        QCOMPARE(Persistence::load<int>(u"a"_s), 1);
        QCOMPARE(Persistence::load<QString>(u"cursor"_s), u"9"_s);
        calls->clear();
        advance(1);
        QCOMPARE(*calls, (QStringList{u"c"_s, u"a"_s, u"b"_s, u"cursor"_s}));
        QCOMPARE(fileBytes(u"cursor"_s), QByteArray("\"9\""));
    }

    void batchWithFailingFileKeepsPreviousCommit() {
        auto calls = std::make_shared<QStringList>();
        // Leaves a first commit "1" on disk, which the failing batch below must not replace.
        Persistence::saveBatch(u"feed"_s, {{u"a"_s, recording(calls, u"a"_s, "0")}},
                               Persistence::BatchFile{u"cursor"_s, recording(calls, u"cursor"_s, "\"1\"")});
        Persistence::flushAll();
        LogCapture log;
        calls->clear();
        Persistence::saveBatch(u"feed"_s,
                               {{u"a"_s, recording(calls, u"a"_s, "1")},
                                {u"b"_s, failing(calls, u"b"_s)},
                                {u"c"_s, recording(calls, u"c"_s, "3")}},
                               Persistence::BatchFile{u"cursor"_s, recording(calls, u"cursor"_s, "\"2\"")});
        advance(400);
        // The failure of b does not stop c, but the commit is not even encoded. New feed files
        // with an old cursor are allowed; a cursor ahead of its files is not.
        QCOMPARE(*calls, (QStringList{u"a"_s, u"b"_s, u"c"_s}));
        QCOMPARE(log.lines(), QStringList{u"Persistence save failed for b: cannot encode"_s});
        QCOMPARE(fileBytes(u"a"_s), QByteArray("1"));
        QVERIFY(!QFile::exists(path(u"b"_s)));
        QCOMPARE(fileBytes(u"c"_s), QByteArray("3"));
        QCOMPARE(fileBytes(u"cursor"_s), QByteArray("\"1\""));
    }

    void batchesOfOneNameMerge_data() {
        QTest::addColumn<bool>("secondHasCommit");
        QTest::newRow("second call with a commit") << true;
        QTest::newRow("second call without one") << false;
    }

    void batchesOfOneNameMerge() {
        QFETCH(bool, secondHasCommit);
        auto calls = std::make_shared<QStringList>();
        Persistence::saveBatch(u"feed"_s,
                               {{u"a"_s, recording(calls, u"a"_s, "1")}, {u"b"_s, recording(calls, u"b"_s, "1")}},
                               Persistence::BatchFile{u"cursor"_s, recording(calls, u"cursor"_s, "\"1\"")});
        // The second call comes within the delay, so it joins the pending batch, and the 400 ms
        // begin again from here.
        advance(200);
        std::optional<Persistence::BatchFile> commit;
        if (secondHasCommit) commit = Persistence::BatchFile{u"cursor"_s, recording(calls, u"cursor"_s, "\"2\"")};
        Persistence::saveBatch(
            u"feed"_s, {{u"c"_s, recording(calls, u"c"_s, "2")}, {u"b"_s, recording(calls, u"b"_s, "2")}}, commit);
        advance(399);
        QVERIFY(calls->isEmpty());
        advance(1);
        // b keeps the place it had in the first call but is encoded once, with the newer content
        // "2"; c, which is new, goes to the end, and the commit still comes last.
        QCOMPARE(*calls, (QStringList{u"a"_s, u"b"_s, u"c"_s, u"cursor"_s}));
        QCOMPARE(fileBytes(u"b"_s), QByteArray("2"));
        // A second call without a commit does not withdraw the first one's: the cursor "1" is
        // written.
        QCOMPARE(fileBytes(u"cursor"_s), secondHasCommit ? QByteArray("\"2\"") : QByteArray("\"1\""));
    }

    // ---- memo and typed accessors ---------------------------------------------------------

    void memoLoadReadsEachKeyOnce() {
        writeRaw(u"x"_s, "\"a\"");
        QCOMPARE(Persistence::memoLoad<QString>(u"x"_s), u"a"_s);
        writeRaw(u"x"_s, "\"b\"");
        // An ordinary save does not touch the memo either, so the first value read, "a", remains,
        // whatever the file or the pending value says.
        Persistence::save(u"c"_s, u"x"_s);
        QCOMPARE(Persistence::memoLoad<QString>(u"x"_s), u"a"_s);
        // Found absent, stays absent until a typed accessor writes it.
        QCOMPARE(Persistence::memoLoad<QString>(u"y"_s), std::nullopt);
        Persistence::save(u"now"_s, u"y"_s);
        Persistence::flushAll();
        QCOMPARE(Persistence::memoLoad<QString>(u"y"_s), std::nullopt);
        // Another type than the one in the memo gives absent.
        QCOMPARE(Persistence::memoLoad<int>(u"x"_s), std::nullopt);
    }

    void syncOwner() {
        QCOMPARE(Persistence::syncOwner(), std::nullopt);
        Persistence::setSyncOwner(u"user-1"_s);
        // Seen straight away, before the flush: unlike save, the typed accessor changes the memo
        // too.
        QCOMPARE(Persistence::syncOwner(), u"user-1"_s);
        Persistence::flushAll();
        QCOMPARE(fileBytes(Persistence::Key::syncOwner), QByteArray("\"user-1\""));
        // An empty owner means none. The file is deleted in the call itself, as the next check
        // comes without a flush.
        Persistence::setSyncOwner(u""_s);
        QVERIFY(!QFile::exists(path(Persistence::Key::syncOwner)));
        QCOMPARE(Persistence::syncOwner(), std::nullopt);
        // Clearing also drops an owner still waiting to be written.
        Persistence::setSyncOwner(u"user-2"_s);
        Persistence::setSyncOwner(std::nullopt);
        Persistence::flushAll();
        QVERIFY(!QFile::exists(path(Persistence::Key::syncOwner)));
    }

    void unreadableSyncOwner_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("an empty text") << QByteArray("\"\"");
        QTest::newRow("cut short") << QByteArray("\"user-");
        QTest::newRow("no text") << QByteArray("42");
        QTest::newRow("nothing") << QByteArray();
    }

    // Whose data this is cannot be told: it counts as another user's, is set
    // aside, and a restart before the next sign-in still knows.
    void unreadableSyncOwner() {
        QFETCH(QByteArray, content);
        writeRaw(Persistence::Key::syncOwner, content);
        LogCapture log;
        // Not reported as absent, since that would look like a folder without an owner. The row
        // with an empty text is valid JSON but still names nobody, and is treated like the broken
        // ones.
        QCOMPARE(Persistence::syncOwner(), QString(Persistence::unreadableOwner));
        QCOMPARE(log.lines().size(), 2);
        QVERIFY2(log.lines().first().contains(u"moved it aside"_s), qPrintable(log.lines().first()));
        QCOMPARE(log.lines().last(),
                 u"Persistence: the owner of the local data could not be read; it counts as another user"_s);
        Persistence::flushAll();
        // The file set aside and a new owner file. The new one records that the owner is unknown,
        // which is how the reset below, standing for a restart, still finds it.
        QCOMPARE(folderEntries().size(), 2);
        Persistence::Testing::reset();
        QCOMPARE(Persistence::syncOwner(), QString(Persistence::unreadableOwner));
        Persistence::setSyncOwner(u"user-1"_s);
        QCOMPARE(Persistence::syncOwner(), u"user-1"_s);
    }

    void listAndMapAccessors() {
        // An empty list is a value and is written as [], unlike the empty sync owner, which
        // deletes its file.
        Persistence::setDeferredRemovals({});
        Persistence::setSecretsMeta({{u"slack|T1"_s, {u"abc"_s, QDateTime::fromSecsSinceEpoch(1772373909, Qt::UTC)}}});
        // A member without a value is left out of the object, so the second stamp becomes {}; the
        // comparison at the end expects it to be read back as an empty stamp.
        Persistence::setDigestStamps({{u"digest.morning"_s, {u"2026-03-01"_s, std::nullopt}}, {u"digest.eod"_s, {}}});
        Persistence::flushAll();
        QCOMPARE(fileBytes(Persistence::Key::deferredRemovals), QByteArray("[]"));
        QCOMPARE(fileBytes(Persistence::Key::secretsMeta),
                 QByteArray(R"({"slack|T1":{"hash":"abc","updatedAt":"2026-03-01T14:05:09Z"}})"));
        // A dictionary's members come out in no fixed order.
        QCOMPARE(json::parse(fileBytes(Persistence::Key::digestStamps)),
                 json::parse(R"({"digest.eod":{},"digest.morning":{"firedOn":"2026-03-01"}})"));
        // A new process reads them back from disk.
        Persistence::Testing::reset();
        QCOMPARE(Persistence::deferredRemovals(), QStringList());
        QCOMPARE(Persistence::secretsMeta().value(u"slack|T1"_s).hash, u"abc"_s);
        QCOMPARE(Persistence::digestStamps().value(u"digest.morning"_s).firedOn, u"2026-03-01"_s);
        QCOMPARE(Persistence::digestStamps().value(u"digest.eod"_s), Persistence::DigestStamp{});
        // A stamp without its required hash fails the whole map.
        Persistence::Testing::reset();
        // The store is reset before this, because a map already in the memo would hide the file.
        // One bad entry makes the whole map come back empty; it is not read in part.
        writeRaw(Persistence::Key::secretsMeta, R"({"k":{"updatedAt":"2026-03-01T14:05:09Z"}})");
        {
            LogCapture log;
            QVERIFY(Persistence::secretsMeta().isEmpty());
            QCOMPARE(log.lines().size(), 1);
        }
        // The accessors' writes are what later reads see.
        Persistence::setDeferredRemovals({u"google|a"_s});
        QCOMPARE(Persistence::deferredRemovals(), QStringList{u"google|a"_s});
    }

    void deviceId_data() {
        QTest::addColumn<QByteArray>("stored");  // null: no file
        QTest::addColumn<bool>("kept");
        QTest::newRow("first launch") << QByteArray() << false;
        QTest::newRow("stored id") << QByteArray("\"0C6E1F0A-1111-4222-8333-944455556666\"") << true;
        QTest::newRow("empty text") << QByteArray("\"\"") << false;
        QTest::newRow("not a text") << QByteArray("42") << false;
    }

    void deviceId() {
        QFETCH(QByteArray, stored);
        QFETCH(bool, kept);
        // A null array stands for no file at all; only the other rows put one on disk.
        if (!stored.isNull()) writeRaw(Persistence::Key::deviceId, stored);
        LogCapture log;
        const QString id = Persistence::cachedDeviceId();
        if (kept) {
            // The stored id is returned character by character, without its quotation marks; it is
            // not changed into another spelling.
            QCOMPARE(id.toUtf8(), stored.mid(1, stored.size() - 2));
        } else {
            // A new id is a UUID in capitals without braces.
            QVERIFY2(QRegularExpression(u"^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"_s)
                         .match(id)
                         .hasMatch(),
                     qPrintable(id));
            // Saved like any value: only once the delay has passed.
            QCOMPARE(fileBytes(Persistence::Key::deviceId), stored == "42" ? QByteArray() : stored);
            advance(400);
        }
        // Only 42 is unreadable: it is logged and moved aside, so no file is left before the
        // write. The empty text decodes well and is just not used as an id, so it stays until the
        // new one replaces it.
        QCOMPARE(log.lines().size(), stored == "42" ? 1 : 0);
        QCOMPARE(fileBytes(Persistence::Key::deviceId), '"' + id.toUtf8() + '"');
        QCOMPARE(Persistence::cachedDeviceId(), id);
        // The next launch reads the same id.
        Persistence::Testing::reset();
        QCOMPARE(Persistence::cachedDeviceId(), id);
    }

    void deviceIdIsOneValueAcrossThreads() {
        // Made at full size beforehand, so each thread fills an element of its own and the list
        // does not grow while they run.
        QList<QString> ids(8);
        QList<QThread*> threads;
        for (int i = 0; i < 8; ++i)
            threads.append(QThread::create([&ids, i] { ids[i] = Persistence::cachedDeviceId(); }));
        for (QThread* t : threads) t->start();
        for (QThread* t : threads) {
            QVERIFY(t->wait(5000));
            delete t;
        }
        // No file exists at the start, so all eight may find the id missing at once; still only
        // one may be made.
        QCOMPARE(QSet<QString>(ids.begin(), ids.end()).size(), 1);
    }

    // ---- wipe ---------------------------------------------------------------------------------

    void wipeDeletesThePreviousUsersFiles() {
        // In the order of their names, as folderEntries returns them.
        const QStringList survivors{u"avatars.json"_s,         u"deviceId.json"_s,
                                    u"digestStamps.json"_s,    u"dismissedFirefliesItems.json"_s,
                                    u"feedCollections.json"_s, u"firefliesConnections.json"_s,
                                    u"firefliesItems.json"_s};
        const QStringList all{u"accounts"_s,
                              u"tasks"_s,
                              u"linearConnections"_s,
                              u"slackConnections"_s,
                              u"githubConnections"_s,
                              u"firefliesConnections"_s,
                              u"dismissedLinearIssues"_s,
                              u"dismissedSlackMessages"_s,
                              u"dismissedGitHubItems"_s,
                              u"dismissedFirefliesItems"_s,
                              u"invitesNotified"_s,
                              u"pendingReplies"_s,
                              u"notices"_s,
                              u"settings"_s,
                              u"syncOwner"_s,
                              u"deviceId"_s,
                              u"deferredRemovals"_s,
                              u"secretsMeta"_s,
                              u"digestStamps"_s,
                              u"syncEngineState"_s,
                              u"events"_s,
                              u"calendarSources"_s,
                              u"linearIssues"_s,
                              u"githubItems"_s,
                              u"firefliesItems"_s,
                              u"syncCursor"_s,
                              u"feedCollections"_s,
                              u"plenwickToday"_s,
                              u"slackNames"_s,
                              u"avatars"_s,
                              u"peopleDirectories"_s,
                              u"calendars"_s};
        // Makes a change to the list above a deliberate one: who adds a key must also decide
        // whether it survives a wipe.
        QCOMPARE(all.size(), 32);
        for (const QString& key : all) writeRaw(key, "[\"x\"]");
        // Fills the memo on purpose, so the check after the wipe shows that the remembered value
        // went away with the file.
        QCOMPARE(Persistence::deferredRemovals(), QStringList{u"x"_s});
        LogCapture log;
        Persistence::wipeAll();
        QCOMPARE(folderEntries(), survivors);
        QVERIFY(Persistence::deferredRemovals().isEmpty());
        // Absent in the memo even when a file appears behind the store's back.
        writeRaw(Persistence::Key::syncOwner, "\"someone\"");
        QCOMPARE(Persistence::syncOwner(), std::nullopt);
        // This file was put there by hand, so it is taken away again before the folder is compared
        // once more.
        QFile::remove(path(Persistence::Key::syncOwner));
        // The second wipe finds most files gone already. That is no error, so nothing may be
        // logged.
        Persistence::wipeAll();
        QCOMPARE(folderEntries(), survivors);
        QVERIFY(log.lines().isEmpty());
    }

    void wipeCancelsPendingWrites() {
        Persistence::save(QStringList{u"task"_s}, Persistence::Key::tasks);
        Persistence::setSyncOwner(u"old-user"_s);
        Persistence::setSecretsMeta({{u"k"_s, {u"h"_s, QDateTime::fromSecsSinceEpoch(0, Qt::UTC)}}});
        Persistence::save(QStringList{u"kept"_s}, Persistence::Key::avatars);
        // One batch holds both kinds: events and the commit belong to the previous user and must
        // go, while firefliesItems survives a wipe and must still be written.
        Persistence::saveBatch(Persistence::feedBatch,
                               {{Persistence::Key::events, Persistence::fileEncoder(QStringList{u"e"_s})},
                                {Persistence::Key::firefliesItems, Persistence::fileEncoder(QStringList{u"f"_s})}},
                               Persistence::BatchFile{Persistence::Key::syncCursor, Persistence::fileEncoder(u"5"_s)});
        Persistence::saveBatch(u"other"_s, {{Persistence::Key::linearIssues, Persistence::fileEncoder(1)}});
        Persistence::wipeAll();
        QCOMPARE(Persistence::load<QStringList>(Persistence::Key::tasks), std::nullopt);
        QCOMPARE(Persistence::load<QStringList>(Persistence::Key::events), std::nullopt);
        QCOMPARE(Persistence::load<QString>(Persistence::Key::syncCursor), std::nullopt);
        QCOMPARE(Persistence::syncOwner(), std::nullopt);
        QVERIFY(Persistence::secretsMeta().isEmpty());
        // The full delay and a flush on top: neither a timer nor the flush may bring back a value
        // the wipe cancelled.
        advance(400);
        Persistence::flushAll();
        QCOMPARE(folderEntries(), (QStringList{u"avatars.json"_s, u"firefliesItems.json"_s}));
        // Saves after the wipe land as usual.
        Persistence::save(QStringList{}, Persistence::Key::tasks);
        advance(400);
        QCOMPARE(fileBytes(Persistence::Key::tasks), QByteArray("[]"));
    }

    // ---- threads -------------------------------------------------------------------------------

    void savesAndLoadsFromManyThreads() {
        QList<QThread*> threads;
        std::atomic<int> mismatches{0};
        for (int t = 0; t < 8; ++t) {
            threads.append(QThread::create([t, &mismatches] {
                const QString key = u"t"_s + QString::number(t);
                for (int i = 0; i < 200; ++i) {
                    // Each thread has its own key, so it must read back exactly what it has just
                    // saved, whatever the others do and even while a flush is under way.
                    Persistence::save(i, key);
                    if (Persistence::load<int>(key) != i) ++mismatches;
                    // Nobody writes this key. All threads look it up in the shared memo at the
                    // same time and must find it absent.
                    if (Persistence::memoLoad<int>(u"shared"_s).has_value()) ++mismatches;
                    if (i == 100) Persistence::flushAll();
                }
            }));
        }
        for (QThread* t : threads) t->start();
        for (QThread* t : threads) {
            // A QThread must not be deleted while it runs, so the end is waited for first.
            QVERIFY(t->wait(20000));
            delete t;
        }
        QCOMPARE(mismatches.load(), 0);
        Persistence::flushAll();
        for (int t = 0; t < 8; ++t) QCOMPARE(fileBytes(u"t"_s + QString::number(t)), QByteArray("199"));
    }

    // ---- quit and crash ------------------------------------------------------------------------

    void flushesPendingWritesWhenTerminated_data() {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
    }

    void flushesPendingWritesWhenTerminated() {
        QFETCH(int, signal);
        // The child gets this test's own folder, so its files can be read here with fileBytes.
        const QString dir = Persistence::directory();
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {u"--child"_s, u"quit-flush"_s, dir});
        QVERIFY(child.waitForStarted());
        QVERIFY(child.waitForReadyRead(10000));
        QCOMPARE(child.readLine(), QByteArray("ready\n"));
        // The child has saved but written nothing yet, so what is found below was written after
        // the signal.
        QVERIFY(folderEntries().isEmpty());
        ::kill(pid_t(child.processId()), signal);
        QVERIFY(child.waitForFinished(10000));
        // A normal exit shows that the signal was turned into an orderly quit; a process killed by
        // it would be reported as crashed.
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
        QCOMPARE(fileBytes(u"tasks"_s), QByteArray(R"(["a","b"])"));
        QCOMPARE(fileBytes(u"events"_s), QByteArray(R"(["e"])"));
        QCOMPARE(fileBytes(u"syncCursor"_s), QByteArray("\"7\""));
    }

    // An application object that ends without its loop (no quit announced)
    // still leaves nothing pending behind.
    void flushesPendingWritesWhenTheApplicationEnds() {
        const QString dir = Persistence::directory();
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(QCoreApplication::applicationFilePath(), {u"--child"_s, u"end-without-loop"_s, dir});
        QVERIFY(child.waitForFinished(30000));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
        QCOMPARE(fileBytes(u"tasks"_s), QByteArray(R"(["a","b"])"));
    }

    void filesSurviveKillsWhole() {
        // Several writers at once, each in its own folder, killed at random moments.
        constexpr int kWriters = 4;
        constexpr int kRounds = 50;
        // The highest round found so far in each writer's folder; later rounds may not fall below
        // it.
        struct Seen {
            qint64 big = 0, small = 0, cursor = 0;
        };
        // A kill ends the process, not the machine: what is checked is what the
        // page cache holds, so a memory file system (no slow syncs) serves as well.
        const QString base = QFileInfo(u"/dev/shm"_s).isWritable() ? u"/dev/shm"_s : Persistence::directory();
        QTemporaryDir scratch(base + u"/plenwick-crash-XXXXXX"_s);
        QVERIFY(scratch.isValid());
        QList<QString> dirs;
        QList<Seen> seen(kWriters);
        for (int w = 0; w < kWriters; ++w) {
            dirs.append(scratch.path() + u"/writer"_s + QString::number(w));
            QVERIFY(QDir().mkpath(dirs.last()));
        }
        // Reads the files directly, since a load through the store would move a broken one aside
        // and looks in another folder. -2 means no file and -1 no complete round; both fail the
        // check for more than 0, and the message shows which it was.
        auto readList = [](const QString& dir, const QString& key, int count) -> qint64 {
            QFile f(dir + u'/' + key + u".json"_s);
            if (!f.open(QIODevice::ReadOnly)) return -2;
            try {
                return roundOf(Persistence::decoder.decode<QStringList>(f.readAll()), count);
            } catch (const json::DecodeError&) {
                return -1;
            }
        };
        // The writer stores its numbers as JSON texts, so the file is decoded as a text and then
        // converted; a text that is no number counts as broken.
        auto readNumber = [](const QString& dir, const QString& key) -> qint64 {
            QFile f(dir + u'/' + key + u".json"_s);
            if (!f.open(QIODevice::ReadOnly)) return -2;
            try {
                bool ok = false;
                const qint64 n = Persistence::decoder.decode<QString>(f.readAll()).toLongLong(&ok);
                return ok ? n : -1;
            } catch (const json::DecodeError&) {
                return -1;
            }
        };
        QProcess server;
        server.start(QCoreApplication::applicationFilePath(), {u"--child"_s, u"fork-server"_s, base});
        QVERIFY(server.waitForStarted());
        // Collects input until a whole line is there and gives up with an empty answer when
        // nothing comes for ten seconds; the checks on the answer then fail.
        auto answer = [&server]() -> QByteArray {
            while (!server.canReadLine())
                if (!server.waitForReadyRead(10000)) return {};
            return server.readLine().trimmed();
        };
        auto* random = QRandomGenerator::global();
        int killedMidWrite = 0;
        QList<pid_t> pids;
        // Writers of a round that a failed check leaves behind.
        const auto killLeftovers = qScopeGuard([&pids] {
            for (pid_t pid : pids)
                if (pid > 0) ::kill(pid, SIGKILL);
        });
        QByteArray run = "run";
        for (const QString& dir : std::as_const(dirs)) run += '\t' + QFile::encodeName(dir);
        run += '\n';
        // The answer expected when each writer was ended by SIGKILL, which is 9: "reaped" and four
        // times 9, separated by tabs. A writer that had stopped by itself would show as -1.
        QByteArray reapedAll = "reaped";
        for (int w = 0; w < kWriters; ++w) reapedAll += '\t' + QByteArray::number(SIGKILL);
        for (int round = 0; round < kRounds; ++round) {
            server.write(run);
            QList<QByteArray> ready = answer().split('\t');
            QVERIFY2(ready.size() == kWriters + 1 && ready.first() == "ready", ready.join(' ').constData());
            pids.clear();
            for (int w = 0; w < kWriters; ++w) pids.append(pid_t(ready.at(w + 1).toInt()));
            QList<int> delays;  // µs
            for (int w = 0; w < kWriters; ++w) delays.append(int(random->bounded(3000)));
            QList<int> order(kWriters);
            std::iota(order.begin(), order.end(), 0);
            // Sorted by time, so that each sleep is only the rest up to the next kill. Delays of
            // 500, 200, 900 and 100 give the order 3, 1, 0, 2 with sleeps of 100, 100, 300 and
            // 400.
            std::sort(order.begin(), order.end(), [&](int a, int b) { return delays[a] < delays[b]; });
            int slept = 0;
            for (int w : order) {
                QThread::usleep(ulong(delays[w] - slept));
                slept = delays[w];
                ::kill(pids[w], SIGKILL);
            }
            QByteArray reap = "reap";
            for (pid_t pid : std::as_const(pids)) reap += '\t' + QByteArray::number(pid);
            server.write(reap + '\n');
            const QByteArray reaped = answer();
            // Once reaped, the numbers may belong to other processes, so they are forgotten before
            // the comparison below can leave the function and set off the guard.
            if (reaped.startsWith("reaped")) pids.clear();
            QCOMPARE(reaped, reapedAll);
            for (int w = 0; w < kWriters; ++w) {
                const QString& dir = dirs[w];
                const qint64 big = readList(dir, u"big"_s, kBigCount);
                const qint64 small = readNumber(dir, u"small"_s);
                const qint64 a = readList(dir, u"feedA"_s, kFeedCount);
                const qint64 b = readList(dir, u"feedB"_s, kFeedCount);
                const qint64 cursor = readNumber(dir, u"cursor"_s);
                const QByteArray where = "writer " + QByteArray::number(w) + ", round " + QByteArray::number(round);
                // Equal is allowed: a writer killed early in its next round leaves the file as it
                // was. An older round, or a file that is missing or broken, fails.
                QVERIFY2(big >= seen[w].big && big > 0, where + ": big " + QByteArray::number(big));
                QVERIFY2(small >= seen[w].small && small > 0, where + ": small " + QByteArray::number(small));
                QVERIFY2(cursor >= seen[w].cursor && cursor > 0, where + ": cursor " + QByteArray::number(cursor));
                // The cursor never runs ahead of the files of its batch.
                QVERIFY2(a >= cursor && b >= cursor, where + ": feed files behind the cursor");
                seen[w] = {big, small, cursor};
                // A temporary file left behind shows that the kill fell into a write. It is only
                // counted and reported, as the moment is random and no number can be demanded.
                if (!QDir(dir).entryList({u"*.tmp"_s}, QDir::Files).isEmpty()) ++killedMidWrite;
            }
        }
        // The server's fgets then finds the end of its input, and the server returns 0 by itself.
        server.closeWriteChannel();
        QVERIFY(server.waitForFinished(10000));
        // Shows that the writers moved on at all; with files that stay at the first round the
        // checks above would hold too.
        QVERIFY(seen[0].big > 1);
        qInfo("%d of %d kills left a write unfinished", killedMidWrite, kWriters * kRounds);
    }
};

int main(int argc, char* argv[]) {
    // Tested first because this mode alone takes two folders and so has five arguments.
    if (argc == 5 && qstrcmp(argv[1], "--child") == 0 && qstrcmp(argv[2], "full-disk") == 0) {
        QCoreApplication app(argc, argv);
        return runFullDisk(QString::fromLocal8Bit(argv[3]), QString::fromLocal8Bit(argv[4]));
    }
    if (argc == 4 && qstrcmp(argv[1], "--child") == 0) {
        // Chosen before an application object exists, so the process that forks the writers has
        // not set one up.
        if (qstrcmp(argv[2], "fork-server") == 0) return runForkServer();
        // The other modes need it: quit-flush for its event loop, and end-without-loop because the
        // end of this object, after the function has returned, is what is being tested.
        QCoreApplication app(argc, argv);
        if (qstrcmp(argv[2], "quit-flush") == 0) return runQuitFlush(QString::fromLocal8Bit(argv[3]));
        if (qstrcmp(argv[2], "end-without-loop") == 0) return runEndWithoutLoop(QString::fromLocal8Bit(argv[3]));
        // A code that neither child function returns, so a misspelt mode shows as a failure in the
        // parent.
        return 2;
    }
    QCoreApplication app(argc, argv);
    TestPersistence test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_Persistence.moc"
