/*
 * Plays the web APIs of Linear, Slack and GitHub out of one table, so that a client can read and
 * change issues, messages and pull requests held in the server's own database. A connection's
 * first appearance fills its workspace with sample objects. A simulated API call first passes the
 * injected-failure check, then its token or key is turned into a workspace scope, and the
 * provider's own code answers by reading and writing rows through the small store methods.
 * Refusals travel as thrown structs, which the route turns into the provider's own error shape.
 * The control routes write the same rows directly, so what they store shows in the next API
 * answer.
 */
#include "WorkTools.h"

#include "Crypto.h"
#include "Validation.h"

#include <QDateTime>
#include <QJsonDocument>

#include <algorithm>
#include <cctype>

namespace devserver {

namespace {

// Ids and SQL work with UTF-8 std::string while the JSON classes want QString; these helpers cross
// that border in both directions, and wl does it for literals.
QString wq(const std::string& s) { return QString::fromStdString(s); }
std::string ws(const QString& s) { return s.toStdString(); }
QString wl(const char* s) { return QString::fromUtf8(s); }

// The cast matters because std::tolower is undefined for negative values, which plain char gives
// for bytes above 127 on many platforms. It works byte by byte, so it is meant for ASCII keys and
// names.
std::string wtLower(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string wtCompact(const QJsonObject& o) { return QJsonDocument(o).toJson(QJsonDocument::Compact).toStdString(); }
// Text that is not a JSON object gives an empty object instead of an error, so readers see missing
// fields and fall back on their defaults.
QJsonObject wtParsed(const std::string& text) {
    return QJsonDocument::fromJson(QByteArray::fromStdString(text)).object();
}

// Letters and digits, lower-cased ("Ann Lee" → "annlee").
std::string wtAlnum(const std::string& s) {
    std::string out;
    for (char c : s)
        if (std::isalnum(static_cast<unsigned char>(c))) out += char(std::tolower(static_cast<unsigned char>(c)));
    return out.empty() ? std::string("x") : out;
}

// A Slack message timestamp for a moment: seconds, a dot and six digits.
std::string slackTs(std::int64_t seconds, int micro) {
    // The fraction is padded with zeros, so (1700000000, 100) gives "1700000000.000100". The value
    // of micro has to stay within 0 to 999999, or the fraction grows beyond six digits and no
    // longer reads as a part of the second.
    char buf[32];
    std::snprintf(buf, sizeof buf, "%lld.%06d", static_cast<long long>(seconds), micro);
    return buf;
}

// Gives the digits a permalink carries after its "p": "1700000000.000100" becomes
// "1700000000000100".
std::string withoutDots(std::string s) {
    s.erase(std::remove(s.begin(), s.end(), '.'), s.end());
    return s;
}

// Linear's external ids read "org_<id>_usr_<id>".
std::pair<std::string, std::string> linearParts(const std::string& externalId) {
    // An id without the marker serves as both organization and viewer, so callers still get two
    // usable parts.
    const size_t cut = externalId.find("_usr_");
    if (cut == std::string::npos) return {externalId, externalId};
    // Skipping one character drops just the joining underscore, so both halves keep their prefix:
    // "org_ab_usr_cd" gives "org_ab" and "usr_cd". The identity answer joins them with "_" to get
    // the connection's external id back.
    return {externalId.substr(0, cut), externalId.substr(cut + 1)};
}

// Slack's read "T<team>|U<user>".
std::pair<std::string, std::string> slackParts(const std::string& externalId) {
    // The first bar divides the id, so "T1|U2" gives "T1" and "U2". As with Linear, an id without
    // a bar fills both parts.
    const size_t bar = externalId.find('|');
    if (bar == std::string::npos) return {externalId, externalId};
    return {externalId.substr(0, bar), externalId.substr(bar + 1)};
}

// Each row is a state's display name and its type. seedLinear makes both the state's id and its
// position from this table, so renaming a row changes ids and moving one changes the order. The
// name column is also what the sample issues refer to.
const QString kLinearStates[][2] = {{wl("Backlog"), wl("backlog")},     {wl("Todo"), wl("unstarted")},
                                    {wl("In Progress"), wl("started")}, {wl("In Review"), wl("started")},
                                    {wl("Done"), wl("completed")},      {wl("Canceled"), wl("canceled")}};

// linearAnswer compares the whole query text with these constants, without parsing any GraphQL.
// The client has to send them byte for byte, spaces and line breaks included; a changed query ends
// in the refusal at the end of linearAnswer, so edit both sides together.
const auto kDocIdentity = "query { viewer { id name email } organization { id name urlKey } }";
const auto kDocTeams = "query { viewer { teams(first: 250) { nodes { id key name } } } }";
// The one document that is read page by page: its "after" variable carries the endCursor of the
// previous answer.
const auto kDocStates =
    "query($after: String) {\n  workflowStates(first: 250, after: $after) {\n    pageInfo { hasNextPage endCursor }\n"
    "    nodes { id name type position team { id } }\n  }\n}";
const auto kDocTeamStates = "query($id: String!) { team(id: $id) { states { nodes { id name type position } } } }";
const auto kDocUpdate =
    "mutation($id: String!, $stateId: String!) { issueUpdate(id: $id, input: { stateId: $stateId }) { success } }";
const auto kDocCreate =
    "mutation($input: IssueCreateInput!) { issueCreate(input: $input) { success issue { id identifier url } } }";
const auto kDocDelete = "mutation($id: String!) { issueDelete(id: $id) { success } }";

// A GraphQL refusal inside a 200 answer.
struct GraphQLRefusal {
    // Becomes the text of the single entry in "errors".
    std::string message;
};

// A Slack "ok": false.
struct SlackRefusal {
    // Becomes the "error" field that slackFail writes; clients tell failures apart by this word,
    // not by the HTTP status.
    std::string code;
};

// A GitHub refusal: status and body.
struct GitHubRefusal {
    // The HTTP status is sent as it stands, unlike the refusals of the other two providers, which
    // travel inside a 200 answer.
    int status;
    // Holds "message" and sometimes "errors"; the guard in githubRoutes adds the documentation
    // link before sending.
    QJsonObject body;
};

QJsonObject slackFail(const std::string& code) { return {{wl("ok"), false}, {wl("error"), wq(code)}}; }

}  // namespace

// ---- set-up --------------------------------------------------------------------------------------

WorkTools::WorkTools(DevServer& server, DevControl& dev, Broker& broker, Feed& feed)
    : m_server(server), m_dev(dev), m_broker(broker), m_feed(feed) {
    // The table has to exist before a connection or a request can reach the handlers registered
    // further down.
    Database& db = server.db();
    // The scope keeps workspaces apart: the organization for Linear, the team for Slack, the
    // connection's external id for GitHub. Keys and pasted tokens lie under an empty scope, since
    // they must be found before the workspace is known. The object itself is JSON in data, and
    // position keeps the order of insertion for listings.
    db.exec(R"(CREATE TABLE IF NOT EXISTS sim_work (
        provider TEXT NOT NULL, scope TEXT NOT NULL, type TEXT NOT NULL, id TEXT NOT NULL,
        position INTEGER NOT NULL, data TEXT NOT NULL,
        PRIMARY KEY (provider, scope, type, id)))");
    // The capture refers to the server's database object, not to the local name, so it stays
    // usable after the constructor has returned, for as long as that database lives.
    dev.onReset([&db] { db.run("DELETE FROM sim_work"); });
    // Turned off, new connections start with an empty workspace, which the control routes can then
    // fill.
    dev.knobs().declare("workToolFixture", Knobs::Kind::flag, true);
    // Maps a provider to the failures still to come, such as {"slack":{"times":2,"status":429}};
    // injectedFailure counts "times" down.
    dev.knobs().declare("workToolFailures", Knobs::Kind::object, QJsonObject());
    // A plain count, although it is declared with the seconds kind: linearAnswer reads it with the
    // matching seconds() call and limits it to 1 to 250.
    dev.knobs().declare("linearStatesPageSize", Knobs::Kind::seconds, 250);

    // Sample objects are written just where the workspace holds none. Connecting again, or
    // connecting a second person of the same Linear organization or Slack team, therefore keeps
    // the edits made so far.
    broker.onConnected([this](const Broker::ConnectionRef& c, bool) {
        if (!m_dev.knobs().flag("workToolFixture")) return;
        const auto row = m_server.db().one("SELECT label FROM connections WHERE id = ?", {c.id});
        const std::string label = row ? row->text(0) : std::string();
        const std::string base = m_server.baseUrl();
        if (c.provider == "linear") {
            const auto [org, viewer] = linearParts(c.externalId);
            // Teams stand for the whole workspace in this test, so one whose teams were all
            // removed is filled again on the next connect.
            if (objects("linear", org, "team").empty()) seedLinear(org, viewer, base);
        } else if (c.provider == "slack") {
            const auto [team, user] = slackParts(c.externalId);
            if (!object("slack", team, "team", team)) {
                put("slack", team, "team", team,
                    {{wl("name"), wq(label)},
                     {wl("url"), wq("https://" + wtLower(wtAlnum(label)) + ".slack.example/")}});
                seedSlack(team, user, base);
            }
        } else if (c.provider == "github") {
            // The label is passed on as the login, which makes one of the sample pull requests the
            // connected person's own.
            if (objects("github", c.externalId, "repo").empty()) seedGitHub(c.externalId, label);
        }
    });

    linearRoutes();
    slackRoutes();
    githubRoutes();
    controlRoutes();
    slackReactRoutes();
}

// ---- store ---------------------------------------------------------------------------------------

std::vector<WorkTools::Object> WorkTools::objects(const std::string& provider, const std::string& scope,
                                                  const std::string& type) {
    // Rows come back in insertion order, with the id settling ties. The result is a copy, so a
    // caller may put or remove objects of the same type while walking through it, as
    // deliverScheduled does.
    std::vector<Object> out;
    for (const Row& row : m_server.db().query(
             "SELECT id, data FROM sim_work WHERE provider = ? AND scope = ? AND type = ? ORDER BY position, id",
             {provider, scope, type}))
        out.push_back({row.text(0), wtParsed(row.text(1))});
    return out;
}

std::optional<WorkTools::Object> WorkTools::object(const std::string& provider, const std::string& scope,
                                                   const std::string& type, const std::string& id) {
    const auto row =
        m_server.db().one("SELECT id, data FROM sim_work WHERE provider = ? AND scope = ? AND type = ? AND id = ?",
                          {provider, scope, type, id});
    // A missing row is an ordinary answer here; each route decides which refusal, if any, it
    // stands for.
    if (!row) return std::nullopt;
    return Object{row->text(0), wtParsed(row->text(1))};
}

void WorkTools::put(const std::string& provider, const std::string& scope, const std::string& type,
                    const std::string& id, const QJsonObject& data) {
    // Replaces the whole object, with no merging of fields: a caller that changes one field has to
    // read the object first, as the issue update does. An existing row keeps its position, so
    // edits don't reorder listings.
    Database& db = m_server.db();
    const std::string text = wtCompact(data);
    // The limit counts the bytes of the compact JSON and is checked before the first statement, so
    // an object that is too large leaves the stored one as it was.
    if (text.size() > kMaxDocumentBytes) throw HttpError(413, "payload_too_large", "An object may hold at most 2 MB.");
    // Update, position lookup and insert belong together. A savepoint rather than a transaction
    // lets this run inside the savepoints of the fixtures and the transactions of the control
    // routes.
    Savepoint sp(db);
    if (db.run("UPDATE sim_work SET data = ? WHERE provider = ? AND scope = ? AND type = ? AND id = ?",
               {text, provider, scope, type, id}) == 0) {
        // Positions are counted per provider, scope and type. With no rows MAX is null and the
        // first object gets 1; after 1, 2 and 5 the next gets 6. Gaps left by deletions do no
        // harm, as just the order counts.
        const auto next =
            db.one("SELECT COALESCE(MAX(position), 0) + 1 FROM sim_work WHERE provider = ? AND scope = ? AND type = ?",
                   {provider, scope, type});
        db.run("INSERT INTO sim_work (provider, scope, type, id, position, data) VALUES (?, ?, ?, ?, ?, ?)",
               {provider, scope, type, id, next->integer(0), text});
    }
    sp.release();
}

void WorkTools::remove(const std::string& provider, const std::string& scope, const std::string& type,
                       const std::string& id) {
    // Removing an id that is not there does nothing and reports nothing, so routes that owe the
    // client a "not found" look the object up beforehand.
    m_server.db().run("DELETE FROM sim_work WHERE provider = ? AND scope = ? AND type = ? AND id = ?",
                      {provider, scope, type, id});
}

// ---- callers -------------------------------------------------------------------------------------

std::optional<int> WorkTools::injectedFailure(const std::string& provider) {
    // Reading the counter and writing it back has to be one step: without the lock, two requests
    // arriving together could both see "times" at 1 and both fail.
    std::lock_guard lock(m_failureMutex);
    QJsonObject failures = m_dev.knobs().object("workToolFailures");
    QJsonObject entry = failures.value(wq(provider)).toObject();
    // A missing provider, or a missing count, reads as 0 and lets the request through.
    const int times = entry.value(wl("times")).toInt(0);
    if (times <= 0) return std::nullopt;
    // The failure is used up here, before the routes look at the token, so a request with a bad
    // token counts as well. With "times" at 2 the next two requests of this provider fail and the
    // third is answered.
    entry.insert(wl("times"), times - 1);
    failures.insert(wq(provider), entry);
    m_dev.knobs().set("workToolFailures", failures);
    // An entry without a status fails as 429, the rate limit.
    return entry.value(wl("status")).toInt(429);
}

// Accepts two kinds of credentials: an access token issued by the broker, sent as a bearer, and a
// personal key registered through the control route. Both end in the same pair of organization and
// viewer.
std::optional<WorkTools::LinearCaller> WorkTools::linearCaller(const httplib::Request& req) {
    const std::string header = req.get_header_value("Authorization");
    if (header.rfind("Bearer ", 0) == 0) {
        // Seven is the length of "Bearer " with its space. The provider is passed along so that
        // the lookup concerns Linear tokens.
        const std::optional<Broker::ConnectionRef> owner = m_broker.tokenOwner(header.substr(7), "linear");
        if (!owner) return std::nullopt;
        const auto [org, viewer] = linearParts(owner->externalId);
        return LinearCaller{org, viewer};
    }
    // A personal key travels bare.
    if (header.empty()) return std::nullopt;
    // The control route files a key under its SHA-256 hash, so the header has to be hashed the
    // same way to find it; the table does not hold the key itself. The stored external id then
    // says whose workspace it opens.
    const std::optional<Object> key = object("linear", "", "key", crypto::sha256Hex(header));
    if (!key) return std::nullopt;
    const auto [org, viewer] = linearParts(ws(key->data.value(wl("externalId")).toString()));
    return LinearCaller{org, viewer};
}

// The broker's own tokens are tried first, then tokens registered through the control route, which
// are found by their hash. Both kinds arrive as a bearer, so the form of the header can't tell
// them apart.
std::optional<WorkTools::SlackCaller> WorkTools::slackCaller(const httplib::Request& req) {
    const std::string bearer = bearerToken(req);
    // Stops a request without a token before any lookup; the route then answers "invalid_auth".
    if (bearer.empty()) return std::nullopt;
    std::string externalId;
    if (const std::optional<Broker::ConnectionRef> owner = m_broker.tokenOwner(bearer, "slack"))
        externalId = owner->externalId;
    else if (const std::optional<Object> pasted = object("slack", "", "token", crypto::sha256Hex(bearer)))
        externalId = ws(pasted->data.value(wl("externalId")).toString());
    else return std::nullopt;
    const auto [team, user] = slackParts(externalId);
    return SlackCaller{team, user};
}

// Returns the external id, which is the scope of the stored objects, and the connection's label,
// which stands for the login when a review's sender is compared with the author of the pull
// request.
std::optional<std::pair<std::string, std::string>> WorkTools::githubCaller(const httplib::Request& req) {
    const std::optional<Broker::ConnectionRef> owner = m_broker.tokenOwner(bearerToken(req), "github");
    if (!owner) return std::nullopt;
    const auto row = m_server.db().one("SELECT label FROM connections WHERE id = ?", {owner->id});
    return std::pair{owner->externalId, row ? row->text(0) : std::string()};
}

// ---- fixtures ------------------------------------------------------------------------------------

void WorkTools::seedLinear(const std::string& org, const std::string& viewer, const std::string& base) {
    // Makes the many writes one unit; each put opens its own savepoint inside this one.
    Savepoint sp(m_server.db());
    struct Team {
        const char* key;
        const char* name;
    };
    const Team teams[] = {{"ENG", "Engineering"}, {"DES", "Design"}};
    // Just an id to assign issues to, different from the viewer's, so that a selection of "my
    // issues" has something to leave out.
    const std::string colleague = "usr_colleague";
    for (const Team& t : teams) {
        // For the organization "org_ab" this gives "team_eng_org_ab". The issues below rebuild the
        // same id from their team key, so both expressions have to change together.
        const std::string teamId = "team_" + wtLower(t.key) + "_" + org;
        put("linear", org, "team", teamId, {{wl("key"), wl(t.key)}, {wl("name"), wl(t.name)}});
        double position = 0;
        for (const auto& s : kLinearStates)
            put("linear", org, "state", teamId + "_" + wtAlnum(ws(s[0])),
                {{wl("teamId"), wq(teamId)}, {wl("name"), s[0]}, {wl("type"), s[1]}, {wl("position"), position++}});
    }
    // The team and state fields have to match a key and a state name used above, because the
    // issue's ids are built from them without a lookup. An empty label means that the issue has
    // none.
    struct Issue {
        const char* team;
        const char* title;
        const char* state;
        bool mine;
        int priority;
        const char* label;
    };
    // The mix covers each state, both assignees, issues with and without a label, and priorities
    // from 0 to 4, so filters and sorting have cases on either side. The order matters too: it
    // sets identifiers, ages, descriptions and due dates in the loop below.
    const Issue issues[] = {
        {"ENG", "Fix the sync retry after a dropped connection", "In Progress", true, 2, "Bug"},
        {"ENG", "Write the migration for the new settings table", "Todo", true, 3, "Backend"},
        {"ENG", "Review the rate-limit handling in the importer", "In Review", true, 2, ""},
        {"ENG", "Add tracing to the export worker", "Backlog", true, 4, ""},
        {"ENG", "Flaky upload test on CI", "Todo", false, 1, "Bug"},
        {"ENG", "Upgrade the build images", "Done", true, 3, ""},
        {"ENG", "Remove the old billing endpoint", "Canceled", true, 4, ""},
        {"ENG", "Speed up the search index rebuild", "Backlog", false, 3, "Backend"},
        {"DES", "Empty states for the reports page", "Todo", true, 2, "Design"},
        {"DES", "Icon set for the new integrations", "In Progress", false, 3, "Design"},
        {"DES", "Onboarding illustrations", "Done", false, 0, ""},
        {"DES", "Contrast check of the dark theme", "Todo", true, 1, ""},
    };
    const std::int64_t now = nowSeconds();
    int n = 0;
    // One counter per team, while n runs over all the issues. Engineering gets ENG-101 to ENG-108;
    // the first design issue is the ninth overall and still becomes DES-101.
    int numbers[2] = {0, 0};
    for (const Issue& i : issues) {
        const bool eng = std::string(i.team) == "ENG";
        const std::string teamId = "team_" + wtLower(i.team) + "_" + org;
        const std::string identifier = std::string(i.team) + "-" + std::to_string(++numbers[eng ? 0 : 1] + 100);
        const std::string id = "iss_" + org + "_" + std::to_string(++n);
        // The issue refers to its state by id alone; renderedIssue adds the state's name and type
        // when it is read. The update time goes back one hour per issue, so the first is an hour
        // old and the twelfth twelve hours, which gives each a distinct age.
        QJsonObject issue{{wl("identifier"), wq(identifier)},
                          {wl("title"), wl(i.title)},
                          {wl("teamId"), wq(teamId)},
                          {wl("stateId"), wq(teamId + "_" + wtAlnum(i.state))},
                          {wl("priority"), i.priority},
                          {wl("url"), wq(base + "/_sim/linear-web/" + wtLower(i.team) + "/issue/" + identifier)},
                          {wl("updatedAt"), wq(isoTime(now - 3600 * n))}};
        if (i.mine) issue.insert(wl("assigneeId"), wq(viewer));
        else issue.insert(wl("assigneeId"), wq(colleague));
        // The field is left out altogether when there is no label, so clients also meet issues
        // without "labels".
        if (*i.label)
            issue.insert(wl("labels"),
                         QJsonArray{QJsonObject{{wl("name"), wl(i.label)}, {wl("colorHex"), wl("#5E6AD2")}}});
        // Hits the first, fifth and ninth issue, so descriptions are present on some and absent on
        // others.
        if (n % 4 == 1) issue.insert(wl("description"), wl("Seen by two customers this week."));
        // Hits issues 3, 6, 9 and 12, which are due that many days after today's date in UTC.
        if (n % 3 == 0)
            issue.insert(
                wl("dueDate"),
                wq(ws(QDateTime::fromSecsSinceEpoch(now).toUTC().date().addDays(n).toString(wl("yyyy-MM-dd")))));
        put("linear", org, "issue", id, issue);
    }
    sp.release();
}

void WorkTools::seedSlack(const std::string& team, const std::string& user, const std::string& base) {
    (void)base;
    Savepoint sp(m_server.db());
    // Takes up to four characters after the team id's first letter, so "T0ACME1" gives
    // "U0MAYA0ACM" and people of different teams usually get different ids. The team id must not
    // be empty, since substr throws when the start lies beyond the end.
    const std::string maya = "U0MAYA" + team.substr(1, 4), sam = "U0SAM" + team.substr(1, 4),
                      priya = "U0PRIYA" + team.substr(1, 4);
    const auto profile = [](const char* display, const char* real) {
        return QJsonObject{{wl("display_name"), wl(display)}, {wl("real_name"), wl(real)}};
    };
    // The connected person gets a user object under the real id from the connection, so users.info
    // and conversations.open can find it like the invented colleagues.
    put("slack", team, "user", user, {{wl("name"), wl("me")}, {wl("profile"), profile("", "You")}});
    put("slack", team, "user", maya, {{wl("name"), wl("maya")}, {wl("profile"), profile("maya", "Maya Chen")}});
    // Real names only, as many profiles are.
    put("slack", team, "user", sam, {{wl("name"), wl("sam.ortiz")}, {wl("profile"), profile("", "Sam Ortiz")}});
    put("slack", team, "user", priya, {{wl("name"), wl("priya")}, {wl("profile"), profile("Priya", "Priya Nair")}});
    put("slack", team, "channel", "C0GENERAL", {{wl("name"), wl("general")}});
    put("slack", team, "channel", "C0ENG", {{wl("name"), wl("eng-team")}});
    put("slack", team, "channel", "C0DESIGN", {{wl("name"), wl("design-crit")}});
    // A direct message has a partner instead of a name. conversations.open recognizes it by these
    // two fields and reuses it when asked for a conversation with this user.
    put("slack", team, "channel", "D0MAYA", {{wl("is_im"), true}, {wl("user"), wq(maya)}});

    // A reaction is a name with the people who gave it. The author is a std::string because the
    // user ids depend on the team and are put together at run time.
    struct Message {
        const char* channel;
        std::string author;  // empty: a bot
        const char* text;
        std::vector<std::pair<const char*, std::vector<std::string>>> reactions;
    };
    // Covers the cases a reader of reactions has to tell apart: bookmarks by the user, by someone
    // else and by both, other reactions by the user, a bot's post, a direct message and messages
    // without reactions. The user has reacted to eight of the twelve, so with the two odd entries
    // below reactions.list starts with ten items.
    const std::vector<Message> messages = {
        {"C0ENG", maya, "Can someone look at the failing deploy before standup?", {{"bookmark", {user}}}},
        {"C0ENG", sam, "Release notes draft is in the doc, comments welcome", {{"bookmark", {user}}, {"eyes", {maya}}}},
        {"C0GENERAL", priya, "Reminder: quarterly planning doc closes Friday", {{"bookmark", {user, sam}}}},
        {"D0MAYA", maya, "Could you send me the numbers for the board deck?", {{"bookmark", {user}}}},
        {"C0DESIGN",
         priya,
         "New onboarding mocks are up, feedback by Thursday please",
         {{"bookmark", {maya}}, {"eyes", {user}}}},
        {"C0ENG", "", "Nightly build failed on main (3 tests)", {{"bookmark", {user}}}},
        {"C0GENERAL", maya, "Lunch order closes at 11:30", {{"thumbsup", {sam, priya}}}},
        {"C0ENG", sam, "Heads up: the staging database restarts tonight", {{"white_check_mark", {user}}}},
        {"C0DESIGN", maya, "Which icon set did we settle on?", {}},
        {"C0GENERAL", sam, "Welcome Priya to the team!", {{"tada", {user, maya}}}},
        {"C0ENG", priya, "Pairing on the importer this afternoon if anyone wants to join", {}},
        {"D0MAYA", user, "Sure, will do", {}},
    };
    const std::int64_t now = nowSeconds();
    int i = 0;
    for (const Message& m : messages) {
        ++i;
        // Messages lie ten minutes apart and end one minute ago: of the twelve, the first is 6660
        // seconds old and the last 60. The running number in the fraction, 000100 to 001200, adds
        // a visible difference. The counter starts at 1 and ends at the size, so the unsigned
        // subtraction can't wrap.
        const std::string ts = slackTs(now - 600 * std::int64_t(messages.size() - i) - 60, 100 * i);
        QJsonObject data{{wl("channel"), wl(m.channel)}, {wl("ts"), wq(ts)}, {wl("text"), wl(m.text)}};
        // A bot's post carries "bot_id" in place of "user"; slackGet looks for that field to
        // decide whether to add a permalink.
        if (m.author.empty()) data.insert(wl("bot_id"), wl("B0NIGHTLY"));
        else data.insert(wl("user"), wq(m.author));
        QJsonArray reactions;
        for (const auto& [name, users] : m.reactions) {
            QJsonArray who;
            for (const std::string& u : users) who.append(wq(u));
            // The count is derived from the list of people, so the two agree.
            reactions.append(QJsonObject{{wl("name"), wl(name)}, {wl("users"), who}, {wl("count"), int(users.size())}});
        }
        if (!reactions.isEmpty()) data.insert(wl("reactions"), reactions);
        // Channel and timestamp together form the id, since a timestamp identifies a message just
        // within its channel. chat.getPermalink and the writing routes build the same key.
        put("slack", team, "message", std::string(m.channel) + "/" + ts, data);
    }
    // Reactions on things that are not messages: a file the user saved (as Slack
    // lists it) and an old file comment whose item carries no type at all.
    put("slack", team, "odd", "F0FILE",
        {{wl("user"), wq(user)},
         {wl("ts"), wq(slackTs(now - 30, 0))},
         {wl("item"),
          QJsonObject{{wl("type"), wl("file")},
                      {wl("file"), QJsonObject{{wl("id"), wl("F0FILE")}, {wl("name"), wl("roadmap.pdf")}}}}}});
    // The item is returned by reactions.list as stored, so its missing "type" reaches the client.
    // With ages of 30 and 40 seconds, both odd entries sort ahead of the newest sample message.
    put("slack", team, "odd", "FC0COMMENT",
        {{wl("user"), wq(user)},
         {wl("ts"), wq(slackTs(now - 40, 0))},
         {wl("item"),
          QJsonObject{{wl("comment"), QJsonObject{{wl("id"), wl("FC0COMMENT")}, {wl("comment"), wl("+1")}}}}}});
    sp.release();
}

// Prepares one object for each path of the review route: a pull request that can be approved, one
// by the user and a draft.
void WorkTools::seedGitHub(const std::string& externalId, const std::string& login) {
    Savepoint sp(m_server.db());
    // The full name serves as the id; the review route puts it together again from the owner and
    // name in the path.
    put("github", externalId, "repo", "acme/web-app",
        {{wl("full_name"), wl("acme/web-app")}, {wl("private"), true}, {wl("archived"), false}});
    // An archived repository beside the active one, for clients that have to treat the two
    // differently.
    put("github", externalId, "repo", "acme/legacy-site",
        {{wl("full_name"), wl("acme/legacy-site")}, {wl("private"), true}, {wl("archived"), true}});
    // The id is repository, "#" and number, the key the review route looks up. This one is by
    // someone else and not a draft, so each kind of review is accepted.
    put("github", externalId, "pull", "acme/web-app#42",
        {{wl("repo"), wl("acme/web-app")},
         {wl("number"), 42},
         {wl("author"), wl("maya")},
         {wl("draft"), false},
         {wl("title"), wl("Retry uploads after a dropped connection")},
         {wl("reviewRequested"), true}});
    // The author is the connected person's login, so approving or requesting changes is refused
    // with 422 while a plain comment passes.
    put("github", externalId, "pull", "acme/web-app#57",
        {{wl("repo"), wl("acme/web-app")},
         {wl("number"), 57},
         {wl("author"), wq(login)},
         {wl("draft"), false},
         {wl("title"), wl("Move settings to the new table")}});
    // A draft by someone else: approval is refused, requesting changes and commenting are not.
    put("github", externalId, "pull", "acme/web-app#61",
        {{wl("repo"), wl("acme/web-app")},
         {wl("number"), 61},
         {wl("author"), wl("sam")},
         {wl("draft"), true},
         {wl("title"), wl("Sketch of the new importer")}});
    sp.release();
}

// ---- Linear --------------------------------------------------------------------------------------

QJsonObject WorkTools::renderedIssue(const std::string& org, const QJsonObject& issue) {
    // Works on a copy, so the state's name and type show up in the answer without being stored. If
    // the issue points to an unknown state, both fields stay out.
    QJsonObject out = issue;
    if (const std::optional<Object> state = object("linear", org, "state", ws(issue.value(wl("stateId")).toString()))) {
        out.insert(wl("stateName"), state->data.value(wl("name")));
        out.insert(wl("stateType"), state->data.value(wl("type")));
    }
    return out;
}

void WorkTools::linearRoutes() {
    // Failures are sorted into two layers: a problem with the request itself (injected failure,
    // credentials, unreadable body) gets an HTTP error status, while an operation that can't be
    // done is answered with 200 and "errors".
    m_server.router().add(
        "POST", "/_sim/linear/graphql",
        [this](const httplib::Request& req, httplib::Response& res, const RouteParams&) {
            // The shape for refusals before an operation has begun: "errors" alone, with no "data"
            // beside it.
            const auto refuse = [&res](int status, const char* message) {
                sendJson(res, status,
                         QJsonObject{{wl("errors"), QJsonArray{QJsonObject{{wl("message"), wl(message)}}}}});
            };
            // Comes before the credentials are checked, so an injected 401 or 429 also hits a
            // caller whose token is good.
            if (const std::optional<int> status = injectedFailure("linear")) {
                refuse(*status, *status == 401 ? "Authentication required, not authenticated" : "Rate limit exceeded");
                return;
            }
            const std::optional<LinearCaller> caller = linearCaller(req);
            if (!caller) {
                refuse(401, "Authentication required, not authenticated");
                return;
            }
            QJsonObject in;
            try {
                in = jsonBody(req);
            } catch (const HttpError& e) {
                refuse(400, e.message.c_str());
                return;
            }
            try {
                // The answer is complete before sendJson runs, so a refusal thrown on the way
                // leaves nothing half written and the handler below can still send its own body.
                sendJson(res, 200,
                         QJsonObject{{wl("data"), linearAnswer(*caller, in.value(wl("query")).toString(),
                                                               in.value(wl("variables")).toObject())}});
            } catch (const GraphQLRefusal& r) {
                // Linear answers a failed operation with "data" null beside the errors.
                sendJson(res, 200,
                         QJsonObject{
                             {wl("data"), QJsonValue::Null},
                             {wl("errors"), QJsonArray{QJsonObject{
                                                {wl("message"), wq(r.message)},
                                                {wl("extensions"), QJsonObject{{wl("code"), wl("INVALID_INPUT")}}}}}}});
            }
        });
    // The page behind the "url" of each sample or created issue; the same text serves any path
    // below it.
    m_server.router().add(
        "GET", "/_sim/linear-web/*", [](const httplib::Request&, httplib::Response& res, const RouteParams&) {
            sendHtml(res, 200, "<!doctype html><title>Issue</title><p>An issue of the stand-in's Linear.</p>");
        });
}

// Recognizes an operation by its exact text and returns the contents of "data". All reads and
// writes use the caller's organization, so an id from another workspace counts as not found.
QJsonObject WorkTools::linearAnswer(const LinearCaller& caller, const QString& document, const QJsonObject& variables) {
    const std::string org = caller.org;
    const std::string doc = ws(document);
    if (doc == kDocIdentity) {
        // The profile is found by joining the external id again: "org_ab" and "usr_cd" give
        // "org_ab_usr_cd". If several users hold the same connection, the oldest row counts.
        // Without one, as can happen with a registered key, the ids are still sent and the profile
        // fields are left out.
        const auto row = m_server.db().one(
            "SELECT profile FROM connections WHERE provider = 'linear' AND external_id = ? ORDER BY created_at LIMIT 1",
            {org + "_" + caller.viewer});
        const QJsonObject p = row ? wtParsed(row->text(0)) : QJsonObject();
        return {{wl("viewer"), QJsonObject{{wl("id"), wq(caller.viewer)},
                                           {wl("name"), p.value(wl("viewerName"))},
                                           {wl("email"), p.value(wl("viewerEmail"))}}},
                {wl("organization"), QJsonObject{{wl("id"), wq(org)},
                                                 {wl("name"), p.value(wl("organizationName"))},
                                                 {wl("urlKey"), p.value(wl("organizationURLKey"))}}}};
    }
    if (doc == kDocTeams) {
        QJsonArray nodes;
        for (const Object& t : objects("linear", org, "team")) {
            // Keeps to the "first: 250" written in the document; this query has no way to ask for
            // more.
            if (nodes.size() == 250) break;
            nodes.append(QJsonObject{{wl("id"), wq(t.id)},
                                     {wl("key"), t.data.value(wl("key"))},
                                     {wl("name"), t.data.value(wl("name"))}});
        }
        return {{wl("viewer"), QJsonObject{{wl("teams"), QJsonObject{{wl("nodes"), nodes}}}}}};
    }
    if (doc == kDocStates) {
        const std::vector<Object> states = objects("linear", org, "state");
        // The lower bound matters: with a page size of 0 a client following the cursors would make
        // no progress.
        const std::int64_t size = std::clamp<std::int64_t>(m_dev.knobs().seconds("linearStatesPageSize"), 1, 250);
        size_t from = 0;
        // A first page is asked for by leaving "after" out. A null there reads as empty text and
        // is refused like any other foreign cursor.
        if (variables.contains(wl("after"))) {
            const std::string after = ws(variables.value(wl("after")).toString());
            if (after.rfind("cursor:", 0) != 0) throw GraphQLRefusal{"Invalid cursor"};
            // The added zero gives stoll a digit to read even when nothing follows the prefix:
            // "cursor:" means 0, "cursor:5" is read as "05", and text that is not a number also
            // gives 0.
            from = size_t(std::stoll("0" + after.substr(7)));
        }
        QJsonArray nodes;
        // The cursor is an offset into the ordered list. Twelve states with a page size of 5 give
        // offsets 0 to 4, 5 to 9 and 10 to 11, with "cursor:5" and "cursor:10" between them. An
        // offset past the end gives an empty last page.
        size_t i = from;
        for (; i < states.size() && nodes.size() < size; ++i) {
            const QJsonObject& s = states[i].data;
            nodes.append(QJsonObject{{wl("id"), wq(states[i].id)},
                                     {wl("name"), s.value(wl("name"))},
                                     {wl("type"), s.value(wl("type"))},
                                     {wl("position"), s.value(wl("position"))},
                                     {wl("team"), QJsonObject{{wl("id"), s.value(wl("teamId"))}}}});
        }
        QJsonObject info{{wl("hasNextPage"), i < states.size()}};
        // Present just while more states remain, in step with "hasNextPage".
        if (i < states.size()) info.insert(wl("endCursor"), wq("cursor:" + std::to_string(i)));
        return {{wl("workflowStates"), QJsonObject{{wl("pageInfo"), info}, {wl("nodes"), nodes}}}};
    }
    if (doc == kDocTeamStates) {
        const QString teamId = variables.value(wl("id")).toString();
        // Without this check an unknown team would look like a team that has no states.
        if (!object("linear", org, "team", ws(teamId))) throw GraphQLRefusal{"Entity not found: Team"};
        QJsonArray nodes;
        for (const Object& s : objects("linear", org, "state"))
            if (s.data.value(wl("teamId")).toString() == teamId)
                nodes.append(QJsonObject{{wl("id"), wq(s.id)},
                                         {wl("name"), s.data.value(wl("name"))},
                                         {wl("type"), s.data.value(wl("type"))},
                                         {wl("position"), s.data.value(wl("position"))}});
        return {{wl("team"), QJsonObject{{wl("states"), QJsonObject{{wl("nodes"), nodes}}}}}};
    }
    if (doc == kDocUpdate) {
        const std::string id = ws(variables.value(wl("id")).toString());
        std::optional<Object> issue = object("linear", org, "issue", id);
        if (!issue) throw GraphQLRefusal{"Entity not found: Issue"};
        const std::string stateId = ws(variables.value(wl("stateId")).toString());
        const std::optional<Object> state = object("linear", org, "state", stateId);
        // A state belongs to one team, so moving a design issue to an engineering state is refused
        // as if the state did not exist. The issue is changed after both checks, which leaves it
        // untouched on a refusal.
        if (!state || state->data.value(wl("teamId")) != issue->data.value(wl("teamId")))
            throw GraphQLRefusal{"Entity not found: WorkflowState"};
        issue->data.insert(wl("stateId"), wq(stateId));
        // Marks the change for clients that compare update times.
        issue->data.insert(wl("updatedAt"), wq(isoTime(nowSeconds())));
        put("linear", org, "issue", id, issue->data);
        return {{wl("issueUpdate"), QJsonObject{{wl("success"), true}}}};
    }
    if (doc == kDocCreate) {
        const QJsonObject input = variables.value(wl("input")).toObject();
        const std::string teamId = ws(input.value(wl("teamId")).toString());
        const std::optional<Object> team = object("linear", org, "team", teamId);
        if (!team) throw GraphQLRefusal{"Entity not found: Team"};
        // Trimming is just for the test: a title of spaces is refused, while an accepted one is
        // stored with the spaces it came with.
        if (input.value(wl("title")).toString().trimmed().isEmpty()) throw GraphQLRefusal{"title must not be empty"};
        std::optional<Object> first;
        int highest = 100;
        for (const Object& s : objects("linear", org, "state"))
            if (s.data.value(wl("teamId")).toString() == wq(teamId) &&
                s.data.value(wl("type")).toString() == wl("unstarted") &&
                (!first || s.data.value(wl("position")).toDouble() < first->data.value(wl("position")).toDouble()))
                first = s;
        const std::string key = ws(team->data.value(wl("key")).toString());
        for (const Object& i : objects("linear", org, "issue")) {
            const std::string ident = ws(i.data.value(wl("identifier")).toString());
            // The dash keeps a key such as "ENG" from matching "ENGX-7". Since the search starts
            // at 100, a team without issues begins with 101, and the sample team, ending at
            // ENG-108, goes on with ENG-109. Issues that have been deleted no longer count towards
            // the highest number.
            if (ident.rfind(key + "-", 0) == 0) highest = std::max(highest, std::atoi(ident.c_str() + key.size() + 1));
        }
        const std::string identifier = key + "-" + std::to_string(highest + 1);
        // Random instead of counted, so created ids don't follow the numbering of the sample ones.
        const std::string id = "iss_" + crypto::randomHex(8);
        const std::string url = m_server.baseUrl() + "/_sim/linear-web/" + wtLower(key) + "/issue/" + identifier;
        QJsonObject issue{{wl("identifier"), wq(identifier)},
                          {wl("title"), input.value(wl("title"))},
                          {wl("teamId"), wq(teamId)},
                          {wl("stateId"), first ? wq(first->id) : QJsonValue()},
                          {wl("priority"), input.value(wl("priority")).toInt(0)},
                          {wl("url"), wq(url)},
                          {wl("updatedAt"), wq(isoTime(nowSeconds()))}};
        // Copies these optional fields just when they were sent, so the stored issue shows whether
        // a field was given. Other input fields are dropped. Inside the loop, key names the field
        // and hides the team's key from above.
        for (const char* key : {"description", "estimate", "dueDate", "assigneeId"})
            if (input.contains(wl(key))) issue.insert(wl(key), input.value(wl(key)));
        put("linear", org, "issue", id, issue);
        return {{wl("issueCreate"), QJsonObject{{wl("success"), true},
                                                {wl("issue"), QJsonObject{{wl("id"), wq(id)},
                                                                          {wl("identifier"), wq(identifier)},
                                                                          {wl("url"), wq(url)}}}}}};
    }
    if (doc == kDocDelete) {
        const std::string id = ws(variables.value(wl("id")).toString());
        // The lookup is what tells a missing issue from a deleted one, as remove() is silent about
        // both.
        if (!object("linear", org, "issue", id)) throw GraphQLRefusal{"Entity not found: Issue"};
        remove("linear", org, "issue", id);
        return {{wl("issueDelete"), QJsonObject{{wl("success"), true}}}};
    }
    // Reached by each document that differs from the known ones, if only by a space.
    throw GraphQLRefusal{"The stand-in does not know this document."};
}

// ---- Slack ---------------------------------------------------------------------------------------

void WorkTools::slackRoutes() {
    // Builds one handler per verb. The flag is copied into the inner function, which outlives this
    // call; it decides whether parameters come from the query or from a JSON body.
    const auto handle = [this](bool post) {
        return [this, post](const httplib::Request& req, httplib::Response& res, const RouteParams& params) {
            const std::string method = params["method"];
            // The one place where the Slack routes answer with an HTTP status other than 200. A
            // status of 429 is named "ratelimited", each other one "invalid_auth".
            if (const std::optional<int> status = injectedFailure("slack")) {
                sendJson(res, *status, slackFail(*status == 429 ? "ratelimited" : "invalid_auth"));
                return;
            }
            const std::optional<SlackCaller> caller = slackCaller(req);
            if (!caller) {
                // A bad token is reported in the body with status 200, so a client has to read
                // "ok".
                sendJson(res, 200, slackFail("invalid_auth"));
                return;
            }
            try {
                if (!post) {
                    sendJson(res, 200, slackGet(*caller, method, req));
                    return;
                }
                QJsonObject in;
                try {
                    in = jsonBody(req);
                } catch (const HttpError&) {
                    // Turns the body error into a Slack refusal, so the outer handler answers it
                    // in the same shape as the rest.
                    throw SlackRefusal{"invalid_json"};
                }
                sendJson(res, 200, slackPost(*caller, method, in));
            } catch (const SlackRefusal& r) {
                sendJson(res, 200, slackFail(r.code));
            }
        };
    };
    // Reading methods are known to the GET side and writing ones to the POST side; calling one
    // with the other verb ends in "unknown_method".
    m_server.router().add("GET", "/_sim/slack/api/:method", handle(false));
    m_server.router().add("POST", "/_sim/slack/api/:method", handle(true));
}

QJsonObject WorkTools::slackGet(const SlackCaller& caller, const std::string& method, const httplib::Request& req) {
    const std::string& team = caller.team;
    // An absent parameter reads as empty text, which the lookups below treat like any unknown id.
    const auto param = [&req](const char* key) {
        return req.has_param(key) ? req.get_param_value(key) : std::string();
    };
    const std::optional<Object> teamObject = object("slack", team, "team", team);
    // The team object is missing when the workspace was not filled on connect; links then start
    // from a general address.
    const std::string base = teamObject ? ws(teamObject->data.value(wl("url")).toString()) : "https://slack.example/";
    // The base ends with a slash, so channel "C0ENG" and timestamp "1700000000.000100" give
    // "archives/C0ENG/p1700000000000100" after it.
    const auto link = [&base](const std::string& channel, const std::string& ts) {
        return wq(base + "archives/" + channel + "/p" + withoutDots(ts));
    };
    if (method == "auth.test") {
        // Any setting other than "ok" is sent to the client as the error code, which makes this
        // check fail on demand while the other methods go on working.
        const std::string refusal = m_dev.knobs().choice("slackAuthTest");
        if (refusal != "ok") throw SlackRefusal{refusal};
        const std::optional<Object> me = object("slack", team, "user", caller.user);
        const auto row = m_server.db().one(
            "SELECT label, profile FROM connections WHERE provider = 'slack' AND external_id = ? ORDER BY created_at LIMIT 1",
            {team + "|" + caller.user});
        // The user name is derived from the address: "ann.lee@" followed by a host gives "annlee".
        // Without a profile there is no address and the name becomes "x".
        const std::string email = row ? ws(wtParsed(row->text(1)).value(wl("email")).toString()) : std::string();
        return {{wl("ok"), true},
                {wl("url"), wq(base)},
                {wl("team"), teamObject ? teamObject->data.value(wl("name")) : QJsonValue(wl("Workspace"))},
                {wl("user"), wq(wtAlnum(email.substr(0, email.find('@'))))},
                {wl("team_id"), wq(team)},
                {wl("user_id"), wq(caller.user)}};
    }
    if (method == "reactions.list") {
        deliverScheduled(team);
        // Keeps the timestamp beside the finished item, because an odd item does not carry one
        // inside itself and sorting needs it.
        struct Listed {
            std::string ts;
            QJsonObject item;
        };
        std::vector<Listed> listed;
        for (const Object& m : objects("slack", team, "message")) {
            // A reaction of any name by the caller is enough; picking out a particular emoji is
            // left to the client, which gets the full list of reactions with the message.
            bool mine = false;
            for (const QJsonValue r : m.data.value(wl("reactions")).toArray())
                for (const QJsonValue u : r.toObject().value(wl("users")).toArray())
                    mine = mine || u.toString() == wq(caller.user);
            if (!mine) continue;
            QJsonObject message = m.data;
            // The channel is stored inside the message but sent beside it, on the item, so it is
            // taken out here. This works on a copy; the stored message keeps it.
            const std::string channel = ws(message.take(wl("channel")).toString());
            message.insert(wl("type"), wl("message"));
            // A bot's post comes without a link, as some do.
            if (!message.contains(wl("bot_id")))
                message.insert(wl("permalink"), link(channel, ws(message.value(wl("ts")).toString())));
            listed.push_back({ws(m.data.value(wl("ts")).toString()),
                              {{wl("type"), wl("message")}, {wl("channel"), wq(channel)}, {wl("message"), message}}});
        }
        for (const Object& o : objects("slack", team, "odd"))
            if (o.data.value(wl("user")).toString() == wq(caller.user))
                listed.push_back({ws(o.data.value(wl("ts")).toString()), o.data.value(wl("item")).toObject()});
        // Newest first, with equal timestamps staying in stored order. Comparing as numbers is
        // fine enough: near 1.7 billion seconds a double still separates millionths. stod throws
        // on text that doesn't start with a number, so each listed timestamp has to be numeric.
        std::stable_sort(listed.begin(), listed.end(),
                         [](const Listed& a, const Listed& b) { return std::stod(a.ts) > std::stod(b.ts); });
        // At most 100 a page, as Slack gives.
        const int limit = std::clamp(std::atoi(param("limit").c_str()), 1, 100);
        const std::string cursor = param("cursor");
        size_t from = 0;
        if (!cursor.empty()) {
            // Cursors are made below as "next:" and an offset, so "next:20" continues at the 21st
            // item. Other forms are refused instead of starting over silently.
            if (cursor.rfind("next:", 0) != 0) throw SlackRefusal{"invalid_cursor"};
            from = size_t(std::atoll(cursor.c_str() + 5));
        }
        // A request without a limit gets one item a page, since the empty text reads as 0 and is
        // raised to 1. The offset counts in the list as it is now, so reactions added between two
        // calls shift the later pages.
        QJsonArray items;
        size_t i = from;
        for (; i < listed.size() && items.size() < limit; ++i) items.append(listed[i].item);
        return {{wl("ok"), true},
                {wl("items"), items},
                {wl("response_metadata"),
                 QJsonObject{{wl("next_cursor"), i < listed.size() ? wq("next:" + std::to_string(i)) : wl("")}}}};
    }
    if (method == "conversations.info") {
        const std::optional<Object> channel = object("slack", team, "channel", param("channel"));
        if (!channel) throw SlackRefusal{"channel_not_found"};
        QJsonObject out = channel->data;
        // The id is the row's key and not part of the stored data, so it is added on the way out;
        // users.info does the same.
        out.insert(wl("id"), wq(channel->id));
        return {{wl("ok"), true}, {wl("channel"), out}};
    }
    if (method == "users.info") {
        const std::optional<Object> user = object("slack", team, "user", param("user"));
        if (!user) throw SlackRefusal{"user_not_found"};
        QJsonObject out = user->data;
        out.insert(wl("id"), wq(user->id));
        return {{wl("ok"), true}, {wl("user"), out}};
    }
    if (method == "chat.getPermalink") {
        const std::string channel = param("channel"), ts = param("message_ts");
        // Channel and message are checked separately so that the client learns which of the two is
        // wrong.
        if (!object("slack", team, "channel", channel)) throw SlackRefusal{"channel_not_found"};
        if (!object("slack", team, "message", channel + "/" + ts)) throw SlackRefusal{"message_not_found"};
        return {{wl("ok"), true}, {wl("channel"), wq(channel)}, {wl("permalink"), link(channel, ts)}};
    }
    throw SlackRefusal{"unknown_method"};
}

// Each branch checks its whole input before the first write, so a refused call changes no message
// or conversation. The author of what is posted is the token's owner, whatever the body says.
QJsonObject WorkTools::slackPost(const SlackCaller& caller, const std::string& method, const QJsonObject& in) {
    const std::string& team = caller.team;
    const auto requireChannel = [&](const QJsonObject& body) {
        const std::string channel = ws(body.value(wl("channel")).toString());
        if (!object("slack", team, "channel", channel)) throw SlackRefusal{"channel_not_found"};
        return channel;
    };
    const auto requireText = [](const QJsonObject& body) {
        const QString text = body.value(wl("text")).toString();
        if (text.isEmpty()) throw SlackRefusal{"no_text"};
        // The length counts UTF-16 units, so an emoji outside the basic range takes two of the
        // 40000.
        if (text.size() > 40000) throw SlackRefusal{"msg_too_long"};
        return text;
    };
    if (method == "conversations.open") {
        // Users come as one text, "U1,U2"; empty pieces from a doubled or trailing comma are
        // dropped.
        const QStringList users = in.value(wl("users")).toString().split(u',', Qt::SkipEmptyParts);
        if (users.isEmpty()) throw SlackRefusal{"users_list_not_supplied"};
        for (const QString& u : users)
            if (!object("slack", team, "user", ws(u))) throw SlackRefusal{"user_not_found"};
        // Both sides are sorted before they are compared, so "U1,U2" and "U2,U1" lead to the same
        // conversation. The unsorted list is what a new group stores.
        QStringList members = users;
        members.sort();
        // One conversation per set of people: an existing direct message is reused.
        for (const Object& c : objects("slack", team, "channel")) {
            QStringList have;
            // A direct message names its single partner in "user", a group lists its people in
            // "members". A named channel has neither, ends up with an empty list and is passed
            // over below.
            if (c.data.value(wl("is_im")).toBool()) have << c.data.value(wl("user")).toString();
            for (const QJsonValue v : c.data.value(wl("members")).toArray()) have << v.toString();
            have.sort();
            if (!have.isEmpty() && have == members)
                return {{wl("ok"), true}, {wl("channel"), QJsonObject{{wl("id"), wq(c.id)}}}};
        }
        // The first letter tells the kinds apart: "D" for a conversation with one person, "G" for
        // a group.
        const std::string id = (users.size() == 1 ? "D" : "G") + crypto::randomHex(5);
        QJsonObject channel;
        if (users.size() == 1) channel = {{wl("is_im"), true}, {wl("user"), users.first()}};
        else
            channel = {{wl("is_mpim"), true},
                       {wl("name"), wq("mpdm-" + std::to_string(users.size()))},
                       {wl("members"), QJsonArray::fromStringList(users)}};
        put("slack", team, "channel", id, channel);
        return {{wl("ok"), true}, {wl("channel"), QJsonObject{{wl("id"), wq(id)}}}};
    }
    if (method == "chat.postMessage") {
        const std::string channel = requireChannel(in);
        const QString text = requireText(in);
        const std::int64_t ms = nowMilliseconds();
        // The milliseconds fill the upper digits of the fraction, so 1700000000123 starts from
        // 123000, and a small random number is added below them. The timestamp is part of the
        // message's key and put replaces an existing key, so two posts within the same millisecond
        // need different ones.
        const std::string ts =
            slackTs(ms / 1000, int(ms % 1000) * 1000 + int(std::stoi(crypto::randomHex(1), nullptr, 16)));
        QJsonObject message{{wl("channel"), wq(channel)},
                            {wl("ts"), wq(ts)},
                            {wl("text"), text},
                            {wl("user"), wq(caller.user)}};
        // Stored as given, without looking for the parent message, and left out for a message
        // outside a thread.
        if (in.contains(wl("thread_ts"))) message.insert(wl("thread_ts"), in.value(wl("thread_ts")));
        put("slack", team, "message", channel + "/" + ts, message);
        return {{wl("ok"), true}, {wl("channel"), wq(channel)}, {wl("ts"), wq(ts)}};
    }
    if (method == "chat.scheduleMessage") {
        const std::string channel = requireChannel(in);
        const QString text = requireText(in);
        const QJsonValue at = in.value(wl("post_at"));
        // Accepts the time as a number or as text. What can't be read as either becomes 0 and is
        // refused as past.
        const std::int64_t postAt = at.isString() ? at.toString().toLongLong() : at.toInteger(0);
        // The present second is refused as well, so a scheduled message lies at least until the
        // next second.
        if (postAt <= nowSeconds()) throw SlackRefusal{"time_in_past"};
        const std::string id = "Q" + crypto::randomHex(6);
        QJsonObject scheduled{{wl("channel"), wq(channel)},
                              {wl("text"), text},
                              {wl("post_at"), qint64(postAt)},
                              {wl("user"), wq(caller.user)}};
        if (in.contains(wl("thread_ts"))) scheduled.insert(wl("thread_ts"), in.value(wl("thread_ts")));
        // Waits under its own type, so it does not appear among the messages before
        // deliverScheduled moves it.
        put("slack", team, "scheduled", id, scheduled);
        // Slack writes the time back as text.
        return {{wl("ok"), true},
                {wl("channel"), wq(channel)},
                {wl("scheduled_message_id"), wq(id)},
                {wl("post_at"), wq(std::to_string(postAt))}};
    }
    if (method == "chat.deleteScheduledMessage") {
        // Has to come first: a message whose time has come is turned into a posted one, and
        // deleting it then fails as it would after real delivery.
        deliverScheduled(team);
        const std::string channel = requireChannel(in);
        const std::string id = ws(in.value(wl("scheduled_message_id")).toString());
        const std::optional<Object> scheduled = object("slack", team, "scheduled", id);
        // The id alone is not enough; a scheduled message named together with another channel is
        // treated as unknown.
        if (!scheduled || scheduled->data.value(wl("channel")).toString() != wq(channel))
            throw SlackRefusal{"invalid_scheduled_message_id"};
        remove("slack", team, "scheduled", id);
        return {{wl("ok"), true}};
    }
    throw SlackRefusal{"unknown_method"};
}

// There is no timer: due messages are moved when someone looks, which is why reactions.list, the
// deletion of a scheduled message and the control listing call this before they read.
void WorkTools::deliverScheduled(const std::string& team) {
    const std::int64_t now = nowSeconds();
    for (const Object& s : objects("slack", team, "scheduled")) {
        const std::int64_t at = s.data.value(wl("post_at")).toInteger();
        if (at > now) continue;
        const std::string channel = ws(s.data.value(wl("channel")).toString());
        // The message is dated with the time it was scheduled for, not the time of this call, so a
        // late look does not change its place in the order.
        const std::string ts = slackTs(at, 0);
        QJsonObject message{{wl("channel"), wq(channel)},
                            {wl("ts"), wq(ts)},
                            {wl("text"), s.data.value(wl("text"))},
                            {wl("user"), s.data.value(wl("user"))}};
        // The message is written before the scheduled entry goes, so an error in between leaves
        // the entry in place for the next call instead of losing the text.
        put("slack", team, "message", channel + "/" + ts, message);
        remove("slack", team, "scheduled", s.id);
    }
}

// ---- GitHub --------------------------------------------------------------------------------------

void WorkTools::githubRoutes() {
    // Wraps a handler with what the GitHub API calls share: injected failures, credentials,
    // rate-limit headers and the error body. The handler receives the caller as external id and
    // login and may throw a GitHubRefusal at any point before it sends.
    const auto guarded = [this](auto handler) {
        return [this, handler](const httplib::Request& req, httplib::Response& res, const RouteParams& params) {
            res.set_header("X-RateLimit-Limit", "5000");
            try {
                if (const std::optional<int> status = injectedFailure("github")) {
                    // GitHub reports a used-up quota as 403 with 0 requests remaining, which is
                    // how clients tell it from a lack of permission. The header is set before the
                    // throw so that the handler below finds it.
                    if (*status == 403) {
                        res.set_header("X-RateLimit-Remaining", "0");
                        throw GitHubRefusal{403, {{wl("message"), wl("API rate limit exceeded for user.")}}};
                    }
                    throw GitHubRefusal{
                        *status,
                        {{wl("message"), *status == 401 ? wl("Bad credentials") : wl("Too many requests")}}};
                }
                const auto caller = githubCaller(req);
                if (!caller) throw GitHubRefusal{401, {{wl("message"), wl("Bad credentials")}}};
                res.set_header("X-RateLimit-Remaining", "4999");
                handler(*caller, req, res, params);
            } catch (const GitHubRefusal& r) {
                // Fills in the ordinary value just when none was set, which keeps the 0 of the
                // rate-limit case.
                if (!res.has_header("X-RateLimit-Remaining")) res.set_header("X-RateLimit-Remaining", "4999");
                QJsonObject body = r.body;
                body.insert(wl("documentation_url"), wl("https://docs.github.example/rest"));
                sendJson(res, r.status, body);
            }
        };
    };
    Router& r = m_server.router();
    r.add("GET", "/_sim/github/user/repos",
          guarded([this](const std::pair<std::string, std::string>& caller, const httplib::Request& req,
                         httplib::Response& res, const RouteParams&) {
              // A parameter that is present but not a number reads as 0, not as the fallback; the
              // limits below then raise it to 1.
              const auto number = [&req](const char* key, int fallback) {
                  return req.has_param(key) ? std::atoi(req.get_param_value(key).c_str()) : fallback;
              };
              const int perPage = std::clamp(number("per_page", 30), 1, 100);
              const int page = std::max(1, number("page", 1));
              const std::vector<Object> repos = objects("github", caller.first, "repo");
              QJsonArray out;
              // Pages count from 1, so page 2 with 30 a page starts at index 30. The conversion to
              // size_t comes before the multiplication, so large page numbers are not multiplied
              // as int. A page past the end is an empty array, which tells the client to stop.
              for (size_t i = size_t(page - 1) * perPage; i < repos.size() && out.size() < perPage; ++i) {
                  QJsonObject repo = repos[i].data;
                  // Made for each answer from the server's present address and not stored with the
                  // repository.
                  repo.insert(wl("html_url"), wq(m_server.baseUrl() + "/_sim/github-web/" + repos[i].id));
                  out.append(repo);
              }
              sendJson(res, 200, out);
          }));
    // The checks run in a fixed order: existence first, then the body, the event, the author and
    // the draft flag. The review is stored after the last of them.
    r.add("POST", "/_sim/github/repos/:owner/:name/pulls/:number/reviews",
          guarded([this](const std::pair<std::string, std::string>& caller, const httplib::Request& req,
                         httplib::Response& res, const RouteParams& params) {
              const std::string repo = params["owner"] + "/" + params["name"];
              const std::string key = repo + "#" + params["number"];
              // Pull requests are kept per connection, so the same number can exist for another
              // account with other contents.
              const std::optional<Object> pull = object("github", caller.first, "pull", key);
              if (!object("github", caller.first, "repo", repo) || !pull)
                  throw GitHubRefusal{404, {{wl("message"), wl("Not Found")}}};
              QJsonObject in;
              try {
                  in = jsonBody(req);
              } catch (const HttpError&) {
                  throw GitHubRefusal{400, {{wl("message"), wl("Problems parsing JSON")}}};
              }
              const QString event = in.value(wl("event")).toString();
              // A verdict is a review that decides something. The rule about one's own pull
              // request applies to verdicts, while a comment is open to the author too.
              const bool verdict = event == wl("APPROVE") || event == wl("REQUEST_CHANGES");
              if (!verdict && event != wl("COMMENT"))
                  // An error item without a message, as GitHub sends some.
                  throw GitHubRefusal{422,
                                      {{wl("message"), wl("Unprocessable Entity")},
                                       {wl("errors"), QJsonArray{QJsonObject{{wl("resource"), wl("PullRequestReview")},
                                                                             {wl("field"), wl("event")},
                                                                             {wl("code"), wl("invalid")}}}}}};
              // Compares the stored author with the connection's label. Here the entry in "errors"
              // is a plain string, while the other two 422 answers send objects, one with a
              // message and one without; clients have to cope with all three.
              if (verdict && pull->data.value(wl("author")).toString() == wq(caller.second)) {
                  const QString word = event == wl("APPROVE") ? wl("approve") : wl("request changes on");
                  throw GitHubRefusal{
                      422,
                      {{wl("message"), wl("Unprocessable Entity")},
                       {wl("errors"), QJsonArray{wl("Review Can not ") + word + wl(" your own pull request")}}}};
              }
              if (event == wl("APPROVE") && pull->data.value(wl("draft")).toBool())
                  throw GitHubRefusal{
                      422,
                      {{wl("message"), wl("Unprocessable Entity")},
                       {wl("errors"),
                        QJsonArray{QJsonObject{{wl("message"), wl("Can not approve a draft pull request")}}}}}};
              // The first review of an account gets 1000, the next 1001. Counting works as long as
              // single reviews are not deleted; after a reset the numbers start again.
              const std::string id = std::to_string(1000 + objects("github", caller.first, "review").size());
              // The answer is the stored object itself, so the control listing shows what the
              // client was sent. The id is a number here and text in the row's key.
              QJsonObject review{{wl("id"), std::stoll(id)},
                                 {wl("repo"), wq(repo)},
                                 {wl("number"), pull->data.value(wl("number"))},
                                 {wl("state"), event == wl("APPROVE")   ? wl("APPROVED")
                                               : event == wl("COMMENT") ? wl("COMMENTED")
                                                                        : wl("CHANGES_REQUESTED")},
                                 {wl("body"), in.value(wl("body")).toString()},
                                 {wl("html_url"), wq(m_server.baseUrl() + "/_sim/github-web/" + repo + "/pull/" +
                                                     params["number"] + "#pullrequestreview-" + id)}};
              put("github", caller.first, "review", id, review);
              sendJson(res, 200, review);
          }));
    r.add("GET", "/_sim/github-web/*", [](const httplib::Request&, httplib::Response& res, const RouteParams&) {
        sendHtml(res, 200, "<!doctype html><title>Pull request</title><p>A page of the stand-in's GitHub.</p>");
    });
}

// ---- control -------------------------------------------------------------------------------------

void WorkTools::controlRoutes() {
    // The reading routes take the external id from the query, the writing ones from the JSON body.
    const auto externalIdOf = [](const httplib::Request& req) {
        if (!req.has_param("externalId")) throw HttpError(400, "bad_request", "Give the connection's \"externalId\".");
        return req.get_param_value("externalId");
    };
    m_dev.route("GET", "/_dev/sim/linear/issues",
                [this, externalIdOf](const httplib::Request& req, httplib::Response& res, const RouteParams&) {
                    const std::string org = linearParts(externalIdOf(req)).first;
                    QJsonArray out;
                    // Adds state names and types through renderedIssue, but the row's id has to be
                    // put in by hand, as it is not part of the data.
                    for (const Object& i : objects("linear", org, "issue")) {
                        QJsonObject issue = renderedIssue(org, i.data);
                        issue.insert(wl("id"), wq(i.id));
                        out.append(issue);
                    }
                    sendJson(res, 200, QJsonObject{{wl("issues"), out}});
                });
    m_dev.route("POST", "/_dev/sim/linear/issues",
                [this](const httplib::Request& req, httplib::Response& res, const RouteParams&) {
                    const QJsonObject in = jsonBody(req);
                    const std::string org = linearParts(requireString(in, "externalId")).first;
                    // The whole list is stored or none of it: an object that put refuses ends the
                    // request before the commit.
                    Transaction tx(m_server.db());
                    QJsonArray ids;
                    for (const QJsonValue v : in.value(wl("issues")).toArray()) {
                        QJsonObject issue = v.toObject();
                        // The id is taken out of the object because it becomes the row's key. An
                        // id that exists already replaces that issue entirely; without one a new
                        // id is drawn and returned.
                        const std::string id = issue.contains(wl("id")) ? ws(issue.take(wl("id")).toString())
                                                                        : "iss_" + crypto::randomHex(8);
                        if (!issue.contains(wl("updatedAt"))) issue.insert(wl("updatedAt"), wq(isoTime(nowSeconds())));
                        put("linear", org, "issue", id, issue);
                        ids.append(wq(id));
                    }
                    // Committed before the mirrors run, so they work from finished data and do not
                    // run inside this transaction.
                    tx.commit();
                    // The server's mirror of every connection of the workspace follows at once.
                    for (const Row& row : m_server.db().query(
                             "SELECT user_id, external_id FROM connections WHERE provider = 'linear' ORDER BY seq", {}))
                        if (linearParts(row.text(1)).first == org)
                            if (const auto c = m_broker.connectionOf(row.text(0), "linear", row.text(1)))
                                m_broker.mirror(*c);
                    sendJson(res, 200, QJsonObject{{wl("ids"), ids}});
                });
    m_dev.route("POST", "/_dev/sim/linear/teams",
                [this](const httplib::Request& req, httplib::Response& res, const RouteParams&) {
                    const QJsonObject in = jsonBody(req);
                    const std::string org = linearParts(requireString(in, "externalId")).first;
                    Transaction tx(m_server.db());
                    // Replacing clears the states together with the teams, because states refer to
                    // teams by id. Issues stay, so those of a removed team keep their old team and
                    // state ids.
                    if (in.value(wl("replace")).toBool()) {
                        m_server.db().run(
                            "DELETE FROM sim_work WHERE provider = 'linear' AND scope = ? AND type = 'team'", {org});
                        m_server.db().run(
                            "DELETE FROM sim_work WHERE provider = 'linear' AND scope = ? AND type = 'state'", {org});
                    }
                    QJsonArray ids;
                    for (const QJsonValue v : in.value(wl("teams")).toArray()) {
                        QJsonObject team = v.toObject();
                        const std::string id = team.contains(wl("id")) ? ws(team.take(wl("id")).toString())
                                                                       : "team_" + crypto::randomHex(8);
                        // Keeps just the key and the name; other fields sent with a team are
                        // dropped, unlike the states and issues, which are stored as they come.
                        put("linear", org, "team", id,
                            {{wl("key"), team.value(wl("key"))}, {wl("name"), team.value(wl("name"))}});
                        ids.append(wq(id));
                    }
                    tx.commit();
                    sendJson(res, 200, QJsonObject{{wl("ids"), ids}});
                });
    m_dev.route("POST", "/_dev/sim/linear/states",
                [this](const httplib::Request& req, httplib::Response& res, const RouteParams&) {
                    const QJsonObject in = jsonBody(req);
                    const std::string org = linearParts(requireString(in, "externalId")).first;
                    Transaction tx(m_server.db());
                    QJsonArray ids;
                    for (const QJsonValue v : in.value(wl("states")).toArray()) {
                        QJsonObject state = v.toObject();
                        const std::string id = state.contains(wl("id")) ? ws(state.take(wl("id")).toString())
                                                                        : "st_" + crypto::randomHex(8);
                        // Stored as sent. To be of use, a state needs "teamId", "name", "type" and
                        // "position": updates check the team, and a new issue picks its first
                        // state by type and position.
                        put("linear", org, "state", id, state);
                        ids.append(wq(id));
                    }
                    tx.commit();
                    sendJson(res, 200, QJsonObject{{wl("ids"), ids}});
                });
    m_dev.route("POST", "/_dev/sim/linear/keys",
                [this](const httplib::Request& req, httplib::Response& res, const RouteParams&) {
                    const QJsonObject in = jsonBody(req);
                    // Filed under the hash and an empty scope, exactly where linearCaller looks.
                    // Registering the same key again points it to the new external id.
                    put("linear", "", "key", crypto::sha256Hex(requireString(in, "key")),
                        {{wl("externalId"), wq(requireString(in, "externalId"))}});
                    sendNoContent(res);
                });
    m_dev.route("GET", "/_dev/sim/slack/messages",
                [this, externalIdOf](const httplib::Request& req, httplib::Response& res, const RouteParams&) {
                    const std::string team = slackParts(externalIdOf(req)).first;
                    // Without this, a message whose time has passed would still be listed as
                    // scheduled.
                    deliverScheduled(team);
                    QJsonArray messages, scheduled;
                    for (const Object& m : objects("slack", team, "message")) messages.append(m.data);
                    for (const Object& s : objects("slack", team, "scheduled")) {
                        QJsonObject o = s.data;
                        o.insert(wl("id"), wq(s.id));
                        scheduled.append(o);
                    }
                    sendJson(res, 200, QJsonObject{{wl("messages"), messages}, {wl("scheduled"), scheduled}});
                });
    m_dev.route("POST", "/_dev/sim/slack/messages",
                [this](const httplib::Request& req, httplib::Response& res, const RouteParams&) {
                    const QJsonObject in = jsonBody(req);
                    const std::string team = slackParts(requireString(in, "externalId")).first;
                    Transaction tx(m_server.db());
                    for (const QJsonValue v : in.value(wl("messages")).toArray()) {
                        const QJsonObject m = v.toObject();
                        const std::string channel = requireString(m, "channel");
                        // A channel mentioned for the first time is created with its id in lower
                        // case as the name, so "C0NEW" becomes "c0new" and conversations.info can
                        // answer for it. A known channel keeps its name.
                        if (!object("slack", team, "channel", channel))
                            put("slack", team, "channel", channel, {{wl("name"), wq(wtLower(channel))}});
                        // The key has the same form as that of a posted message, so sending a
                        // channel and timestamp again replaces the message, reactions included.
                        put("slack", team, "message", channel + "/" + requireString(m, "ts"), m);
                    }
                    tx.commit();
                    sendNoContent(res);
                });
    m_dev.route("POST", "/_dev/sim/slack/tokens",
                [this](const httplib::Request& req, httplib::Response& res, const RouteParams&) {
                    const QJsonObject in = jsonBody(req);
                    // The Slack counterpart of the Linear keys: slackCaller finds the token by
                    // this hash when the broker does not know it.
                    put("slack", "", "token", crypto::sha256Hex(requireString(in, "token")),
                        {{wl("externalId"), wq(requireString(in, "externalId"))}});
                    sendNoContent(res);
                });
    m_dev.route("POST", "/_dev/sim/github/repos",
                [this](const httplib::Request& req, httplib::Response& res, const RouteParams&) {
                    const QJsonObject in = jsonBody(req);
                    const std::string externalId = requireString(in, "externalId");
                    Transaction tx(m_server.db());
                    // The deletion lies inside the transaction, so a bad entry further down does
                    // not leave the account without its repositories. Without "replace" the list
                    // is added to what is there.
                    if (in.value(wl("replace")).toBool())
                        m_server.db().run(
                            "DELETE FROM sim_work WHERE provider = 'github' AND scope = ? AND type = 'repo'",
                            {externalId});
                    for (const QJsonValue v : in.value(wl("repos")).toArray()) {
                        const QJsonObject repo = v.toObject();
                        // The full name has to read "owner/name", since the review route looks the
                        // repository up in that form.
                        put("github", externalId, "repo", requireString(repo, "full_name"), repo);
                    }
                    tx.commit();
                    sendNoContent(res);
                });
    m_dev.route("POST", "/_dev/sim/github/pulls",
                [this](const httplib::Request& req, httplib::Response& res, const RouteParams&) {
                    const QJsonObject in = jsonBody(req);
                    const std::string externalId = requireString(in, "externalId");
                    Transaction tx(m_server.db());
                    for (const QJsonValue v : in.value(wl("pulls")).toArray()) {
                        const QJsonObject pull = v.toObject();
                        // Builds the key of the review route, "acme/web-app#42" for number 42. A
                        // missing number counts as 0. The repository has to be added as well,
                        // because a review needs both objects.
                        put("github", externalId, "pull",
                            requireString(pull, "repo") + "#" + std::to_string(pull.value(wl("number")).toInt()), pull);
                    }
                    tx.commit();
                    sendNoContent(res);
                });
    // Shows the reviews in the order they were submitted, for a test to compare with what its
    // client meant to send.
    m_dev.route("GET", "/_dev/sim/github/reviews",
                [this, externalIdOf](const httplib::Request& req, httplib::Response& res, const RouteParams&) {
                    QJsonArray out;
                    for (const Object& r : objects("github", externalIdOf(req), "review")) out.append(r.data);
                    sendJson(res, 200, QJsonObject{{wl("reviews"), out}});
                });
}

}  // namespace devserver
