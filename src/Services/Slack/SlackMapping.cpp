// SlackAPI: Slack's answers as values and the client's error, apart from the
// requests (the fuzz target builds these alone).
#include "Services/Slack/SlackAPI.h"

#include "Services/Providers/WorkToolJson.h"

using namespace Qt::StringLiterals;

namespace {

// The part requireOk() reads: "ok" must be present, while "error" may be missing even from a
// failed answer.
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
        // Both {"channel": "C1"} and {"channel": {"id": "C1"}} give "C1". Any other shape leaves
        // the channel absent, which openedChannel() treats as a failure and scheduled() fills in
        // from its own argument.
        if (channel.isString()) a.channel = channel.toString();
        else if (channel.isObject() && channel.find("id"_L1).isString()) a.channel = channel.find("id"_L1).toString();
        a.scheduledMessageId = worktooljson::text(r, "scheduled_message_id"_L1);
        return a;
    }
    // Also used when "ok" is true but a needed field is missing. Such an answer usually has no
    // "error", so the code becomes "unknown_error".
    SlackError failure() const { return SlackError::api(error.value_or(u"unknown_error"_s)); }
};

struct ReactionNode {
    SlackAPI::Reaction reaction;
    // The count is read on its own and not taken from the length of "users"; without a "count" it
    // is 0 even if users are listed.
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
        // "ts" is the one field a message can't do without, as it identifies the message within
        // its channel. The dereference below relies on fail() not returning.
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
        // Only items of type "message" have their message decoded. For other types it stays
        // absent, and reactedPage() passes over them.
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
            static Meta decode(json::ObjectReader& r) {
                return {r.tolerant<QString>("next_cursor"_L1).value_or(QString())};
            }
        };
        // A missing list is an error, so that a malformed answer isn't mistaken for a page without
        // reactions.
        if (!r.find("items"_L1).isArray())
            r.decoder().fail(json::DecodeError::Kind::KeyNotFound, u"No list of \"items\""_s);
        // Without "response_metadata" or its "next_cursor" the cursor is empty, which stands for
        // the last page.
        return {worktooljson::each<ReactionItem>(r, "items"_L1),
                r.tolerant<Meta>("response_metadata"_L1).value_or(Meta{}).next};
    }
};

struct ChannelAnswer {
    std::optional<QString> name;
    bool isIm = false;
    // Flattens the nested "channel" object. The object itself must be there, but its name may be
    // absent, as it is for direct messages; a missing "is_im" counts as false.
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
    // Gathers names from two levels: "name" sits on the user, the display and real names in its
    // "profile". A user without a profile still decodes, with those two absent.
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
    // Validity alone isn't enough: "archives/C1" parses as a valid relative URL, and only the
    // missing scheme and host turn it away.
    if (!url.isValid() || url.scheme().isEmpty() || url.host().isEmpty()) return std::nullopt;
    return url;
}

}  // namespace

// m_code holds Slack's error code for Kind::api and a readable description for Kind::transport.
// The what() text is set in this constructor because message() is virtual and must already resolve
// to this class.
SlackError::SlackError(Kind kind, QString code) : m_kind(kind), m_code(std::move(code)) { setWhatFromMessage(); }

// An empty code says no more than a missing one.
SlackError SlackError::api(const QString& code) {
    return SlackError(Kind::api, code.isEmpty() ? u"unknown_error"_s : code);
}
SlackError SlackError::transport(const QString& description) { return SlackError(Kind::transport, description); }
SlackError SlackError::of(Kind kind) { return SlackError(kind, {}); }

// Transport descriptions are shown unchanged. API codes leave the switch and are matched below; a
// code without its own sentence is shown in brackets, as in "Slack said no (unknown_error)."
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

// All four fields are required, so an auth.test answer lacking one fails to decode, and
// SlackAuth::accept() then doesn't keep the token.
SlackAPI::Identity SlackAPI::Identity::decode(json::ObjectReader& r) {
    Identity i;
    i.user_id = r.required<QString>("user_id"_L1);
    i.user = r.required<QString>("user"_L1);
    i.team_id = r.required<QString>("team_id"_L1);
    i.team = r.required<QString>("team"_L1);
    return i;
}

// ---- answers -------------------------------------------------------------------------------------

void SlackAPI::requireOk(const QByteArray& body) {
    const Envelope envelope = json::fromBytes<Envelope>(body);
    if (!envelope.ok) throw SlackError::api(envelope.error.value_or(u"unknown_error"_s));
}

QString SlackAPI::openedChannel(const QByteArray& body) {
    const PostAnswer a = json::fromBytes<PostAnswer>(body);
    // An accepted answer without a channel id is a failure too, since there would be nothing to
    // post to.
    if (!a.ok || !a.channel) throw a.failure();
    return *a.channel;
}

QString SlackAPI::acceptedTs(const QByteArray& body) {
    const PostAnswer a = json::fromBytes<PostAnswer>(body);
    if (!a.ok) throw a.failure();
    // A missing "ts" gives an empty string and not an error: Slack has already accepted the
    // message, and throwing would report it as unsent.
    return a.ts.value_or(QString());
}

SlackAPI::Scheduled SlackAPI::scheduled(const QByteArray& body, const QString& channel) {
    const PostAnswer a = json::fromBytes<PostAnswer>(body);
    // The id is essential, because deleting the scheduled message later needs it. The channel
    // isn't: if the answer leaves it out, the one the caller asked for is used.
    if (!a.ok || !a.scheduledMessageId) throw a.failure();
    return Scheduled{a.channel.value_or(channel), *a.scheduledMessageId};
}

// Turns one reactions.list answer into saved messages. "ok" isn't looked at here, so requireOk()
// belongs before it: a refusal passed straight in would fail over its missing "items" and lose
// Slack's error code.
SlackAPI::ReactedPage SlackAPI::reactedPage(const QByteArray& body) {
    const ReactionsPage p = json::fromBytes<ReactionsPage>(body, json::DateForm::Iso8601Lenient);
    ReactedPage out;
    for (const ReactionItem& item : p.items) {
        // Skips items that aren't messages, and messages without a channel or body, without
        // failing the rest of the page.
        if (item.type != "message"_L1 || !item.channel || !item.message) continue;
        SavedMessage m;
        m.channelId = *item.channel;
        m.ts = item.message->ts;
        m.text = item.message->text;
        m.authorId = item.message->user;
        // Fills both lists in the same order, so emoji[i] is the name of reactions[i].
        for (const ReactionNode& r : item.message->reactions) {
            m.emoji << r.reaction.name;
            m.reactions << r.reaction;
        }
        m.permalink = webAddress(item.message->permalink);
        out.messages << m;
    }
    // Empty when there are no more pages; otherwise it is the cursor for the next request.
    out.nextCursor = p.nextCursor;
    return out;
}

// A channel named "general" gives "#general", a nameless direct conversation "direct message", and
// anything else its id, so the caller has something to show.
QString SlackAPI::channelNameOf(const QByteArray& body, const QString& channelId) {
    const ChannelAnswer a = json::fromBytes<ChannelAnswer>(body, json::DateForm::Iso8601Lenient);
    if (a.name && !a.name->isEmpty()) return u"#"_s + *a.name;
    if (a.isIm) return u"direct message"_s;
    return channelId;
}

// Prefers the display name, then the real name, then the account name, and last the id. Empty
// display and real names are passed over, so a blank profile field doesn't hide a usable name.
QString SlackAPI::userNameOf(const QByteArray& body, const QString& userId) {
    const UserAnswer a = json::fromBytes<UserAnswer>(body, json::DateForm::Iso8601Lenient);
    if (a.displayName && !a.displayName->isEmpty()) return *a.displayName;
    if (a.realName && !a.realName->isEmpty()) return *a.realName;
    if (a.name) return *a.name;
    return userId;
}

// A missing "permalink" is a decoding error, while one that isn't a full web address gives an
// absent result.
std::optional<QUrl> SlackAPI::permalinkOf(const QByteArray& body) {
    const PermalinkAnswer a = json::fromBytes<PermalinkAnswer>(body, json::DateForm::Iso8601Lenient);
    return webAddress(a.permalink);
}
