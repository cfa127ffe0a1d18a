#pragma once

#include "Models/FindTimePlan.h"
#include "Models/PlenwickAction.h"
#include "Models/PlenwickBrief.h"
#include "Models/PlenwickMessage.h"
#include "Models/PlenwickTriage.h"
#include "Services/Server/AssistantAPIError.h"

#include <QByteArray>
#include <QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QNetworkAccessManager;
class AssistantTurn;
namespace async {
class Clock;
}

// The daily payload as the client hands it on.
struct PlenwickToday {
    bool enabled = true;
    std::optional<PlenwickBrief> brief;
    PlenwickTriage triage;
    QList<PlenwickAction> actions;
    std::optional<PlenwickThread> thread;

    bool operator==(const PlenwickToday&) const = default;
};

// The client of the server's assistant ("/v1/assistant/…"): the daily payload,
// the life cycle of an action, triage reads, find time, and the streamed chat
// turn. A plain value holding the base address and two functions that supply
// the account's token; it keeps no state. Every request carries that token,
// the device id and JSON headers, waits 90 s for a POST and 30 s otherwise,
// and is sent once more with a renewed token when the server rejects the
// first. Use from the main thread.
class AssistantAPI {
public:
    using TokenOperation = std::function<QCoro::Task<QString>()>;
    using RenewOperation = std::function<QCoro::Task<QString>(QString rejected)>;

    QUrl baseURL;
    TokenOperation token;
    RenewOperation renew;
    // The device a claim is made for; absent: this machine's stored id.
    std::optional<QString> deviceId;
    // What a turn's overall deadline runs on; none: the system clock. Must outlive the turns.
    async::Clock* clock = nullptr;

    // The most of a JSON answer (the day's payload, a thread) the client reads:
    // far past a sound one, whose chat turns hold at most 8,000 characters each.
    static constexpr qint64 maxAnswerBytes = 16 * 1024 * 1024;

    // Without `renew`, rejected tokens are renewed by AuthClient::shared().
    AssistantAPI(QUrl baseURL, TokenOperation token, RenewOperation renew = {});
    // The configured server with the account client's tokens.
    static AssistantAPI standard();

    // One answer of the lower transport; header names in lower case.
    struct Response {
        QByteArray body;
        int status = 0;
        QHash<QString, QString> headers;
    };

    struct TodayResult {
        // 304: the payload with the given tag still stands; nothing else is set.
        bool notModified = false;
        PlenwickToday today;
        // The answer's bytes as received, for decodeToday() later.
        QByteArray raw;
        std::optional<QString> etag;
    };

    enum class Claim { claimed, claimedElsewhere, conflict };
    struct ClaimResult {
        Claim claim = Claim::claimed;
        // False when the server did not answer the claim (transport failure or a
        // refusal other than 409) and "claimed" only means "go ahead": the store
        // may then hold back actions that reach other people.
        bool confirmed = true;
        // Why the claim went unanswered, when it did.
        std::optional<QString> error;
        // The server's copy of the action in its answer, when the answer holds
        // one that reads and has the id claimed: what the server holds now.
        std::optional<PlenwickAction> action;
        bool operator==(const ClaimResult&) const = default;
    };

    struct AnotherTime {
        PlenwickAction action;
        QString suggestion;
    };

    // ---- transport ------------------------------------------------------------

    // The base with every trailing "/" removed and `path` appended; throws decoding when no URL forms.
    QUrl url(const QString& path) const;
    // "date=<local day>&tz=<zone id>", percent-encoded.
    static QString dayQuery(const QDateTime& date);
    // An id as one path segment: as it is when it holds only characters that
    // cannot change the path, else percent-encoded. An empty id, "." and ".." are
    // refused (decoding), since the path would then name another resource.
    static QString segment(const QString& id);
    // One request, no renewal.
    QCoro::Task<Response> send(QByteArray method, QString path, std::optional<QByteArray> body,
                               QList<QPair<QByteArray, QByteArray>> headers, QString bearer) const;
    // Token, one renewal on 401, the answer's body.
    QCoro::Task<QByteArray> send(QByteArray method, QString path, std::optional<QByteArray> body = {}) const;

    // ---- endpoints ------------------------------------------------------------

    QCoro::Task<TodayResult> today(QDateTime date, std::optional<QString> etag) const;
    QCoro::Task<QList<PlenwickTriageItem>> handled(QDateTime date) const;
    QCoro::Task<std::optional<PlenwickAction>> updateAction(QString actionId, PlenwickAction::Status status,
                                                            std::optional<QString> error = {},
                                                            std::optional<QMap<QString, QString>> result = {}) const;
    // Never fails.
    QCoro::Task<ClaimResult> claim(QString actionId) const;
    QCoro::Task<> ignore(QString ref) const;
    QCoro::Task<AnotherTime> anotherTime(QString actionId) const;
    QCoro::Task<> dismissTriage(QString itemId) const;
    QCoro::Task<PlenwickTriageThread> triageThread(QString itemId) const;
    QCoro::Task<QString> summarizeTriage(QString itemId) const;
    QCoro::Task<> clearThread(QDateTime date) const;
    // 422 gives FindTimeNeedsInput.
    QCoro::Task<FindTimePlan> findTime(QString text, std::optional<QDateTime> date) const;

    // Reads a today answer section by section; fails (decoding) only when the
    // bytes are no JSON object.
    static PlenwickToday decodeToday(const QByteArray& bytes);

    // ---- chat turn ------------------------------------------------------------

    // Starts a turn at once; the returned turn hands out its events.
    AssistantTurn turn(std::optional<QString> threadId, QString text, QDateTime selectedDate,
                       std::optional<QString> contextEventKey, bool isAuto) const;
    // The event of one block of a turn's stream, or none.
    static std::optional<PlenwickTurnEvent> parse(const QString& event, const QString& data);

    static QNetworkAccessManager& network();

private:
    friend class AssistantTurn;
    static QCoro::Task<Response> sendImpl(AssistantAPI api, QByteArray method, QString path,
                                          std::optional<QByteArray> body, QList<QPair<QByteArray, QByteArray>> headers,
                                          QString bearer);
    static QCoro::Task<Response> authorized(AssistantAPI api, QByteArray method, QString path,
                                            std::optional<QByteArray> body,
                                            QList<QPair<QByteArray, QByteArray>> headers);
    static QCoro::Task<QByteArray> bodyOf(QCoro::Task<Response> response);
    static QCoro::Task<TodayResult> todayImpl(AssistantAPI api, QString path, std::optional<QString> etag);
    static QCoro::Task<QList<PlenwickTriageItem>> handledImpl(AssistantAPI api, QString path);
    static QCoro::Task<std::optional<PlenwickAction>> updateImpl(AssistantAPI api, QString path, QByteArray body);
    static QCoro::Task<ClaimResult> claimImpl(AssistantAPI api, QString actionId);
    static QCoro::Task<> ignoredAnswer(AssistantAPI api, QByteArray method, QString path,
                                       std::optional<QByteArray> body);
    static QCoro::Task<AnotherTime> anotherTimeImpl(AssistantAPI api, QString path);
    static QCoro::Task<PlenwickTriageThread> threadImpl(AssistantAPI api, QString path);
    static QCoro::Task<QString> summarizeImpl(AssistantAPI api, QString path);
    static QCoro::Task<FindTimePlan> findTimeImpl(AssistantAPI api, QByteArray body);
};

// One chat turn under way. next() hands out the turn's events in order as
// their blocks complete and gives none once, when the turn has ended (after
// "done", after "failure", or when the body ends); it throws the turn's error
// instead when the turn fails. Dropping the turn aborts its request.
class AssistantTurn {
public:
    AssistantTurn(AssistantTurn&&) noexcept;
    AssistantTurn& operator=(AssistantTurn&&) noexcept;
    AssistantTurn(const AssistantTurn&) = delete;
    AssistantTurn& operator=(const AssistantTurn&) = delete;
    ~AssistantTurn();

    QCoro::Task<std::optional<PlenwickTurnEvent>> next();

    // The most characters one event's data may hold, its joined lines counted
    // together; past it the turn fails.
    static constexpr qsizetype maxEventChars = 1024 * 1024;
    // However often the server keeps the stream alive, a turn ends by then.
    static constexpr std::chrono::minutes deadline{10};

    // Event-stream framing of one line: a block's event comes out on the empty
    // line that closes it. Throws AssistantAPIError (network) when an event's
    // data grows past maxEventChars. Exposed for the table tests and the benchmark.
    class Reader {
    public:
        std::optional<PlenwickTurnEvent> line(const QString& text);

    private:
        QString m_name;
        QString m_data;
        bool m_hasData = false;
    };

    // The request body of a turn.
    static QByteArray body(const std::optional<QString>& threadId, const QString& text, const QDateTime& selectedDate,
                           const std::optional<QString>& contextEventKey, bool isAuto, const QDateTime& now);

private:
    friend class AssistantAPI;
    struct State;
    explicit AssistantTurn(std::shared_ptr<State> state);
    static QCoro::Task<> open(std::shared_ptr<State> state);
    static QCoro::Task<> request(std::shared_ptr<State> state, QString bearer);
    static QCoro::Task<std::optional<PlenwickTurnEvent>> nextImpl(std::shared_ptr<State> state);

    std::shared_ptr<State> m_state;
};
