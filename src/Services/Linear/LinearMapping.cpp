// LinearAPI: Linear's answers as values and the client's error, apart from
// the requests (the fuzz target builds these alone).
#include "Services/Linear/LinearAPI.h"

#include "Services/Providers/WorkToolJson.h"

#include <QJsonDocument>

using namespace Qt::StringLiterals;

namespace {

// One entry of "errors": a message object as GraphQL sends it, or a bare text.
struct GqlError {
    // Unset when the entry has neither form; the entry still counts as an error.
    std::optional<QString> text;
};

}  // namespace

namespace json {
template <>
struct Codec<GqlError> {
    // An entry of an unexpected shape, such as a number or an object whose "message" is not a
    // string, gives an empty result instead of failing the whole answer.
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
        // An "errors" that is null or not an array is passed over, so it can't spoil an answer
        // that carries data.
        if (r.find("errors"_L1).isArray()) e.errors = worktooljson::each<GqlError>(r, "errors"_L1);
        return e;
    }
};

// A payload without the flag reads as false, so success has to be stated by the server.
struct GqlSuccess {
    bool success = false;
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

// Unwraps viewer.teams.nodes into a flat list; "viewer" and "teams" must be present.
struct GqlTeams {
    QList<LinearAPI::TeamInfo> teams;
    static GqlTeams decode(json::ObjectReader& r) {
        struct Viewer {
            GqlNodes<LinearAPI::TeamInfo> teams;
            static Viewer decode(json::ObjectReader& r) {
                return {r.required<GqlNodes<LinearAPI::TeamInfo>>("teams"_L1)};
            }
        };
        return {r.required<Viewer>("viewer"_L1).teams.nodes};
    }
};

// One state as the listings send it; "team" only in the workspace listing.
struct GqlState {
    QString id, name, type;
    double position = 0;
    // Empty when the listing names no team.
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
        // Read tolerantly, since only one of the two listings carries it; a state without a team
        // is still kept.
        if (const std::optional<Team> team = r.tolerant<Team>("team"_L1)) n.teamId = team->id;
        return n;
    }
};

// Flattens workflowStates, with its pageInfo and nodes, into one page of states plus what is
// needed to ask for the next.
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
                // A listing without pageInfo counts as the last page, because hasNextPage then
                // stays false.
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

// The flag and the issue are kept apart, so the caller can tell a refusal from a created issue and
// check both.
struct GqlCreated {
    bool success = false;
    std::optional<LinearAPI::CreatedIssue> issue;
    static GqlCreated decode(json::ObjectReader& r) {
        struct Issue {
            LinearAPI::CreatedIssue issue;
            static Issue decode(json::ObjectReader& r) {
                // All three are required: an issue without its url, for example, fails to decode
                // and is not passed on half filled.
                return {{r.required<QString>("id"_L1), r.required<QString>("identifier"_L1),
                         r.required<QString>("url"_L1)}};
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

template <class T>
T linearData(const QByteArray& data) {
    return json::fromBytes<T>(data, json::DateForm::Iso8601Lenient);
}

// The mutation's "success" under `key`.
bool linearSucceeded(const QByteArray& data, QLatin1StringView key) {
    // Text that doesn't parse to an object gives an undefined value here, as does a missing key.
    // Both are replaced by an empty object and so read as false. With key "issueUpdate",
    // {"issueUpdate":{"success":true}} gives true and {} gives false.
    const QJsonValue v = QJsonDocument::fromJson(data).object().value(key);
    return json::fromJson<GqlSuccess>(v.isUndefined() ? QJsonValue(QJsonObject()) : v).success;
}

}  // namespace

// ---- errors ------------------------------------------------------------------------------------

LinearError::LinearError(Kind kind, QString text) : m_kind(kind), m_text(std::move(text)) { setWhatFromMessage(); }

LinearError LinearError::graphql(const QString& text) { return LinearError(Kind::graphql, text); }
LinearError LinearError::noAPIKey() { return LinearError(Kind::noAPIKey, {}); }

// The missing-key text stands alone and ignores m_text; other errors get the prefix, so "empty
// response" reads "Linear: empty response".
QString LinearError::message() const {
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
    // Only the id is indispensable for a team; a missing key or name becomes empty, unlike the
    // viewer and organization above, where each field is required.
    return {r.required<QString>("id"_L1), r.value<QString>("key"_L1, {}), r.value<QString>("name"_L1, {})};
}

// Gives the rank of a state's type for sorting: "backlog" is 0, "started" 2, "canceled" 4. The
// comparison is exact, so a type outside the list, such as "triage", gets 5 and sorts after the
// known ones.
int LinearAPI::StateInfo::typeOrder() const {
    static const QStringList order{u"backlog"_s, u"unstarted"_s, u"started"_s, u"completed"_s, u"canceled"_s};
    const qsizetype i = order.indexOf(type);
    return i < 0 ? 5 : int(i);
}

// ---- answers -----------------------------------------------------------------------------------

QByteArray LinearAPI::answerData(const QByteArray& body) {
    // Opens the envelope of a whole response body and returns only what is under "data", which the
    // readers below take as input. Errors are looked at first, so an answer with both errors and
    // partial data is refused. For example, the errors [{"message":"a"},"b",{"message":""}] throw
    // "a; b".
    const GqlAnswer envelope = json::fromBytes<GqlAnswer>(body, json::DateForm::Iso8601Lenient);
    if (envelope.errors && !envelope.errors->isEmpty()) {
        QStringList texts;
        // An empty message says nothing: without any other, the error is unknown.
        for (const GqlError& e : *envelope.errors)
            if (e.text && !e.text->isEmpty()) texts << *e.text;
        throw LinearError::graphql(texts.isEmpty() ? u"unknown error"_s : texts.join(u"; "_s));
    }
    // An absent "data" and an explicit null are the same failure.
    if (!envelope.data || envelope.data->isNull()) throw LinearError::graphql(u"empty response"_s);
    return json::serialize(*envelope.data);
}

// Expects the text returned by answerData(), not the full body: "viewer" and "organization" must
// be at the top level.
LinearAPI::Identity LinearAPI::identityOf(const QByteArray& data) {
    const GqlIdentity d = linearData<GqlIdentity>(data);
    return Identity{d.viewer, d.organization};
}

QList<LinearAPI::TeamInfo> LinearAPI::teamsOf(const QByteArray& data) { return linearData<GqlTeams>(data).teams; }

LinearAPI::StatesPage LinearAPI::statesPageOf(const QByteArray& data) {
    const GqlStatesPage p = linearData<GqlStatesPage>(data);
    // The cursor is passed on as received. It may be unset even when hasNextPage is true, so a
    // caller that pages has to check both.
    StatesPage out{{}, p.hasNextPage, p.endCursor};
    for (const GqlState& n : p.nodes) out.states.push_back({n.id, n.name, n.type, n.position, n.teamId});
    return out;
}

QList<LinearAPI::StateInfo> LinearAPI::teamStatesOf(const QByteArray& data) {
    QList<StateInfo> out;
    // The order of the server is kept; nothing is sorted or filtered here.
    for (const GqlState& n : linearData<GqlTeamStates>(data).states)
        out.push_back({n.id, n.name, n.type, n.position, n.teamId});
    return out;
}

LinearAPI::CreatedIssue LinearAPI::createdIssueOf(const QByteArray& data) {
    const GqlCreated d = linearData<GqlCreated>(data);
    // A true flag without an issue is refused as well, because the caller needs the id, identifier
    // and url.
    if (!d.success || !d.issue) throw LinearError::graphql(u"issueCreate returned success=false"_s);
    return *d.issue;
}

// `key` is the mutation's name as it appears in the answer, such as "issueDelete".
bool LinearAPI::succeeded(const QByteArray& data, QLatin1StringView key) { return linearSucceeded(data, key); }
