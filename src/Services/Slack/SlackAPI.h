#pragma once

#include "Models/JsonCodec.h"
#include "Support/ServiceError.h"

#include <QByteArray>
#include <QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QNetworkRequest>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

class QNetworkAccessManager;
class SlackAuth;
struct SlackConnection;

// The Slack Web API client's error. message() is the text the user sees.
class SlackError : public ServiceError {
public:
    enum class Kind {
        // code(): Slack's error code, or "ratelimited" (HTTP 429), or "unknown_error".
        api,
        // A pasted-token workspace has no usable token stored.
        noToken,
        // The request got no answer (no connection, time-out): code() is the transport's description.
        transport,
    };

    static SlackError api(const QString& code);
    static SlackError transport(const QString& description);
    static SlackError of(Kind kind);

    Kind kind() const { return m_kind; }
    const QString& code() const { return m_code; }
    QString message() const override;
    bool isUnreachable() const override { return m_kind == Kind::transport; }

private:
    SlackError(Kind kind, QString code);

    Kind m_kind;
    QString m_code;
};

// A Slack Web API client: a plain value holding one workspace's bearer token.
// Every call is one request and one answer; Slack's body decides the outcome
// (an HTTP 429 aside, which is "ratelimited" for the reads and the two
// scheduling calls). Time-out 60 s. Answers are read as tolerantly as Slack
// sends them: an odd item of a listing is skipped, never the whole page.
class SlackAPI {
public:
    // The answer of "auth.test".
    struct Identity {
        QString user_id;
        QString user;
        QString team_id;
        QString team;

        bool operator==(const Identity&) const = default;
        static Identity decode(json::ObjectReader& r);
    };

    struct Reaction {
        QString name;
        // Who reacted, when Slack says.
        QStringList users;
        // How many reacted, when Slack says: exact where `users` may be cut short.
        qint64 count = 0;
        bool operator==(const Reaction&) const = default;
    };

    // One message the user reacted to.
    struct SavedMessage {
        QString channelId;
        QString ts;
        QString text;
        // Empty for a message without an author (a bot's).
        QString authorId;
        // The names of every reaction on the message, in Slack's order.
        QStringList emoji;
        std::optional<QUrl> permalink;
        // The same reactions with the people behind each.
        QList<Reaction> reactions;
        bool operator==(const SavedMessage&) const = default;
    };

    struct ReactedMessages {
        QList<SavedMessage> messages;
        // The listing ended (no next cursor), rather than stopping at the page limit.
        bool complete = false;
    };

    struct Scheduled {
        QString channel;
        QString scheduledMessageId;
    };

    QString token;
    // The Web API's base address, ending in "/".
    QUrl baseURL = defaultBaseURL();

    // The most of an answer the client reads: a page of a listing stays far below.
    static constexpr qint64 maxAnswerBytes = 16 * 1024 * 1024;

    explicit SlackAPI(QString token, QUrl baseURL = defaultBaseURL())
        : token(std::move(token)), baseURL(std::move(baseURL)) {}

    // The information file's "SlackAPIBaseURL"; without one, the local
    // stand-in's Slack mount while the server is local, else Slack's own.
    static QUrl defaultBaseURL();

    // A client of the workspace: a brokered token from `auth` (null: the
    // shared sign-in), or the pasted one in the Keychain ("slack.token." + id;
    // SlackError::noToken when missing or empty).
    static QCoro::Task<SlackAPI> forConnection(SlackConnection connection, SlackAuth* auth = nullptr,
                                               QUrl baseURL = defaultBaseURL());

    QCoro::Task<QString> openDM(QString userId) const;
    QCoro::Task<QString> openGroupDM(QStringList userIds) const;
    // The posted message's ts ("" when Slack gave none).
    QCoro::Task<QString> postMessage(QString channel, QString text, std::optional<QString> threadTs = {}) const;
    QCoro::Task<Scheduled> scheduleMessage(QString channel, QString text, QDateTime postAt,
                                           std::optional<QString> threadTs = {}) const;
    QCoro::Task<> deleteScheduledMessage(QString channel, QString scheduledMessageId) const;
    // The messages the token's user reacted to, newest first, from at most
    // `maxPages` pages of 100 (at least one).
    QCoro::Task<ReactedMessages> reactedMessages(int maxPages) const;
    // "#name", "direct message", or the id itself.
    QCoro::Task<QString> channelName(QString channelId) const;
    // The display name, else the real name, else the handle, else the id.
    QCoro::Task<QString> userName(QString userId) const;
    QCoro::Task<std::optional<QUrl>> permalink(QString channel, QString ts) const;
    QCoro::Task<Identity> identity() const;

    // GET of a read-only method with `params` as its query. Throws SlackError
    // (api with Slack's code, "ratelimited" for 429, "unknown_error" when Slack
    // said no without a code; transport) or json::DecodeError for a body that
    // is not the expected JSON.
    template <class T>
    QCoro::Task<T> call(QString method, QHash<QString, QString> params) const {
        const QByteArray body = co_await get(*this, std::move(method), std::move(params));
        co_return json::fromBytes<T>(body, json::DateForm::Iso8601Lenient);
    }

    // ---- Slack's answers as values (no network) ----------------------------------------------
    // Each throws SlackError (api, with Slack's code or "unknown_error") when
    // the body says no, or json::DecodeError for a body of another shape.

    // A read-only method's body: fine when "ok" is true.
    static void requireOk(const QByteArray& body);
    // conversations.open: the channel's id.
    static QString openedChannel(const QByteArray& body);
    // A POST that says "ok": its "ts" ("" when Slack gave none).
    static QString acceptedTs(const QByteArray& body);
    // chat.scheduleMessage: Slack's channel (else `channel`) and the scheduled id.
    static Scheduled scheduled(const QByteArray& body, const QString& channel);

    // One page of reactions.list: its messages and the next cursor ("" at the end).
    struct ReactedPage {
        QList<SavedMessage> messages;
        QString nextCursor;
    };
    static ReactedPage reactedPage(const QByteArray& body);
    // conversations.info: "#name", "direct message", or `channelId`.
    static QString channelNameOf(const QByteArray& body, const QString& channelId);
    // users.info: the display name, else the real name, else the handle, else `userId`.
    static QString userNameOf(const QByteArray& body, const QString& userId);
    // chat.getPermalink: the link, absent when it is no web address.
    static std::optional<QUrl> permalinkOf(const QByteArray& body);

private:
    // The body of a successful call ("ok" true).
    static QCoro::Task<QByteArray> get(SlackAPI api, QString method, QHash<QString, QString> params);
    // A JSON POST; its body whatever "ok" says. `byStatus`: a 429 is "ratelimited"
    // whatever the body (the scheduling calls); otherwise the body alone decides.
    static QCoro::Task<QByteArray> post(SlackAPI api, QString method, QJsonObject body, bool byStatus);
    // Sends `request` and hands back the whole body; `byStatus` as above.
    static QCoro::Task<QByteArray> answer(QByteArray method, QNetworkRequest request, std::optional<QByteArray> body,
                                          bool byStatus);
    static QCoro::Task<QString> openConversation(SlackAPI api, QStringList users);
    static QCoro::Task<QString> postMessageImpl(SlackAPI api, QString channel, QString text,
                                                std::optional<QString> threadTs);
    static QCoro::Task<Scheduled> scheduleImpl(SlackAPI api, QString channel, QString text, QDateTime postAt,
                                               std::optional<QString> threadTs);
    static QCoro::Task<> deleteScheduledImpl(SlackAPI api, QString channel, QString scheduledMessageId);
    static QCoro::Task<ReactedMessages> reactedImpl(SlackAPI api, int maxPages);
    static QCoro::Task<QString> channelNameImpl(SlackAPI api, QString channelId);
    static QCoro::Task<QString> userNameImpl(SlackAPI api, QString userId);
    static QCoro::Task<std::optional<QUrl>> permalinkImpl(SlackAPI api, QString channel, QString ts);
    static QCoro::Task<SlackAPI> forConnectionImpl(SlackConnection connection, SlackAuth* auth, QUrl baseURL);
    static QNetworkAccessManager& network();
};
