#pragma once

#include "Models/JsonCodec.h"
#include "Models/LinearConnection.h"
#include "Support/ServiceError.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

class LinearAuth;

// The Linear client's own error. message() is the text the user sees.
class LinearError : public ServiceError {
public:
    enum class Kind { graphql, noAPIKey };

    // "Linear: " + `text`.
    static LinearError graphql(const QString& text);
    static LinearError noAPIKey();

    Kind kind() const { return m_kind; }
    // What Linear (or the client) said, without the "Linear: " in front.
    const QString& text() const { return m_text; }
    QString message() const override;

private:
    LinearError(Kind kind, QString text);
    Kind m_kind;
    QString m_text;
};

// A client of the Linear GraphQL API: a plain value holding one credential
// (a brokered connection, or the personal key kept on this machine). Each
// operation sends fixed documents; a 401 on a brokered connection renews its
// token once and repeats the request once. Time-out 60 s.
//
// Throws LinearError, LinearAuthError (token), TransportError (no answer)
// and json::DecodeError (an answer of another shape), each unchanged.
class LinearAPI {
public:
    struct Credential {
        enum class Kind { oauth, personalKey };
        Kind kind = Kind::personalKey;
        // The connection id (oauth) or the key itself (personalKey).
        QString value;

        static Credential oauth(QString connectionID) { return {Kind::oauth, std::move(connectionID)}; }
        static Credential personalKey(QString key) { return {Kind::personalKey, std::move(key)}; }
        bool operator==(const Credential&) const = default;
    };

    struct Viewer {
        QString id, name, email;
        bool operator==(const Viewer&) const = default;
        static Viewer decode(json::ObjectReader& r);
    };
    struct Organization {
        QString id, name, urlKey;
        bool operator==(const Organization&) const = default;
        static Organization decode(json::ObjectReader& r);
    };
    struct Identity {
        Viewer viewer;
        Organization organization;
    };
    struct TeamInfo {
        QString id, key, name;
        bool operator==(const TeamInfo&) const = default;
        static TeamInfo decode(json::ObjectReader& r);
    };
    struct StateInfo {
        QString id, name, type;
        double position = 0;
        QString teamId;
        bool operator==(const StateInfo&) const = default;
        // Workflow order of the type: backlog 0, unstarted 1, started 2, completed 3, canceled 4, other 5.
        int typeOrder() const;
    };
    struct CreatedIssue {
        QString id, identifier, url;
        bool operator==(const CreatedIssue&) const = default;
    };
    struct NewIssue {
        QString teamId;
        QString title;
        std::optional<QString> description;
        std::optional<qint64> priority;
        std::optional<qint64> estimate;
        // Sent as given ("yyyy-MM-dd").
        std::optional<QString> dueDate;
        std::optional<QString> assigneeId;
    };

    // Workflow-state listings stop with an error after this many pages.
    static constexpr int kMaxStatePages = 100;
    static constexpr auto kAPIKeyAccount = "linear.apiKey";

    Credential credential;
    QUrl endpoint = defaultEndpoint();
    // Whose tokens a brokered credential uses; null: LinearAuth::shared().
    LinearAuth* auth = nullptr;

    explicit LinearAPI(Credential credential, LinearAuth* auth = nullptr, QUrl endpoint = defaultEndpoint())
        : credential(std::move(credential)), endpoint(std::move(endpoint)), auth(auth) {}

    // The configured Linear endpoint (the stand-in's with a local server).
    static QUrl defaultEndpoint();

    // The personal key kept in the Keychain ("linear.apiKey"); throws
    // noAPIKey when it is missing, empty or not UTF-8.
    static LinearAPI personal(QUrl endpoint = defaultEndpoint());
    // A client of the connection: brokered ones only once a token can be had.
    static QCoro::Task<LinearAPI> forConnection(LinearConnection connection, LinearAuth* auth = nullptr,
                                                QUrl endpoint = defaultEndpoint());

    QCoro::Task<Identity> identity() const;
    // The viewer's teams (the first 250), in Linear's order.
    QCoro::Task<QList<TeamInfo>> myTeams() const;
    // Every team's states, page after page.
    QCoro::Task<QList<StateInfo>> workflowStates() const;
    // Moves the issue to the team's state of that type with the lowest position.
    QCoro::Task<> setIssue(QString issueId, QString teamId, QString stateType) const;
    // Moves the issue to the team's open state of that name (not a completed or canceled one).
    QCoro::Task<> setIssueNamed(QString issueId, QString teamId, QString stateName) const;
    QCoro::Task<CreatedIssue> createIssue(NewIssue issue) const;
    QCoro::Task<> trash(QString issueId) const;

    // The "Authorization" value of the credential.
    QCoro::Task<QByteArray> headerValue() const;

    // ---- Linear's answers as values (no network) ---------------------------------------------
    // Each throws LinearError for what Linear refused and json::DecodeError for
    // an answer of another shape.

    // An answer's "data" as JSON text; its "errors" as one LinearError.
    static QByteArray answerData(const QByteArray& body);
    static Identity identityOf(const QByteArray& data);
    static QList<TeamInfo> teamsOf(const QByteArray& data);
    // One page of the workspace's states, each with its team.
    struct StatesPage {
        QList<StateInfo> states;
        bool hasNextPage = false;
        std::optional<QString> endCursor;
    };
    static StatesPage statesPageOf(const QByteArray& data);
    // One team's states, in Linear's order.
    static QList<StateInfo> teamStatesOf(const QByteArray& data);
    // The created issue; LinearError unless issueCreate succeeded with one.
    static CreatedIssue createdIssueOf(const QByteArray& data);
    // The mutation's "success" under `key`.
    static bool succeeded(const QByteArray& data, QLatin1StringView key);

private:
    // Sends one document and returns the answer's "data" as JSON text;
    // renews a brokered token once after a 401.
    static QCoro::Task<QByteArray> query(LinearAPI api, QString document, QJsonObject variables, bool allowRefresh);
    static QCoro::Task<QByteArray> header(LinearAPI api);
    static QCoro::Task<Identity> identityImpl(LinearAPI api);
    static QCoro::Task<QList<TeamInfo>> myTeamsImpl(LinearAPI api);
    static QCoro::Task<QList<StateInfo>> workflowStatesImpl(LinearAPI api);
    static QCoro::Task<> setIssueImpl(LinearAPI api, QString issueId, QString teamId, QString stateType);
    static QCoro::Task<> setIssueNamedImpl(LinearAPI api, QString issueId, QString teamId, QString stateName);
    static QCoro::Task<CreatedIssue> createIssueImpl(LinearAPI api, NewIssue issue);
    static QCoro::Task<> trashImpl(LinearAPI api, QString issueId);
    static QCoro::Task<LinearAPI> forConnectionImpl(LinearConnection connection, LinearAuth* auth, QUrl endpoint);

    LinearAuth& tokens() const;
};
