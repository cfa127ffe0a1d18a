/*
 * Sends fixed GraphQL documents to Linear and turns the answers into values or errors. Each public
 * operation copies the client into a static coroutine, which builds the variables, passes them to
 * query() and hands the returned data to one of the answer readers. query() gets its authorization
 * from header(), which uses the personal key as it is or asks LinearAuth for the connection's
 * token. Moving an issue takes two requests in order: the team's states are read first, since the
 * update needs a state's id rather than its type or name.
 */
#include "Services/Linear/LinearAPI.h"

#include "Services/Desktop/Keychain.h"
#include "Services/Linear/LinearAuth.h"
#include "Services/Providers/ProviderHttp.h"
#include "Support/DebugLog.h"
#include "Support/ProviderRoots.h"

#include <QJsonDocument>
#include <QSet>
#include <QStringDecoder>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

constexpr std::chrono::milliseconds kLinearTimeout{60'000};

const auto kIdentityDocument = "query { viewer { id name email } organization { id name urlKey } }"_L1;
const auto kTeamsDocument = "query { viewer { teams(first: 250) { nodes { id key name } } } }"_L1;
// `$after` is nullable, so the first request can leave it out and start at the beginning. Each
// node carries its team because this listing spans teams.
const auto kStatesDocument =
    "query($after: String) {\n  workflowStates(first: 250, after: $after) {\n    pageInfo { hasNextPage endCursor }\n"
    "    nodes { id name type position team { id } }\n  }\n}"_L1;
// The nodes carry no team, unlike those of the listing above, since the caller already names the
// one team.
const auto kTeamStatesDocument =
    "query($id: String!) { team(id: $id) { states { nodes { id name type position } } } }"_L1;
const auto kUpdateDocument =
    "mutation($id: String!, $stateId: String!) { issueUpdate(id: $id, input: { stateId: $stateId }) { success } }"_L1;
const auto kCreateDocument =
    "mutation($input: IssueCreateInput!) { issueCreate(input: $input) { success issue { id identifier url } } }"_L1;
const auto kDeleteDocument = "mutation($id: String!) { issueDelete(id: $id) { success } }"_L1;

}  // namespace

// ---- making a client ---------------------------------------------------------------------------

QUrl LinearAPI::defaultEndpoint() { return ProviderRoots::root(ProviderRoots::Service::linear); }

// `auth` is a plain pointer that the client does not own, so the LinearAuth given must outlive
// each copy of the client and each operation still running.
LinearAuth& LinearAPI::tokens() const { return auth ? *auth : LinearAuth::shared(); }

LinearAPI LinearAPI::personal(QUrl endpoint) {
    const std::optional<QByteArray> stored = Keychain::get(QString::fromLatin1(kAPIKeyAccount));
    if (!stored) throw LinearError::noAPIKey();
    // Stateless makes a UTF-8 sequence cut off at the end an error; otherwise the decoder would
    // hold it back, waiting for more bytes.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The conversion to QString runs the decoding, so hasError() may be asked only after this
    // line.
    const QString key = decoder(*stored);
    if (decoder.hasError() || key.isEmpty()) throw LinearError::noAPIKey();
    return LinearAPI(Credential::personalKey(key), nullptr, std::move(endpoint));
}

QCoro::Task<LinearAPI> LinearAPI::forConnection(LinearConnection connection, LinearAuth* auth, QUrl endpoint) {
    return forConnectionImpl(std::move(connection), auth, std::move(endpoint));
}

// The token fetched here is dropped, as header() asks for one again at each request. A connection
// without OAuth uses the personal key, and a missing key surfaces when the task is awaited.
QCoro::Task<LinearAPI> LinearAPI::forConnectionImpl(LinearConnection connection, LinearAuth* auth, QUrl endpoint) {
    if (!connection.usesOAuth) co_return personal(std::move(endpoint));
    LinearAPI api(Credential::oauth(connection.id), auth, std::move(endpoint));
    // Only to know a token can be had before anything is sent.
    (void)co_await api.tokens().accessToken(connection.id);
    co_return api;
}

// ---- the request routine -----------------------------------------------------------------------

QCoro::Task<QByteArray> LinearAPI::headerValue() const { return header(*this); }

// A personal key goes out bare, while an OAuth token needs the "Bearer " prefix. For OAuth,
// `credential.value` is the connection id used to look up the token, not the token itself.
QCoro::Task<QByteArray> LinearAPI::header(LinearAPI api) {
    if (api.credential.kind == Credential::Kind::personalKey) co_return api.credential.value.toUtf8();
    const QString token = co_await api.tokens().accessToken(api.credential.value);
    co_return "Bearer " + token.toUtf8();
}

// The parameters are taken by value because the coroutine outlives its caller's temporaries while
// suspended, and because a repeat after a 401 needs them again.
QCoro::Task<QByteArray> LinearAPI::query(LinearAPI api, QString document, QJsonObject variables, bool allowRefresh) {
    providerhttp::Request request;
    request.method = "POST";
    request.url = api.endpoint;
    request.timeout = kLinearTimeout;
    request.authorization = co_await header(api);
    const QJsonObject body{{u"query"_s, document}, {u"variables"_s, variables}};
    request.json = QJsonDocument(body).toJson(QJsonDocument::Compact);
    // Stays empty only when the address was refused below; other exceptions from send() pass
    // through unchanged.
    std::optional<providerhttp::Answer> sent;
    QString unusable;
    try {
        sent = co_await providerhttp::send(std::move(request));
    } catch (const RequestAddressError& e) {
        unusable = e.detail();
    }
    // Said as Linear's own error, not as a calendar's.
    if (!sent) throw LinearError::graphql(unusable);
    const providerhttp::Answer& answer = *sent;

    if (!answer.succeeded()) {
        // Only a brokered token can be renewed, so a 401 on a personal key goes straight to the
        // HTTP error.
        if (answer.status == 401 && allowRefresh && api.credential.kind == Credential::Kind::oauth) {
            const QString id = api.credential.value;
            DebugLog::log(u"linear: 401 on "_s + id + u", refreshing and retrying once"_s);
            (void)co_await api.tokens().refreshedAccessToken(id);
            // The repeat builds its header anew through tokens(), so the renewed token need not be
            // passed along. With `false`, a second 401 ends in the error below, which limits one
            // call to two requests.
            co_return co_await query(std::move(api), std::move(document), std::move(variables), false);
        }
        // The status comes before the body, so a 400 reads "HTTP 400 " followed by what the server
        // wrote.
        throw LinearError::graphql(u"HTTP "_s + QString::number(answer.status) + u' ' +
                                   providerhttp::utf8OrEmpty(answer.body));
    }

    // GraphQL can report errors in an answer whose HTTP status is a success, so the body is
    // checked as well.
    co_return answerData(answer.body);
}

// ---- operations --------------------------------------------------------------------------------

QCoro::Task<LinearAPI::Identity> LinearAPI::identity() const { return identityImpl(*this); }
// The copy of *this lives in the coroutine's frame, so the task can finish even if the client it
// was called on is already gone. A member coroutine would keep only the pointer. The operations
// below do the same.
QCoro::Task<QList<LinearAPI::TeamInfo>> LinearAPI::myTeams() const { return myTeamsImpl(*this); }
QCoro::Task<QList<LinearAPI::StateInfo>> LinearAPI::workflowStates() const { return workflowStatesImpl(*this); }
QCoro::Task<> LinearAPI::setIssue(QString issueId, QString teamId, QString stateType) const {
    return setIssueImpl(*this, std::move(issueId), std::move(teamId), std::move(stateType));
}
QCoro::Task<> LinearAPI::setIssueNamed(QString issueId, QString teamId, QString stateName) const {
    return setIssueNamedImpl(*this, std::move(issueId), std::move(teamId), std::move(stateName));
}
QCoro::Task<LinearAPI::CreatedIssue> LinearAPI::createIssue(NewIssue issue) const {
    return createIssueImpl(*this, std::move(issue));
}
QCoro::Task<> LinearAPI::trash(QString issueId) const { return trashImpl(*this, std::move(issueId)); }

QCoro::Task<LinearAPI::Identity> LinearAPI::identityImpl(LinearAPI api) {
    const QByteArray data = co_await query(api, kIdentityDocument, {}, true);
    co_return identityOf(data);
}

QCoro::Task<QList<LinearAPI::TeamInfo>> LinearAPI::myTeamsImpl(LinearAPI api) {
    const QByteArray data = co_await query(api, kTeamsDocument, {}, true);
    co_return teamsOf(data);
}

// The listing is all or nothing: an error on a later page discards the states gathered so far.
QCoro::Task<QList<LinearAPI::StateInfo>> LinearAPI::workflowStatesImpl(LinearAPI api) {
    QList<StateInfo> states;
    std::optional<QString> cursor;
    QSet<QString> seen;
    for (int page = 0;; ++page) {
        // Tested before the request: pages 0 to 99 are read, and the error comes only if the
        // hundredth still points to another.
        if (page == kMaxStatePages)
            throw LinearError::graphql(u"workflowStates went on past "_s + QString::number(kMaxStatePages) +
                                       u" pages"_s);
        QJsonObject variables;
        if (cursor) variables.insert(u"after"_s, *cursor);
        const QByteArray data = co_await query(api, kStatesDocument, variables, true);
        const StatesPage p = statesPageOf(data);
        states += p.states;
        // Without a cursor there is nothing to ask the next page by, so the listing also ends
        // there.
        if (!p.hasNextPage || !p.endCursor) break;
        // A server that hands the same cursor out again would page for ever.
        if (seen.contains(*p.endCursor)) throw LinearError::graphql(u"workflowStates repeated a page cursor"_s);
        // Keeping all cursors, not just the last, also catches longer loops such as A, B, A.
        seen.insert(*p.endCursor);
        cursor = p.endCursor;
    }
    co_return states;
}

QCoro::Task<> LinearAPI::setIssueImpl(LinearAPI api, QString issueId, QString teamId, QString stateType) {
    const QJsonObject team{{u"id"_s, teamId}};
    const QByteArray data = co_await query(api, kTeamStatesDocument, team, true);
    QList<StateInfo> states = teamStatesOf(data);
    // Types are compared exactly, including case.
    states.removeIf([&](const StateInfo& s) { return s.type != stateType; });
    // Of two "started" states at positions 3 and 2, the one at 2 is chosen. The sort is stable, so
    // states with equal positions keep Linear's order.
    std::stable_sort(states.begin(), states.end(),
                     [](const StateInfo& a, const StateInfo& b) { return a.position < b.position; });
    // Must come before first(), which needs a non-empty list. Nothing has been changed in Linear
    // at this point.
    if (states.isEmpty()) throw LinearError::graphql(u"team has no "_s + stateType + u" state"_s);
    const QJsonObject update{{u"id"_s, issueId}, {u"stateId"_s, states.first().id}};
    const QByteArray answer = co_await query(api, kUpdateDocument, update, true);
    if (!succeeded(answer, "issueUpdate"_L1)) throw LinearError::graphql(u"issueUpdate returned success=false"_s);
}

// Works like setIssueImpl() but does not sort: if several open states share the name, the first in
// Linear's order is taken.
QCoro::Task<> LinearAPI::setIssueNamedImpl(LinearAPI api, QString issueId, QString teamId, QString stateName) {
    const QJsonObject team{{u"id"_s, teamId}};
    const QByteArray data = co_await query(api, kTeamStatesDocument, team, true);
    QList<StateInfo> states = teamStatesOf(data);
    // The name must match exactly, so "in progress" does not find "In Progress". A "Done" state of
    // type "completed" is dropped too, so this call ends in an error instead of closing the issue.
    states.removeIf(
        [&](const StateInfo& s) { return s.name != stateName || s.type == u"completed"_s || s.type == u"canceled"_s; });
    if (states.isEmpty()) throw LinearError::graphql(u"team has no open state named "_s + stateName);
    const QJsonObject update{{u"id"_s, issueId}, {u"stateId"_s, states.first().id}};
    const QByteArray answer = co_await query(api, kUpdateDocument, update, true);
    if (!succeeded(answer, "issueUpdate"_L1)) throw LinearError::graphql(u"issueUpdate returned success=false"_s);
}

QCoro::Task<LinearAPI::CreatedIssue> LinearAPI::createIssueImpl(LinearAPI api, NewIssue issue) {
    QJsonObject input{{u"teamId"_s, issue.teamId}, {u"title"_s, issue.title}};
    // Unset fields are left out of the input rather than sent as null. The tests ask whether a
    // value is present, not what it is, so a priority of 0 is still sent.
    if (issue.description) input.insert(u"description"_s, *issue.description);
    if (issue.priority) input.insert(u"priority"_s, *issue.priority);
    if (issue.estimate) input.insert(u"estimate"_s, *issue.estimate);
    if (issue.dueDate) input.insert(u"dueDate"_s, *issue.dueDate);
    if (issue.assigneeId) input.insert(u"assigneeId"_s, *issue.assigneeId);
    const QJsonObject variables{{u"input"_s, input}};
    const QByteArray data = co_await query(api, kCreateDocument, variables, true);
    // No succeeded() check is needed here, as createdIssueOf() itself throws unless an issue was
    // created.
    co_return createdIssueOf(data);
}

QCoro::Task<> LinearAPI::trashImpl(LinearAPI api, QString issueId) {
    const QJsonObject variables{{u"id"_s, issueId}};
    const QByteArray data = co_await query(api, kDeleteDocument, variables, true);
    // The key must equal the mutation's field name in kDeleteDocument, as the answer's data is
    // keyed by it.
    if (!succeeded(data, "issueDelete"_L1)) throw LinearError::graphql(u"issueDelete returned success=false"_s);
}
