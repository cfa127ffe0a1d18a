/*
 * Resolves an issue reference to a connection, builds a LinearAPI client for it, and sends the
 * state change through that client. The two writer methods only gather the inputs; the static
 * coroutines do the waiting. A new client is built for every write, so no credential is held here
 * between calls.
 */
#include "Store/Providers/LinearClient.h"

std::optional<LinearConnection> linearConnection(const QList<LinearConnection>& connections, const LinearRef& ref) {
    if (ref.connectionID)
        for (const LinearConnection& connection : connections)
            if (connection.id == *ref.connectionID) return connection;
    return connections.isEmpty() ? std::nullopt : std::optional(connections.first());
}

QCoro::Task<LinearAPI> linearAPI(QList<LinearConnection> connections, LinearRef ref, LinearAuth* auth, QUrl endpoint) {
    // With no connections stored, the throw happens inside the coroutine, so callers meet it when
    // they await the task.
    const std::optional<LinearConnection> connection = linearConnection(connections, ref);
    if (!connection) throw LinearError::noAPIKey();
    co_return co_await LinearAPI::forConnection(*connection, auth, std::move(endpoint));
}

LinearIssueWriter::LinearIssueWriter(Connections connections, LinearAuth* auth, QUrl endpoint)
    : m_connections(std::move(connections)), m_auth(auth), m_endpoint(std::move(endpoint)) {}

QCoro::Task<> LinearIssueWriter::setIssueState(LinearRef ref, QString stateType) {
    // The list is fetched now and everything goes by value into a static coroutine, so nothing
    // after a suspension reads this writer, which may be gone by then.
    return send(m_connections(), std::move(ref), std::move(stateType), m_auth,
                m_endpoint.isEmpty() ? LinearAPI::defaultEndpoint() : m_endpoint);
}

QCoro::Task<> LinearIssueWriter::setIssueStateNamed(LinearRef ref, QString stateName) {
    return sendNamed(m_connections(), std::move(ref), std::move(stateName), m_auth,
                     m_endpoint.isEmpty() ? LinearAPI::defaultEndpoint() : m_endpoint);
}

QCoro::Task<> LinearIssueWriter::sendNamed(QList<LinearConnection> connections, LinearRef ref, QString stateName,
                                           LinearAuth* auth, QUrl endpoint) {
    const LinearAPI api = co_await linearAPI(std::move(connections), ref, auth, std::move(endpoint));
    co_await api.setIssueNamed(ref.issueId, ref.teamId, stateName);
}

QCoro::Task<> LinearIssueWriter::send(QList<LinearConnection> connections, LinearRef ref, QString stateType,
                                      LinearAuth* auth, QUrl endpoint) {
    const LinearAPI api = co_await linearAPI(std::move(connections), ref, auth, std::move(endpoint));
    co_await api.setIssue(ref.issueId, ref.teamId, stateType);
}
