#include "Services/Desktop/Keychain.h"

#include "Services/Desktop/CrashReporting.h"
#include "Support/DebugLog.h"

#include <qt6keychain/keychain.h>

#include <QCoreApplication>
#include <QCoroFuture>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QFuture>
#include <QPromise>
#include <QThread>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>

namespace {

enum class Op { read, write, remove };

// One caller's request, shared between the caller and the worker.
struct Request {
    Op op;
    QString account;
    QByteArray data;

    std::mutex mutex;
    std::condition_variable done;
    bool started = false;
    bool finished = false;
    // The caller stopped waiting: a request not yet started is dropped, the
    // answer of a started one is thrown away.
    bool abandoned = false;
    qint32 status = Keychain::otherError;
    QByteArray result;
    // Set for a caller that does not block: finished once the answer is in.
    std::optional<QPromise<void>> answered;
};

std::atomic<qint64> g_timeoutMs{20000};

// Lives on the worker thread and runs the Secret Service jobs there, one at a
// time (the keychain library's job queue is not thread-safe, and its
// callbacks arrive on the thread that started the job).
class KeychainWorker : public QObject {
public:
    // Any thread. False when the request cannot be queued (the worker is gone,
    // or it is still stuck on a request whose caller gave up).
    bool submit(const std::shared_ptr<Request>& request) {
        {
            std::lock_guard lock(m_mutex);
            if (m_closed) return false;
            if (m_current) {
                std::lock_guard requestLock(m_current->mutex);
                if (m_current->abandoned) return false;
            }
            m_queue.push_back(request);
        }
        QMetaObject::invokeMethod(
            this, [this] { pump(); }, Qt::QueuedConnection);
        return true;
    }

    void close() {
        std::lock_guard lock(m_mutex);
        m_closed = true;
    }

private:
    // Worker thread: starts the next live request unless one is running.
    void pump() {
        std::shared_ptr<Request> next;
        {
            std::lock_guard lock(m_mutex);
            if (m_current) return;
            while (!m_queue.empty() && !next) {
                std::shared_ptr<Request> candidate = std::move(m_queue.front());
                m_queue.pop_front();
                std::lock_guard requestLock(candidate->mutex);
                if (candidate->abandoned) continue;
                candidate->started = true;
                next = std::move(candidate);
            }
            m_current = next;
        }
        if (next) start(next);
    }

    void start(const std::shared_ptr<Request>& request) {
        const QString serviceName = QString::fromLatin1(Keychain::service);
        QKeychain::Job* job = nullptr;
        switch (request->op) {
        case Op::read: job = new QKeychain::ReadPasswordJob(serviceName, this); break;
        case Op::write: {
            auto* write = new QKeychain::WritePasswordJob(serviceName, this);
            write->setBinaryData(request->data);
            job = write;
            break;
        }
        case Op::remove: job = new QKeychain::DeletePasswordJob(serviceName, this); break;
        }
        job->setAutoDelete(false);
        // Secrets never go to a plain-text settings file.
        job->setInsecureFallback(false);
        job->setKey(request->account);
        connect(job, &QKeychain::Job::finished, this,
                [this, request](QKeychain::Job* finishedJob) { finish(request, finishedJob); });
        job->start();
    }

    void finish(const std::shared_ptr<Request>& request, QKeychain::Job* job) {
        qint32 status = qint32(job->error());
        QByteArray result;
        if (status == Keychain::success && request->op == Op::read)
            result = static_cast<QKeychain::ReadPasswordJob*>(job)->binaryData();
        // The Secret Service answers a search in a locked keyring with "nothing
        // found"; tell that apart so the caller's failure is not silent.
        if (request->op == Op::read && status == Keychain::itemNotFound && defaultCollectionLocked())
            status = Keychain::accessDenied;
        job->deleteLater();
        {
            std::lock_guard requestLock(request->mutex);
            request->status = status;
            request->result = std::move(result);
            request->finished = true;
        }
        request->done.notify_all();
        if (request->answered) request->answered->finish();
        {
            std::lock_guard lock(m_mutex);
            m_current.reset();
        }
        pump();
    }

    static bool defaultCollectionLocked() {
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.isConnected()) return false;
        const auto service = QStringLiteral("org.freedesktop.secrets");
        QDBusMessage alias = QDBusMessage::createMethodCall(service, QStringLiteral("/org/freedesktop/secrets"),
                                                            QStringLiteral("org.freedesktop.Secret.Service"),
                                                            QStringLiteral("ReadAlias"));
        alias << QStringLiteral("default");
        const QDBusMessage aliasReply = bus.call(alias, QDBus::Block, 5000);
        if (aliasReply.type() != QDBusMessage::ReplyMessage || aliasReply.arguments().isEmpty()) return false;
        const QString path = aliasReply.arguments().constFirst().value<QDBusObjectPath>().path();
        if (path.isEmpty() || path == QLatin1String("/")) return false;
        QDBusMessage get = QDBusMessage::createMethodCall(
            service, path, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
        get << QStringLiteral("org.freedesktop.Secret.Collection") << QStringLiteral("Locked");
        const QDBusMessage getReply = bus.call(get, QDBus::Block, 5000);
        if (getReply.type() != QDBusMessage::ReplyMessage || getReply.arguments().isEmpty()) return false;
        return getReply.arguments().constFirst().value<QDBusVariant>().variant().toBool();
    }

    std::mutex m_mutex;
    std::deque<std::shared_ptr<Request>> m_queue;
    std::shared_ptr<Request> m_current;
    bool m_closed = false;
};

struct WorkerThread {
    QThread* thread = nullptr;
    KeychainWorker* worker = nullptr;
};

std::mutex g_workerMutex;
WorkerThread g_worker;
bool g_workerShutDown = false;

void shutDownWorker() {
    WorkerThread w;
    {
        std::lock_guard lock(g_workerMutex);
        w = g_worker;
        g_workerShutDown = true;
    }
    if (!w.thread) return;
    w.worker->close();
    w.thread->quit();
    // A request stuck in the Secret Service may hold the thread; it is then
    // left to end with the process rather than destroyed while running.
    if (w.thread->wait(QDeadlineTimer(2000))) delete w.thread;
}

// The worker, started on first use; null once the application is shutting down.
KeychainWorker* worker() {
    std::lock_guard lock(g_workerMutex);
    if (g_workerShutDown || !QCoreApplication::instance()) return nullptr;
    if (!g_worker.thread) {
        auto* thread = new QThread;
        thread->setObjectName(QStringLiteral("app.plenwick.mac.keychain"));
        auto* w = new KeychainWorker;
        w->moveToThread(thread);
        QObject::connect(thread, &QThread::finished, w, &QObject::deleteLater);
        thread->start();
        g_worker = {thread, w};
        qAddPostRoutine(shutDownWorker);
    }
    return g_worker.worker;
}

struct Outcome {
    qint32 status;
    QByteArray data;
};

std::shared_ptr<Request> makeRequest(Op op, const QString& account, const QByteArray& data = {}) {
    auto request = std::make_shared<Request>();
    request->op = op;
    request->account = account;
    request->data = data;
    return request;
}

Outcome run(Op op, const QString& account, const QByteArray& data = {}) {
    KeychainWorker* w = worker();
    if (!w) return {Keychain::otherError, {}};
    if (QThread::currentThread() == w->thread()) return {Keychain::otherError, {}};  // would wait on itself
    const std::shared_ptr<Request> request = makeRequest(op, account, data);
    if (!w->submit(request)) return {Keychain::timedOut, {}};
    std::unique_lock lock(request->mutex);
    if (!request->done.wait_for(lock, Keychain::timeout(), [&] { return request->finished; })) {
        request->abandoned = true;
        return {Keychain::timedOut, {}};
    }
    return {request->status, std::move(request->result)};
}

// The same without blocking: the caller's coroutine resumes on its own thread
// once the worker has the answer.
QCoro::Task<Outcome> runAsync(Op op, QString account) {
    KeychainWorker* w = worker();
    if (!w) co_return Outcome{Keychain::otherError, {}};
    if (QThread::currentThread() == w->thread()) co_return Outcome{Keychain::otherError, {}};
    const std::shared_ptr<Request> request = makeRequest(op, account);
    request->answered.emplace();
    request->answered->start();
    QFuture<void> answered = request->answered->future();
    if (!w->submit(request)) co_return Outcome{Keychain::timedOut, {}};
    co_await answered;
    std::lock_guard lock(request->mutex);
    // Not finished: the worker was shut down with the request still queued.
    if (!request->finished) co_return Outcome{Keychain::otherError, {}};
    co_return Outcome{request->status, std::move(request->result)};
}

// A failure is never silent: a debug-log line and a crash-reporter warning.
void reportFailure(const QString& what, const QString& account, qint32 status) {
    const QString statusText = QString::number(status);
    DebugLog::log(QStringLiteral("Keychain: ") + what + QStringLiteral(" of ") + account + QStringLiteral(" failed (") +
                  statusText + QLatin1Char(')'));
    CrashReporting::warn(QStringLiteral("Keychain ") + what + QStringLiteral(" failed"),
                         {{QStringLiteral("account"), account}, {QStringLiteral("status"), statusText}});
}

}  // namespace

Keychain::KeychainError::KeychainError(qint32 status) : m_status(status) { setWhatFromMessage(); }

QString Keychain::KeychainError::message() const { return QStringLiteral("Keychain status %1").arg(m_status); }

std::optional<QByteArray> Keychain::get(const QString& account) {
    Outcome outcome = run(Op::read, account);
    if (outcome.status == success) return std::move(outcome.data);
    if (outcome.status != itemNotFound) reportFailure(QStringLiteral("read"), account, outcome.status);
    return std::nullopt;
}

void Keychain::set(const QByteArray& data, const QString& account) {
    const Outcome outcome = run(Op::write, account, data);
    if (outcome.status == success) return;
    reportFailure(QStringLiteral("write"), account, outcome.status);
    throw KeychainError(outcome.status);
}

void Keychain::deleteItem(const QString& account) { run(Op::remove, account); }

QCoro::Task<Keychain::Answer> Keychain::getAsync(QString account) {
    Outcome outcome = co_await runAsync(Op::read, account);
    if (outcome.status != success && outcome.status != itemNotFound)
        reportFailure(QStringLiteral("read"), account, outcome.status);
    co_return Answer{outcome.status, outcome.status == success ? std::move(outcome.data) : QByteArray()};
}

QCoro::Task<> Keychain::deleteItemAsync(QString account) { co_await runAsync(Op::remove, std::move(account)); }

std::chrono::milliseconds Keychain::timeout() { return std::chrono::milliseconds(g_timeoutMs.load()); }

void Keychain::setTimeoutForTesting(std::chrono::milliseconds timeout) { g_timeoutMs.store(timeout.count()); }
