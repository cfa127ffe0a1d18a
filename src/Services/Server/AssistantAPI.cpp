/*
 * Calls the server's assistant endpoints and reads their answers, either as one whole body or as a
 * streamed chat turn. Whole-body calls run through authorized(), which fetches a token, sends, and
 * after a 401 renews the token and sends once more; sendImpl() turns bad statuses into
 * AssistantAPIError. A turn keeps a shared State instead: turn() starts the request and a deadline
 * timer, open() handles the renewal, and next() hands out events until a terminal one, the end of
 * the body or an error. The request coroutines take the API object or the State by value, so they
 * can outlive the object they were called on.
 */
#include "Services/Server/AssistantAPI.h"

#include "Models/FindTimeNeedsInput.h"
#include "Models/JsonDocument.h"
#include "Services/Providers/ProviderClient.h"
#include "Services/Server/AuthClient.h"
#include "Services/Server/AuthError.h"
#include "Services/Server/ServerRequest.h"
#include "Services/Server/SyncAPIError.h"
#include "Services/Server/SyncStream.h"
#include "Services/Sync/Persistence.h"
#include "Support/AsyncNetwork.h"
#include "Support/AsyncSignalWait.h"
#include "Support/DebugLog.h"
#include "Support/ServerAddress.h"
#include "Support/WireKeys.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QThread>
#include <QTimeZone>

#include <algorithm>
#include <cstring>
#include <deque>

using namespace Qt::StringLiterals;

namespace {

// These are transfer timeouts, which limit how long a connection may stay silent and start again
// whenever bytes move. They do not limit the total length of an exchange.
constexpr int kPostTimeoutMs = 90'000;
constexpr int kReadTimeoutMs = 30'000;
constexpr int kTurnTimeoutMs = 180'000;
// A refused turn's body is read until its text passes this many characters.
constexpr qsizetype kRefusalTextLimit = 400;

QString encodedQueryValue(const QString& value) { return QString::fromLatin1(QUrl::toPercentEncoding(value)); }

QByteArray assistantJson(const QJsonObject& o) { return QJsonDocument(o).toJson(QJsonDocument::Compact); }

// Reads an answer that must decode; anything else is `decoding`.
template <class T>
T readOrDecodingError(const QByteArray& bytes, json::DateForm dates = json::DateForm::Iso8601Lenient) {
    // Whatever went wrong while reading, callers see the single kind `decoding` and need not know
    // the JSON layer's exceptions.
    try {
        return json::fromBytes<T>(bytes, dates);
    } catch (const std::exception&) {
        throw AssistantAPIError::of(AssistantAPIError::Kind::decoding);
    }
}

struct HandledReply {
    QList<PlenwickTriageItem> items;
    static HandledReply decode(json::ObjectReader& r) {
        return {r.required<QList<PlenwickTriageItem>>(wirekeys::items)};
    }
};

struct SummaryReply {
    QString summary;
    static SummaryReply decode(json::ObjectReader& r) { return {r.required<QString>(wirekeys::summary)}; }
};

struct AnotherTimeReply {
    PlenwickAction action;
    QString suggestion;
    static AnotherTimeReply decode(json::ObjectReader& r) {
        PlenwickAction action = r.required<PlenwickAction>(wirekeys::action);
        return {std::move(action), r.required<QString>(wirekeys::suggestion)};
    }
};

}  // namespace

AssistantAPI::AssistantAPI(QUrl baseURL, TokenOperation token, RenewOperation renew)
    : baseURL(std::move(baseURL)), token(std::move(token)), renew(std::move(renew)) {
    // The parameters share the members' names and have been moved from by now, so `this->` is
    // needed to reach the member.
    if (!this->renew)
        this->renew = [](QString rejected) { return AuthClient::shared().renewAccessToken(std::move(rejected)); };
}

AssistantAPI AssistantAPI::standard() {
    // The token is passed as a function and asked for at each request, so a token renewed in the
    // meantime is picked up.
    return AssistantAPI(ServerAddress::configuredBaseURL(), [] { return AuthClient::shared().accessToken(); });
}

// All copies of AssistantAPI, and the chat turns too, share this one manager. It is made on first
// use, on the main thread, and belongs to the application object.
QNetworkAccessManager& AssistantAPI::network() {
    static QPointer<QNetworkAccessManager> manager;
    Q_ASSERT(QThread::currentThread() == QCoreApplication::instance()->thread());
    if (!manager) manager = new QNetworkAccessManager(QCoreApplication::instance());
    return *manager;
}

// ---- transport ---------------------------------------------------------------------------

QUrl AssistantAPI::url(const QString& path) const {
    const QUrl joined = ServerAddress::join(baseURL, path);
    if (!joined.isValid()) throw AssistantAPIError::of(AssistantAPIError::Kind::decoding);
    return joined;
}

// Gives the query without its leading "?", so that callers can append more items. The zone id is
// encoded because it can hold reserved characters: "Europe/Berlin" becomes "Europe%2FBerlin".
QString AssistantAPI::dayQuery(const QDateTime& date) {
    return u"date="_s + encodedQueryValue(PlenwickWire::day(date)) + u"&tz="_s +
           encodedQueryValue(QString::fromUtf8(QTimeZone::systemTimeZoneId()));
}

QString AssistantAPI::segment(const QString& id) {
    // An empty id would leave "/actions//claim" or "/actions/" naming something else,
    // and "." or ".." would climb out of the collection, encoded or not.
    if (id.isEmpty() || id == "."_L1 || id == ".."_L1) throw AssistantAPIError::of(AssistantAPIError::Kind::decoding);
    // The ids go into the path as they are, unless a character could end the
    // segment or the path ("/", "?", "#", "%", spaces, anything not ASCII):
    // such an id is percent-encoded whole.
    const auto safe = [](QChar c) {
        // Tested before the narrowing to char, which would cut U+0141 down to 0x41 and let it pass
        // as "A".
        if (c.unicode() >= 0x80) return false;
        const char a = char(c.unicode());
        return (a >= 'a' && a <= 'z') || (a >= 'A' && a <= 'Z') || (a >= '0' && a <= '9') ||
               std::strchr("-._~!$&'()*+,;=:@", a) != nullptr;
    };
    // An id such as "a:1" goes out unchanged. In "a/b:1" the slash forces the encoding of the
    // whole id, colon included: "a%2Fb%3A1".
    if (std::all_of(id.cbegin(), id.cend(), safe)) return id;
    return QString::fromLatin1(QUrl::toPercentEncoding(id));
}

QCoro::Task<AssistantAPI::Response> AssistantAPI::send(QByteArray method, QString path, std::optional<QByteArray> body,
                                                       QList<QPair<QByteArray, QByteArray>> headers,
                                                       QString bearer) const {
    // A member coroutine would hold only a `this` pointer across its suspensions. The copy handed
    // to sendImpl() lives in the coroutine frame instead.
    return sendImpl(*this, std::move(method), std::move(path), std::move(body), std::move(headers), std::move(bearer));
}

QCoro::Task<AssistantAPI::Response> AssistantAPI::sendImpl(AssistantAPI api, QByteArray method, QString path,
                                                           std::optional<QByteArray> body,
                                                           QList<QPair<QByteArray, QByteArray>> headers,
                                                           QString bearer) {
    const QUrl url = api.url(path);
    // The token never travels in the clear to another machine.
    if (!ServerAddress::carriesSecretsSafely(url)) throw AssistantAPIError::insecureServer(url.host());

    QNetworkRequest request = serverJsonRequest(url, bearer, headers);
    // The comparison is exact, so the longer limit goes to "POST" alone; GET, PATCH and DELETE get
    // the shorter one.
    request.setTransferTimeout(method == "POST" ? kPostTimeoutMs : kReadTimeoutMs);
    if (body) request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));

    const async::Answer answer =
        co_await async::exchange(network(), method, std::move(request), body, AssistantAPI::maxAnswerBytes);
    // The dereference of the status below relies on this call throwing when no status came.
    AssistantAPIError::requireAnswer(answer, u"Assistant"_s, url);
    const int status = *answer.status;
    Response response;
    response.status = status;
    response.body = answer.body;
    // 304 counts as a success because todayImpl() sends If-None-Match and has to see that status
    // rather than an exception.
    if ((status >= 200 && status <= 299) || status == 304) {
        // Names are lower-cased here, so lookups such as the one for "etag" must use lower case.
        for (const auto& [name, value] : answer.headers)
            response.headers.insert(QString::fromLatin1(name).toLower(), QString::fromUtf8(value));
        co_return response;
    }
    if (status == 503) throw AssistantAPIError::of(AssistantAPIError::Kind::unavailable);
    // authorized() and AssistantTurn::open() look for this kind to decide on a renewal, so a 401
    // must not end up as a plain http error.
    if (status == 401) throw AssistantAPIError::of(AssistantAPIError::Kind::unauthorized);
    // The body travels in the error: claimImpl() reads the server's code from it, and
    // findTimeImpl() reads the question behind a 422.
    throw AssistantAPIError::http(status, QString::fromUtf8(response.body));
}

QCoro::Task<AssistantAPI::Response> AssistantAPI::authorized(AssistantAPI api, QByteArray method, QString path,
                                                             std::optional<QByteArray> body,
                                                             QList<QPair<QByteArray, QByteArray>> headers) {
    // The token source's own error (nobody signed in) passes unchanged; nothing is sent.
    const QString bearer = co_await api.token();
    try {
        // The arguments are copied rather than moved, because a second attempt may need them
        // again.
        co_return co_await sendImpl(api, method, path, body, headers, bearer);
    } catch (const AssistantAPIError& e) {
        // Only a 401 falls out of this handler. The renewal stands after it because co_await is
        // not allowed inside a catch block.
        if (e.kind() != AssistantAPIError::Kind::unauthorized) throw;
    }
    QString renewed;
    try {
        renewed = co_await api.renew(bearer);
    } catch (...) {
        // Every failure of the renewal is reported as `unauthorized`, whatever its cause. A chat
        // turn differs here and passes the renewal's own error on.
        throw AssistantAPIError::of(AssistantAPIError::Kind::unauthorized);
    }
    // Never a third attempt.
    co_return co_await sendImpl(api, method, path, body, headers, renewed);
}

// Keeps only the body, for the calls that have no use for the status or the headers.
QCoro::Task<QByteArray> AssistantAPI::bodyOf(QCoro::Task<Response> response) {
    co_return (co_await std::move(response)).body;
}

QCoro::Task<QByteArray> AssistantAPI::send(QByteArray method, QString path, std::optional<QByteArray> body) const {
    return bodyOf(authorized(*this, std::move(method), std::move(path), std::move(body), {}));
}

// ---- endpoints -----------------------------------------------------------------------------

QCoro::Task<AssistantAPI::TodayResult> AssistantAPI::today(QDateTime date, std::optional<QString> etag) const {
    return todayImpl(*this, u"/v1/assistant/today?"_s + dayQuery(date) + u"&work=fireflies"_s, std::move(etag));
}

QCoro::Task<AssistantAPI::TodayResult> AssistantAPI::todayImpl(AssistantAPI api, QString path,
                                                               std::optional<QString> etag) {
    QList<QPair<QByteArray, QByteArray>> headers;
    if (etag) headers.append({"If-None-Match", etag->toUtf8()});
    const Response response = co_await authorized(api, "GET", path, std::nullopt, headers);
    TodayResult result;
    // A 304 carries nothing to decode: `today`, `raw` and `etag` stay unset, and the caller has to
    // go on with the copy it already holds.
    if (response.status == 304) {
        result.notModified = true;
        co_return result;
    }
    result.today = decodeToday(response.body);
    // The undecoded bytes are returned next to the decoded value, and only after decoding has
    // succeeded.
    result.raw = response.body;
    if (const auto it = response.headers.constFind(u"etag"_s); it != response.headers.cend()) result.etag = *it;
    co_return result;
}

QCoro::Task<QList<PlenwickTriageItem>> AssistantAPI::handled(QDateTime date) const {
    return handledImpl(*this, u"/v1/assistant/handled?"_s + dayQuery(date));
}

QCoro::Task<QList<PlenwickTriageItem>> AssistantAPI::handledImpl(AssistantAPI api, QString path) {
    const QByteArray data = co_await api.send("GET", path);
    co_return readOrDecodingError<HandledReply>(data).items;
}

QCoro::Task<std::optional<PlenwickAction>> AssistantAPI::updateAction(
    QString actionId, PlenwickAction::Status status, std::optional<QString> error,
    std::optional<QMap<QString, QString>> result) const {
    QJsonObject body;
    body.insert(wirekeys::status, PlenwickAction::wireText(status));
    // An absent error or result is left out of the body altogether rather than sent as null.
    if (error) body.insert(wirekeys::error, *error);
    if (result) {
        QJsonObject values;
        for (auto it = result->cbegin(); it != result->cend(); ++it) values.insert(it.key(), it.value());
        body.insert(wirekeys::result, values);
    }
    // The segment is made here so an empty id fails before anything is sent.
    return updateImpl(*this, u"/v1/assistant/actions/"_s + segment(actionId), assistantJson(body));
}

// Only the reading of the answer is forgiving. A failure of the PATCH itself still reaches the
// caller, because the send stands outside the try.
QCoro::Task<std::optional<PlenwickAction>> AssistantAPI::updateImpl(AssistantAPI api, QString path, QByteArray body) {
    const QByteArray data = co_await api.send("PATCH", path, body);
    std::optional<PlenwickAction> action;
    try {
        action = json::fromBytes<PlenwickAction>(data, json::DateForm::Iso8601Lenient);
    } catch (const std::exception&) {
        // An unreadable answer is no failure: the report went through.
    }
    co_return action;
}

QCoro::Task<AssistantAPI::ClaimResult> AssistantAPI::claim(QString actionId) const {
    return claimImpl(*this, std::move(actionId));
}

// A 409 is a definite no: "claimed_elsewhere" gives claimedElsewhere, any other code gives
// conflict, and `confirmed` stays true. Other failures of the request leave the claim at `claimed`
// but set `confirmed` to false and fill in the error text, so the caller can tell an assumed claim
// from a granted one.
QCoro::Task<AssistantAPI::ClaimResult> AssistantAPI::claimImpl(AssistantAPI api, QString actionId) {
    // An id that cannot name an action is never performed on a guess.
    if (actionId.isEmpty()) co_return ClaimResult{Claim::conflict, true, std::nullopt, std::nullopt};
    QJsonObject body;
    // The argument of value_or() is evaluated in any case, so the cached device id is fetched even
    // when `deviceId` is set.
    body.insert(wirekeys::deviceId, api.deviceId.value_or(Persistence::cachedDeviceId()));
    // Built outside the try, so an id of "." or ".." throws `decoding` to the caller instead of
    // counting as an unconfirmed claim.
    const QString path = u"/v1/assistant/actions/"_s + segment(actionId) + u"/claim"_s;
    // The outcome is settled outside the handlers: no co_return inside a catch.
    ClaimResult result{Claim::claimed, true, std::nullopt, std::nullopt};
    try {
        const QByteArray answer = co_await api.send("POST", path, assistantJson(body));
        try {
            // The returned action is taken over only when its id matches the one claimed;
            // otherwise the claim stands without an action.
            if (PlenwickAction current = json::fromBytes<PlenwickAction>(answer, json::DateForm::Iso8601Lenient);
                current.id == actionId)
                result.action = std::move(current);
        } catch (const std::exception&) {
            // An answer without the action is still a claim.
        }
    } catch (const AssistantAPIError& e) {
        if (e.kind() == AssistantAPIError::Kind::http && e.status() == 409) {
            result.claim = e.serverCode() == u"claimed_elsewhere"_s ? Claim::claimedElsewhere : Claim::conflict;
        } else {
            // Reached for statuses other than 409, for a 401 that outlasted the renewal, and for a
            // request that got no answer.
            result.confirmed = false;
            result.error = describeFailure(e).text;
        }
    } catch (...) {
        // The token source's failure too: go ahead, unconfirmed.
        result.confirmed = false;
        result.error = describeFailure(std::current_exception()).text;
    }
    co_return result;
}

// The body is dropped but the exchange is still awaited, so a failed request throws to the caller.
QCoro::Task<> AssistantAPI::ignoredAnswer(AssistantAPI api, QByteArray method, QString path,
                                          std::optional<QByteArray> body) {
    co_await api.send(method, path, body);
}

// The reference travels in the JSON body, so it needs none of the checks that segment() makes for
// path ids.
QCoro::Task<> AssistantAPI::ignore(QString ref) const {
    QJsonObject body;
    body.insert(wirekeys::ref, ref);
    return ignoredAnswer(*this, "POST", u"/v1/assistant/ignore"_s, assistantJson(body));
}

QCoro::Task<AssistantAPI::AnotherTime> AssistantAPI::anotherTime(QString actionId) const {
    // If the system reports no zone id, the query says "UTC" rather than carrying an empty value.
    const QByteArray zone = QUrl::toPercentEncoding(QString::fromUtf8(QTimeZone::systemTimeZoneId()));
    const QString path = u"/v1/assistant/actions/"_s + segment(actionId) + u"/another-time?tz="_s +
                         (zone.isEmpty() ? u"UTC"_s : QString::fromLatin1(zone));
    return anotherTimeImpl(*this, path);
}

QCoro::Task<AssistantAPI::AnotherTime> AssistantAPI::anotherTimeImpl(AssistantAPI api, QString path) {
    const QByteArray data = co_await api.send("POST", path, QByteArrayLiteral("{}"));
    // An answer that does not read fails with the reader's own error.
    AnotherTimeReply reply = json::fromBytes<AnotherTimeReply>(data, json::DateForm::Iso8601Lenient);
    co_return AnotherTime{std::move(reply.action), std::move(reply.suggestion)};
}

// This is a plain function, not a coroutine, so segment() throws from the call itself when the id
// is unusable, before there is a task to await. The same holds for the other calls here that build
// their path before starting a coroutine.
QCoro::Task<> AssistantAPI::dismissTriage(QString itemId) const {
    return ignoredAnswer(*this, "POST", u"/v1/assistant/triage/"_s + segment(itemId) + u"/dismiss"_s, std::nullopt);
}

QCoro::Task<PlenwickTriageThread> AssistantAPI::triageThread(QString itemId) const {
    return threadImpl(*this, u"/v1/assistant/triage/"_s + segment(itemId) + u"/full"_s);
}

QCoro::Task<PlenwickTriageThread> AssistantAPI::threadImpl(AssistantAPI api, QString path) {
    const QByteArray data = co_await api.send("GET", path);
    co_return readOrDecodingError<PlenwickTriageThread>(data);
}

QCoro::Task<QString> AssistantAPI::summarizeTriage(QString itemId) const {
    return summarizeImpl(*this, u"/v1/assistant/triage/"_s + segment(itemId) + u"/summarize"_s);
}

// Sent as a POST without a body, and so under the longer POST timeout.
QCoro::Task<QString> AssistantAPI::summarizeImpl(AssistantAPI api, QString path) {
    const QByteArray data = co_await api.send("POST", path);
    co_return readOrDecodingError<SummaryReply>(data, json::DateForm::Iso8601).summary;
}

QCoro::Task<> AssistantAPI::clearThread(QDateTime date) const {
    return ignoredAnswer(*this, "DELETE", u"/v1/assistant/thread?"_s + dayQuery(date), std::nullopt);
}

QCoro::Task<FindTimePlan> AssistantAPI::findTime(QString text, std::optional<QDateTime> date) const {
    QJsonObject body;
    body.insert(wirekeys::text, text);
    body.insert(wirekeys::timeZone, QString::fromUtf8(QTimeZone::systemTimeZoneId()));
    // Without a date the key is left out, which leaves the request without a day.
    if (date) body.insert(wirekeys::date, PlenwickWire::day(*date));
    return findTimeImpl(*this, assistantJson(body));
}

QCoro::Task<FindTimePlan> AssistantAPI::findTimeImpl(AssistantAPI api, QByteArray body) {
    // Declared outside the try, so that errors of the request and errors of reading its answer are
    // handled apart.
    QByteArray data;
    try {
        data = co_await api.send("POST", u"/v1/assistant/find-time"_s, body);
    } catch (const AssistantAPIError& e) {
        // A 422 is not treated as a failure of the call: its text becomes a FindTimeNeedsInput.
        // Every other error passes unchanged.
        if (e.kind() == AssistantAPIError::Kind::http && e.status() == 422)
            throw FindTimeNeedsInput::fromRefusal(e.text().toUtf8());
        throw;
    }
    // A good answer returns from inside the try. Both handlers only log the reason and then fall
    // through to the `decoding` error at the end.
    try {
        co_return json::fromBytes<FindTimePlan>(data, json::DateForm::Iso8601Lenient);
    } catch (const json::DecodeError& e) {
        DebugLog::log(u"find-time decode failed: "_s + e.description());
    } catch (const std::exception& e) {
        DebugLog::log(u"find-time decode failed: "_s + QString::fromUtf8(e.what()));
    }
    throw AssistantAPIError::of(AssistantAPIError::Kind::decoding);
}

// ---- chat turn --------------------------------------------------------------------------

QByteArray AssistantTurn::body(const std::optional<QString>& threadId, const QString& text,
                               const QDateTime& selectedDate, const std::optional<QString>& contextEventKey,
                               bool isAuto, const QDateTime& now) {
    QJsonObject body;
    body.insert(wirekeys::text, text);
    const QDateTime local = now.toLocalTime();
    // Qt::ISODate prints no offset for a plain local time. Fixing the offset first gives text such
    // as "09:00:00+01:00", which names one moment wherever it is read.
    body.insert(u"now"_s, local.toOffsetFromUtc(local.offsetFromUtc()).toString(Qt::ISODate));
    body.insert(wirekeys::tz, QString::fromUtf8(QTimeZone::systemTimeZoneId()));
    body.insert(u"selectedDate"_s, PlenwickWire::day(selectedDate));
    // The thread id and the context are sent as explicit nulls when absent, while `isAuto` appears
    // only when it is true.
    body.insert(wirekeys::threadId, threadId ? QJsonValue(*threadId) : QJsonValue(QJsonValue::Null));
    if (contextEventKey) body.insert(u"context"_s, QJsonObject{{u"eventKey"_s, *contextEventKey}});
    else body.insert(u"context"_s, QJsonValue(QJsonValue::Null));
    if (isAuto) body.insert(wirekeys::isAuto, true);
    body.insert(u"agendaCards"_s, true);
    body.insert(u"linearCreate"_s, true);
    body.insert(u"githubReview"_s, true);
    return assistantJson(body);
}

// Shared by the AssistantTurn, the opening coroutine and each next() under way, so none of them
// loses it when another ends. The deadline timer holds it only weakly.
struct AssistantTurn::State {
    AssistantAPI api;
    QByteArray body;
    async::CancelToken cancel;
    // The running coroutine holds the State while the State holds its task, a cycle that ends when
    // the opening finishes or this member is reset.
    std::optional<QCoro::Task<>> opening;
    async::ReplyPtr reply;
    // Reads from `reply`, so it is dropped before that reply is replaced or aborted.
    std::optional<SyncStream::Lines> lines;
    Reader reader;
    // Once set, next() gives nothing more and does not touch the network.
    bool ended = false;
    async::Clock* clock = nullptr;
    // Zero means that no timer is running.
    async::Clock::TimerId deadlineTimer = 0;
    bool pastDeadline = false;

    // May be called repeatedly, also after the timer has fired, because the id is zeroed each
    // time.
    void stopDeadline() {
        if (deadlineTimer && clock) clock->stopTimer(deadlineTimer);
        deadlineTimer = 0;
    }
};

AssistantTurn::AssistantTurn(std::shared_ptr<State> state) : m_state(std::move(state)) {}
AssistantTurn::AssistantTurn(AssistantTurn&&) noexcept = default;
AssistantTurn& AssistantTurn::operator=(AssistantTurn&& other) noexcept {
    if (this != &other) {
        // `dropped` takes over the old state and is destroyed at the end of this block, which
        // cancels the turn that is being replaced.
        AssistantTurn dropped(std::move(*this));
        m_state = std::move(other.m_state);
    }
    return *this;
}

AssistantTurn::~AssistantTurn() {
    // A turn that has been moved from has no state and nothing to stop.
    if (!m_state) return;
    m_state->stopDeadline();
    // Cancelled before the abort, so a coroutine woken by the abort finds the token already set
    // and stops.
    m_state->cancel.cancel();
    m_state->lines.reset();
    if (m_state->reply && !m_state->reply->isFinished()) m_state->reply->abort();
    // An opening still under way holds the state: let it finish on its own
    // (it sees the cancellation) instead of keeping it here in a cycle.
    m_state->opening.reset();
}

AssistantTurn AssistantAPI::turn(std::optional<QString> threadId, QString text, QDateTime selectedDate,
                                 std::optional<QString> contextEventKey, bool isAuto) const {
    // The values follow the order of State's fields, the last one being `ended`; the clock fields
    // keep their defaults. A field inserted among the first eight shifts them.
    auto state = std::make_shared<AssistantTurn::State>(AssistantTurn::State{*this, {}, {}, {}, {}, {}, {}, false});
    state->body =
        AssistantTurn::body(threadId, text, selectedDate, contextEventKey, isAuto, QDateTime::currentDateTime());
    // The silence limit is the transfer's; this one holds however often the server keeps the stream alive.
    state->clock = clock ? clock : &async::Clock::system();
    const std::weak_ptr<AssistantTurn::State> weak = state;
    // Capturing a weak pointer keeps the timer from holding a dropped turn alive.
    state->deadlineTimer = state->clock->startTimer(AssistantTurn::deadline, [weak] {
        const auto s = weak.lock();
        if (!s) return;
        s->deadlineTimer = 0;
        // Set before the abort and the cancellation, since either can wake next(), whose handler
        // reads this flag to report a time-out instead of a cancellation.
        s->pastDeadline = true;
        if (s->reply && !s->reply->isFinished()) s->reply->abort();
        s->cancel.cancel();
    });
    // The request starts now; the first next() waits for its head.
    state->opening.emplace(AssistantTurn::open(state));
    return AssistantTurn(std::move(state));
}

// Follows the same pattern as authorized(), with at most two requests. Its errors stay in the task
// until the first next() awaits it.
QCoro::Task<> AssistantTurn::open(std::shared_ptr<State> state) {
    const QString bearer = co_await state->api.token();
    try {
        co_await request(state, bearer);
        co_return;
    } catch (const AssistantAPIError& e) {
        if (e.kind() != AssistantAPIError::Kind::unauthorized) throw;
    }
    // A failed renewal ends the turn with the renewal's own error.
    const QString renewed = co_await state->api.renew(bearer);
    co_await request(state, renewed);
}

QCoro::Task<> AssistantTurn::request(std::shared_ptr<State> state, QString bearer) {
    // Fetching or renewing the token can take a while. A turn dropped or timed out in the meantime
    // must not send its message.
    if (state->cancel.isCancelled()) throw async::Cancelled();
    const QUrl url = state->api.url(u"/v1/assistant/turn"_s);
    if (!ServerAddress::carriesSecretsSafely(url)) throw AssistantAPIError::insecureServer(url.host());

    QNetworkRequest request = serverJsonRequest(url, bearer, {{"Accept", "text/event-stream"}});
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    request.setTransferTimeout(kTurnTimeoutMs);
    // On the second attempt the old reader must go before the reply it reads from is replaced.
    state->lines.reset();
    // The turn's own line and event limits bound its body.
    state->reply.reset(async::send(AssistantAPI::network(), "POST", request, state->body));
    // The State's reply can be deleted during a wait. This pointer then turns null, which is why
    // it is tested again after each co_await below.
    const QPointer<QNetworkReply> alive(state->reply.get());

    // The response head.
    co_await async::head(alive, state->cancel);
    if (!alive || state->cancel.isCancelled()) throw async::Cancelled();
    if (const QString refusal = async::refusalOf(*alive); !refusal.isEmpty()) throw AssistantAPIError::refused(refusal);
    const std::optional<int> status = async::httpStatus(*alive);
    // No status together with a network error is a `network` failure; no status without any error
    // means an answer that is not usable HTTP, reported as `decoding`.
    if (!status) {
        if (alive->error() != QNetworkReply::NoError) {
            const async::NoAnswer why = async::noAnswer(*alive, state->cancel.isCancelled());
            DebugLog::logNoAnswer(u"Assistant"_s, alive->url(), why.description);
            throw AssistantAPIError::network(why.error, why.description);
        }
        throw AssistantAPIError::of(AssistantAPIError::Kind::decoding);
    }
    if (*status >= 200 && *status <= 299) {
        // Only the head has arrived at this point. The body is read line by line as next() asks
        // for it.
        state->lines.emplace(SyncStream::lines(alive.data(), state->cancel));
        co_return;
    }
    if (*status == 503) throw AssistantAPIError::of(AssistantAPIError::Kind::unavailable);
    // open() catches this the first time and renews the token; after the second request it goes
    // out to the caller.
    if (*status == 401) throw AssistantAPIError::of(AssistantAPIError::Kind::unauthorized);
    // The refusal's text: its lines run together, read until past the limit. (The
    // transport flags the refusal itself as an error, so the body is read here
    // rather than through the line reader, which would take that for a failure.)
    SyncStream::LineSplitter splitter;
    std::deque<QString> lines;
    QString text;
    bool ended = false;
    // The limit is checked before a line is added, and lines are added whole. With 390 characters
    // read, a line of 50 is still taken, and the loop stops at 440.
    while (text.size() <= kRefusalTextLimit) {
        if (lines.empty()) {
            if (ended) break;
            // Buffered bytes are looked at before isFinished(), because a finished reply can still
            // hold unread data.
            if (alive->bytesAvailable() > 0) {
                splitter.feed(alive->read(SyncStream::readChunkBytes), lines);
            } else if (alive->isFinished()) {
                // The last line may lack a line break, and finish() gives it back. `ended` then
                // lets the loop use that line up before it stops.
                if (auto last = splitter.finish()) lines.push_back(std::move(*last));
                ended = true;
            } else {
                // Nothing is awaited between the two checks above and this registration, so no
                // signal is missed in between. Waiting for `destroyed` as well keeps a deleted
                // reply from leaving the wait hanging.
                async::SignalWait wait(state->cancel);
                wait.on(alive.data(), &QNetworkReply::readyRead)
                    .on(alive.data(), &QNetworkReply::finished)
                    .on(alive.data(), &QObject::destroyed);
                co_await wait.signalled();
                if (!alive || state->cancel.isCancelled()) throw async::Cancelled();
            }
            continue;
        }
        text += lines.front();
        lines.pop_front();
    }
    throw AssistantAPIError::http(*status, text);
}

// Hands over a copy of the shared pointer, so the State outlives an AssistantTurn that is
// destroyed during the wait.
QCoro::Task<std::optional<PlenwickTurnEvent>> AssistantTurn::next() { return nextImpl(m_state); }

QCoro::Task<std::optional<PlenwickTurnEvent>> AssistantTurn::nextImpl(std::shared_ptr<State> state) {
    if (!state || state->ended) co_return std::nullopt;
    try {
        if (state->opening) {
            // Moved out and reset before the wait, so the opening is awaited only once. A missing
            // sign-in or a refused request surfaces here, at the first next().
            QCoro::Task<> opening = std::move(*state->opening);
            state->opening.reset();
            co_await std::move(opening);
        }
        for (;;) {
            if (!state->lines) {
                state->ended = true;
                state->stopDeadline();
                co_return std::nullopt;
            }
            std::optional<QString> line;
            try {
                // The line reader is shared with the sync code and throws its error type, which is
                // translated so that callers meet AssistantAPIError.
                line = co_await state->lines->next();
            } catch (const SyncAPIError& e) {
                throw AssistantAPIError::network(e.networkError(), e.message());
            }
            if (!line) {
                // A block the body left open is dropped.
                state->ended = true;
                state->stopDeadline();
                co_return std::nullopt;
            }
            // The reader gathers lines until an event is complete; a line that completes none
            // gives nothing, and the loop goes on.
            std::optional<PlenwickTurnEvent> event = state->reader.line(*line);
            if (!event) continue;
            // The terminal event itself is still returned. The next call then finds `ended` set
            // and gives nothing.
            if (event->isTerminal()) {
                // The rest of the body is not read.
                state->ended = true;
                state->stopDeadline();
                state->lines.reset();
                if (state->reply && !state->reply->isFinished()) state->reply->abort();
            }
            co_return event;
        }
    } catch (...) {
        // Any failure closes the turn for good: it is thrown once, and later calls return nothing
        // instead of repeating it.
        state->ended = true;
        state->stopDeadline();
        state->lines.reset();
        if (state->reply && !state->reply->isFinished()) state->reply->abort();
        // The deadline's abort shows up here as a cancellation or a network error, so the flag
        // decides which error the caller gets.
        if (state->pastDeadline)
            throw AssistantAPIError::network(QNetworkReply::TimeoutError, u"The reply took longer than 10 minutes."_s);
        throw;
    }
}
