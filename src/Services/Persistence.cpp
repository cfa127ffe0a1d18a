#include "Services/Persistence.h"

#include "Models/RecordHash.h"
#include "Support/AppPaths.h"
#include "Support/Logging.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QPointer>
#include <QSet>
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
    using std::runtime_error::runtime_error;
};

[[noreturn]] void failIo(const char* action, const QString& name, int error) {
    throw IoError(QStringLiteral("Could not %1 %2: %3")
                      .arg(QLatin1StringView(action), name, qt_error_string(error))
                      .toStdString());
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

// Encodes and writes one file; false (logged) when either fails.
bool writeFile(const QString& name, const FileEncoder& encode) {
    try {
        if (!encode) throw std::runtime_error("No encoder");
        const QByteArray bytes = encode();
        writeAtomically(Persistence::directory(), name + u".json"_s, bytes);
        return true;
    } catch (const std::exception& e) {
        logSaveFailure(name, describe(e));
    } catch (...) {
        logSaveFailure(name, u"Unknown error"_s);
    }
    return false;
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

    void arm(const QString& timerKey) { m_timers.insert(timerKey, Deadline{now() + m_delay, ++m_sequence}); }

    void flush(const QString& key) {
        m_timers.remove(key);
        const auto it = pending.constFind(key);
        if (it == pending.cend()) return;
        const FileEncoder encode = *it;
        pending.erase(it);
        writeFile(key, encode);
    }

    void flushBatch(const QString& name) {
        m_timers.remove(kBatchTimerPrefix + name);
        const auto it = batches.constFind(name);
        if (it == batches.cend()) return;
        const Batch batch = *it;
        batches.erase(it);
        bool complete = true;
        for (const QString& file : batch.order) {
            const auto encoder = batch.files.constFind(file);
            if (encoder == batch.files.cend()) continue;
            if (!writeFile(file, *encoder)) complete = false;
        }
        // The commit file on disk must keep naming the last complete batch.
        if (!complete || !batch.commit) return;
        writeFile(batch.commit->name, batch.commit->encode);
    }

    void flushEverything() {
        const QStringList keys = pending.keys();
        for (const QString& key : keys) flush(key);
        const QStringList names = batches.keys();
        for (const QString& name : names) flushBatch(name);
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
        }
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
        m_delay = kDefaultDelay;
        m_manualNow.reset();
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

    QThread* m_thread = nullptr;
    std::mutex m_lock;
    std::condition_variable m_wakeUp;
    std::deque<std::function<void()>> m_work;

    QHash<QString, Deadline> m_timers;
    quint64 m_sequence = 0;
    std::chrono::milliseconds m_delay = kDefaultDelay;
    std::optional<Clock::time_point> m_manualNow;
};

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

void Persistence::installTerminationFlush() {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return;  // nothing to hook yet; a later save tries again
    QMutexLocker lock(&hookLock);
    if (hookedApplication == app) return;
    hookedApplication = app;
    // Direct: the main thread waits in the handler until everything is on disk.
    QObject::connect(
        app, &QCoreApplication::aboutToQuit, app, [] { Persistence::flushAll(); }, Qt::DirectConnection);
    // An application object can also end without running its loop (a test, a
    // command-line run): what is pending is written then too, and the worker is
    // idle before the process's static data is torn down under it.
    qAddPostRoutine([] { Persistence::flushAll(); });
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
        qCWarning(lcPersistence, "Persistence: the owner of the local data could not be read; it counts as another user");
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
