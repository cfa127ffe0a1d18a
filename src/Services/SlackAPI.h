#pragma once

#include "Models/JsonCodec.h"
#include "Support/ServiceError.h"

#include <QByteArray>
#include <QCoroTask>
#include <QHash>
#include <QString>
#include <QUrl>

class QNetworkAccessManager;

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

private:
    SlackError(Kind kind, QString code);

    Kind m_kind;
    QString m_code;
};

// A Slack Web API client: a plain value holding one workspace's bearer token.
// Every call is one request and one answer; Slack's body decides the outcome
// (an HTTP 429 aside, which is "ratelimited").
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

    QString token;
    // The Web API's base address, ending in "/".
    QUrl baseURL = defaultBaseURL();

    explicit SlackAPI(QString token, QUrl baseURL = defaultBaseURL())
        : token(std::move(token)), baseURL(std::move(baseURL)) {}

    // The information file's "SlackAPIBaseURL"; without one, the local
    // stand-in's Slack mount while the server is local, else Slack's own.
    static QUrl defaultBaseURL();

    // GET of a read-only method with `params` as its query. Throws SlackError
    // (api with Slack's code, "ratelimited" for 429, "unknown_error" when Slack
    // said no without a code; transport) or json::DecodeError for a body that
    // is not the expected JSON.
    template <class T>
    QCoro::Task<T> call(QString method, QHash<QString, QString> params) const {
        const QByteArray body = co_await get(*this, std::move(method), std::move(params));
        co_return json::fromBytes<T>(body);
    }

private:
    // The body of a successful call ("ok" true).
    static QCoro::Task<QByteArray> get(SlackAPI api, QString method, QHash<QString, QString> params);
    static QNetworkAccessManager& network();
};
