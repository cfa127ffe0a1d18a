#pragma once

#include "Services/Google/GoogleAuthError.h"
#include "Services/SignIn/CallbackPage.h"
#include "Support/AsyncCancel.h"
#include "Support/AsyncClock.h"
#include "Support/ServiceError.h"

#include <QByteArray>
#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <chrono>
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

class QTcpServer;
class QTcpSocket;

// The small HTTP server on 127.0.0.1 that every OAuth flow's browser redirect
// comes back to; one per sign-in attempt. It reads the redirect, checks the
// OAuth state, hands the code to the waiting sign-in, holds the browser tab
// until the caller reports the outcome (25 s at most) and answers the tab with
// one of the CallbackPage documents.
//
// After a time-out or a cancellation it lingers for 900 s more, registered by
// its port, so a tab that comes back late still gets a sensible page (and, with
// a late-code handler, can still complete). A newer server on the same fixed
// port closes a lingering one; at most four linger at a time.
//
// Servers live on the main thread; every operation runs there and returns at
// once (waitForCode suspends its caller). Each connection carries one request
// of at most 64 KiB of header and gets one answer ("Connection: close").
//
// Only a browser's redirect to this listener counts: a GET whose Host is
// 127.0.0.1:<port> or localhost:<port> (anything else is answered "404 Not
// Found"), with the OAuth state of this attempt, checked in every phase. At
// most 64 connections are open at once (the oldest one still sending its
// request gives way to a new one), and a connection that has not sent its
// request head within 5 s is cut.
class LoopbackServer final : public QObject, public std::enable_shared_from_this<LoopbackServer> {
    Q_OBJECT

public:
    // What a sign-in hands over for the tab's final page.
    struct Outcome {
        enum class Kind { connected, failed };

        Kind kind = Kind::failed;
        // connected: the display name of the account or workspace, and the
        // user's connections of that service.
        QString workspace;
        QList<CallbackPage::Row> rows;
        // failed: the error code for the failure page ("exchange_failed").
        QString code;

        static Outcome connected(QString workspace, QList<CallbackPage::Row> rows);
        static Outcome failed(QString code);

        bool operator==(const Outcome&) const = default;
    };

    // The TCP listener failed under a waiting sign-in.
    class ListenerError : public ServiceError {
    public:
        explicit ListenerError(const QString& description);
        const QString& description() const { return m_description; }
        QString message() const override { return m_description; }

    private:
        QString m_description;
    };

    // Runs for a code that arrives while lingering; true when it connected.
    using LateCodeHandler = std::function<QCoro::Task<bool>(QString code)>;

    static constexpr std::chrono::seconds lingerTime{900};
    // A tab waits at most this long for the caller's report.
    static constexpr std::chrono::seconds parkTime{25};
    static constexpr qsizetype readChunk = 8192;
    static constexpr qsizetype maxRequestBytes = 65536;
    static constexpr int maxLingering = 4;
    static constexpr int maxConnections = 64;
    // A connection must have sent its whole request head by then.
    static constexpr std::chrono::seconds headTime{5};
    static constexpr quint16 randomPortFirst = 49152;
    static constexpr quint16 randomPortLast = 65000;

    // Binds 127.0.0.1 at `fixedPort` (taking it over from a lingering server of
    // ours), or at a random port from 49152 to 65000 when none is given, and
    // listens. Throws GoogleAuthError::tokenExchangeFailed when no port can be
    // bound. Timers run on `clock`, which must outlive the server.
    static std::shared_ptr<LoopbackServer> create(std::optional<quint16> fixedPort,
                                                  async::Clock& clock = async::Clock::system());
    ~LoopbackServer() override;

    quint16 port() const { return m_port; }

    // The service the pages show; set once before waiting, else taken from the
    // first request's path.
    std::optional<CallbackPage::Service> service() const { return m_service; }
    void setService(CallbackPage::Service service) { m_service = service; }

    // The OAuth state of this attempt, known before the browser opens. Until a
    // state is known, redirects are held (while waiting) or get the expired
    // page (after it); waitForCode installs its own state too.
    void expectState(const QString& state);

    // Accepts redirects only on this path ("/" for a redirect address without
    // one); a request elsewhere is answered "404 Not Found". Unset: any path.
    void setCallbackPath(const QString& path);

    // The code of the first redirect whose "state" is `expectedState`. A redirect
    // with another state gets the expired page and the wait goes on. Throws
    // GoogleAuthError::timedOut after `timeout`, cancelled when `cancel` is
    // cancelled, the provider refused ("access_denied") or the server closed,
    // noCode for any other provider error, or ListenerError.
    QCoro::Task<QString> waitForCode(QString expectedState, std::chrono::milliseconds timeout,
                                     async::CancelToken cancel = {});
    // Answers the tab that delivered the code with the final page; nothing when
    // no tab is waiting.
    void report(const Outcome& outcome);
    // Connections open and not yet answered (tests and load checks).
    int openConnections() const { return int(m_connections.size()); }
    // Keeps the server up for 900 s more; one late code runs `onLateCode`.
    void linger(LateCodeHandler onLateCode);
    // Answers a waiting tab with the neutral finishing page and closes the
    // server, unless it is lingering. (A caller reports its outcome first.)
    void stop();

    // How the program comes forward after a redirect of this attempt (never
    // for another state); by default every visible window is raised and the
    // first one activated.
    static void setActivator(std::function<void()> activator);
    // Where the pages' "Signed in as" address comes from; by default the
    // stored session in the Keychain.
    static void setSessionEmailSource(std::function<std::optional<QString>()> source);

private:
    enum class Phase { waiting, lingering, closed };

    struct Waiter {
        std::optional<QString> code;
        std::exception_ptr error;
        bool done = false;
        std::coroutine_handle<> handle;
    };
    struct WaiterAwaiter {
        std::shared_ptr<Waiter> waiter;
        bool await_ready() const noexcept { return waiter->done; }
        void await_suspend(std::coroutine_handle<> handle) { waiter->handle = handle; }
        void await_resume() const noexcept {}
    };
    struct EarlyRequest {
        QString request;
        QPointer<QTcpSocket> conn;
    };

    explicit LoopbackServer(async::Clock& clock);

    bool bind(quint16 port);
    void startListening();
    void accept();
    void receive(QTcpSocket* conn);
    void ended(QTcpSocket* conn);
    void drop(QTcpSocket* conn);
    // Makes room for one more connection; false when none can give way.
    bool makeRoom();
    void stopHeadTimer(QTcpSocket* conn);
    void handle(const QString& request, QTcpSocket* conn);
    // The page for a tab of another attempt; it never names the signed-in user.
    QString stalePage() const;
    void respond(QTcpSocket* conn, const char* status, const QString& body);
    void install(const std::shared_ptr<Waiter>& waiter, const QString& expectedState);
    void cancel(const GoogleAuthError& error);
    void beginLingering();
    void closeOnQueue();
    void closeNow() { closeOnQueue(); }
    void releaseParked();
    void park(QTcpSocket* conn);
    void resumeWaiter(std::exception_ptr error, std::optional<QString> code = std::nullopt);
    QDateTime now() const { return m_clock.now(); }

    static void complete(const std::shared_ptr<Waiter>& waiter, std::exception_ptr error, std::optional<QString> code);
    static QCoro::Task<> runLateCode(std::weak_ptr<LoopbackServer> server, LateCodeHandler handler, QString code,
                                     QPointer<QTcpSocket> conn);
    static void bringAppForward();
    static std::optional<QString> sessionEmail();

    quint16 m_port = 0;
    QTcpServer* m_listener;
    async::Clock& m_clock;
    std::shared_ptr<Waiter> m_continuation;
    // In the order they were accepted.
    QList<QTcpSocket*> m_connections;
    QHash<QTcpSocket*, async::Clock::TimerId> m_headTimers;
    bool m_waitStarted = false;
    QHash<QTcpSocket*, QByteArray> m_buffers;
    std::optional<GoogleAuthError> m_failure;
    std::optional<QString> m_expectedState;
    QList<EarlyRequest> m_early;
    Phase m_phase = Phase::waiting;
    LateCodeHandler m_onLateCode;
    std::optional<async::Clock::TimerId> m_lingerDeadline;
    std::optional<CallbackPage::Service> m_service;
    QPointer<QTcpSocket> m_parked;
    std::optional<async::Clock::TimerId> m_parkTimer;
    std::optional<QString> m_callbackPath;
};
