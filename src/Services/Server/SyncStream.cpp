#include "Services/Server/SyncStream.h"

#include "Models/JsonCodec.h"
#include "Models/JsonDocument.h"
#include "Services/Server/AuthClient.h"
#include "Services/Server/ServerRequest.h"
#include "Services/Server/SyncAPIError.h"
#include "Support/AsyncDetach.h"
#include "Support/AsyncNetwork.h"
#include "Support/AsyncSignalWait.h"
#include "Support/DebugLog.h"
#include "Support/Logging.h"
#include "Support/ServerAddress.h"
#include "Support/WireKeys.h"

#include <QHostAddress>
#include <QLocale>
#include <QNetworkAccessManager>
#include <QNetworkInformation>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

using async::SignalWait;

// Owns a reply for one connection: on leaving, closes its connection and
// deletes it on the next event-loop turn (unless its manager went first).
class ReplyHolder {
public:
    explicit ReplyHolder(QNetworkReply* reply) : m_reply(reply) {}
    ReplyHolder(const ReplyHolder&) = delete;
    ReplyHolder& operator=(const ReplyHolder&) = delete;
    ~ReplyHolder() {
        if (!m_reply) return;
        if (!m_reply->isFinished()) m_reply->abort();
        m_reply->deleteLater();
    }
    QNetworkReply* get() const { return m_reply.data(); }

private:
    QPointer<QNetworkReply> m_reply;
};

bool isLoopbackHost(const QUrl& url) {
    const QString host = url.host();
    if (host.compare(u"localhost"_s, Qt::CaseInsensitive) == 0) return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

}  // namespace

namespace {

// A line waiting to be read: its characters and the string around them.
qsizetype heldBy(const QString& line) { return qsizetype(sizeof(QString)) + line.size() * qsizetype(sizeof(QChar)); }

}  // namespace

// What a reader holds, shared with a next() under way, so one that resumes
// after the reader is gone finds it still there.
struct SyncStream::Lines::Core {
    QPointer<QNetworkReply> reply;
    async::CancelToken cancel;
    // Cancelled when the reader goes: wakes a waiting next().
    async::CancelToken gone;
    async::CancelToken::Registration abortOnCancel;
    LineSplitter splitter;
    std::deque<QString> ready;
    qsizetype readyBytes = 0;
    qsizetype maxHeld = 0;
    qsizetype peakHeld = 0;
    bool ended = false;

    qsizetype heldBytes() const { return (reply ? reply->bytesAvailable() : 0) + splitter.pendingBytes() + readyBytes; }

    [[noreturn]] void breakOff(const QString& reason) {
        ended = true;
        ready.clear();
        readyBytes = 0;
        if (reply) reply->abort();
        throw SyncAPIError::network(QNetworkReply::ProtocolFailure, reason);
    }

    // Splits the next piece of the reply's buffer; throws when that breaks a limit.
    void readSome() {
        const qsizetype before = ready.size();
        splitter.feed(reply->read(readChunkBytes), ready);
        if (splitter.overflowed()) breakOff(u"The server sent a line longer than 1 MB."_s);
        for (auto it = ready.cbegin() + before; it != ready.cend(); ++it) readyBytes += heldBy(*it);
        peakHeld = std::max(peakHeld, heldBytes());
        if (peakHeld > maxHeld) breakOff(u"The server sent more than the stream can hold."_s);
    }
};

SyncStream::Lines::Lines(QNetworkReply* reply, async::CancelToken cancel, qsizetype maxHeld)
    : m_core(std::make_shared<Core>()) {
    m_core->reply = reply;
    m_core->cancel = std::move(cancel);
    m_core->maxHeld = maxHeld;
    if (reply) reply->setReadBufferSize(readBufferBytes);
    // Aborting emits `finished` at once; do it from the event loop, never inside cancel().
    m_core->abortOnCancel = m_core->cancel.onCancel([reply = m_core->reply] {
        if (reply)
            QMetaObject::invokeMethod(
                reply.data(),
                [reply] {
                    if (reply && !reply->isFinished()) reply->abort();
                },
                Qt::QueuedConnection);
    });
}

SyncStream::Lines::~Lines() {
    if (!m_core) return;
    m_core->abortOnCancel.reset();
    m_core->gone.cancel();
}

SyncStream::Lines SyncStream::lines(QNetworkReply* reply, async::CancelToken cancel, qsizetype maxHeld) {
    return Lines(reply, std::move(cancel), maxHeld);
}

qsizetype SyncStream::Lines::heldBytes() const { return m_core ? m_core->heldBytes() : 0; }

qsizetype SyncStream::Lines::peakHeldBytes() const { return m_core ? m_core->peakHeld : 0; }

QCoro::Task<std::optional<QString>> SyncStream::Lines::next() { return nextOf(m_core); }

QCoro::Task<std::optional<QString>> SyncStream::Lines::nextOf(std::shared_ptr<Core> core) {
    if (!core) throw async::Cancelled();
    for (;;) {
        if (core->gone.isCancelled()) throw async::Cancelled();
        if (!core->ready.empty()) {
            QString line = std::move(core->ready.front());
            core->ready.pop_front();
            core->readyBytes -= heldBy(line);
            co_return line;
        }
        if (core->ended) co_return std::nullopt;
        if (core->cancel.isCancelled()) throw async::Cancelled();
        if (!core->reply) {
            core->ended = true;
            throw SyncAPIError::network(QNetworkReply::OperationCanceledError, u"Operation canceled"_s);
        }
        if (core->reply->bytesAvailable() > 0) {
            core->readSome();
            continue;
        }
        if (core->reply->isFinished()) {
            core->ended = true;
            if (core->reply->error() != QNetworkReply::NoError) {
                if (core->cancel.isCancelled()) throw async::Cancelled();
                const async::NoAnswer why = async::noAnswer(*core->reply);
                throw SyncAPIError::network(why.error, why.description);
            }
            if (auto last = core->splitter.finish()) {
                core->readyBytes += heldBy(*last);
                core->ready.push_back(std::move(*last));
            }
            continue;
        }
        // Either the caller's token or the reader going wakes the wait.
        const async::CancelToken wake;
        const async::CancelToken::Registration byCaller = core->cancel.onCancel([wake] { wake.cancel(); });
        const async::CancelToken::Registration byGoing = core->gone.onCancel([wake] { wake.cancel(); });
        SignalWait wait(wake);
        wait.on(core->reply.data(), &QNetworkReply::readyRead)
            .on(core->reply.data(), &QNetworkReply::finished)
            .on(core->reply.data(), &QObject::destroyed);
        co_await wait.signalled();
    }
}

// ---- the idle limit ----------------------------------------------------------------

// Aborts the reply when no bytes arrive for the idle limit; data restarts the
// wait. The stream detaches it from the clock when it goes, since the clock
// need not outlive the stream while the connection's coroutine still unwinds.
struct SyncStream::IdleTimer {
    async::Clock* clock = nullptr;
    QPointer<QNetworkReply> reply;
    std::chrono::milliseconds limit{0};
    async::Clock::TimerId timer = 0;
    bool timedOut = false;

    static void arm(const std::shared_ptr<IdleTimer>& self) {
        self->stop();
        if (!self->clock) return;
        std::weak_ptr<IdleTimer> weak = self;
        self->timer = self->clock->startTimer(self->limit, [weak] {
            const auto idle = weak.lock();
            if (!idle) return;
            idle->timer = 0;
            idle->timedOut = true;
            if (idle->reply && !idle->reply->isFinished()) idle->reply->abort();
        });
    }
    void stop() {
        if (timer && clock) clock->stopTimer(timer);
        timer = 0;
    }
    void detach() {
        stop();
        clock = nullptr;
    }
};

namespace {

// Watches one reply for the life of a connection.
class IdleWatch {
public:
    IdleWatch(std::shared_ptr<SyncStream::IdleTimer> idle) : m_idle(std::move(idle)) {
        std::weak_ptr<SyncStream::IdleTimer> weak = m_idle;
        const auto rearm = [weak] {
            if (const auto idle = weak.lock()) SyncStream::IdleTimer::arm(idle);
        };
        m_progress = QObject::connect(m_idle->reply.data(), &QNetworkReply::readyRead, rearm);
        m_head = QObject::connect(m_idle->reply.data(), &QNetworkReply::metaDataChanged, rearm);
        SyncStream::IdleTimer::arm(m_idle);
    }
    IdleWatch(const IdleWatch&) = delete;
    IdleWatch& operator=(const IdleWatch&) = delete;
    ~IdleWatch() {
        QObject::disconnect(m_progress);
        QObject::disconnect(m_head);
        m_idle->stop();
    }

    bool timedOut() const { return m_idle->timedOut; }

private:
    std::shared_ptr<SyncStream::IdleTimer> m_idle;
    QMetaObject::Connection m_progress;
    QMetaObject::Connection m_head;
};

}  // namespace

// ---- the stream --------------------------------------------------------------------

SyncStream::SyncStream(QUrl baseURL, TokenOperation token, async::Clock& clock, QObject* parent)
    : QObject(parent),
      m_baseURL(std::move(baseURL)),
      m_token(std::move(token)),
      m_clock(clock),
      m_network(new QNetworkAccessManager(this)) {
    if (!m_token) m_token = [] { return AuthClient::shared().accessToken(); };
    m_log = [](const QString& line) { DebugLog::log(line); };
}

SyncStream::~SyncStream() {
    if (m_task) m_task->cancel();
    for (const auto& weak : m_idleTimers)
        if (const auto idle = weak.lock()) idle->detach();
}

void SyncStream::setState(State state) {
    if (m_state == state) return;
    m_state = state;
    emit stateChanged();
}

void SyncStream::log(const QString& message) {
    if (m_log) m_log(message);
}

void SyncStream::start() {
    if (m_task) return;
    m_hasConnectedOnce = false;
    const async::CancelToken token;
    m_task = token;
    // The loop begins on the next turn; a stop() before then cancels it unseen.
    QTimer::singleShot(0, this, [this, token] { async::detach(run(token), lcStream, u"Event stream"_s); });
}

void SyncStream::stop() {
    if (m_task) {
        m_task->cancel();
        m_task.reset();
    }
    setState(State::idle);
}

void SyncStream::restart() {
    const bool connectedBefore = m_hasConnectedOnce;
    stop();
    m_backoff = 1;
    start();
    m_hasConnectedOnce = connectedBefore;
}

QCoro::Task<> SyncStream::run(async::CancelToken token) {
    const QPointer<SyncStream> self(this);
    while (!token.isCancelled()) {
        std::exception_ptr failure;
        bool deliveredAny = false;
        try {
            deliveredAny = co_await listen(token);
        } catch (...) {
            failure = std::current_exception();
        }
        if (!self || token.isCancelled()) co_return;
        if (failure && describeFailure(failure).cancelled) {
            // Cancelled by something other than stop(): this loop is over, and a
            // later start() may begin another.
            if (m_task && *m_task == token) m_task.reset();
            co_return;
        }
        if (!failure && deliveredAny) {
            // The server ended a stream that carried events: connect again at once.
            m_backoff = 1;
            continue;
        }
        // A failure, or a server that accepted and closed without a single
        // event: wait, so such a server cannot make the loop spin.
        setState(State::waiting);
        const QString reason = failure ? describeFailure(failure, u"unknown error"_s).logged()
                                       : u"the server closed the stream without an event"_s;
        log(u"Sync stream: "_s + reason + u"; retrying in "_s + QString::number(qint64(m_backoff)) + u"s"_s);
        try {
            co_await async::sleep(std::chrono::milliseconds(qint64(m_backoff * 1000)), token, m_clock);
        } catch (const async::Cancelled&) {
            co_return;
        }
        if (!self || token.isCancelled()) co_return;
        m_backoff = std::min(m_backoff * 2, maxBackoffSeconds);
    }
}

QCoro::Task<bool> SyncStream::listen(async::CancelToken token) {
    const QPointer<SyncStream> self(this);
    setState(State::connecting);

    const QString bearer = co_await m_token();
    if (!self || token.isCancelled()) throw async::Cancelled();

    const QUrl url = ServerAddress::join(m_baseURL, u"/v1/sync/stream"_s);
    if (!url.isValid()) throw SyncAPIError::of(SyncAPIError::Kind::decoding);
    // The token never travels in the clear to another machine.
    if (!ServerAddress::carriesSecretsSafely(url)) throw SyncAPIError::insecureServer(url.host());

    co_await untilOnline(url, token);
    if (!self || token.isCancelled()) throw async::Cancelled();

    const QNetworkRequest request = serverJsonRequest(url, bearer, {{"Accept", "text/event-stream"}});
    // The stream's own line and event limits bound its body.
    const ReplyHolder reply(async::send(*m_network, "GET", request));
    const auto idleTimer = std::make_shared<IdleTimer>();
    idleTimer->clock = &m_clock;
    idleTimer->reply = reply.get();
    idleTimer->limit = idleLimit;
    std::erase_if(m_idleTimers, [](const std::weak_ptr<IdleTimer>& weak) { return weak.expired(); });
    m_idleTimers.push_back(idleTimer);
    const IdleWatch idle(idleTimer);
    const QPointer<QNetworkReply> alive(reply.get());

    // The response head.
    co_await async::head(alive, token);
    if (!self || !alive || token.isCancelled()) throw async::Cancelled();
    if (idle.timedOut()) throw SyncAPIError::network(QNetworkReply::TimeoutError, u"The request timed out."_s);
    if (const QString refusal = async::refusalOf(*alive); !refusal.isEmpty()) throw SyncAPIError::refused(refusal);
    const std::optional<int> status = async::httpStatus(*alive);
    if (!status) {
        if (alive->error() != QNetworkReply::NoError) {
            const async::NoAnswer why = async::noAnswer(*alive, token.isCancelled());
            throw SyncAPIError::network(why.error, why.description);
        }
        throw SyncAPIError::of(SyncAPIError::Kind::decoding);  // not an HTTP answer
    }
    // A 401 is not renewed here: the next attempt asks for a token again.
    if (*status != 200) throw SyncAPIError::http(*status, QString());

    setState(State::connected);
    m_backoff = 1;

    EventReader events;
    Lines body(alive.data(), token);
    for (;;) {
        std::optional<QString> text;
        try {
            text = co_await body.next();
        } catch (const SyncAPIError& e) {
            if (idle.timedOut()) throw SyncAPIError::network(QNetworkReply::TimeoutError, u"The request timed out."_s);
            throw;
        }
        if (!self || token.isCancelled()) throw async::Cancelled();
        if (!text) break;
        if (std::optional<Event> event = events.line(*text)) dispatch(*event);
        // A callback may have stopped or restarted the stream.
        if (!self || token.isCancelled()) throw async::Cancelled();
    }
    // An event still being assembled is dropped.
    setState(State::waiting);
    co_return events.deliveredAny();
}

QCoro::Task<> SyncStream::untilOnline(QUrl url, async::CancelToken token) {
    // The loopback host is reachable without any network.
    if (isLoopbackHost(url)) co_return;
    static const bool loaded = QNetworkInformation::loadDefaultBackend();
    QNetworkInformation* const info = loaded ? QNetworkInformation::instance() : nullptr;
    while (info && info->reachability() == QNetworkInformation::Reachability::Disconnected && !token.isCancelled()) {
        SignalWait wait(token);
        wait.on(info, &QNetworkInformation::reachabilityChanged);
        co_await wait.signalled();
    }
}

void SyncStream::dispatch(const Event& event) {
    if (event.name == wirekeys::event::hello) {
        const bool first = !m_hasConnectedOnce;
        m_hasConnectedOnce = true;
        if (onHello) onHello(helloCursor(event.data), first);
    } else if (event.name == wirekeys::event::changes) {
        std::optional<Change> change = readChange(event.data);
        if (change && onChange) onChange(*change);
    }
}
