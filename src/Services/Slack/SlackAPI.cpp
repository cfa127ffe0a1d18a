/*
 * Turns Slack operations into HTTP requests that carry one workspace's token. The operations from
 * openDM() to permalink() pass a copy of the client to a static coroutine, so a temporary client
 * may be destroyed while its request is still pending. That coroutine builds the parameters, sends
 * them through get() or post(), which both end in answer(), and gives the body to a parser. get()
 * has already thrown when Slack says no, whereas post() returns the body unchecked, so its callers
 * rely on their parser to throw.
 */
#include "Services/Slack/SlackAPI.h"

#include "Models/SlackConnection.h"
#include "Services/Desktop/Keychain.h"
#include "Services/Server/SyncAPI.h"
#include "Services/Slack/SlackAuth.h"
#include "Support/AsyncNetwork.h"
#include "Support/DebugLog.h"
#include "Support/ProviderRoots.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QStringDecoder>
#include <QUrlQuery>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Qt aborts a transfer when no bytes move for this long, so a slow but steady answer may take more
// than a minute in total.
constexpr int kSlackTimeoutMs = 60'000;

}  // namespace

QUrl SlackAPI::defaultBaseURL() {
    return ProviderRoots::root(ProviderRoots::Service::slack, SyncAPI::configuredBaseURL());
}

QNetworkAccessManager& SlackAPI::network() {
    // The application object owns the manager and deletes it on its way out. The QPointer then
    // turns null, so a later call creates a new manager instead of using a dangling pointer.
    static QPointer<QNetworkAccessManager> manager;
    if (!manager) manager = new QNetworkAccessManager(QCoreApplication::instance());
    return *manager;
}

QCoro::Task<QByteArray> SlackAPI::get(SlackAPI api, QString method, QHash<QString, QString> params) {
    QString base = api.baseURL.toString(QUrl::FullyEncoded);
    // The method name is appended as plain text: without the slash, a base ending in "/api" and
    // "users.info" would give "/apiusers.info".
    if (!base.endsWith(u'/')) base += u'/';
    QUrl url(base + method, QUrl::StrictMode);
    if (!params.isEmpty()) {
        QUrlQuery query;
        for (auto it = params.cbegin(); it != params.cend(); ++it) query.addQueryItem(it.key(), it.value());
        url.setQuery(query);
    }
    QNetworkRequest request(url);
    request.setRawHeader("Authorization", "Bearer " + api.token.toUtf8());
    request.setTransferTimeout(kSlackTimeoutMs);
    // Passing true makes a 429 throw in answer(), before requireOk() tries to read a body that may
    // not be Slack's JSON.
    const QByteArray body = co_await answer("GET", std::move(request), std::nullopt, true);
    requireOk(body);
    co_return body;
}

QCoro::Task<QByteArray> SlackAPI::post(SlackAPI api, QString method, QJsonObject body, bool byStatus) {
    QString base = api.baseURL.toString(QUrl::FullyEncoded);
    if (!base.endsWith(u'/')) base += u'/';
    QNetworkRequest request(QUrl(base + method, QUrl::StrictMode));
    request.setRawHeader("Authorization", "Bearer " + api.token.toUtf8());
    request.setRawHeader("Content-Type", "application/json; charset=utf-8");
    request.setTransferTimeout(kSlackTimeoutMs);
    const QByteArray payload = QJsonDocument(body).toJson(QJsonDocument::Compact);
    co_return co_await answer("POST", std::move(request), payload, byStatus);
}

QCoro::Task<QByteArray> SlackAPI::answer(QByteArray method, QNetworkRequest request, std::optional<QByteArray> body,
                                         bool byStatus) {
    // Copied now because the request is moved away below, and the log line still needs the
    // address.
    const QUrl url = request.url();
    const async::Answer got = co_await async::exchange(network(), method, std::move(request), body, maxAnswerBytes);
    // A refusal and a missing status both become transport errors, the kind for which
    // isUnreachable() is true.
    if (!got.refusal.isEmpty()) throw SlackError::transport(got.refusal);
    if (!got.status) {
        DebugLog::logNoAnswer(u"Slack"_s, url, got.errorText);
        throw SlackError::transport(got.errorText);
    }
    // No other status is judged here: a 500 whose body is {"ok":false,"error":"x"} is returned
    // like a 200, and the parser decides. With `byStatus` false, a 429 takes that path too.
    if (byStatus && *got.status == 429) throw SlackError::api(u"ratelimited"_s);
    co_return got.body;
}

// ---- making a client -----------------------------------------------------------------------------

QCoro::Task<SlackAPI> SlackAPI::forConnection(SlackConnection connection, SlackAuth* auth, QUrl baseURL) {
    return forConnectionImpl(std::move(connection), auth, std::move(baseURL));
}

QCoro::Task<SlackAPI> SlackAPI::forConnectionImpl(SlackConnection connection, SlackAuth* auth, QUrl baseURL) {
    if (connection.usesOAuth) {
        // The reference is used across the co_await, so a sign-in object passed as `auth` must
        // outlive this task.
        SlackAuth& tokens = auth ? *auth : SlackAuth::shared();
        const QString token = co_await tokens.accessToken(connection.id);
        // The client stores the token as a plain string, so one that is kept for long does not
        // pick up a token renewed later; ask for a new client instead.
        co_return SlackAPI(token, std::move(baseURL));
    }
    const std::optional<QByteArray> stored = Keychain::get(u"slack.token."_s + connection.id);
    if (!stored) throw SlackError::of(SlackError::Kind::noToken);
    // Stateless makes a UTF-8 sequence cut off at the end count as an error, rather than being
    // held back for a next call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The decoder works lazily and runs on conversion to QString. The explicit type matters: with
    // `auto`, hasError() below would be asked before anything was decoded.
    const QString token = decoder(*stored);
    if (decoder.hasError() || token.isEmpty()) throw SlackError::of(SlackError::Kind::noToken);
    co_return SlackAPI(token, std::move(baseURL));
}

// ---- operations ----------------------------------------------------------------------------------

QCoro::Task<QString> SlackAPI::openDM(QString userId) const { return openConversation(*this, {userId}); }
QCoro::Task<QString> SlackAPI::openGroupDM(QStringList userIds) const {
    return openConversation(*this, std::move(userIds));
}
QCoro::Task<QString> SlackAPI::postMessage(QString channel, QString text, std::optional<QString> threadTs) const {
    return postMessageImpl(*this, std::move(channel), std::move(text), std::move(threadTs));
}
QCoro::Task<SlackAPI::Scheduled> SlackAPI::scheduleMessage(QString channel, QString text, QDateTime postAt,
                                                           std::optional<QString> threadTs) const {
    return scheduleImpl(*this, std::move(channel), std::move(text), std::move(postAt), std::move(threadTs));
}
QCoro::Task<> SlackAPI::deleteScheduledMessage(QString channel, QString scheduledMessageId) const {
    return deleteScheduledImpl(*this, std::move(channel), std::move(scheduledMessageId));
}
QCoro::Task<SlackAPI::ReactedMessages> SlackAPI::reactedMessages(int maxPages) const {
    return reactedImpl(*this, maxPages);
}
QCoro::Task<QString> SlackAPI::channelName(QString channelId) const {
    return channelNameImpl(*this, std::move(channelId));
}
QCoro::Task<QString> SlackAPI::userName(QString userId) const { return userNameImpl(*this, std::move(userId)); }
QCoro::Task<std::optional<QUrl>> SlackAPI::permalink(QString channel, QString ts) const {
    return permalinkImpl(*this, std::move(channel), std::move(ts));
}
QCoro::Task<SlackAPI::Identity> SlackAPI::identity() const { return call<Identity>(u"auth.test"_s, {}); }

QCoro::Task<QString> SlackAPI::openConversation(SlackAPI api, QStringList users) {
    // One call serves both kinds of conversation: a single id is sent as it is, and U1 and U2
    // become "U1,U2".
    const QJsonObject body{{u"users"_s, users.join(u',')}, {u"return_im"_s, true}};
    const QByteArray answer = co_await post(api, u"conversations.open"_s, body, false);
    co_return openedChannel(answer);
}

QCoro::Task<QString> SlackAPI::postMessageImpl(SlackAPI api, QString channel, QString text,
                                               std::optional<QString> threadTs) {
    QJsonObject body{{u"channel"_s, channel}, {u"text"_s, text}};
    // The key is left out, not sent empty, when there is no thread; the message then goes to the
    // channel itself.
    if (threadTs) body.insert(u"thread_ts"_s, *threadTs);
    const QByteArray answer = co_await post(api, u"chat.postMessage"_s, body, false);
    co_return acceptedTs(answer);
}

QCoro::Task<SlackAPI::Scheduled> SlackAPI::scheduleImpl(SlackAPI api, QString channel, QString text, QDateTime postAt,
                                                        std::optional<QString> threadTs) {
    // Whole seconds, the fraction cut off.
    const qint64 ms = postAt.toMSecsSinceEpoch();
    // For example, 1700000000999 ms gives 1700000000, so the time sent is up to 999 ms earlier
    // than the one asked for.
    const qint64 seconds = ms / 1000;
    QJsonObject body{{u"channel"_s, channel}, {u"text"_s, text}, {u"post_at"_s, seconds}};
    if (threadTs) body.insert(u"thread_ts"_s, *threadTs);
    const QByteArray answer = co_await post(api, u"chat.scheduleMessage"_s, body, true);
    co_return scheduled(answer, channel);
}

QCoro::Task<> SlackAPI::deleteScheduledImpl(SlackAPI api, QString channel, QString scheduledMessageId) {
    const QJsonObject body{{u"channel"_s, channel}, {u"scheduled_message_id"_s, scheduledMessageId}};
    // The parser below is called only for its throw on a refusal; the ts it returns has no use
    // here.
    const QByteArray answer = co_await post(api, u"chat.deleteScheduledMessage"_s, body, true);
    (void)acceptedTs(answer);
}

// Pages are fetched one after another, since each cursor comes from the page before. A failure on
// any page throws, and the messages gathered so far are lost with it.
QCoro::Task<SlackAPI::ReactedMessages> SlackAPI::reactedImpl(SlackAPI api, int maxPages) {
    ReactedMessages out;
    QString cursor;
    for (int page = 0;; ++page) {
        QHash<QString, QString> params{{u"limit"_s, u"100"_s}, {u"full"_s, u"true"_s}};
        // The first request has no cursor and so starts at the beginning of the listing.
        if (!cursor.isEmpty()) params.insert(u"cursor"_s, cursor);
        const QByteArray body = co_await get(api, u"reactions.list"_s, params);
        const ReactedPage p = reactedPage(body);
        out.messages += p.messages;
        cursor = p.nextCursor;
        // Tested before the page limit, so a listing that ends exactly on the last allowed page
        // still counts as complete.
        if (cursor.isEmpty()) {
            out.complete = true;
            break;
        }
        // With maxPages 2, page 0 gives 1 >= 2 and goes on, and page 1 gives 2 >= 2 and stops with
        // `complete` false. The test comes after the fetch, so 0 or a negative limit still reads
        // one page.
        if (page + 1 >= maxPages) break;
    }
    co_return out;
}

QCoro::Task<QString> SlackAPI::channelNameImpl(SlackAPI api, QString channelId) {
    const QHash<QString, QString> params{{u"channel"_s, channelId}};
    const QByteArray body = co_await get(api, u"conversations.info"_s, params);
    // The id is a fallback for an accepted answer without a usable name; a refusal has already
    // thrown in get().
    co_return channelNameOf(body, channelId);
}

QCoro::Task<QString> SlackAPI::userNameImpl(SlackAPI api, QString userId) {
    const QHash<QString, QString> params{{u"user"_s, userId}};
    const QByteArray body = co_await get(api, u"users.info"_s, params);
    co_return userNameOf(body, userId);
}

QCoro::Task<std::optional<QUrl>> SlackAPI::permalinkImpl(SlackAPI api, QString channel, QString ts) {
    const QHash<QString, QString> params{{u"channel"_s, channel}, {u"message_ts"_s, ts}};
    const QByteArray body = co_await get(api, u"chat.getPermalink"_s, params);
    // An absent link therefore means that Slack accepted the call but sent no web address; a
    // refused call throws instead.
    co_return permalinkOf(body);
}
