/*
 * Carries a browser redirect from an accepted socket to a suspended coroutine. accept registers
 * each socket, receive collects its request head, and handle judges it, at once or, if it came
 * before any wait, when install replays m_early. A matching code parks the tab and completes the
 * Waiter; the tab's page follows later from report, releaseParked or the park timer. A socket is
 * in m_buffers while its head is being read and in m_connections until it is answered or dropped.
 * The phase moves only forward, from waiting to lingering to closed, and the registry owns a
 * lingering server while clock timers hold weak references.
 */
#include "Services/SignIn/LoopbackServer.h"

#include "Models/UserSession.h"
#include "Services/Desktop/Keychain.h"
#include "Services/Server/AuthClient.h"
#include "Services/SignIn/LoopbackRequest.h"
#include "Support/AsyncDetach.h"
#include "Support/Logging.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QHostAddress>
#include <QMutex>
#include <QMutexLocker>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>
#include <QWindow>

#include <algorithm>
#include <map>
#include <vector>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// Lingering servers by port. Never locked while calling into a server.
struct Registry {
    // Guards the map alone. closeOnQueue takes this lock itself and QMutex is not recursive, so
    // calling it with the lock held would deadlock.
    QMutex lock;
    // These are owning references: a lingering server stays alive through its entry here after the
    // sign-in has let go of it.
    std::map<quint16, std::shared_ptr<LoopbackServer>> servers;
};

Registry& registry() {
    static Registry r;
    return r;
}

std::function<void()>& activator() {
    static std::function<void()> f;
    return f;
}

std::function<std::optional<QString>()>& emailSource() {
    static std::function<std::optional<QString>()> f;
    return f;
}

void activateWindows() {
    // With a plain QCoreApplication there are no windows, and the cast yields null.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
    QWindow* first = nullptr;
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        if (!window->isVisible()) continue;
        window->raise();
        // Every visible window is raised, but only one can take the focus, so the first visible
        // one is remembered for it.
        if (!first) first = window;
    }
    if (first) first->requestActivate();
}

// Runs `f` on the next turn of the event loop, outside whatever called us.
template <class F>
void later(F f) {
    // Without an application object there is no event loop to post to, so `f` runs inside this
    // call.
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, std::move(f), Qt::QueuedConnection);
    else f();
}

// Deleted on the event loop: a server may be let go from inside one of its
// own sockets' or timers' callbacks.
struct Deleter {
    void operator()(LoopbackServer* server) const {
        // deleteLater needs a running application and is used only on the server's own thread;
        // otherwise the server is deleted on the spot.
        if (QCoreApplication::instance() && !QCoreApplication::closingDown() &&
            server->thread() == QThread::currentThread())
            server->deleteLater();
        else delete server;
    }
};

// Lingering servers are let go while the application object still exists.
void forgetLingering() {
    // Declared outside the locked block, so the references taken from the registry are released
    // after the mutex is unlocked.
    std::map<quint16, std::shared_ptr<LoopbackServer>> servers;
    {
        QMutexLocker locker(&registry().lock);
        servers.swap(registry().servers);
    }
}

}  // namespace

// ---- records -------------------------------------------------------------------

LoopbackServer::Outcome LoopbackServer::Outcome::connected(QString workspace, QList<CallbackPage::Row> rows) {
    Outcome o;
    o.kind = Kind::connected;
    o.workspace = std::move(workspace);
    o.rows = std::move(rows);
    return o;
}

LoopbackServer::Outcome LoopbackServer::Outcome::failed(QString code) {
    Outcome o;
    o.kind = Kind::failed;
    o.code = std::move(code);
    return o;
}

LoopbackServer::ListenerError::ListenerError(const QString& description) : m_description(description) {
    // Called in the constructor body, once m_description holds the text that message() returns.
    setWhatFromMessage();
}

// ---- set-up --------------------------------------------------------------------

void LoopbackServer::setActivator(std::function<void()> f) { activator() = std::move(f); }

void LoopbackServer::setSessionEmailSource(std::function<std::optional<QString>()> source) {
    // An empty function brings back the Keychain lookup, because sessionEmail tests the stored
    // function before calling it.
    emailSource() = std::move(source);
}

// The listener is a QObject child, so it is deleted together with the server.
LoopbackServer::LoopbackServer(async::Clock& clock) : m_listener(new QTcpServer(this)), m_clock(clock) {
    // A function-local static, so the post routine is added once per process however many servers
    // are made.
    static const bool registered = [] {
        qAddPostRoutine(forgetLingering);
        return true;
    }();
    Q_UNUSED(registered);
}

LoopbackServer::~LoopbackServer() = default;

std::shared_ptr<LoopbackServer> LoopbackServer::create(std::optional<quint16> fixedPort, async::Clock& clock) {
    // make_shared could neither reach the private constructor nor take the custom deleter. From
    // here on weak_from_this works, which the callbacks rely on.
    std::shared_ptr<LoopbackServer> server(new LoopbackServer(clock), Deleter{});

    if (!fixedPort) {
        for (int attempt = 0; attempt < 10; ++attempt) {
            // bounded leaves out its upper limit, hence the + 1: ports 49152 to 65000 can all be
            // drawn, 15849 in total. A port in use costs one of the ten attempts.
            const auto port =
                quint16(QRandomGenerator::system()->bounded(int(randomPortFirst), int(randomPortLast) + 1));
            if (server->bind(port)) {
                server->startListening();
                return server;
            }
        }
        throw GoogleAuthError::tokenExchangeFailed(u"could not bind loopback port"_s);
    }

    const quint16 port = *fixedPort;
    std::shared_ptr<LoopbackServer> older;
    {
        QMutexLocker locker(&registry().lock);
        if (auto it = registry().servers.find(port); it != registry().servers.end()) {
            // Taken out under the lock but closed after it is released, since closing locks the
            // registry again. With the entry gone, closeOnQueue finds nothing of its own left to
            // erase.
            older = std::move(it->second);
            registry().servers.erase(it);
        }
    }
    bool bound = false;
    if (older) {
        // Our own earlier attempt for the same provider, still lingering.
        older->closeNow();
        // closeNow has already closed the listener, so letting go of the object here does not
        // delay freeing the port.
        older.reset();
        for (int attempt = 0; attempt <= 10 && !bound; ++attempt) {
            // The system may take a moment to give the port back. Eleven attempts with ten pauses
            // of 50 ms block this thread for at most about half a second; a port that was not ours
            // gets a single attempt.
            if (attempt > 0) QThread::msleep(50);
            bound = server->bind(port);
        }
    } else {
        bound = server->bind(port);
    }
    if (!bound)
        throw GoogleAuthError::tokenExchangeFailed(u"port "_s + QString::number(port) +
                                                   u" is already in use; close whatever is using it and try again"_s);
    server->startListening();
    return server;
}

bool LoopbackServer::bind(quint16 port) {
    // The loopback address only: nothing off this machine can connect.
    if (!m_listener->listen(QHostAddress(QHostAddress::LocalHost), port)) return false;
    // Read back from the listener, because for port 0 the system picks the number. handle compares
    // the Host header with this value, and it is also the registry key.
    m_port = m_listener->serverPort();
    return true;
}

void LoopbackServer::startListening() {
    connect(m_listener, &QTcpServer::newConnection, this, &LoopbackServer::accept);
    connect(m_listener, &QTcpServer::acceptError, this, [this](QAbstractSocket::SocketError) {
        // Only a current waiter hears of the error. The phase and m_failure stay as they are, so a
        // later waitForCode can still start.
        if (m_continuation) resumeWaiter(std::make_exception_ptr(ListenerError(m_listener->errorString())));
    });
}

void LoopbackServer::expectState(const QString& state) { m_expectedState = state; }

// An empty path is stored as "/", the same form handle gives to an empty request path, so the two
// compare equal.
void LoopbackServer::setCallbackPath(const QString& path) { m_callbackPath = path.isEmpty() ? u"/"_s : path; }

// ---- reading requests ----------------------------------------------------------------

void LoopbackServer::accept() {
    // One newConnection signal may stand for several pending sockets, so the queue is emptied each
    // time.
    while (QTcpSocket* conn = m_listener->nextPendingConnection()) {
        if (!makeRoom()) {
            conn->abort();
            conn->deleteLater();
            continue;
        }
        conn->setParent(this);
        // Read in pieces of at most readChunk bytes.
        conn->setReadBufferSize(readChunk);
        m_connections.append(conn);
        // An entry in m_buffers marks the connection as still sending its head; receive, ended,
        // makeRoom and the head timer all go by it.
        m_buffers.insert(conn, {});
        connect(conn, &QTcpSocket::readyRead, this, [this, conn] { receive(conn); });
        connect(conn, &QTcpSocket::readChannelFinished, this, [this, conn] { ended(conn); });
        connect(conn, &QTcpSocket::disconnected, this, [this, conn] { ended(conn); });
        connect(conn, &QTcpSocket::errorOccurred, this, [this, conn] { ended(conn); });
        // A connection that never finishes its request head holds nothing for long.
        const QPointer<QTcpSocket> guarded(conn);
        const std::weak_ptr<LoopbackServer> weak = weak_from_this();
        // The timer is entered before receive runs, so a request that is already complete finds it
        // there and stops it.
        m_headTimers.insert(conn, m_clock.startTimer(headTime, [weak, guarded] {
            const auto self = weak.lock();
            if (!self || !guarded) return;
            // The timer has fired, so its id is removed first; drop would otherwise try to stop
            // it.
            self->m_headTimers.remove(guarded.data());
            if (self->m_buffers.contains(guarded.data())) self->drop(guarded.data());
        }));
        // Bytes may have arrived before readyRead was connected, and no further signal need come
        // for them.
        receive(conn);
    }
}

bool LoopbackServer::makeRoom() {
    // The limit counts held and parked tabs too. With 64 open, the next connection gets in only if
    // one of them gives way.
    if (m_connections.size() < maxConnections) return true;
    // The oldest connection still sending its request gives way first, then
    // the oldest request held for the wait; a tab waiting for its page never.
    for (QTcpSocket* conn : std::as_const(m_connections)) {
        if (m_buffers.contains(conn)) {
            // drop changes the list being walked, so the loop has to be left straight away.
            drop(conn);
            return true;
        }
    }
    for (qsizetype i = 0; i < m_early.size(); ++i) {
        // The pointer is null when the socket is already gone; such an entry frees no place and is
        // passed over.
        if (QTcpSocket* conn = m_early[i].conn; conn && conn != m_parked) {
            m_early.removeAt(i);
            drop(conn);
            return true;
        }
    }
    return false;
}

void LoopbackServer::stopHeadTimer(QTcpSocket* conn) {
    if (const auto timer = m_headTimers.take(conn)) m_clock.stopTimer(timer);
}

void LoopbackServer::receive(QTcpSocket* conn) {
    // The entry is looked up again on every pass, since both drop and a complete head remove it.
    while (m_buffers.contains(conn)) {
        const QByteArray piece = conn->read(readChunk);
        if (piece.isEmpty()) return;
        QByteArray& buffer = m_buffers[conn];
        buffer += piece;
        QString text;
        // The whole buffer is scanned each time, so the end of the head may be split between
        // pieces. A head of 10000 bytes needs at least two passes, for instance 8192 bytes and
        // then 1808.
        switch (LoopbackRequest::scan(buffer, maxRequestBytes, &text)) {
        case LoopbackRequest::Progress::incomplete: break;
        case LoopbackRequest::Progress::tooLarge:
            // A header block that never ends: cut without an answer.
            drop(conn);
            return;
        case LoopbackRequest::Progress::complete:
            // One request per connection: nothing after it is read.
            m_buffers.remove(conn);
            stopHeadTimer(conn);
            // From here the socket's signals no longer reach the server, so a tab that closes
            // while held or parked does not come back through ended.
            disconnect(conn, nullptr, this, nullptr);
            // Before the first wait there may be no state to compare with, so the request is held.
            // Once the server lingers or is closed, it is judged at once.
            if (!m_waitStarted && m_phase == Phase::waiting) m_early.append({text, conn});
            else handle(text, conn);
            return;
        }
    }
}

void LoopbackServer::ended(QTcpSocket* conn) {
    // One closing connection can raise several of the signals tied to this method; those after the
    // first find no buffer and do nothing.
    if (!m_buffers.contains(conn)) return;
    receive(conn);  // what arrived before the end still counts
    if (m_buffers.contains(conn)) drop(conn);
}

void LoopbackServer::drop(QTcpSocket* conn) {
    m_buffers.remove(conn);
    m_connections.removeAll(conn);
    stopHeadTimer(conn);
    // Must come before abort, which emits disconnected and would call back into ended.
    disconnect(conn, nullptr, this, nullptr);
    conn->abort();
    conn->deleteLater();
}

// ---- answering -------------------------------------------------------------------------

QString LoopbackServer::stalePage() const { return CallbackPage::stale(m_service, std::nullopt); }

void LoopbackServer::handle(const QString& text, QTcpSocket* conn) {
    const LoopbackRequest request = LoopbackRequest::parse(text);
    // Only a browser's GET addressed to this listener; a page elsewhere cannot
    // reach it under another name.
    if (request.method != u"GET"_s || !request.hostIs(m_port)) {
        respond(conn, "404 Not Found", QString());
        return;
    }
    const std::optional<QString>& code = request.code;
    const std::optional<QString>& state = request.state;
    const std::optional<QString>& error = request.error;
    const QString path = request.path;
    // With no path set, any path passes. Otherwise the target must have parsed and match exactly,
    // an empty path counting as "/".
    const bool onCallbackPath =
        !m_callbackPath || (request.targetParsed && (path.isEmpty() ? u"/"_s : path) == *m_callbackPath);
    // A service that is already known is kept; the path is consulted only while there is none.
    if (!m_service && request.targetParsed && onCallbackPath) m_service = CallbackPage::serviceFromPath(path);

    // A request that is not a redirect (the tab icon, another path).
    if ((!code && !error) || !onCallbackPath) {
        respond(conn, "404 Not Found", QString());
        return;
    }

    // Without a known state nothing can be this attempt's redirect.
    if (!m_expectedState || state != m_expectedState) {
        // A tab of an earlier attempt, or any page that sends a request here;
        // the wait goes on, and the program stays where it is.
        respond(conn, "200 OK", stalePage());
        return;
    }

    switch (m_phase) {
    case Phase::waiting:
        // The code is looked at first, so a redirect carrying both a code and an error counts as a
        // code.
        if (code) {
            // The tab is parked before the waiter completes, so it is in place when the sign-in
            // resumes and calls report.
            park(conn);
            if (m_continuation) resumeWaiter(nullptr, *code);
        } else {
            respond(conn, "200 OK", CallbackPage::failure(m_service, *error, now()));
            if (m_continuation)
                resumeWaiter(std::make_exception_ptr(*error == u"access_denied"_s ? GoogleAuthError::refused()
                                                                                  : GoogleAuthError::noCode(*error)));
        }
        return;
    case Phase::lingering:
        if (code && m_onLateCode) {
            // Taking the handler out lets one late code through; a second finds m_onLateCode empty
            // and gets the stale page.
            LateCodeHandler handler = std::exchange(m_onLateCode, {});
            bringAppForward();
            const std::weak_ptr<LoopbackServer> weak = weak_from_this();
            const QPointer<QTcpSocket> guarded(conn);
            // The handler starts from the event loop, after the queued activation. The socket is
            // not parked but stays in m_connections, which is how runLateCode sees that it still
            // awaits an answer.
            later([weak, handler = std::move(handler), code = *code, guarded] {
                async::detach(runLateCode(weak, handler, code, guarded), lcSignIn, u"Late sign-in"_s);
            });
        } else if (error) {
            respond(conn, "200 OK", CallbackPage::failure(m_service, *error, now()));
        } else {
            respond(conn, "200 OK", stalePage());
        }
        return;
    case Phase::closed: respond(conn, "200 OK", stalePage()); return;
    }
}

void LoopbackServer::park(QTcpSocket* conn) {
    // A tab parked before is dropped without an answer; it is cut at close.
    m_parked = conn;
    if (m_parkTimer) m_clock.stopTimer(*m_parkTimer);
    const std::weak_ptr<LoopbackServer> weak = weak_from_this();
    const QPointer<QTcpSocket> guarded(conn);
    const std::optional<CallbackPage::Service> service = m_service;
    // Looked up now and captured, so the finishing page shows the address as it was when the tab
    // was parked.
    const std::optional<QString> email = sessionEmail();
    // The tab never waits longer than this, whatever the exchange does.
    m_parkTimer = m_clock.startTimer(parkTime, [weak, guarded, service, email] {
        const std::shared_ptr<LoopbackServer> self = weak.lock();
        // Checks that this very tab is still parked; by now it may have been answered, replaced by
        // another or destroyed.
        if (!self || !guarded || self->m_parked != guarded) return;
        self->m_parkTimer.reset();
        // Cleared before answering, so a report that comes later finds no tab and sends nothing.
        self->m_parked = nullptr;
        // The exchange has not told us how it went: no verdict.
        self->respond(guarded, "200 OK", CallbackPage::finishing(service, email));
    });
}

QCoro::Task<> LoopbackServer::runLateCode(std::weak_ptr<LoopbackServer> server, LateCodeHandler handler, QString code,
                                          QPointer<QTcpSocket> conn) {
    // Static and holding only a weak reference, so a slow handler does not keep the server alive.
    // A handler that throws counts as not connected and leads to the failure page.
    bool connected = false;
    try {
        QCoro::Task<bool> task = handler(code);
        connected = co_await std::move(task);
    } catch (...) {
        connected = false;
    }
    const std::shared_ptr<LoopbackServer> self = server.lock();
    // Closing the server empties m_connections, so this also catches a server that closed while
    // the handler ran.
    if (!self || !conn || !self->m_connections.contains(conn.data())) co_return;
    self->respond(conn, "200 OK",
                  connected ? CallbackPage::connected(self->m_service, sessionEmail())
                            : CallbackPage::failure(self->m_service, u"expired"_s, self->now()));
}

void LoopbackServer::respond(QTcpSocket* conn, const char* status, const QString& body) {
    // Once off this list, the socket is out of reach of the abort loop in closeOnQueue, and the
    // page can finish sending.
    m_connections.removeAll(conn);
    stopHeadTimer(conn);
    disconnect(conn, nullptr, this, nullptr);
    // Converted first because Content-Length counts bytes, not characters: "é" is one QChar but
    // two bytes in UTF-8.
    const QByteArray content = body.toUtf8();
    const QByteArray bytes =
        QByteArray("HTTP/1.1 ") + status +
        "\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: " + QByteArray::number(content.size()) +
        "\r\nConnection: close\r\n\r\n" + content;
    // The answer may still be on its way when the server goes: the socket
    // looks after itself from here.
    conn->setParent(nullptr);
    connect(conn, &QAbstractSocket::disconnected, conn, &QObject::deleteLater);
    connect(conn, &QAbstractSocket::errorOccurred, conn, [conn] {
        conn->abort();
        conn->deleteLater();
    });
    // Upper limit for a browser that neither reads nor closes. The socket is the timer's context,
    // so nothing fires once it is destroyed.
    QTimer::singleShot(5s, conn, [conn] {
        conn->abort();
        conn->deleteLater();
    });
    if (conn->state() != QAbstractSocket::ConnectedState) {
        conn->deleteLater();
        return;
    }
    conn->write(bytes);
    conn->flush();
    // Qt sends what is still waiting to be written before it closes the connection.
    conn->disconnectFromHost();
}

// ---- waiting -----------------------------------------------------------------------------

QCoro::Task<QString> LoopbackServer::waitForCode(QString expectedState, std::chrono::milliseconds timeout,
                                                 async::CancelToken cancel) {
    // The server stays alive while anybody waits on it.
    const std::shared_ptr<LoopbackServer> self = shared_from_this();
    const std::weak_ptr<LoopbackServer> weak = self;
    auto waiter = std::make_shared<Waiter>();
    // A negative time-out is raised to zero and so expires at the first chance.
    const auto timer = m_clock.startTimer(std::max(timeout, std::chrono::milliseconds(0)), [weak] {
        if (const auto server = weak.lock()) server->cancel(GoogleAuthError::of(GoogleAuthError::Kind::timedOut));
    });
    async::CancelToken::Registration registration = cancel.onCancel([weak] {
        if (const auto server = weak.lock()) server->cancel(GoogleAuthError::of(GoogleAuthError::Kind::cancelled));
    });
    // Installing may already complete the waiter, through an earlier failure, a closed server or a
    // held redirect. No handle is set then, so nothing is queued, and await_ready lets the
    // coroutine go on without suspending.
    install(waiter, expectedState);
    WaiterAwaiter awaiter{waiter};
    co_await awaiter;
    // The members are still valid after the suspension because `self` lives in the coroutine
    // frame.
    m_clock.stopTimer(timer);
    registration.reset();
    if (waiter->error) std::rethrow_exception(waiter->error);
    co_return *waiter->code;
}

void LoopbackServer::install(const std::shared_ptr<Waiter>& waiter, const QString& expectedState) {
    // A time-out or cancellation sticks: every later wait on this server fails at once with the
    // same error.
    if (m_failure) {
        complete(waiter, std::make_exception_ptr(*m_failure), std::nullopt);
        return;
    }
    if (m_phase == Phase::closed) {
        // Nothing will ever come: fail now rather than at the time-out.
        complete(waiter, std::make_exception_ptr(GoogleAuthError::of(GoogleAuthError::Kind::cancelled)), std::nullopt);
        return;
    }
    // There is one waiter at a time; a second call ends the first with `cancelled` before taking
    // its place.
    if (m_continuation) resumeWaiter(std::make_exception_ptr(GoogleAuthError::of(GoogleAuthError::Kind::cancelled)));
    m_continuation = waiter;
    // Set together with m_continuation before the replay below, because handle needs the state to
    // compare and the waiter to resume.
    m_expectedState = expectedState;
    m_waitStarted = true;
    // Redirects that came before anybody waited, checked against this state.
    const QList<EarlyRequest> early = std::exchange(m_early, {});
    for (const EarlyRequest& e : early)
        if (e.conn) handle(e.request, e.conn);
}

void LoopbackServer::resumeWaiter(std::exception_ptr error, std::optional<QString> code) {
    // Emptied before completing, so a waiter is handed its result once and m_continuation is free
    // for the next.
    const std::shared_ptr<Waiter> waiter = std::exchange(m_continuation, nullptr);
    if (waiter) complete(waiter, std::move(error), std::move(code));
}

void LoopbackServer::complete(const std::shared_ptr<Waiter>& waiter, std::exception_ptr error,
                              std::optional<QString> code) {
    // The first result stands; anything after it is ignored.
    if (waiter->done) return;
    waiter->done = true;
    waiter->error = std::move(error);
    waiter->code = std::move(code);
    // The waiter carries on from the event loop, never inside our own work.
    if (const std::coroutine_handle<> handle = waiter->handle) later([handle] { handle.resume(); });
}

void LoopbackServer::cancel(const GoogleAuthError& error) {
    // Recorded before the waiter is completed, so that later waits and closeOnQueue report this
    // same reason.
    m_failure = error;
    resumeWaiter(std::make_exception_ptr(error));
    beginLingering();
}

// ---- lingering, reporting, closing ----------------------------------------------------------

void LoopbackServer::linger(LateCodeHandler onLateCode) {
    // A closed server has given up its port and cannot be brought back by lingering.
    if (m_phase == Phase::closed) return;
    m_onLateCode = std::move(onLateCode);
    beginLingering();
}

void LoopbackServer::beginLingering() {
    if (m_phase == Phase::closed) return;
    m_phase = Phase::lingering;
    // Lingering again restarts the full 900 s instead of adding a second deadline.
    if (m_lingerDeadline) m_clock.stopTimer(*m_lingerDeadline);
    const std::weak_ptr<LoopbackServer> weak = weak_from_this();
    m_lingerDeadline = m_clock.startTimer(lingerTime, [weak] {
        if (const auto server = weak.lock()) {
            server->m_lingerDeadline.reset();
            server->closeOnQueue();
        }
    });

    const std::shared_ptr<LoopbackServer> self = weak.lock();
    if (!self) return;
    std::vector<std::shared_ptr<LoopbackServer>> evicted;
    {
        QMutexLocker locker(&registry().lock);
        auto& servers = registry().servers;
        // From here the registry keeps the server alive until its deadline, its eviction or a
        // newer server on the same port.
        servers[m_port] = self;
        if (servers.size() > std::size_t(maxLingering)) {
            // The lowest ports go first: the fixed ones before the random ones.
            std::vector<quint16> others;
            for (const auto& [port, server] : servers)
                if (server != self) others.push_back(port);
            std::sort(others.begin(), others.end());
            // With limit 4 and five entries, this server on 52000 and others on 5000, 49200, 50000
            // and 60000, the excess is 1 and the one on 5000 goes. This server is not among the
            // candidates.
            const std::size_t excess = servers.size() - std::size_t(maxLingering);
            for (std::size_t i = 0; i < excess && i < others.size(); ++i) {
                evicted.push_back(std::move(servers[others[i]]));
                servers.erase(others[i]);
            }
        }
    }
    for (std::shared_ptr<LoopbackServer>& server : evicted) {
        // The raw pointer is taken first because the lambda moves the shared pointer out. The
        // queued call then owns the server until it has closed.
        LoopbackServer* raw = server.get();
        QMetaObject::invokeMethod(
            raw, [server = std::move(server)] { server->closeOnQueue(); }, Qt::QueuedConnection);
    }
}

void LoopbackServer::report(const Outcome& outcome) {
    const std::optional<QString> email = sessionEmail();
    // Nothing to answer if no code came, the park timer got there first, or the tab was already
    // released.
    if (!m_parked) return;
    QTcpSocket* conn = std::exchange(m_parked, nullptr);
    if (m_parkTimer) m_clock.stopTimer(*std::exchange(m_parkTimer, std::nullopt));
    if (outcome.kind == Outcome::Kind::connected) {
        // The success page needs a known service; without one the general connected page is sent,
        // leaving out workspace and rows.
        respond(conn, "200 OK",
                m_service ? CallbackPage::success(*m_service, outcome.workspace, outcome.rows, email)
                          : CallbackPage::connected(std::nullopt, email));
        bringAppForward();
    } else {
        respond(conn, "200 OK", CallbackPage::failure(m_service, outcome.code, now()));
    }
}

void LoopbackServer::releaseParked() {
    if (!m_parked) return;
    QTcpSocket* conn = std::exchange(m_parked, nullptr);
    if (m_parkTimer) m_clock.stopTimer(*std::exchange(m_parkTimer, std::nullopt));
    respond(conn, "200 OK", CallbackPage::finishing(m_service, sessionEmail()));
}

void LoopbackServer::stop() {
    releaseParked();
    // A lingering server stays up for late tabs until its deadline; only the parked tab is let go
    // here.
    if (m_phase != Phase::lingering) closeOnQueue();
}

void LoopbackServer::closeOnQueue() {
    if (m_phase == Phase::closed) return;
    // Leaving the registry may let go of the last reference.
    const std::shared_ptr<LoopbackServer> keep = weak_from_this().lock();
    // Must come before the abort loop: respond takes the parked tab off m_connections, so it gets
    // its page instead of being cut.
    releaseParked();
    m_phase = Phase::closed;
    if (m_lingerDeadline) m_clock.stopTimer(*std::exchange(m_lingerDeadline, std::nullopt));
    m_onLateCode = {};
    // A waiter still suspended would otherwise never resume. An earlier failure is preferred to
    // the plain `cancelled`.
    if (m_continuation)
        resumeWaiter(
            std::make_exception_ptr(m_failure ? *m_failure : GoogleAuthError::of(GoogleAuthError::Kind::cancelled)));
    m_listener->close();
    // What is left here, such as half-read, held or replaced tabs, is cut without an answer.
    for (QTcpSocket* conn : std::exchange(m_connections, {})) {
        disconnect(conn, nullptr, this, nullptr);
        conn->abort();
        conn->deleteLater();
    }
    m_buffers.clear();
    m_early.clear();
    for (const auto timer : std::exchange(m_headTimers, {})) m_clock.stopTimer(timer);
    // Lives outside the locked block, so the registry's reference is released after unlocking.
    std::shared_ptr<LoopbackServer> removed;
    {
        QMutexLocker locker(&registry().lock);
        auto& servers = registry().servers;
        // The entry is compared with `this`, since another server may be registered under the same
        // port and must stay.
        if (auto it = servers.find(m_port); it != servers.end() && it->second.get() == this) {
            removed = std::move(it->second);
            servers.erase(it);
        }
    }
}

// ---- the program around it ---------------------------------------------------------------

void LoopbackServer::bringAppForward() {
    // Queued, so the activator runs outside the socket callback or the report call that asked for
    // it.
    later([] {
        if (activator()) activator()();
        else activateWindows();
    });
}

std::optional<QString> LoopbackServer::sessionEmail() {
    // A source that has been set decides alone; even when it returns nothing, the Keychain is not
    // asked.
    if (emailSource()) return emailSource()();
    const std::optional<UserSession> session =
        Keychain::getCodable<UserSession>(QLatin1String(AuthClient::sessionAccount));
    if (!session) return std::nullopt;
    return session->email;
}
