/*
 * Talks to the Slack Web API: it obtains a token for a connection, sends requests with it, and
 * turns the JSON answers into values or a SlackError. Writing operations build a JSON body, send
 * it with post() and check the decoded PostAnswer themselves; reading operations go through call()
 * with a method name and parameters. Both get() and post() wait in answer(), which owns the
 * network reply and separates transport failures from answers Slack gave. Most public operations
 * hand a copy of the client to a static coroutine, so a request doesn't depend on the original
 * client staying alive.
 */
#include "Services/SlackAPI.h"

#include "Models/SlackConnection.h"
#include "Services/Keychain.h"
#include "Services/SlackAuth.h"
#include "Services/SyncAPI.h"
#include "Services/WorkToolJson.h"
#include "Support/AsyncNetwork.h"
#include "Support/ProviderRoots.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QStringDecoder>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QUrlQuery>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// 60 seconds, used as Qt's transfer timeout: it limits how long a transfer may stand still, not
// how long the whole request may take.
constexpr int kSlackTimeoutMs = 60'000;

// Read by get() to tell a refusal from a result before the body is passed on. "ok" is required;
// "error" may be absent.
struct Envelope {
    bool ok = false;
    std::optional<QString> error;
    static Envelope decode(json::ObjectReader& r) {
        return {r.required<bool>("ok"_L1), r.tolerant<QString>("error"_L1)};
    }
};

// The answer of a POST method: "ok", "error" and what the method gives back.
struct PostAnswer {
    bool ok = false;
    std::optional<QString> error;
    std::optional<QString> ts;
    std::optional<QString> channel;
    std::optional<QString> scheduledMessageId;
    static PostAnswer decode(json::ObjectReader& r) {
        PostAnswer a;
        a.ok = r.required<bool>("ok"_L1);
        a.error = r.tolerant<QString>("error"_L1);
        a.ts = worktooljson::text(r, "ts"_L1);
        // "channel" is an id in the scheduling answers and an object in conversations.open.
        const json::Value channel = r.find("channel"_L1);
        // Accepts the id as plain text or inside an object, so "C1" and {"id": "C1"} come out
        // alike. With any other shape the channel stays absent, and each caller decides whether
        // that matters.
        if (channel.isString()) a.channel = channel.toString();
        else if (channel.isObject() && channel.find("id"_L1).isString()) a.channel = channel.find("id"_L1).toString();
        a.scheduledMessageId = worktooljson::text(r, "scheduled_message_id"_L1);
        return a;
    }
    // Serves two cases: Slack refused, or it said "ok" but left out a field the caller must have.
    // The second normally carries no "error" and so ends up as "unknown_error".
    SlackError failure() const { return SlackError::api(error.value_or(u"unknown_error"_s)); }
};

struct ReactionNode {
    SlackAPI::Reaction reaction;
    // "name" is required, but a missing "count" becomes 0 and isn't worked out from the users
    // listed.
    static ReactionNode decode(json::ObjectReader& r) {
        return {{r.required<QString>("name"_L1), QStringList(worktooljson::each<QString>(r, "users"_L1)),
                 r.tolerant<qint64>("count"_L1).value_or(0)}};
    }
};

struct MessageNode {
    QString ts;
    QString text;
    QString user;
    QList<ReactionNode> reactions;
    std::optional<QString> permalink;
    static MessageNode decode(json::ObjectReader& r) {
        MessageNode m;
        const std::optional<QString> ts = worktooljson::text(r, "ts"_L1);
        // A message can't be addressed without its "ts", so this is an error, unlike a missing
        // text or user, which becomes an empty string. fail() must not return, since the next line
        // dereferences ts.
        if (!ts) r.decoder().fail(json::DecodeError::Kind::KeyNotFound, u"A message without \"ts\""_s);
        m.ts = *ts;
        m.text = r.tolerant<QString>("text"_L1).value_or(QString());
        m.user = r.tolerant<QString>("user"_L1).value_or(QString());
        m.reactions = worktooljson::each<ReactionNode>(r, "reactions"_L1);
        m.permalink = r.tolerant<QString>("permalink"_L1);
        return m;
    }
};

struct ReactionItem {
    QString type;
    std::optional<QString> channel;
    std::optional<MessageNode> message;
    static ReactionItem decode(json::ObjectReader& r) {
        ReactionItem i;
        i.type = r.tolerant<QString>("type"_L1).value_or(QString());
        i.channel = r.tolerant<QString>("channel"_L1);
        // Slack lists reactions on other things than messages too. Those items keep their type but
        // get no message, and reactedImpl() leaves them out.
        if (i.type == "message"_L1) i.message = r.tolerant<MessageNode>("message"_L1);
        return i;
    }
};

struct ReactionsPage {
    QList<ReactionItem> items;
    QString nextCursor;
    static ReactionsPage decode(json::ObjectReader& r) {
        struct Meta {
            QString next;
            static Meta decode(json::ObjectReader& r) { return {r.tolerant<QString>("next_cursor"_L1).value_or(QString())}; }
        };
        // Without this check an answer lacking its list could pass for an empty last page, and
        // reactedImpl() would report the collection as complete.
        if (!r.find("items"_L1).isArray())
            r.decoder().fail(json::DecodeError::Kind::KeyNotFound, u"No list of \"items\""_s);
        return {worktooljson::each<ReactionItem>(r, "items"_L1), r.tolerant<Meta>("response_metadata"_L1).value_or(Meta{}).next};
    }
};

struct ChannelAnswer {
    std::optional<QString> name;
    bool isIm = false;
    // Lifts the name and the direct-message flag out of the nested "channel" object, which must be
    // present. The name may be missing.
    static ChannelAnswer decode(json::ObjectReader& r) {
        struct Channel {
            std::optional<QString> name;
            bool isIm = false;
            static Channel decode(json::ObjectReader& r) {
                return {r.tolerant<QString>("name"_L1), r.tolerant<bool>("is_im"_L1).value_or(false)};
            }
        };
        const Channel c = r.required<Channel>("channel"_L1);
        return {c.name, c.isIm};
    }
};

struct UserAnswer {
    std::optional<QString> name, displayName, realName;
    // Combines the account name from "user" with the display and real names from its "profile"; a
    // missing profile only leaves the latter two absent.
    static UserAnswer decode(json::ObjectReader& r) {
        struct Profile {
            std::optional<QString> displayName, realName;
            static Profile decode(json::ObjectReader& r) {
                return {r.tolerant<QString>("display_name"_L1), r.tolerant<QString>("real_name"_L1)};
            }
        };
        struct User {
            std::optional<QString> name;
            Profile profile;
            static User decode(json::ObjectReader& r) {
                return {r.tolerant<QString>("name"_L1), r.tolerant<Profile>("profile"_L1).value_or(Profile{})};
            }
        };
        const User u = r.required<User>("user"_L1);
        return {u.name, u.profile.displayName, u.profile.realName};
    }
};

struct PermalinkAnswer {
    QString permalink;
    static PermalinkAnswer decode(json::ObjectReader& r) { return {r.required<QString>("permalink"_L1)}; }
};

// A web address, or absent for text that is not one.
std::optional<QUrl> webAddress(const std::optional<QString>& text) {
    if (!text) return std::nullopt;
    const QUrl url(*text, QUrl::StrictMode);
    // A relative text such as "archives/C1" is a valid QUrl, so scheme and host are tested as well
    // to make sure the result can be opened.
    if (!url.isValid() || url.scheme().isEmpty() || url.host().isEmpty()) return std::nullopt;
    return url;
}

}  // namespace

// setWhatFromMessage() has to run in this class's constructor, where the virtual message() already
// resolves to the version below.
SlackError::SlackError(Kind kind, QString code) : m_kind(kind), m_code(std::move(code)) { setWhatFromMessage(); }

SlackError SlackError::api(const QString& code) { return SlackError(Kind::api, code); }
SlackError SlackError::transport(const QString& description) { return SlackError(Kind::transport, description); }
SlackError SlackError::of(Kind kind) { return SlackError(kind, {}); }

// m_code is a finished description for transport errors and is returned as it is. For API errors
// it is Slack's code: several codes share a sentence when the user's remedy is the same, and an
// unlisted one is quoted in the last line.
QString SlackError::message() const {
    switch (m_kind) {
    case Kind::noToken: return u"Add a Slack user token in Settings → Integrations → Slack."_s;
    case Kind::transport: return m_code;
    case Kind::api: break;
    }
    const QString& c = m_code;
    if (c == "invalid_auth"_L1 || c == "token_revoked"_L1 || c == "account_inactive"_L1 || c == "token_expired"_L1)
        return u"Slack rejected the sign-in. Reconnect Slack in Settings."_s;
    if (c == "missing_scope"_L1 || c == "not_allowed_token_type"_L1 || c == "no_permission"_L1)
        return u"Slack needs a fresh permission for that. Reconnect Slack in Settings."_s;
    if (c == "not_in_channel"_L1) return u"You're not in that Slack channel, so the message can't go there."_s;
    if (c == "channel_not_found"_L1)
        return u"Slack couldn't find that channel or conversation. It may be private or gone."_s;
    if (c == "is_archived"_L1) return u"That Slack channel is archived, so nothing can be posted there."_s;
    if (c == "ratelimited"_L1) return u"Slack is busy right now. Try again in a minute."_s;
    if (c == "msg_too_long"_L1) return u"That message is too long for Slack."_s;
    if (c == "time_in_past"_L1) return u"That send time has already passed."_s;
    return u"Slack said no ("_s + c + u")."_s;
}

// Every field is required, so an answer that lacks one is an error and not a half-filled identity.
SlackAPI::Identity SlackAPI::Identity::decode(json::ObjectReader& r) {
    Identity i;
    i.user_id = r.required<QString>("user_id"_L1);
    i.user = r.required<QString>("user"_L1);
    i.team_id = r.required<QString>("team_id"_L1);
    i.team = r.required<QString>("team"_L1);
    return i;
}

QUrl SlackAPI::defaultBaseURL() {
    return ProviderRoots::root(ProviderRoots::Service::slack, SyncAPI::configuredBaseURL());
}

QNetworkAccessManager& SlackAPI::network() {
    // The application owns the manager as its parent and deletes it on shutdown. The QPointer then
    // becomes null, so a later call makes a new manager and doesn't use a dangling pointer.
    static QPointer<QNetworkAccessManager> manager;
    if (!manager) manager = new QNetworkAccessManager(QCoreApplication::instance());
    return *manager;
}

// Returns the whole body once "ok" is true, leaving the caller to decode the fields it needs. The
// parameters are taken by value, because the coroutine still uses them after its caller has moved
// on.
QCoro::Task<QByteArray> SlackAPI::get(SlackAPI api, QString method, QHash<QString, QString> params) {
    QString base = api.baseURL.toString(QUrl::FullyEncoded);
    // Method names are appended as plain text: without the slash, a base ending in "api" would
    // give "apiauth.test" and not "api/auth.test".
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
    // With byStatus true, a 429 is thrown as "ratelimited" before its body is parsed, which need
    // not be JSON.
    const QByteArray body = co_await answer(network().get(request), true);
    const Envelope envelope = json::fromBytes<Envelope>(body);
    if (!envelope.ok) throw SlackError::api(envelope.error.value_or(u"unknown_error"_s));
    co_return body;
}

// Unlike get(), this doesn't look at "ok": the body comes back even when Slack refused, and each
// caller must check it. byStatus decides whether a 429 is thrown from the HTTP status or left for
// the caller to find in the body.
QCoro::Task<QByteArray> SlackAPI::post(SlackAPI api, QString method, QJsonObject body, bool byStatus) {
    QString base = api.baseURL.toString(QUrl::FullyEncoded);
    if (!base.endsWith(u'/')) base += u'/';
    QNetworkRequest request(QUrl(base + method, QUrl::StrictMode));
    request.setRawHeader("Authorization", "Bearer " + api.token.toUtf8());
    request.setRawHeader("Content-Type", "application/json; charset=utf-8");
    request.setTransferTimeout(kSlackTimeoutMs);
    const QByteArray payload = QJsonDocument(body).toJson(QJsonDocument::Compact);
    co_return co_await answer(network().post(request, payload), byStatus);
}

QCoro::Task<QByteArray> SlackAPI::answer(QNetworkReply* sent, bool byStatus) {
    // Takes ownership of the reply, so it is released on every way out, exceptions included.
    // deleteLater() is used because this coroutine may resume from within the reply's own signal,
    // where deleting it at once isn't allowed.
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> reply(sent, [](QNetworkReply* r) { r->deleteLater(); });
    // Must be set up before the wait: it is what shows afterwards whether the reply was destroyed
    // meanwhile, for instance together with its manager.
    QPointer<QNetworkReply> guard(reply.get());
    co_await async::finished(reply.get());
    // The reply is already gone, so the unique_ptr has to let go of it first; otherwise its
    // deleter would run on a dangling pointer while the exception unwinds.
    if (!guard) {
        (void)reply.release();
        throw SlackError::transport(u"Operation canceled"_s);
    }
    const std::optional<int> status = async::httpStatus(*reply);
    // No HTTP status means there is no answer from the server to read, so Qt's description of the
    // network error is used.
    if (!status) throw SlackError::transport(reply->errorString());
    // The only status judged here. Bodies of other error statuses are returned like any other, so
    // that Slack's own error code in them can be read.
    if (byStatus && *status == 429) throw SlackError::api(u"ratelimited"_s);
    co_return reply->readAll();
}

// ---- making a client -----------------------------------------------------------------------------

QCoro::Task<SlackAPI> SlackAPI::forConnection(SlackConnection connection, SlackAuth* auth, QUrl baseURL) {
    return forConnectionImpl(std::move(connection), auth, std::move(baseURL));
}

QCoro::Task<SlackAPI> SlackAPI::forConnectionImpl(SlackConnection connection, SlackAuth* auth, QUrl baseURL) {
    // OAuth connections get a short-lived token from SlackAuth, whose errors pass through
    // unchanged. Other connections use a token stored in the Keychain under their id.
    if (connection.usesOAuth) {
        // A given `auth` is only borrowed and must live until the token has arrived; null selects
        // the shared instance.
        SlackAuth& tokens = auth ? *auth : SlackAuth::shared();
        const QString token = co_await tokens.accessToken(connection.id);
        co_return SlackAPI(token, std::move(baseURL));
    }
    const std::optional<QByteArray> stored = Keychain::get(u"slack.token."_s + connection.id);
    if (!stored) throw SlackError::of(SlackError::Kind::noToken);
    // Stateless makes an incomplete UTF-8 sequence at the end an error; otherwise the decoder
    // would hold it back for more input.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // Assigning to a QString does the decoding right here. With `auto` it would be put off, and
    // hasError() below would be asked too early.
    const QString token = decoder(*stored);
    // An undecodable or empty token is treated like a missing one, so the user is asked to add it
    // and no request goes out with a useless header.
    if (decoder.hasError() || token.isEmpty()) throw SlackError::of(SlackError::Kind::noToken);
    co_return SlackAPI(token, std::move(baseURL));
}

// ---- operations ----------------------------------------------------------------------------------

QCoro::Task<QString> SlackAPI::openDM(QString userId) const { return openConversation(*this, {userId}); }
QCoro::Task<QString> SlackAPI::openGroupDM(QStringList userIds) const { return openConversation(*this, std::move(userIds)); }
// Not a coroutine itself: it copies *this into the static function's parameter, so a temporary
// client may be destroyed while the request is still running. The operations below that call an
// Impl function do the same.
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
QCoro::Task<SlackAPI::ReactedMessages> SlackAPI::reactedMessages(int maxPages) const { return reactedImpl(*this, maxPages); }
QCoro::Task<QString> SlackAPI::channelName(QString channelId) const { return channelNameImpl(*this, std::move(channelId)); }
QCoro::Task<QString> SlackAPI::userName(QString userId) const { return userNameImpl(*this, std::move(userId)); }
QCoro::Task<std::optional<QUrl>> SlackAPI::permalink(QString channel, QString ts) const {
    return permalinkImpl(*this, std::move(channel), std::move(ts));
}
QCoro::Task<SlackAPI::Identity> SlackAPI::identity() const { return call<Identity>(u"auth.test"_s, {}); }

// Serves both openDM() and openGroupDM(): two users are sent as "U1,U2", a single one without a
// comma.
QCoro::Task<QString> SlackAPI::openConversation(SlackAPI api, QStringList users) {
    const QJsonObject body{{u"users"_s, users.join(u',')}, {u"return_im"_s, true}};
    const QByteArray answer = co_await post(api, u"conversations.open"_s, body, false);
    const PostAnswer a = json::fromBytes<PostAnswer>(answer);
    // "ok" alone isn't enough, since the conversation id is the whole result.
    if (!a.ok || !a.channel) throw a.failure();
    co_return *a.channel;
}

QCoro::Task<QString> SlackAPI::postMessageImpl(SlackAPI api, QString channel, QString text, std::optional<QString> threadTs) {
    QJsonObject body{{u"channel"_s, channel}, {u"text"_s, text}};
    // Added only for a reply in a thread; without it the message goes to the channel itself.
    if (threadTs) body.insert(u"thread_ts"_s, *threadTs);
    const QByteArray answer = co_await post(api, u"chat.postMessage"_s, body, false);
    const PostAnswer a = json::fromBytes<PostAnswer>(answer);
    if (!a.ok) throw a.failure();
    // By now Slack has accepted the message, so a missing "ts" gives an empty string. An error
    // here could lead a caller to post it twice.
    co_return a.ts.value_or(QString());
}

QCoro::Task<SlackAPI::Scheduled> SlackAPI::scheduleImpl(SlackAPI api, QString channel, QString text, QDateTime postAt,
                                                        std::optional<QString> threadTs) {
    // Whole seconds, the fraction cut off.
    const qint64 ms = postAt.toMSecsSinceEpoch();
    // 1700000000999 ms gives 1700000000 s, so the time sent is up to 999 ms before the one asked
    // for and not after it.
    const qint64 seconds = ms / 1000;
    QJsonObject body{{u"channel"_s, channel}, {u"text"_s, text}, {u"post_at"_s, seconds}};
    if (threadTs) body.insert(u"thread_ts"_s, *threadTs);
    const QByteArray answer = co_await post(api, u"chat.scheduleMessage"_s, body, true);
    const PostAnswer a = json::fromBytes<PostAnswer>(answer);
    // Without the id the scheduled message couldn't be deleted later, so its absence counts as a
    // failure.
    if (!a.ok || !a.scheduledMessageId) throw a.failure();
    // Prefers the channel Slack names in its answer and falls back to the one passed in.
    co_return Scheduled{a.channel.value_or(channel), *a.scheduledMessageId};
}

// Has no result: returning normally means Slack accepted the deletion, and a refusal is thrown.
QCoro::Task<> SlackAPI::deleteScheduledImpl(SlackAPI api, QString channel, QString scheduledMessageId) {
    const QJsonObject body{{u"channel"_s, channel}, {u"scheduled_message_id"_s, scheduledMessageId}};
    const QByteArray answer = co_await post(api, u"chat.deleteScheduledMessage"_s, body, true);
    const PostAnswer a = json::fromBytes<PostAnswer>(answer);
    if (!a.ok) throw a.failure();
}

// Follows the cursor from page to page and gathers the messages. At least one page is requested,
// even if maxPages is 0, because the limit is tested after each page. An error on a later page is
// thrown, and the messages gathered so far go with it.
QCoro::Task<SlackAPI::ReactedMessages> SlackAPI::reactedImpl(SlackAPI api, int maxPages) {
    ReactedMessages out;
    QString cursor;
    for (int page = 0;; ++page) {
        // Built anew for every page; the first request carries no cursor. At 100 items a page,
        // maxPages 3 asks for at most 300.
        QHash<QString, QString> params{{u"limit"_s, u"100"_s}, {u"full"_s, u"true"_s}};
        if (!cursor.isEmpty()) params.insert(u"cursor"_s, cursor);
        const ReactionsPage p = co_await api.call<ReactionsPage>(u"reactions.list"_s, params);
        for (const ReactionItem& item : p.items) {
            // Leaves out other kinds of item and incomplete messages, so out.messages can hold
            // fewer entries than the pages did.
            if (item.type != "message"_L1 || !item.channel || !item.message) continue;
            SavedMessage m;
            m.channelId = *item.channel;
            m.ts = item.message->ts;
            m.text = item.message->text;
            m.authorId = item.message->user;
            for (const ReactionNode& r : item.message->reactions) {
                m.emoji << r.reaction.name;
                m.reactions << r.reaction;
            }
            m.permalink = webAddress(item.message->permalink);
            out.messages << m;
        }
        cursor = p.nextCursor;
        // Tested before the page limit, so a list that ends exactly on the last allowed page still
        // counts as complete. When the limit stops the loop, `complete` isn't set here, which
        // tells the caller that more exists.
        if (cursor.isEmpty()) {
            out.complete = true;
            break;
        }
        if (page + 1 >= maxPages) break;
    }
    co_return out;
}

QCoro::Task<QString> SlackAPI::channelNameImpl(SlackAPI api, QString channelId) {
    const QHash<QString, QString> params{{u"channel"_s, channelId}};
    const ChannelAnswer a = co_await api.call<ChannelAnswer>(u"conversations.info"_s, params);
    // "general" becomes "#general". Conversations without a name fall through to the fixed text
    // for direct messages, or to the id.
    if (a.name && !a.name->isEmpty()) co_return u"#"_s + *a.name;
    if (a.isIm) co_return u"direct message"_s;
    co_return channelId;
}

QCoro::Task<QString> SlackAPI::userNameImpl(SlackAPI api, QString userId) {
    const QHash<QString, QString> params{{u"user"_s, userId}};
    const UserAnswer a = co_await api.call<UserAnswer>(u"users.info"_s, params);
    // Goes from the name people chose to show down to the bare id. Blank display and real names
    // are skipped, since Slack profiles may leave them empty.
    if (a.displayName && !a.displayName->isEmpty()) co_return *a.displayName;
    if (a.realName && !a.realName->isEmpty()) co_return *a.realName;
    if (a.name) co_return *a.name;
    co_return userId;
}

QCoro::Task<std::optional<QUrl>> SlackAPI::permalinkImpl(SlackAPI api, QString channel, QString ts) {
    const QHash<QString, QString> params{{u"channel"_s, channel}, {u"message_ts"_s, ts}};
    const PermalinkAnswer a = co_await api.call<PermalinkAnswer>(u"chat.getPermalink"_s, params);
    // Absent when the text Slack returned isn't a full web address; a missing "permalink" has
    // already failed while decoding.
    co_return webAddress(a.permalink);
}
