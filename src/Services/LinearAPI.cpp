/*
 * Talks to Linear's GraphQL endpoint on behalf of a personal API key or an OAuth connection. Each
 * operation is a coroutine that sends one of the fixed documents below through query(), which adds
 * the authorization, retries once after a 401 and opens the answer's envelope. The operation then
 * decodes the "data" text with the Gql types. A refused request, a GraphQL error and a mutation
 * without success end as LinearError, while errors from the token source pass through. The client
 * itself holds just the credential, the endpoint and an optional LinearAuth, so a copy of it is
 * enough to run an operation.
 */
#include "Services/LinearAPI.h"

#include "Services/Keychain.h"
#include "Services/LinearAuth.h"
#include "Services/ProviderHttp.h"
#include "Services/WorkToolJson.h"
#include "Support/DebugLog.h"
#include "Support/ProviderRoots.h"

#include <QJsonDocument>
#include <QSet>
#include <QStringDecoder>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// One minute for each request; the retry after a 401 starts with a full minute of its own.
constexpr std::chrono::milliseconds kLinearTimeout{60'000};

// Every field asked for here is required by the decoders of Viewer and Organization, so the two
// have to change together.
const auto kIdentityDocument = "query { viewer { id name email } organization { id name urlKey } }"_L1;
// Asks for a single page, of at most 250 teams.
const auto kTeamsDocument = "query { viewer { teams(first: 250) { nodes { id key name } } } }"_L1;
// $after is nullable because the first page is asked for without a cursor. The team's id is
// selected since this listing spans the whole workspace.
const auto kStatesDocument =
    "query($after: String) {\n  workflowStates(first: 250, after: $after) {\n    pageInfo { hasNextPage endCursor }\n"
    "    nodes { id name type position team { id } }\n  }\n}"_L1;
// Leaves "team" out, as the caller named it; the decoded states have an empty teamId.
const auto kTeamStatesDocument = "query($id: String!) { team(id: $id) { states { nodes { id name type position } } } }"_L1;
const auto kUpdateDocument =
    "mutation($id: String!, $stateId: String!) { issueUpdate(id: $id, input: { stateId: $stateId }) { success } }"_L1;
// GqlCreated requires id, identifier and url of the issue, so none can be dropped from this
// selection.
const auto kCreateDocument =
    "mutation($input: IssueCreateInput!) { issueCreate(input: $input) { success issue { id identifier url } } }"_L1;
const auto kDeleteDocument = "mutation($id: String!) { issueDelete(id: $id) { success } }"_L1;

// One entry of "errors": a message object as GraphQL sends it, or a bare text.
struct GqlError {
    std::optional<QString> text;
};

}  // namespace

namespace json {
template <>
struct Codec<GqlError> {
    // Doesn't fail on an odd entry: a number or an object without a text "message" gives an unset
    // text, and the entry still counts as an error in query().
    static GqlError decode(const Value& v, Decoder&) {
        if (v.isString()) return {v.toString()};
        if (v.isObject()) {
            const Value m = v.find("message"_L1);
            if (m.isString()) return {m.toString()};
        }
        return {};
    }
};
}  // namespace json

namespace {

// The answer's envelope; "data" is kept as its own JSON text for the operation to read.
struct GqlAnswer {
    std::optional<QJsonValue> data;
    std::optional<QList<GqlError>> errors;
    static GqlAnswer decode(json::ObjectReader& r) {
        GqlAnswer e;
        e.data = r.optional<QJsonValue>("data"_L1);
        // Anything but an array, null included, is treated as no errors at all.
        if (r.find("errors"_L1).isArray()) e.errors = worktooljson::each<GqlError>(r, "errors"_L1);
        return e;
    }
};

struct GqlSuccess {
    bool success = false;
    // A missing flag means false.
    static GqlSuccess decode(json::ObjectReader& r) { return {r.value<bool>("success"_L1, false)}; }
};

struct GqlIdentity {
    LinearAPI::Viewer viewer;
    LinearAPI::Organization organization;
    static GqlIdentity decode(json::ObjectReader& r) {
        return {r.required<LinearAPI::Viewer>("viewer"_L1), r.required<LinearAPI::Organization>("organization"_L1)};
    }
};

template <class T>
struct GqlNodes {
    QList<T> nodes;
    static GqlNodes decode(json::ObjectReader& r) { return {worktooljson::each<T>(r, "nodes"_L1)}; }
};

// Reduces viewer.teams.nodes to the plain list; a missing level on the way fails the decoding.
struct GqlTeams {
    QList<LinearAPI::TeamInfo> teams;
    static GqlTeams decode(json::ObjectReader& r) {
        struct Viewer {
            GqlNodes<LinearAPI::TeamInfo> teams;
            static Viewer decode(json::ObjectReader& r) { return {r.required<GqlNodes<LinearAPI::TeamInfo>>("teams"_L1)}; }
        };
        return {r.required<Viewer>("viewer"_L1).teams.nodes};
    }
};

// One state as the listings send it; "team" only in the workspace listing.
struct GqlState {
    QString id, name, type;
    double position = 0;
    // Stays empty if the answer names no team.
    QString teamId;
    static GqlState decode(json::ObjectReader& r) {
        struct Team {
            QString id;
            static Team decode(json::ObjectReader& r) { return {r.required<QString>("id"_L1)}; }
        };
        GqlState n;
        n.id = r.required<QString>("id"_L1);
        n.name = r.value<QString>("name"_L1, {});
        n.type = r.value<QString>("type"_L1, {});
        n.position = r.value<double>("position"_L1, 0);
        // Only one listing asks for the team, so its absence must not cost the state itself.
        if (const std::optional<Team> team = r.tolerant<Team>("team"_L1)) n.teamId = team->id;
        return n;
    }
};

// One page of the workspace listing, with the nested pageInfo and nodes lifted to the top for the
// loop in workflowStatesImpl().
struct GqlStatesPage {
    bool hasNextPage = false;
    std::optional<QString> endCursor;
    QList<GqlState> nodes;
    static GqlStatesPage decode(json::ObjectReader& r) {
        struct Info {
            bool hasNextPage = false;
            std::optional<QString> endCursor;
            static Info decode(json::ObjectReader& r) {
                return {r.value<bool>("hasNextPage"_L1, false), r.tolerant<QString>("endCursor"_L1)};
            }
        };
        struct Listing {
            Info info;
            QList<GqlState> nodes;
            static Listing decode(json::ObjectReader& r) {
                // Without pageInfo, hasNextPage is false and the paging loop stops after this
                // page.
                return {r.value<Info>("pageInfo"_L1, {}), worktooljson::each<GqlState>(r, "nodes"_L1)};
            }
        };
        const Listing l = r.required<Listing>("workflowStates"_L1);
        return {l.info.hasNextPage, l.info.endCursor, l.nodes};
    }
};

struct GqlTeamStates {
    QList<GqlState> states;
    static GqlTeamStates decode(json::ObjectReader& r) {
        struct Team {
            GqlNodes<GqlState> states;
            static Team decode(json::ObjectReader& r) { return {r.required<GqlNodes<GqlState>>("states"_L1)}; }
        };
        return {r.required<Team>("team"_L1).states.nodes};
    }
};

// Holds the outcome of issueCreate with its two parts separate; createIssueImpl() accepts it only
// if the flag is true and the issue is there.
struct GqlCreated {
    bool success = false;
    std::optional<LinearAPI::CreatedIssue> issue;
    static GqlCreated decode(json::ObjectReader& r) {
        struct Issue {
            LinearAPI::CreatedIssue issue;
            static Issue decode(json::ObjectReader& r) {
                return {{r.required<QString>("id"_L1), r.required<QString>("identifier"_L1), r.required<QString>("url"_L1)}};
            }
        };
        struct Payload {
            bool success = false;
            std::optional<Issue> issue;
            static Payload decode(json::ObjectReader& r) {
                return {r.value<bool>("success"_L1, false), r.optional<Issue>("issue"_L1)};
            }
        };
        const Payload p = r.required<Payload>("issueCreate"_L1);
        GqlCreated d{p.success, std::nullopt};
        if (p.issue) d.issue = p.issue->issue;
        return d;
    }
};

// Reads the "data" text that query() returned, so each T describes the level just inside "data".
template <class T>
T linearData(const QByteArray& data) {
    return json::fromBytes<T>(data, json::DateForm::Iso8601Lenient);
}

// The mutation's "success" under `key`.
bool linearSucceeded(const QByteArray& data, QLatin1StringView key) {
    // A key that isn't there becomes an empty object, which reads as false. So
    // {"issueDelete":{"success":true}} is true under "issueDelete" and false under any other key.
    const QJsonValue v = QJsonDocument::fromJson(data).object().value(key);
    return json::fromJson<GqlSuccess>(v.isUndefined() ? QJsonValue(QJsonObject()) : v).success;
}

}  // namespace

// ---- errors ------------------------------------------------------------------------------------

LinearError::LinearError(Kind kind, QString text) : m_kind(kind), m_text(std::move(text)) { setWhatFromMessage(); }

LinearError LinearError::graphql(const QString& text) { return LinearError(Kind::graphql, text); }
LinearError LinearError::noAPIKey() { return LinearError(Kind::noAPIKey, {}); }

QString LinearError::message() const {
    // This kind carries no text of its own; its message tells the user where to connect.
    if (m_kind == Kind::noAPIKey) return u"Connect a Linear workspace in Settings → Integrations."_s;
    return u"Linear: "_s + m_text;
}

// ---- records -----------------------------------------------------------------------------------

LinearAPI::Viewer LinearAPI::Viewer::decode(json::ObjectReader& r) {
    return {r.required<QString>("id"_L1), r.required<QString>("name"_L1), r.required<QString>("email"_L1)};
}

LinearAPI::Organization LinearAPI::Organization::decode(json::ObjectReader& r) {
    return {r.required<QString>("id"_L1), r.required<QString>("name"_L1), r.required<QString>("urlKey"_L1)};
}

LinearAPI::TeamInfo LinearAPI::TeamInfo::decode(json::ObjectReader& r) {
    // A team is usable with its id alone, so key and name may be missing and are then empty.
    return {r.required<QString>("id"_L1), r.value<QString>("key"_L1, {}), r.value<QString>("name"_L1, {})};
}

// Rank of the state's type in the workflow, for sorting: "unstarted" gives 1, "completed" 3.
// Matching is case-sensitive, and an unknown type gives 5, behind all the known ones.
int LinearAPI::StateInfo::typeOrder() const {
    static const QStringList order{u"backlog"_s, u"unstarted"_s, u"started"_s, u"completed"_s, u"canceled"_s};
    const qsizetype i = order.indexOf(type);
    return i < 0 ? 5 : int(i);
}

// ---- making a client ---------------------------------------------------------------------------

QUrl LinearAPI::defaultEndpoint() { return ProviderRoots::root(ProviderRoots::Service::linear); }

// A client made without its own LinearAuth uses the instance of the process. A given one is not
// owned here and must outlive the client's requests.
LinearAuth& LinearAPI::tokens() const { return auth ? *auth : LinearAuth::shared(); }

// Makes a client from the API key in the Keychain. A missing item, bytes that are not valid UTF-8
// and an empty key all lead to the same noAPIKey error.
LinearAPI LinearAPI::personal(QUrl endpoint) {
    const std::optional<QByteArray> stored = Keychain::get(QString::fromLatin1(kAPIKeyAccount));
    if (!stored) throw LinearError::noAPIKey();
    // Stateless makes a sequence cut off at the end count as an error instead of being held back
    // for more input. The decoding happens while `key` is being filled, so hasError() has a
    // meaning only after that line.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString key = decoder(*stored);
    if (decoder.hasError() || key.isEmpty()) throw LinearError::noAPIKey();
    // No LinearAuth is needed: header() returns the key before it would ask for a token.
    return LinearAPI(Credential::personalKey(key), nullptr, std::move(endpoint));
}

QCoro::Task<LinearAPI> LinearAPI::forConnection(LinearConnection connection, LinearAuth* auth, QUrl endpoint) {
    return forConnectionImpl(std::move(connection), auth, std::move(endpoint));
}

QCoro::Task<LinearAPI> LinearAPI::forConnectionImpl(LinearConnection connection, LinearAuth* auth, QUrl endpoint) {
    // A connection that doesn't use OAuth falls back to the one stored API key; its id plays no
    // part.
    if (!connection.usesOAuth) co_return personal(std::move(endpoint));
    LinearAPI api(Credential::oauth(connection.id), auth, std::move(endpoint));
    // Only to know a token can be had before anything is sent.
    (void)co_await api.tokens().accessToken(connection.id);
    co_return api;
}

// ---- the request routine -----------------------------------------------------------------------

QCoro::Task<QByteArray> LinearAPI::headerValue() const { return header(*this); }

// A personal key is sent as it is, an OAuth token with "Bearer " in front. For OAuth the
// credential holds the connection's id, not a token, so the token is looked up anew for each
// request and a retry picks up the refreshed one.
QCoro::Task<QByteArray> LinearAPI::header(LinearAPI api) {
    if (api.credential.kind == Credential::Kind::personalKey) co_return api.credential.value.toUtf8();
    const QString token = co_await api.tokens().accessToken(api.credential.value);
    co_return "Bearer " + token.toUtf8();
}

// Sends one document and returns the "data" of the answer as JSON text. allowRefresh permits a
// single retry after a 401; the operations pass true and the retry passes false, which limits the
// recursion to one level.
QCoro::Task<QByteArray> LinearAPI::query(LinearAPI api, QString document, QJsonObject variables, bool allowRefresh) {
    providerhttp::Request request;
    request.method = "POST";
    request.url = api.endpoint;
    request.timeout = kLinearTimeout;
    // Awaited before sending, so a failure to get a token ends the call with nothing sent to
    // Linear.
    request.authorization = co_await header(api);
    // "variables" is present in every request, as {} when the document takes none.
    const QJsonObject body{{u"query"_s, document}, {u"variables"_s, variables}};
    request.json = QJsonDocument(body).toJson(QJsonDocument::Compact);
    // Remains empty only when the address is unusable, with the reason kept in `unusable`. Other
    // exceptions from send() leave this function unchanged.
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
        // Only an OAuth token can be renewed, so a 401 for a personal key goes straight to the
        // error below. With OAuth, a first 401 refreshes the token and sends the request again; a
        // second 401 finds allowRefresh false and is thrown as "HTTP 401" plus the body.
        if (answer.status == 401 && allowRefresh && api.credential.kind == Credential::Kind::oauth) {
            const QString id = api.credential.value;
            DebugLog::log(u"linear: 401 on "_s + id + u", refreshing and retrying once"_s);
            (void)co_await api.tokens().refreshedAccessToken(id);
            // The arguments can be moved because this frame doesn't touch them after the retry.
            co_return co_await query(std::move(api), std::move(document), std::move(variables), false);
        }
        throw LinearError::graphql(u"HTTP "_s + QString::number(answer.status) + u' ' +
                                   providerhttp::utf8OrEmpty(answer.body));
    }

    // GraphQL can report a failure with a successful HTTP status, so the body has to be checked
    // even now. Errors win over data: a partial result that comes with errors is thrown away.
    const GqlAnswer envelope = json::fromBytes<GqlAnswer>(answer.body, json::DateForm::Iso8601Lenient);
    if (envelope.errors && !envelope.errors->isEmpty()) {
        QStringList texts;
        for (const GqlError& e : *envelope.errors)
            if (e.text) texts << *e.text;
        // Two errors "a" and "b" give "a; b"; if no entry has a text, the message is "unknown
        // error".
        throw LinearError::graphql(texts.isEmpty() ? u"unknown error"_s : texts.join(u"; "_s));
    }
    if (!envelope.data || envelope.data->isNull()) throw LinearError::graphql(u"empty response"_s);
    // Only the inner value goes back, which is why the decoders don't look for a "data" level.
    co_return json::serialize(*envelope.data);
}

// ---- operations --------------------------------------------------------------------------------

QCoro::Task<LinearAPI::Identity> LinearAPI::identity() const { return identityImpl(*this); }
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
    const GqlIdentity d = linearData<GqlIdentity>(data);
    co_return Identity{d.viewer, d.organization};
}

QCoro::Task<QList<LinearAPI::TeamInfo>> LinearAPI::myTeamsImpl(LinearAPI api) {
    const QByteArray data = co_await query(api, kTeamsDocument, {}, true);
    co_return linearData<GqlTeams>(data).teams;
}

// Collects the states of the whole workspace, page by page, in the server's order. With 600 states
// and full pages, three queries bring 250, 250 and 100. A failure on a later page throws, so the
// caller never gets a part of the list as if it were complete.
QCoro::Task<QList<LinearAPI::StateInfo>> LinearAPI::workflowStatesImpl(LinearAPI api) {
    QList<StateInfo> states;
    std::optional<QString> cursor;
    QSet<QString> seen;
    for (int page = 0;; ++page) {
        // Checked before the query: exactly kMaxStatePages pages may be fetched, and needing one
        // more is an error, not a silently shortened list.
        if (page == kMaxStatePages)
            throw LinearError::graphql(u"workflowStates went on past "_s + QString::number(kMaxStatePages) + u" pages"_s);
        QJsonObject variables;
        // On the first page "after" is left out, and the listing starts at the beginning.
        if (cursor) variables.insert(u"after"_s, *cursor);
        const QByteArray data = co_await query(api, kStatesDocument, variables, true);
        const GqlStatesPage p = linearData<GqlStatesPage>(data);
        for (const GqlState& n : p.nodes) states.push_back({n.id, n.name, n.type, n.position, n.teamId});
        // Both are needed to go on; a promised next page without a cursor ends the loop too, as
        // asking again without one would return the first page.
        if (!p.hasNextPage || !p.endCursor) break;
        // A server that hands the same cursor out again would page for ever.
        if (seen.contains(*p.endCursor)) throw LinearError::graphql(u"workflowStates repeated a page cursor"_s);
        // Remembers every cursor used, not just the last, so a cycle over several pages is caught
        // as well.
        seen.insert(*p.endCursor);
        cursor = p.endCursor;
    }
    co_return states;
}

// Moves an issue to the team's first state of the given type. It takes two requests, because the
// update needs a state's id and ids differ between teams: one lists the team's states, the other
// sets the chosen one.
QCoro::Task<> LinearAPI::setIssueImpl(LinearAPI api, QString issueId, QString teamId, QString stateType) {
    const QJsonObject team{{u"id"_s, teamId}};
    const QByteArray data = co_await query(api, kTeamStatesDocument, team, true);
    QList<GqlState> states = linearData<GqlTeamStates>(data).states;
    states.removeIf([&](const GqlState& s) { return s.type != stateType; });
    // The lowest position wins, and a stable sort lets the server's order decide between equals.
    // With A at 2, B at 1 and C at 1, the result is B, C, A and B is used.
    std::stable_sort(states.begin(), states.end(),
                     [](const GqlState& a, const GqlState& b) { return a.position < b.position; });
    // Has to come before first(), which must not be called on an empty list. No update has been
    // sent at this point, so the issue is unchanged.
    if (states.isEmpty()) throw LinearError::graphql(u"team has no "_s + stateType + u" state"_s);
    const QJsonObject update{{u"id"_s, issueId}, {u"stateId"_s, states.first().id}};
    const QByteArray answer = co_await query(api, kUpdateDocument, update, true);
    // The mutation can be answered without errors and still report that nothing was done, so the
    // flag is checked separately.
    if (!linearSucceeded(answer, "issueUpdate"_L1)) throw LinearError::graphql(u"issueUpdate returned success=false"_s);
}

// Does the same for a state chosen by name, restricted to states that leave the issue open.
QCoro::Task<> LinearAPI::setIssueNamedImpl(LinearAPI api, QString issueId, QString teamId, QString stateName) {
    const QJsonObject team{{u"id"_s, teamId}};
    const QByteArray data = co_await query(api, kTeamStatesDocument, team, true);
    QList<GqlState> states = linearData<GqlTeamStates>(data).states;
    // The name must match exactly, including case. A "Done" state of type "completed" is removed
    // even if its name is the one asked for.
    states.removeIf([&](const GqlState& s) {
        return s.name != stateName || s.type == u"completed"_s || s.type == u"canceled"_s;
    });
    // There is no sorting here: if several open states share the name, the first in the server's
    // order is taken.
    if (states.isEmpty()) throw LinearError::graphql(u"team has no open state named "_s + stateName);
    const QJsonObject update{{u"id"_s, issueId}, {u"stateId"_s, states.first().id}};
    const QByteArray answer = co_await query(api, kUpdateDocument, update, true);
    if (!linearSucceeded(answer, "issueUpdate"_L1)) throw LinearError::graphql(u"issueUpdate returned success=false"_s);
}

QCoro::Task<LinearAPI::CreatedIssue> LinearAPI::createIssueImpl(LinearAPI api, NewIssue issue) {
    // Team and title are sent every time. The optional fields below are added only when set, so an
    // unset one is absent from the input and not sent as null.
    QJsonObject input{{u"teamId"_s, issue.teamId}, {u"title"_s, issue.title}};
    if (issue.description) input.insert(u"description"_s, *issue.description);
    if (issue.priority) input.insert(u"priority"_s, *issue.priority);
    if (issue.estimate) input.insert(u"estimate"_s, *issue.estimate);
    if (issue.dueDate) input.insert(u"dueDate"_s, *issue.dueDate);
    if (issue.assigneeId) input.insert(u"assigneeId"_s, *issue.assigneeId);
    const QJsonObject variables{{u"input"_s, input}};
    const QByteArray data = co_await query(api, kCreateDocument, variables, true);
    const GqlCreated d = linearData<GqlCreated>(data);
    // Either part missing is a failure; the test also guards the dereference in the next line.
    if (!d.success || !d.issue) throw LinearError::graphql(u"issueCreate returned success=false"_s);
    co_return *d.issue;
}

// Sends issueDelete for the issue; like the updates, it returns nothing and reports a refusal by
// throwing.
QCoro::Task<> LinearAPI::trashImpl(LinearAPI api, QString issueId) {
    const QJsonObject variables{{u"id"_s, issueId}};
    const QByteArray data = co_await query(api, kDeleteDocument, variables, true);
    if (!linearSucceeded(data, "issueDelete"_L1)) throw LinearError::graphql(u"issueDelete returned success=false"_s);
}
