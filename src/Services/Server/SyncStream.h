#pragma once

#include "Support/AsyncCancel.h"
#include "Support/AsyncClock.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <chrono>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QNetworkAccessManager;
class QNetworkReply;

// The server's event stream ("/v1/sync/stream"): one long-lived request on
// which the server says when the change feed or the synchronised documents
// moved. The stream reads the server-sent events, hands "hello" and "changes"
// to its two callbacks, and reconnects with a doubling back-off (1 s … 60 s)
// until it is stopped. It never pulls anything itself.
//
// Main thread only: start/stop/restart, the loop and both callbacks.
class SyncStream : public QObject {
    Q_OBJECT
    Q_PROPERTY(State state READ state NOTIFY stateChanged)

public:
    enum class State {
        // Not started, or stopped.
        idle,
        // Asking for a token and opening the request.
        connecting,
        // The server answered 200; events are being read.
        connected,
        // The last connection failed or ended; another attempt follows.
        waiting,
    };
    Q_ENUM(State)

    // One "changes" event.
    struct Change {
        QString cursor;
        QStringList collections;
        // The device that caused the change ("origin", else "deviceId").
        std::optional<QString> deviceId;

        bool operator==(const Change&) const = default;
    };

    using TokenOperation = std::function<QCoro::Task<QString>()>;
    using ChangeHandler = std::function<void(const Change&)>;
    // The hello's cursor (absent without one) and whether it is the first hello since start().
    using HelloHandler = std::function<void(const std::optional<QString>& cursor, bool first)>;
    // Where the stream's failure lines go (DebugLog::log unless replaced).
    using LogSink = std::function<void(const QString&)>;

    // The longest wait for the next bytes of an open connection.
    static constexpr std::chrono::seconds idleLimit{60};
    // The back-off never grows past this.
    static constexpr double maxBackoffSeconds = 60;
    // The longest line a body may hold; a longer one breaks the connection.
    static constexpr qsizetype maxLineBytes = 1024 * 1024;
    // The most data one event may carry; more breaks the connection.
    static constexpr qsizetype maxEventBytes = 256 * 1024;
    // The most a body's reader holds at once: what the reply has buffered, a
    // partial line and the lines split but not yet read. The reply's buffer is
    // kept small, so only a reader that falls far behind gets there; the
    // connection is then broken rather than the memory filled.
    static constexpr qsizetype maxHeldBytes = 4 * 1024 * 1024;
    // What the reply may buffer before it stops reading from the socket.
    static constexpr qsizetype readBufferBytes = 64 * 1024;
    // The most bytes split into lines at a time.
    static constexpr qsizetype readChunkBytes = 4 * 1024;

    // Splits bytes into text lines: CR, LF and CR LF each end one line; each
    // line is decoded as UTF-8 (bad bytes become U+FFFD). Keeps state across
    // chunks, so a CR LF split between two chunks still ends one line. A line
    // longer than `maxLine` bytes is not kept: the splitter stops and says so.
    class LineSplitter {
    public:
        explicit LineSplitter(qsizetype maxLine = maxLineBytes) : m_maxLine(maxLine) {}
        // Appends the lines that `bytes` completes (none once overflowed()).
        void feed(QByteArrayView bytes, std::deque<QString>& out);
        // The unterminated last line, if there is one; call once the bytes end.
        std::optional<QString> finish();
        // A line grew past the limit.
        bool overflowed() const { return m_overflowed; }
        // The bytes of the unterminated line kept so far.
        qsizetype pendingBytes() const { return m_buffer.size(); }

    private:
        QByteArray m_buffer;
        qsizetype m_maxLine;
        bool m_afterCarriageReturn = false;
        bool m_overflowed = false;
    };

    // One event of the body: its name and its data lines joined.
    struct Event {
        QString name;
        QString data;
    };

    // The event being read on one connection: every empty line after a name
    // or data hands it out. Throws SyncAPIError (network) when its data grows
    // past maxEventBytes.
    class EventReader {
    public:
        std::optional<Event> line(const QString& text);
        // At least one event with a name or data was handed out.
        bool deliveredAny() const { return m_deliveredAny; }

    private:
        QString m_name;
        QString m_data;
        bool m_deliveredAny = false;
    };

    // A hello's cursor, if its data carries one.
    static std::optional<QString> helloCursor(const QString& data);
    // A "changes" event's data as a change; none without a JSON object with a cursor.
    static std::optional<Change> readChange(const QString& data);

    // The text lines of a reply's body as they arrive. Cancelling the token
    // aborts the transfer. Not copyable; do not move it while next() waits.
    // Caps the reply's read buffer, so a peer that sends faster than the lines
    // are read is held back by the socket, not buffered. A next() still waiting
    // when the reader goes keeps what it needs and ends with async::Cancelled.
    class Lines {
    public:
        Lines(QNetworkReply* reply, async::CancelToken cancel = {}, qsizetype maxHeld = maxHeldBytes);
        Lines(Lines&&) = default;
        Lines& operator=(Lines&&) = delete;
        Lines(const Lines&) = delete;
        Lines& operator=(const Lines&) = delete;
        ~Lines();

        // The next line; absent once the body has ended (the last line may lack
        // a terminator). Throws SyncAPIError (network) when the transfer fails,
        // a line is longer than maxLineBytes or the reader would hold more than
        // its cap (the transfer is aborted), and async::Cancelled when the token
        // was cancelled or the reader is gone.
        QCoro::Task<std::optional<QString>> next();

        // About what the reader holds now, in bytes: the reply's buffer, the
        // partial line and the lines not yet read.
        qsizetype heldBytes() const;
        // The most it has held at once.
        qsizetype peakHeldBytes() const;

        struct Core;

    private:
        static QCoro::Task<std::optional<QString>> nextOf(std::shared_ptr<Core> core);

        std::shared_ptr<Core> m_core;
    };

    // The lines of a reply's body (the assistant client reads its streams with this too).
    static Lines lines(QNetworkReply* reply, async::CancelToken cancel = {}, qsizetype maxHeld = maxHeldBytes);

    ChangeHandler onChange;
    HelloHandler onHello;

    // A stream of the server at `baseURL`; without `token`, the shared account
    // client's access token. Back-off waits and the idle limit run on `clock`,
    // which must outlive the stream.
    explicit SyncStream(QUrl baseURL, TokenOperation token = {}, async::Clock& clock = async::Clock::system(),
                        QObject* parent = nullptr);
    ~SyncStream() override;

    State state() const { return m_state; }

    // Starts listening unless already started. The first attempt begins on the
    // next event-loop turn; the state is not changed here.
    void start();
    // Stops listening and closes the connection. Callbacks and back-off stay.
    void stop();
    // stop() and start() with the back-off at 1 s. The next hello counts as the
    // first only if none had arrived before.
    void restart();

    // Tests: where the failure lines go.
    void setLogSinkForTesting(LogSink sink) { m_log = std::move(sink); }

    // The idle limit of the open connection (private to the implementation).
    struct IdleTimer;

signals:
    void stateChanged();

private:
    QCoro::Task<> run(async::CancelToken token);
    // One connection. Returns when the server ends the body, telling whether
    // it carried at least one event; throws on failure.
    QCoro::Task<bool> listen(async::CancelToken token);
    // Waits while the system reports no network at all.
    QCoro::Task<> untilOnline(QUrl url, async::CancelToken token);
    void dispatch(const Event& event);

    void setState(State state);
    void log(const QString& message);

    QUrl m_baseURL;
    TokenOperation m_token;
    async::Clock& m_clock;
    QNetworkAccessManager* m_network;
    State m_state = State::idle;
    bool m_hasConnectedOnce = false;
    double m_backoff = 1;
    // Present while a listening loop is started; cancelling it ends the loop.
    std::optional<async::CancelToken> m_task;
    LogSink m_log;
    // The idle limits of connections not yet wound up (a stopped one may still be).
    std::vector<std::weak_ptr<IdleTimer>> m_idleTimers;
};
