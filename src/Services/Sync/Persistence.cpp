#include "Services/Sync/Persistence.h"

#include "Models/RecordHash.h"
#include "Support/AppPaths.h"
#include "Support/Logging.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QPointer>
#include <QSet>
#include <QStandardPaths>
#include <QThread>
#include <QUuid>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <deque>
#include <fcntl.h>
#include <mutex>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

using FileEncoder = Persistence::FileEncoder;

constexpr QLatin1StringView kBatchTimerPrefix{"batch:"};

// The keys a local reset deletes; every other key survives a change of user.
constexpr std::array<QLatin1StringView, 26> kWipableFiles{
    Persistence::Key::accounts,
    Persistence::Key::calendars,
    Persistence::Key::tasks,
    Persistence::Key::linearConnections,
    Persistence::Key::slackConnections,
    Persistence::Key::githubConnections,
    Persistence::Key::dismissedLinearIssues,
    Persistence::Key::dismissedSlackMessages,
    Persistence::Key::dismissedGitHubItems,
    Persistence::Key::settings,
    Persistence::Key::syncOwner,
    Persistence::Key::secretsMeta,
    Persistence::Key::deferredRemovals,
    Persistence::Key::invitesNotified,
    Persistence::Key::notices,
    Persistence::Key::pendingReplies,
    Persistence::Key::events,
    Persistence::Key::calendarSources,
    Persistence::Key::linearIssues,
    Persistence::Key::githubItems,
    Persistence::Key::syncCursor,
    Persistence::Key::feedComplete,
    Persistence::Key::syncEngineState,
    Persistence::Key::plenwickToday,
    Persistence::Key::slackNames,
    Persistence::Key::peopleDirectories,
};

// The codec's errors carry their key path in what().
QString describe(const std::exception& e) { return QString::fromUtf8(e.what()); }

// ---- files ------------------------------------------------------------------------

class IoError : public std::runtime_error {
public:
    IoError(const QString& text, int error) : std::runtime_error(text.toStdString()), m_error(error) {}
    int error() const { return m_error; }

private:
    int m_error;
};

[[noreturn]] void failIo(const char* action, const QString& name, int error) {
    throw IoError(QStringLiteral("Could not %1 %2: %3").arg(QLatin1StringView(action), name, qt_error_string(error)),
                  error);
}

// Makes a rename or removal in the folder durable.
void syncFolder(const QString& dir) {
    const int fd = ::open(QFile::encodeName(dir).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) failIo("open the folder", dir, errno);
    const int rc = ::fsync(fd);
    const int error = errno;
    ::close(fd);
    if (rc != 0 && error != EINVAL) failIo("sync the folder", dir, error);
}

// Replaces the file so that a reader, or the disk after a crash, holds either
// the old or the new bytes. A failure leaves the old file as it was.
void writeAtomically(const QString& dir, const QString& fileName, const QByteArray& bytes) {
    const QString tempName = fileName + u".tmp"_s;
    const QByteArray target = QFile::encodeName(dir + u'/' + fileName);
    const QByteArray temp = QFile::encodeName(dir + u'/' + tempName);

    // The user's data is theirs alone.
    int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) failIo("create", tempName, errno);
    auto abandon = [&](const char* action, int error) {
        if (fd >= 0) ::close(fd);
        ::unlink(temp.constData());
        failIo(action, tempName, error);
    };

    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, size_t(left));
        if (n < 0) {
            if (errno == EINTR) continue;
            abandon("write", errno);
        }
        data += n;
        left -= n;
    }
    if (::fsync(fd) != 0) abandon("sync", errno);
    const int closed = ::close(fd);
    fd = -1;
    if (closed != 0) abandon("close", errno);
    if (::rename(temp.constData(), target.constData()) != 0) abandon("replace", errno);
    syncFolder(dir);
}

std::optional<QByteArray> readWhole(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) return std::nullopt;
    return bytes;
}

void logSaveFailure(const QString& name, const QString& error) {
    const QString line = u"Persistence save failed for "_s + name + u": "_s + error;
    qCWarning(lcPersistence, "%s", qUtf8Printable(line));
}

// Why a file could not be written.
struct WriteFailure {
    QString text;
    // The system's error number for a failure of the file system; 0 for one of the value.
    int error = 0;
    // The value itself cannot be written (it does not encode): trying again changes nothing.
    bool lasting() const { return error == 0; }
};

// Encodes and writes one file into `dir`; what went wrong when either fails.
std::optional<WriteFailure> writeFileTo(const QString& dir, const QString& name, const FileEncoder& encode) {
    QByteArray bytes;
    try {
        if (!encode) throw std::runtime_error("No encoder");
        bytes = encode();
    } catch (const std::exception& e) {
        return WriteFailure{describe(e)};
    } catch (...) {
        return WriteFailure{u"Unknown error"_s};
    }
    try {
        writeAtomically(dir, name + u".json"_s, bytes);
        return std::nullopt;
    } catch (const IoError& e) {
        return WriteFailure{describe(e), e.error()};
    } catch (const std::exception& e) {
        return WriteFailure{describe(e), EIO};
    }
}

std::optional<WriteFailure> writeFile(const QString& name, const FileEncoder& encode) {
    return writeFileTo(Persistence::directory(), name, encode);
}

// How long after the n-th failure in a row a file is tried again: 1 s, doubling, at most a minute.
std::chrono::milliseconds retryDelay(int failures) {
    const int doublings = std::clamp(failures - 1, 0, 6);
    return std::min<std::chrono::milliseconds>(std::chrono::seconds(1) * (1 << doublings), std::chrono::minutes(1));
}

// What could not be written at quit waits here for the next start: in the
// session's runtime folder (a memory file system on most desktops, so beside
// a full disk), one folder per data folder.
QMutex unsavedLock;
QString unsavedOverride;

QString unsavedDirectory() {
    QMutexLocker locker(&unsavedLock);
    if (!unsavedOverride.isEmpty()) return unsavedOverride;
    const QString dataDir = AppPaths::dataDirectory();
    const QByteArray tag = QCryptographicHash::hash(QFile::encodeName(dataDir), QCryptographicHash::Sha256).toHex();
    QString base = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (base.isEmpty()) base = QDir::tempPath();
    return base + u"/Plenwick-unsaved-"_s + QString::fromLatin1(tag.left(16));
}

// ---- the worker ---------------------------------------------------------------------

struct Batch {
    QStringList order;
    QHash<QString, FileEncoder> files;
    std::optional<Persistence::BatchFile> commit;
};

using Clock = std::chrono::steady_clock;

// The store's serial queue: one thread that runs handed-over work in order
// and fires the debounce timers, which it owns. It needs no event loop, so
// it works before (and without) an application object.
class StoreQueue {
public:
    StoreQueue() {
        m_thread = QThread::create([this] { run(); });
        m_thread->setObjectName(u"app.plenwick.persistence"_s);
        m_thread->start(QThread::LowPriority);
    }

    bool isCurrentThread() const { return QThread::currentThread() == m_thread; }

    void post(std::function<void()> work) {
        {
            std::lock_guard lock(m_lock);
            m_work.push_back(std::move(work));
        }
        m_wakeUp.notify_one();
    }

    // ---- state below is touched only on the worker --------------------------------

    QHash<QString, FileEncoder> pending;
    QHash<QString, Batch> batches;

    void arm(const QString& timerKey) { arm(timerKey, m_delay); }
    void arm(const QString& timerKey, std::chrono::milliseconds delay) {
        m_timers.insert(timerKey, Deadline{now() + delay, ++m_sequence});
    }

    void flush(const QString& key) {
        m_timers.remove(key);
        const auto it = pending.constFind(key);
        if (it == pending.cend()) return;
        const FileEncoder encode = *it;
        pending.erase(it);
        if (const std::optional<WriteFailure> failure = writeFile(key, encode)) {
            // Kept, and tried again: nothing the user did is dropped while the disk refuses it.
            if (!failure->lasting()) pending.insert(key, encode);
            failed(key, key, *failure);
            return;
        }
        written(key, key);
    }

    void flushBatch(const QString& name) {
        const QString timerKey = kBatchTimerPrefix + name;
        m_timers.remove(timerKey);
        const auto it = batches.constFind(name);
        if (it == batches.cend()) return;
        const Batch batch = *it;
        batches.erase(it);
        Batch left;
        std::optional<WriteFailure> failure;
        QString failedFile;
        bool dropped = false;
        for (const QString& file : batch.order) {
            const auto encoder = batch.files.constFind(file);
            if (encoder == batch.files.cend()) continue;
            if (const std::optional<WriteFailure> f = writeFile(file, *encoder)) {
                if (f->lasting()) {
                    logSaveFailure(file, f->text);
                    dropped = true;
                } else {
                    left.order.append(file);
                    left.files.insert(file, *encoder);
                }
                if (!failure || failure->lasting()) {
                    failure = f;
                    failedFile = file;
                }
            }
        }
        // The commit file on disk must keep naming the last complete batch: it
        // waits, with the files that failed, for the next try.
        if (failure) {
            if (failure->lasting()) {
                // Only files that cannot be encoded failed: the batch is dropped.
                if (m_failing.remove(timerKey)) healthChanged();
                m_tries.remove(timerKey);
                return;
            }
            // A file dropped for good leaves this batch without its commit.
            if (!dropped) left.commit = batch.commit;
            batches.insert(name, left);
            failed(timerKey, failedFile, *failure);
            return;
        }
        if (batch.commit) {
            if (const std::optional<WriteFailure> f = writeFile(batch.commit->name, batch.commit->encode)) {
                if (!f->lasting()) {
                    left.commit = batch.commit;
                    batches.insert(name, left);
                }
                failed(timerKey, batch.commit->name, *f);
                return;
            }
        }
        written(timerKey, u"the "_s + name + u" batch"_s);
    }

    void flushEverything() {
        const QStringList keys = pending.keys();
        for (const QString& key : keys) flush(key);
        const QStringList names = batches.keys();
        for (const QString& name : names) flushBatch(name);
    }

    // At quit, after a last try: what still cannot be written goes to the
    // unsaved folder, which the next start takes it back from. A batch (the
    // change feed's cache) is left out: the server has it, and the commit on
    // disk still names the last batch that was written whole.
    void keepUnsaved() {
        if (pending.isEmpty()) return;
        const QString dir = unsavedDirectory();
        if (!QDir().mkpath(dir)) {
            qCWarning(lcPersistence, "%s", qUtf8Printable(u"Persistence: could not make "_s + dir));
        }
        ::chmod(QFile::encodeName(dir).constData(), 0700);
        for (auto it = pending.cbegin(); it != pending.cend(); ++it) {
            if (m_keptAtQuit.contains(it.key())) continue;
            if (const std::optional<WriteFailure> f = writeFileTo(dir, it.key(), it.value())) {
                qCWarning(lcPersistence, "%s",
                          qUtf8Printable(u"Persistence: "_s + it.key() + u" could not be kept anywhere: "_s + f->text));
                continue;
            }
            m_keptAtQuit.insert(it.key());
            qCWarning(lcPersistence, "%s",
                      qUtf8Printable(u"Persistence: "_s + it.key() + u" could not be saved; kept in "_s + dir +
                                     u" for the next start"_s));
        }
    }

    // A new value of the key: what keepUnsaved() kept of it is older.
    void saved(const QString& key) { m_keptAtQuit.remove(key); }

    // Takes back what the last run could not write: pending again, tried at once.
    void takeBackUnsaved() {
        const QString dir = unsavedDirectory();
        const QFileInfoList files = QDir(dir).entryInfoList({u"*.json"_s}, QDir::Files);
        for (const QFileInfo& file : files) {
            const QString key = file.completeBaseName();
            std::optional<QByteArray> bytes = readWhole(file.absoluteFilePath());
            if (!bytes || pending.contains(key)) continue;
            pending.insert(key, [bytes = *bytes] { return bytes; });
            m_unsavedKeys.insert(key);
            arm(key, std::chrono::milliseconds(0));
            qCInfo(lcPersistence, "%s", qUtf8Printable(u"Persistence: took back "_s + key + u" from the last run"_s));
        }
    }

    // The keys' copies in the unsaved folder are stale: a newer value reached the disk, or the keys were wiped.
    void dropUnsaved(const QStringList& keys) {
        for (const QString& key : keys) {
            if (!m_unsavedKeys.remove(key)) continue;
            ::unlink(QFile::encodeName(unsavedDirectory() + u'/' + key + u".json"_s).constData());
        }
    }

    std::optional<FileEncoder> batchPending(const QString& key) const {
        for (const Batch& batch : batches) {
            const auto file = batch.files.constFind(key);
            if (file != batch.files.cend()) return *file;
            if (batch.commit && batch.commit->name == key) return batch.commit->encode;
        }
        return std::nullopt;
    }

    // Forgets every pending write of the keys, as single keys and inside batches.
    void cancel(const QStringList& keys) {
        for (const QString& key : keys) {
            pending.remove(key);
            m_timers.remove(key);
            m_tries.remove(key);
            if (m_failing.remove(key)) healthChanged();
        }
        dropUnsaved(keys);
        for (auto it = batches.begin(); it != batches.end();) {
            Batch& batch = *it;
            for (const QString& key : keys) {
                if (batch.files.remove(key)) batch.order.removeAll(key);
                if (batch.commit && batch.commit->name == key) batch.commit.reset();
            }
            if (batch.order.isEmpty() && !batch.commit) {
                m_timers.remove(kBatchTimerPrefix + it.key());
                it = batches.erase(it);
            } else {
                ++it;
            }
        }
    }

    void setDelay(std::chrono::milliseconds delay) { m_delay = delay; }

    void setManual(bool manual) {
        if (manual && !m_manualNow) m_manualNow = Clock::now();
        if (!manual) m_manualNow.reset();
    }

    void advance(std::chrono::milliseconds by) {
        if (!m_manualNow) return;
        *m_manualNow += by;
        fireDue();
    }

    void reset() {
        pending.clear();
        batches.clear();
        m_timers.clear();
        m_tries.clear();
        m_failing.clear();
        m_unsavedKeys.clear();
        m_keptAtQuit.clear();
        m_delay = kDefaultDelay;
        m_manualNow.reset();
        healthChanged();
    }

private:
    static constexpr std::chrono::milliseconds kDefaultDelay{400};

    struct Deadline {
        Clock::time_point at;
        quint64 sequence = 0;
    };

    Clock::time_point now() const { return m_manualNow.value_or(Clock::now()); }

    void run() {
        for (;;) {
            std::function<void()> work;
            {
                std::unique_lock lock(m_lock);
                for (;;) {
                    if (!m_work.empty()) break;
                    const std::optional<Clock::time_point> wake = nextDeadline();
                    if (!wake) {
                        m_wakeUp.wait(lock);
                    } else if (*wake <= Clock::now() || m_wakeUp.wait_until(lock, *wake) == std::cv_status::timeout) {
                        if (m_work.empty()) break;
                    }
                }
                if (!m_work.empty()) {
                    work = std::move(m_work.front());
                    m_work.pop_front();
                }
            }
            if (work) work();
            else fireDue();
        }
    }

    // When the earliest timer is due; none with a manual clock.
    std::optional<Clock::time_point> nextDeadline() const {
        if (m_manualNow || m_timers.isEmpty()) return std::nullopt;
        Clock::time_point earliest = Clock::time_point::max();
        for (const Deadline& d : m_timers) earliest = std::min(earliest, d.at);
        return earliest;
    }

    // Runs every timer that is due, earliest first.
    void fireDue() {
        for (;;) {
            const Clock::time_point current = now();
            QString due;
            Deadline best;
            bool found = false;
            for (auto it = m_timers.cbegin(); it != m_timers.cend(); ++it) {
                const Deadline d = it.value();
                if (d.at > current) continue;
                if (!found || d.at < best.at || (d.at == best.at && d.sequence < best.sequence)) {
                    best = d;
                    due = it.key();
                    found = true;
                }
            }
            if (!found) return;
            m_timers.remove(due);
            if (due.startsWith(kBatchTimerPrefix)) flushBatch(due.mid(kBatchTimerPrefix.size()));
            else flush(due);
        }
    }

    // A write (of a key, or of a batch under its timer key) failed: tried again
    // after a back-off, the first failure and the recovery logged.
    void failed(const QString& timerKey, const QString& what, const WriteFailure& failure) {
        if (failure.lasting()) {
            // The value itself cannot be written: it is dropped and the file keeps its content.
            logSaveFailure(what, failure.text);
            m_tries.remove(timerKey);
            if (m_failing.remove(timerKey)) healthChanged();
            return;
        }
        const int tries = ++m_tries[timerKey];
        const auto before = m_failing.constFind(timerKey);
        if (before == m_failing.cend() || before->text != failure.text) {
            logSaveFailure(what, failure.text);
            m_failing.insert(timerKey, failure);
            healthChanged();
        }
        arm(timerKey, retryDelay(tries));
    }

    void written(const QString& timerKey, const QString& what) {
        const int tries = m_tries.take(timerKey);
        if (tries > 0)
            qCInfo(lcPersistence, "%s",
                   qUtf8Printable(u"Persistence: "_s + what + u" saved after "_s + QString::number(tries + 1) +
                                  u" tries"_s));
        if (m_failing.remove(timerKey)) healthChanged();
        dropUnsaved({timerKey});
    }

    void healthChanged();

    QThread* m_thread = nullptr;
    std::mutex m_lock;
    std::condition_variable m_wakeUp;
    std::deque<std::function<void()>> m_work;

    QHash<QString, Deadline> m_timers;
    // Timer key → failed tries in a row, and the failure of those still failing.
    QHash<QString, int> m_tries;
    QHash<QString, WriteFailure> m_failing;
    // Keys taken back from the unsaved folder whose copy there is still to go.
    QSet<QString> m_unsavedKeys;
    // Keys whose pending value keepUnsaved() has kept already.
    QSet<QString> m_keptAtQuit;
    quint64 m_sequence = 0;
    std::chrono::milliseconds m_delay = kDefaultDelay;
    std::optional<Clock::time_point> m_manualNow;
};

// The health of the writes as last published, for any thread to read.
QMutex healthLock;
Persistence::WriteHealth health;

void StoreQueue::healthChanged() {
    Persistence::WriteHealth now;
    for (auto it = m_failing.cbegin(); it != m_failing.cend(); ++it) {
        QString name = it.key();
        if (name.startsWith(kBatchTimerPrefix)) name = name.mid(kBatchTimerPrefix.size());
        now.failing.append(name);
        // One error speaks for all: a full disk when it is among them, the one most worth saying.
        if (!now.error || it->error == ENOSPC) {
            now.error = it->error;
            now.reason = it->text;
        }
    }
    now.failing.sort();
    {
        QMutexLocker lock(&healthLock);
        if (health == now) return;
        health = now;
    }
    emit Persistence::writes()->healthChanged();
}

// Created on first use and kept for the whole process: never destroyed, so
// its thread is never torn down under a running process.
StoreQueue& queue() {
    static StoreQueue* q = new StoreQueue;
    return *q;
}

void onQueue(std::function<void()> work) { queue().post(std::move(work)); }

void onQueueAndWait(const std::function<void()>& work) {
    StoreQueue& q = queue();
    if (q.isCurrentThread()) {
        work();
        return;
    }
    std::mutex lock;
    std::condition_variable doneSignal;
    bool done = false;
    q.post([&] {
        work();
        // Notified under the lock: the waiter cannot return (and destroy these) before.
        std::lock_guard guard(lock);
        done = true;
        doneSignal.notify_one();
    });
    std::unique_lock guard(lock);
    doneSignal.wait(guard, [&] { return done; });
}

// ---- memo and device id -------------------------------------------------------------

QMutex memoLock;
QHash<QString, std::any> memo;  // an empty std::any marks a key known to be absent

QMutex deviceIdLock;
std::optional<QString> deviceId;

QMutex hookLock;
QPointer<QCoreApplication> hookedApplication;

}  // namespace

// ---- coders' records ------------------------------------------------------------------

Persistence::SecretStamp Persistence::SecretStamp::decode(json::ObjectReader& r) {
    SecretStamp s;
    s.hash = r.required<QString>("hash"_L1);
    s.updatedAt = r.required<QDateTime>("updatedAt"_L1);
    return s;
}

void Persistence::SecretStamp::encode(json::ObjectWriter& w) const {
    w.put("hash"_L1, hash);
    w.put("updatedAt"_L1, updatedAt);
}

Persistence::DigestStamp Persistence::DigestStamp::decode(json::ObjectReader& r) {
    DigestStamp s;
    s.firedOn = r.optional<QString>("firedOn"_L1);
    s.scheduledFor = r.optional<QString>("scheduledFor"_L1);
    return s;
}

void Persistence::DigestStamp::encode(json::ObjectWriter& w) const {
    w.put("firedOn"_L1, firedOn);
    w.put("scheduledFor"_L1, scheduledFor);
}

size_t qHash(const Persistence::SecretStamp& stamp, size_t seed) {
    return recordhash::combine(seed, stamp.hash, stamp.updatedAt);
}

size_t qHash(const Persistence::DigestStamp& stamp, size_t seed) {
    return recordhash::combine(seed, stamp.firedOn, stamp.scheduledFor);
}

// ---- saving and loading -------------------------------------------------------------------

namespace {

// Makes the data folder its owner's alone, and every file already in it
// (written by earlier versions with the default modes). Once per folder and run.
void makePrivate(const QString& dir) {
    static QMutex lock;
    static QSet<QString> done;
    QMutexLocker locker(&lock);
    if (done.contains(dir)) return;
    done.insert(dir);
    // A folder that cannot be changed (or made) shows up as failed writes.
    ::chmod(QFile::encodeName(dir).constData(), 0700);
    for (const QFileInfo& entry :
         QDir(dir).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
        const QByteArray name = QFile::encodeName(entry.absoluteFilePath());
        struct stat st {};
        if (::lstat(name.constData(), &st) != 0 || !(st.st_mode & 077)) continue;
        if (S_ISREG(st.st_mode)) ::chmod(name.constData(), st.st_mode & 0600);
        else if (S_ISDIR(st.st_mode)) ::chmod(name.constData(), 0700);
    }
}

}  // namespace

QString Persistence::directory() {
    const QString dir = AppPaths::dataDirectory();
    makePrivate(dir);
    return dir;
}

QString Persistence::filePath(const QString& key) { return directory() + u'/' + key + u".json"_s; }

void Persistence::enqueueSave(const QString& key, FileEncoder encode) {
    installTerminationFlush();
    onQueue([key, encode = std::move(encode)] {
        StoreQueue& q = queue();
        q.pending.insert(key, encode);
        q.saved(key);
        q.arm(key);
    });
}

void Persistence::saveBatch(const QString& name, const QList<BatchFile>& files,
                            const std::optional<BatchFile>& commit) {
    installTerminationFlush();
    onQueue([name, files, commit] {
        StoreQueue& q = queue();
        Batch& batch = q.batches[name];
        for (const BatchFile& file : files) {
            if (!batch.files.contains(file.name)) batch.order.append(file.name);
            batch.files.insert(file.name, file.encode);
        }
        if (commit) batch.commit = commit;
        q.arm(kBatchTimerPrefix + name);
    });
}

Persistence::Fetched Persistence::fetch(const QString& key) {
    std::optional<FileEncoder> encoder;
    onQueueAndWait([&] {
        StoreQueue& q = queue();
        const auto it = q.pending.constFind(key);
        encoder = it != q.pending.cend() ? std::optional<FileEncoder>(*it) : q.batchPending(key);
    });
    if (encoder) {
        // A pending value that cannot be encoded is absent; the older file is not consulted.
        try {
            if (!*encoder) return {};
            return {(*encoder)(), false};
        } catch (...) {
            return {};
        }
    }
    return {readWhole(filePath(key)), true};
}

QString Persistence::errorText(const std::exception& e) { return describe(e); }

void Persistence::setAsideIfUnreadable(const QString& key, const QByteArray& bytesRead, const QString& reason) {
    // A file holding null is a saved absent value, not damage.
    try {
        if (json::parse(bytesRead).isNull()) return;
    } catch (const json::DecodeError&) {
    }
    QString asideName;
    QString failure;
    onQueueAndWait([&] {
        // On the worker no write can replace the file meanwhile; move it only
        // while it still holds what was read.
        const QString dir = directory();
        const QString path = dir + u'/' + key + u".json"_s;
        if (readWhole(path) != bytesRead) return;
        const QString stem =
            key + u".json.corrupt-"_s + QDateTime::currentDateTimeUtc().toString(u"yyyyMMdd'T'HHmmss'Z'"_s);
        asideName = stem;
        for (int n = 2; QFile::exists(dir + u'/' + asideName); ++n) asideName = stem + u'-' + QString::number(n);
        const QByteArray from = QFile::encodeName(path);
        const QByteArray to = QFile::encodeName(dir + u'/' + asideName);
        if (::rename(from.constData(), to.constData()) != 0) {
            failure = qt_error_string(errno);
            return;
        }
        try {
            syncFolder(dir);
        } catch (const std::exception&) {
            // The rename itself happened; durability of the folder entry is best effort here.
        }
    });
    if (!failure.isEmpty()) {
        qCWarning(lcPersistence, "%s",
                  qUtf8Printable(u"Persistence: "_s + key + u".json is unreadable ("_s + reason +
                                 u") and could not be moved aside: "_s + failure));
    } else if (!asideName.isEmpty()) {
        qCWarning(lcPersistence, "%s",
                  qUtf8Printable(u"Persistence: "_s + key + u".json is unreadable ("_s + reason +
                                 u"); moved it aside as "_s + asideName));
    }
}

void Persistence::flushAll() {
    onQueueAndWait([] { queue().flushEverything(); });
}

void Persistence::flushForQuit() {
    onQueueAndWait([] {
        StoreQueue& q = queue();
        q.flushEverything();
        q.keepUnsaved();
    });
}

void Persistence::takeBackUnsaved() {
    onQueueAndWait([] { queue().takeBackUnsaved(); });
}

Persistence::WriteHealth Persistence::writeHealth() {
    QMutexLocker lock(&healthLock);
    return health;
}

PersistenceWrites* Persistence::writes() {
    // Never destroyed: a write may report until the process ends.
    static PersistenceWrites* emitter = new PersistenceWrites;
    return emitter;
}

void Persistence::installTerminationFlush() {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return;  // nothing to hook yet; a later save tries again
    QMutexLocker lock(&hookLock);
    if (hookedApplication == app) return;
    hookedApplication = app;
    // Direct: the main thread waits in the handler until everything is on disk.
    QObject::connect(
        app, &QCoreApplication::aboutToQuit, app, [] { Persistence::flushForQuit(); }, Qt::DirectConnection);
    // An application object can also end without running its loop (a test, a
    // command-line run): what is pending is written then too, and the worker is
    // idle before the process's static data is torn down under it.
    qAddPostRoutine([] { Persistence::flushForQuit(); });
}

void Persistence::removeFiles(const QStringList& keys) {
    // On the worker, so that no write of these keys is under way or can follow.
    onQueueAndWait([&keys] {
        queue().cancel(keys);
        const QString dir = directory();
        bool removed = false;
        for (const QString& key : keys)
            if (::unlink(QFile::encodeName(dir + u'/' + key + u".json"_s).constData()) == 0) removed = true;
        if (!removed) return;
        try {
            syncFolder(dir);
        } catch (const std::exception&) {
            // The files are gone for every reader; only their durability is uncertain.
        }
    });
}

// ---- memo -------------------------------------------------------------------------------

bool Persistence::memoGet(const QString& key, std::any& out) {
    QMutexLocker lock(&memoLock);
    const auto it = memo.constFind(key);
    if (it == memo.cend()) return false;
    out = *it;
    return true;
}

void Persistence::memoStoreIfMissing(const QString& key, std::any value) {
    QMutexLocker lock(&memoLock);
    if (!memo.contains(key)) memo.insert(key, std::move(value));
}

void Persistence::memoSet(const QString& key, std::any value) {
    QMutexLocker lock(&memoLock);
    memo.insert(key, std::move(value));
}

// ---- typed accessors ----------------------------------------------------------------------

std::optional<QString> Persistence::syncOwner() {
    std::any entry;
    if (memoGet(Key::syncOwner, entry)) {
        if (const QString* owner = std::any_cast<QString>(&entry); owner && !owner->isEmpty()) return *owner;
        return std::nullopt;
    }
    Loaded<QString> loaded = loadChecked<QString>(Key::syncOwner);
    if (loaded.value && loaded.value->isEmpty()) {
        // Never written so (no owner deletes the file): the file was damaged.
        const Fetched fetched = fetch(Key::syncOwner);
        if (fetched.fromFile && fetched.bytes) setAsideIfUnreadable(Key::syncOwner, *fetched.bytes, u"an empty text"_s);
        loaded = {std::nullopt, true};
    }
    if (loaded.unreadable) {
        // Whose data this is cannot be told: it counts as somebody else's, so the
        // next sign-in starts afresh rather than adopting it. Kept on disk, so a
        // restart before that sign-in still knows.
        qCWarning(lcPersistence,
                  "Persistence: the owner of the local data could not be read; it counts as another user");
        memoSet(Key::syncOwner, QString(unreadableOwner));
        save(QString(unreadableOwner), Key::syncOwner);
        return QString(unreadableOwner);
    }
    memoStoreIfMissing(Key::syncOwner, loaded.value ? std::any(*loaded.value) : std::any());
    return loaded.value;
}

void Persistence::setSyncOwner(const std::optional<QString>& owner) {
    if (owner && !owner->isEmpty()) {
        memoSet(Key::syncOwner, *owner);
        save(*owner, Key::syncOwner);
        return;
    }
    memoSet(Key::syncOwner, std::any());
    removeFiles({Key::syncOwner});
}

QString Persistence::cachedDeviceId() {
    QMutexLocker lock(&deviceIdLock);
    if (deviceId) return *deviceId;
    std::optional<QString> stored = load<QString>(Key::deviceId);
    if (stored && !stored->isEmpty()) {
        deviceId = *stored;
    } else {
        deviceId = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
        save(*deviceId, Key::deviceId);
    }
    return *deviceId;
}

QStringList Persistence::deferredRemovals() {
    return memoLoad<QStringList>(Key::deferredRemovals).value_or(QStringList());
}

void Persistence::setDeferredRemovals(const QStringList& removals) {
    memoSet(Key::deferredRemovals, removals);
    save(removals, Key::deferredRemovals);
}

QHash<QString, Persistence::SecretStamp> Persistence::secretsMeta() {
    return memoLoad<QHash<QString, SecretStamp>>(Key::secretsMeta).value_or(QHash<QString, SecretStamp>());
}

void Persistence::setSecretsMeta(const QHash<QString, SecretStamp>& stamps) {
    memoSet(Key::secretsMeta, stamps);
    save(stamps, Key::secretsMeta);
}

QHash<QString, Persistence::DigestStamp> Persistence::digestStamps() {
    return memoLoad<QHash<QString, DigestStamp>>(Key::digestStamps).value_or(QHash<QString, DigestStamp>());
}

void Persistence::setDigestStamps(const QHash<QString, DigestStamp>& stamps) {
    memoSet(Key::digestStamps, stamps);
    save(stamps, Key::digestStamps);
}

void Persistence::wipeAll() {
    QStringList keys;
    keys.reserve(qsizetype(kWipableFiles.size()));
    for (QLatin1StringView key : kWipableFiles) keys.append(key);
    removeFiles(keys);
    for (const QString& key : std::as_const(keys)) memoSet(key, std::any());
}

// ---- test seams -------------------------------------------------------------------------------

void Persistence::Testing::setDebounceDelay(std::chrono::milliseconds delay) {
    onQueueAndWait([delay] { queue().setDelay(delay); });
}

void Persistence::Testing::useManualClock(bool manual) {
    onQueueAndWait([manual] { queue().setManual(manual); });
}

void Persistence::Testing::advanceClock(std::chrono::milliseconds by) {
    onQueueAndWait([by] { queue().advance(by); });
}

void Persistence::Testing::setUnsavedDirectory(const QString& path) {
    QMutexLocker lock(&unsavedLock);
    unsavedOverride = path;
}

void Persistence::Testing::reset() {
    onQueueAndWait([] { queue().reset(); });
    {
        QMutexLocker lock(&memoLock);
        memo.clear();
    }
    QMutexLocker lock(&deviceIdLock);
    deviceId.reset();
}

bool Persistence::Testing::terminationFlushInstalled() {
    QMutexLocker lock(&hookLock);
    return hookedApplication && hookedApplication == QCoreApplication::instance();
}
