#pragma once

#include "Models/LinearConnection.h"
#include "Models/LinearRef.h"
#include "Services/Linear/LinearAPI.h"
#include "Store/Ports/LinearIssues.h"

#include <QCoroTask>
#include <QList>
#include <QUrl>

#include <functional>
#include <optional>

class LinearAuth;

// The connection a Linear issue is written through: the one the reference
// names, else the first (the reference's was removed, or never recorded).
std::optional<LinearConnection> linearConnection(const QList<LinearConnection>& connections, const LinearRef& ref);

// A client of that connection with its current credential; throws
// LinearError::noAPIKey when there is no Linear connection at all.
QCoro::Task<LinearAPI> linearAPI(QList<LinearConnection> connections, LinearRef ref, LinearAuth* auth = nullptr,
                                 QUrl endpoint = LinearAPI::defaultEndpoint());

// The store's Linear issue writes: each one through a new client of the
// issue's connection, so it always carries that connection's current credential.
class LinearIssueWriter final : public ports::LinearIssues {
public:
    // The store's Linear connections as they are now.
    using Connections = std::function<QList<LinearConnection>()>;
    // `auth` null: LinearAuth::shared(); `endpoint` empty: the configured one.
    explicit LinearIssueWriter(Connections connections, LinearAuth* auth = nullptr, QUrl endpoint = {});
    QCoro::Task<> setIssueState(LinearRef ref, QString stateType) override;
    QCoro::Task<> setIssueStateNamed(LinearRef ref, QString stateName) override;

private:
    static QCoro::Task<> sendNamed(QList<LinearConnection> connections, LinearRef ref, QString stateName,
                                   LinearAuth* auth, QUrl endpoint);
    static QCoro::Task<> send(QList<LinearConnection> connections, LinearRef ref, QString stateType, LinearAuth* auth,
                              QUrl endpoint);

    Connections m_connections;
    LinearAuth* m_auth;
    QUrl m_endpoint;
};
