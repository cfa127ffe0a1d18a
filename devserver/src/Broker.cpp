/*
 * Lets a signed-in user connect outside accounts over HTTP, keeps each connection as a database
 * row, and issues the access tokens that go with it. A consent flow runs from start to connect;
 * adopt trades in a legacy refresh token, and firefliesKey takes an API key. Those three ways in
 * meet in upsert, which derives the account's id and profile from its e-mail address, and then
 * mirror reads the provider's data. Tokens and keys are stored as hashes, so tokenOwner hashes a
 * presented token to find its connection. The status "needs_reauth" shuts a connection off until
 * upsert makes it active again. Handlers authenticate first and leave by throwing HttpError, so
 * checks must come before the writes they protect.
 */
#include "Broker.h"

#include "Crypto.h"
#include "Text.h"
#include "Validation.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <cctype>
#include <chrono>

namespace devserver {

namespace {

// The Fireflies key page: a sign-in form, or the key it gave.
std::string firefliesKeyPage(const std::string& key, const std::string& problem) {
    // A non-empty key decides the page and any problem text is then ignored. The store holds just
    // the key's hash, so this page is the one place the plain key can be read.
    if (!key.empty())
        return htmlPage("Your Fireflies API key",
                        "<p>Your API key:</p><p><code id=\"apiKey\">" + htmlEscape(key) +
                            "</code></p><p>Copy it into Plenwick's Fireflies sheet. It is shown once.</p>");
    // The first visit and a refused address share this form; an empty problem simply leaves out
    // the bold paragraph. It posts back to the path it was served from.
    return htmlPage(
        "Fireflies API key",
        (problem.empty() ? std::string() : "<p><strong>" + htmlEscape(problem) + "</strong></p>") +
            "<form method=\"post\" action=\"/_sim/fireflies/integrations\"><p><label>Email <input "
            "type=\"email\" name=\"email\" autocomplete=\"email\"></label></p><p><label>Name <input "
            "name=\"name\" autocomplete=\"name\"></label></p><button>Sign in and get a key</button></form>");
}

// requireKind answers 404 for names outside this list. A kind added here without its own branch in
// upsert falls into the last one and gets an "ff_" id, and defaultTtl gives it one hour.
const std::vector<std::string> kKinds{"google", "linear", "github", "microsoft", "slack", "fireflies"};
// Kinds whose connections are made through a consent page.
const std::vector<std::string> kOAuthKinds{"google", "linear", "github", "microsoft", "slack"};

// One space-separated string made of joined literals. The space that ends each piece matters:
// without it the last scope of one line and the first of the next would fuse into one word.
constexpr const char* kGoogleScopes =
    "openid email profile https://www.googleapis.com/auth/calendar "
    "https://www.googleapis.com/auth/contacts.readonly https://www.googleapis.com/auth/contacts.other.readonly "
    "https://www.googleapis.com/auth/directory.readonly";

bool contains(const std::vector<std::string>& list, const std::string& s) {
    return std::find(list.begin(), list.end(), s) != list.end();
}

// Calendar accounts are looked up by address in any case.
bool byAddress(const std::string& kind) { return kind == "google" || kind == "microsoft"; }

std::string localPart(const std::string& email) { return email.substr(0, email.find('@')); }

// "acme" of "ann@acme.example".
std::string domainLabel(const std::string& email) {
    const size_t at = email.find('@');
    const std::string domain = at == std::string::npos ? email : email.substr(at + 1);
    return alnum(domain.substr(0, domain.find('.')));
}

std::string capitalised(std::string s) {
    // toupper is undefined for negative values other than EOF, and a plain char can be negative
    // for UTF-8 bytes, hence the cast. The empty text is let through unchanged.
    if (!s.empty()) s[0] = char(std::toupper(static_cast<unsigned char>(s[0])));
    return s;
}

// A short stable id made of a text.
std::string idOf(const std::string& text) {
    // Ten hex digits of the hash. The same text gives the same id on every run, which is how
    // upsert recognises an account it has seen; a change of letter case in the text gives a
    // different id.
    std::string h = crypto::sha256Hex(text).substr(0, 10);
    for (char& c : h) c = char(std::toupper(static_cast<unsigned char>(c)));
    return h;
}

// Lifetimes in seconds, used by issue when the providerTokenTtl knob holds no number for the kind.
// Google and Microsoft take the last line, one hour.
std::int64_t defaultTtl(const std::string& kind) {
    if (kind == "github") return 8 * 3600;
    if (kind == "linear") return 24 * 3600;
    if (kind == "slack") return 12 * 3600;
    return 3600;
}

// A redirect the consent page may send a code to: plain HTTP to this machine.
bool isLoopbackRedirect(const std::string& uri) {
    const std::string prefix = "http://";
    if (uri.rfind(prefix, 0) != 0) return false;
    const std::string rest = uri.substr(prefix.size());
    const std::string authority = rest.substr(0, rest.find_first_of("/?#"));
    if (authority.find('@') != std::string::npos) return false;
    // With no port, rfind returns npos and the whole authority is kept. The IPv6 form "[::1]:5000"
    // leaves "[::1]", which matches neither accepted name and is refused.
    const std::string host = authority.substr(0, authority.rfind(':'));
    return lower(host) == "localhost" || host == "127.0.0.1";
}

}  // namespace

// Prepares the tables, the reset hook, the knobs and the routes. The route handlers capture this,
// so the Broker has to stay alive and in place for as long as requests can arrive.
Broker::Broker(DevServer& server, DevControl& dev, Accounts& accounts, Consent& consent)
    : m_server(server), m_dev(dev), m_accounts(accounts), m_consent(consent) {
    Database& db = server.db();
    // An existing table is kept as it is, so a column added here does not reach a database that
    // already has the table. profile and settings hold JSON text, created_at holds seconds, and
    // seq gives the order in which list returns the connections.
    db.exec(R"(CREATE TABLE IF NOT EXISTS connections (
        id TEXT PRIMARY KEY,
        user_id TEXT NOT NULL,
        provider TEXT NOT NULL,
        external_id TEXT NOT NULL,
        label TEXT NOT NULL,
        scope TEXT NOT NULL,
        status TEXT NOT NULL,
        profile TEXT NOT NULL,
        settings TEXT NOT NULL DEFAULT '{}',
        created_at INTEGER NOT NULL,
        seq INTEGER NOT NULL))");
    // One row per user, provider and outside account. Two users may each connect the same account
    // and get separate rows with separate ids.
    db.exec("CREATE UNIQUE INDEX IF NOT EXISTS connections_key ON connections (user_id, provider, external_id)");
    // A connection may have many live tokens at once, one row each. No foreign key ties them to
    // it, so remove has to delete them itself.
    db.exec(R"(CREATE TABLE IF NOT EXISTS provider_tokens (
        token_hash TEXT PRIMARY KEY,
        connection_id TEXT NOT NULL,
        scope TEXT NOT NULL,
        expires_at INTEGER NOT NULL))");
    // Rows belong to a user and not to a connection, so a watch list can be stored before Slack is
    // connected. position keeps the order in which the client sent the list.
    db.exec(R"(CREATE TABLE IF NOT EXISTS slack_watches (
        user_id TEXT NOT NULL,
        team_id TEXT NOT NULL,
        slack_user_id TEXT NOT NULL,
        position INTEGER NOT NULL))");
    // Refresh tokens planted through the dev route below, each good for one adoption: adopt
    // deletes the row it uses.
    db.exec(R"(CREATE TABLE IF NOT EXISTS legacy_tokens (
        token_hash TEXT PRIMARY KEY,
        kind TEXT NOT NULL,
        email TEXT NOT NULL,
        name TEXT NOT NULL))");
    // Unlike a legacy token, a key is not used up: firefliesKey reads the row and leaves it, so
    // the same key can connect again.
    db.exec(R"(CREATE TABLE IF NOT EXISTS fireflies_keys (
        key_hash TEXT PRIMARY KEY,
        email TEXT NOT NULL,
        name TEXT NOT NULL))");
    // Table names cannot be bound as SQL parameters, so they are joined in from this fixed list. A
    // table added above must be added here too, or its rows outlive a reset.
    dev.onReset([&db] {
        for (const char* table : {"connections", "provider_tokens", "slack_watches", "legacy_tokens", "fireflies_keys"})
            db.run(std::string("DELETE FROM ") + table);
    });

    // The first two knobs list kinds: a kind in providerUnavailable gets 503 from
    // requireAvailable, and one in providerError gets 502 from failIfProviderErrors.
    // providerTokenTtl maps a kind to seconds, so {"github": 60} makes GitHub tokens last a
    // minute.
    Knobs& knobs = dev.knobs();
    knobs.declare("providerUnavailable", Knobs::Kind::list, QJsonArray{});
    knobs.declare("providerError", Knobs::Kind::list, QJsonArray{});
    knobs.declare("providerTokenTtl", Knobs::Kind::object, QJsonObject{});
    knobs.declare("slackAuthTest", Knobs::Kind::choice, QStringLiteral("ok"),
                  {"ok", "invalid_auth", "account_inactive", "token_revoked"});

    // Codes, refresh tokens and keys stay out of the request log.
    dev.redactLoggedBodies([](const httplib::Request& req) -> std::optional<std::string> {
        // Four segments cover the start, connect, adopt and fireflies/key routes. The token, poll
        // and settings paths have five and end in nullopt. A new route that takes a secret at
        // another depth needs its own case here.
        const std::vector<std::string> path = pathSegments(req.target);
        if (path.size() == 4 && path[0] == "v1" && path[1] == "providers")
            return redactJsonMembers(req.body, {"code", "state", "refreshToken", "apiKey"});
        return std::nullopt;
    });

    Router& r = server.router();
    r.add("GET", "/v1/providers",
          [this](const httplib::Request& req, httplib::Response& res, const RouteParams&) { list(req, res); });
    r.add("POST", "/v1/providers/fireflies/key",
          [this](const httplib::Request& req, httplib::Response& res, const RouteParams&) { firefliesKey(req, res); });
    // The stand-in's Fireflies web page where a signed-in user gets an API key to paste into Plenwick.
    r.add("GET", "/_sim/fireflies/integrations",
          [](const httplib::Request&, httplib::Response& res, const RouteParams&) {
              sendHtml(res, 200, firefliesKeyPage("", ""));
          });
    r.add("POST", "/_sim/fireflies/integrations",
          [this](const httplib::Request& req, httplib::Response& res, const RouteParams&) {
              const auto fields = formFields(req.body);
              // A field the form did not send reads as empty text, so a missing name is stored as
              // empty and upsert later makes one from the address.
              const auto field = [&fields](const char* name) {
                  const auto it = fields.find(name);
                  return it == fields.end() ? std::string() : it->second;
              };
              // The address is normalised before it is checked and stored, because upsert hashes
              // it into the connection's external id. Two spellings that normalise alike therefore
              // lead to the same account.
              const std::string email = normalizedEmail(field("email"));
              const std::string name = trimmed(field("name"));
              if (!isValidEmail(email)) {
                  sendHtml(res, 400, firefliesKeyPage("", "Enter the e-mail address you sign in with."));
                  return;
              }
              // Each submitted form makes a fresh key and adds a row. Keys given earlier for the
              // same address go on working, and they all lead to the same external id.
              const std::string key = "ff_" + crypto::randomHex(16);
              m_server.db().run("INSERT OR REPLACE INTO fireflies_keys (key_hash, email, name) VALUES (?, ?, ?)",
                                {crypto::sha256Hex(key), email, name});
              sendHtml(res, 200, firefliesKeyPage(key, ""));
          });
    r.add("POST", "/v1/providers/:kind/start",
          [this](const httplib::Request& req, httplib::Response& res, const RouteParams& p) {
              start(req, res, p["kind"]);
          });
    r.add("POST", "/v1/providers/:kind/connect",
          [this](const httplib::Request& req, httplib::Response& res, const RouteParams& p) {
              connect(req, res, p["kind"]);
          });
    r.add("POST", "/v1/providers/:kind/adopt",
          [this](const httplib::Request& req, httplib::Response& res, const RouteParams& p) {
              adopt(req, res, p["kind"]);
          });
    r.add("POST", "/v1/providers/:kind/:id/token",
          [this](const httplib::Request& req, httplib::Response& res, const RouteParams& p) {
              token(req, res, p["kind"], p["id"]);
          });
    r.add("POST", "/v1/providers/:kind/:id/poll",
          [this](const httplib::Request& req, httplib::Response& res, const RouteParams& p) {
              poll(req, res, p["kind"], p["id"]);
          });
    r.add("PATCH", "/v1/providers/:kind/:id/settings",
          [this](const httplib::Request& req, httplib::Response& res, const RouteParams& p) {
              settings(req, res, p["kind"], p["id"]);
          });
    r.add("DELETE", "/v1/providers/:kind/:id",
          [this](const httplib::Request& req, httplib::Response& res, const RouteParams& p) {
              remove(req, res, p["kind"], p["id"]);
          });
    r.add("PUT", "/v1/slack/watches",
          [this](const httplib::Request& req, httplib::Response& res, const RouteParams&) { watches(req, res); });

    // The id here is the row's own "conn_" id, while the /v1 routes take the external id. run
    // returns the number of rows changed, so 0 means there is no such connection. Setting
    // "needs_reauth" is what makes find, connectionOf and tokenOwner turn the connection away.
    dev.route("POST", "/_dev/connections/:id/status",
              [this](const httplib::Request& req, httplib::Response& res, const RouteParams& p) {
                  const std::string status = requireString(jsonBody(req), "status");
                  if (m_server.db().run("UPDATE connections SET status = ? WHERE id = ?", {status, p["id"]}) == 0)
                      throw HttpError(404, "not_found", "No such connection.");
                  sendNoContent(res);
              });
    dev.route("POST", "/_dev/sim/legacy-tokens",
              [this](const httplib::Request& req, httplib::Response& res, const RouteParams&) {
                  const QJsonObject body = jsonBody(req);
                  const std::string kind = requireString(body, "kind");
                  requireKind(kind);
                  const std::string email = normalizedEmail(requireString(body, "email"));
                  if (!isValidEmail(email)) throw HttpError(400, "bad_request", "\"email\" must be an address.");
                  // The refresh token is hashed exactly as sent, and adopt does the same, so a
                  // stray space on one side would make the hashes differ. Planting the same token
                  // again replaces its kind, address and name.
                  m_server.db().run(
                      "INSERT OR REPLACE INTO legacy_tokens (token_hash, kind, email, name) "
                      "VALUES (?, ?, ?, ?)",
                      {crypto::sha256Hex(requireString(body, "refreshToken")), kind, email,
                       trimmed(optionalString(body, "name"))});
                  sendNoContent(res);
              });
    dev.route("POST", "/_dev/sim/fireflies/keys",
              [this](const httplib::Request& req, httplib::Response& res, const RouteParams&) {
                  const QJsonObject body = jsonBody(req);
                  const std::string email = normalizedEmail(requireString(body, "email"));
                  if (!isValidEmail(email)) throw HttpError(400, "bad_request", "\"email\" must be an address.");
                  // The key is trimmed before hashing, as firefliesKey trims the one a user
                  // pastes. The two must stay alike or a planted key would not be found.
                  m_server.db().run("INSERT OR REPLACE INTO fireflies_keys (key_hash, email, name) VALUES (?, ?, ?)",
                                    {crypto::sha256Hex(trimmed(requireString(body, "apiKey"))), email,
                                     trimmed(optionalString(body, "name"))});
                  sendNoContent(res);
              });
    dev.route(
        "GET", "/_dev/slack/watches", [this](const httplib::Request& req, httplib::Response& res, const RouteParams&) {
            // An unknown user gets 404, while a known user without watches gets an empty list.
            const std::optional<std::string> user = m_accounts.findUser(req.get_param_value("user"));
            if (!user) throw HttpError(404, "not_found", "No such user.");
            QJsonArray list;
            for (const Row& row : m_server.db().query(
                     "SELECT team_id, slack_user_id FROM slack_watches WHERE user_id = ? ORDER BY position", {*user}))
                list.append(QJsonObject{{QStringLiteral("teamId"), q(row.text(0))},
                                        {QStringLiteral("userId"), q(row.text(1))}});
            sendJson(res, 200, QJsonObject{{QStringLiteral("watches"), list}});
        });
}

// ---- helpers -----------------------------------------------------------------------

std::optional<Broker::ConnectionRef> Broker::tokenOwner(const std::string& token, const std::string& provider) {
    if (token.empty()) return std::nullopt;
    // The scope comes from the token's row, so a token keeps what it was issued with even if the
    // connection's scope changes later. Expiry is strict: a token that expires at second 1000 is
    // refused from second 1000 on. Because status is read on each call, "needs_reauth" stops every
    // token of the connection at once without deleting any.
    const auto row = m_server.db().one(
        "SELECT c.id, c.user_id, c.external_id, t.scope FROM provider_tokens t JOIN connections c ON c.id = t.connection_id "
        "WHERE t.token_hash = ? AND t.expires_at > ? AND c.provider = ? AND c.status != 'needs_reauth'",
        {crypto::sha256Hex(token), nowSeconds(), provider});
    if (!row) return std::nullopt;
    return ConnectionRef{row->text(0), row->text(1), provider, row->text(2), row->text(3)};
}

std::optional<Broker::ConnectionRef> Broker::connectionOf(const std::string& userId, const std::string& provider,
                                                          const std::string& externalId) {
    const std::optional<Connection> c = lookup(userId, provider, externalId);
    // A missing connection and one that needs to be connected again look the same to the caller:
    // none.
    if (!c || c->status == "needs_reauth") return std::nullopt;
    return refOf(*c);
}

// Runs the reader registered for the provider and returns its counts. A provider without one is no
// error; it gives default counts.
Broker::MirrorCounts Broker::mirror(const ConnectionRef& c) {
    const auto it = m_mirrors.find(c.provider);
    if (it == m_mirrors.end()) return {};
    return it->second(c);
}

void Broker::requireKind(const std::string& kind) {
    if (!contains(kKinds, kind)) throw HttpError(404, "not_found", "The broker knows no provider \"" + kind + "\".");
}

// The kind is checked first, so an unknown name gets 404 and just a known one can get 503.
void Broker::requireAvailable(const std::string& kind) {
    requireKind(kind);
    if (contains(m_dev.knobs().list("providerUnavailable"), kind))
        throw HttpError(503, "provider_unavailable", capitalised(kind) + " isn't configured on this server.");
}

// Handlers call this after the request itself has been checked and before they write, so a bad
// request still gets its own error and a simulated provider failure stores no connection or token.
void Broker::failIfProviderErrors(const std::string& kind) {
    if (contains(m_dev.knobs().list("providerError"), kind))
        throw HttpError(502, "provider_error", capitalised(kind) + " returned an error.");
}

std::optional<Broker::Connection> Broker::lookup(const std::string& userId, const std::string& kind,
                                                 const std::string& id) {
    const auto row = m_server.db().one(
        "SELECT id, external_id, label, scope, status, profile, created_at FROM connections "
        "WHERE user_id = ? AND provider = ? AND (external_id = ? OR (? AND lower(external_id) = lower(?)))",
        {userId, kind, id, std::int64_t(byAddress(kind)), id});
    if (!row) return std::nullopt;
    Connection c;
    c.id = row->text(0);
    c.userId = userId;
    c.provider = kind;
    c.externalId = row->text(1);
    c.label = row->text(2);
    c.scope = row->text(3);
    c.status = row->text(4);
    // Text that does not parse as a JSON object gives an empty profile and no error.
    c.profile = QJsonDocument::fromJson(QByteArray::fromStdString(row->text(5))).object();
    c.createdAt = row->integer(6);
    return c;
}

// The lookup for endpoints: failures become 404 or 409 instead of none. remove passes false for
// mustBeActive so that a connection needing a new sign-in can still be deleted.
Broker::Connection Broker::find(const std::string& userId, const std::string& kind, const std::string& id,
                                bool mustBeActive) {
    requireKind(kind);
    std::optional<Connection> c = lookup(userId, kind, id);
    if (!c) throw HttpError(404, "not_found", "There is no such connection.");
    if (mustBeActive && c->status == "needs_reauth")
        throw HttpError(409, "reauth_required", capitalised(kind) + " needs to be connected again.");
    return *c;
}

// Turns an address and a name into a stored, active connection. The kind must have been checked
// already, since the last branch takes whatever the others did not. created is written just when a
// row is added, so callers set it to false first; it may be null.
Broker::Connection Broker::upsert(const std::string& userId, const std::string& kind, const std::string& email,
                                  const std::string& name, const httplib::Request& req, bool* created) {
    const std::string base = requestBase(req, m_server.baseUrl());
    const std::string who = name.empty() ? capitalised(localPart(email)) : name;
    Connection c;
    c.userId = userId;
    c.provider = kind;
    // p refers to the profile inside c, so the assignments in the branches below fill the
    // connection that is stored and returned.
    QJsonObject& p = c.profile;
    if (kind == "google" || kind == "microsoft") {
        c.externalId = email;
        c.label = who;
        c.scope = kind == "google" ? kGoogleScopes : "Calendars.ReadWrite offline_access";
        p = {{QStringLiteral("email"), q(email)}, {QStringLiteral("name"), q(who)}};
        if (kind == "google")
            p.insert(QStringLiteral("picture"), q(base + "/_sim/assets/google/" + alnum(email) + ".png"));
    } else if (kind == "github") {
        const std::string login = alnum(localPart(email));
        c.externalId = "gh_" + idOf(email);
        c.label = login;
        c.scope = "repo read:user";
        p = {{QStringLiteral("login"), q(login)},
             {QStringLiteral("name"), q(who)},
             {QStringLiteral("email"), q(email)},
             {QStringLiteral("avatarUrl"), q(base + "/_sim/assets/github/" + login + ".png")},
             {QStringLiteral("htmlUrl"), q(base + "/_sim/github-web/" + login)}};
    } else if (kind == "linear") {
        const std::string org = domainLabel(email);
        const std::string viewer = "usr_" + idOf(email);
        const std::string orgId = "org_" + idOf(org);
        c.externalId = orgId + "_" + viewer;
        c.label = capitalised(org);
        c.scope = "read write";
        p = {{QStringLiteral("viewerId"), q(viewer)},
             {QStringLiteral("viewerName"), q(who)},
             {QStringLiteral("viewerEmail"), q(email)},
             {QStringLiteral("organizationId"), q(orgId)},
             {QStringLiteral("organizationName"), q(capitalised(org))},
             {QStringLiteral("organizationURLKey"), q(org)},
             {QStringLiteral("organizationLogoUrl"), q(base + "/_sim/assets/linear/" + org + ".png")}};
    } else if (kind == "slack") {
        const std::string team = domainLabel(email);
        // Team and user are joined by "|", so colleagues at one domain share the "T" half and
        // differ in the "U" half.
        c.externalId = "T" + idOf(team) + "|U" + idOf(email);
        c.label = capitalised(team);
        c.scope = "reactions:read channels:history chat:write";
        p = {{QStringLiteral("name"), q(who)},
             {QStringLiteral("email"), q(email)},
             {QStringLiteral("teamIconUrl"), q(base + "/_sim/assets/slack/" + team + ".png")}};
    } else {  // fireflies
        // No scope is set here. The column takes the empty text, and connectionJson leaves the
        // member out of its answer.
        c.externalId = "ff_" + idOf(email);
        c.label = email;
        p = {{QStringLiteral("email"), q(email)}, {QStringLiteral("name"), q(who)}};
    }

    Database& db = m_server.db();
    // A savepoint can nest, which this needs: adopt calls upsert with a transaction already open,
    // while connect and firefliesKey call it without one.
    Savepoint sp(db);
    if (const std::optional<Connection> existing = lookup(userId, kind, c.externalId)) {
        // The same account again: updated in place, first creation kept.
        c.id = existing->id;
        c.createdAt = existing->createdAt;
        // Setting the status back to active is what ends "needs_reauth". The row's id stays, so
        // unexpired tokens still point to it, and settings is left out so the user's selection
        // survives a reconnect.
        db.run("UPDATE connections SET label = ?, scope = ?, status = 'active', profile = ? WHERE id = ?",
               {c.label, c.scope, QJsonDocument(c.profile).toJson(QJsonDocument::Compact).toStdString(), c.id});
    } else {
        if (created) *created = true;
        c.id = "conn_" + crypto::randomHex(8);
        c.createdAt = nowSeconds();
        // The first connection gets 1 and later ones one more than the highest left. created_at
        // counts whole seconds and could not order two connections made within the same second.
        const auto seq = db.one("SELECT COALESCE(MAX(seq), 0) + 1 FROM connections");
        db.run(
            "INSERT INTO connections (id, user_id, provider, external_id, label, scope, status, profile, created_at, seq) "
            "VALUES (?, ?, ?, ?, ?, ?, 'active', ?, ?, ?)",
            {c.id, userId, kind, c.externalId, c.label, c.scope,
             QJsonDocument(c.profile).toJson(QJsonDocument::Compact).toStdString(), c.createdAt, seq->integer(0)});
    }
    sp.release();
    c.status = "active";
    return c;
}

Broker::Issued Broker::issue(const Connection& c) {
    // A missing kind gives an undefined value, which is not a number, so the default applies. A
    // number is cut to whole seconds. With 0 the token is expired from the start, because
    // tokenOwner asks for an expiry later than now.
    const QJsonValue configured = m_dev.knobs().object("providerTokenTtl").value(q(c.provider));
    const std::int64_t ttl = configured.isDouble() ? std::int64_t(configured.toDouble()) : defaultTtl(c.provider);
    Issued t{crypto::randomToken(), nowSeconds() + ttl, c.scope};
    // Kept only as a hash: the plain token lives in this answer alone.
    m_server.db().run("INSERT INTO provider_tokens (token_hash, connection_id, scope, expires_at) VALUES (?, ?, ?, ?)",
                      {crypto::sha256Hex(t.token), c.id, t.scope, t.expiresAt});
    return t;
}

// The answer leaves out the owner's user id and the stored settings. Label and scope appear just
// when they have text.
QJsonObject Broker::connectionJson(const Connection& c) const {
    QJsonObject o{{QStringLiteral("id"), q(c.id)},
                  {QStringLiteral("provider"), q(c.provider)},
                  {QStringLiteral("externalId"), q(c.externalId)},
                  {QStringLiteral("status"), q(c.status)},
                  {QStringLiteral("profile"), c.profile},
                  {QStringLiteral("createdAt"), q(isoTime(c.createdAt))}};
    if (!c.label.empty()) o.insert(QStringLiteral("label"), q(c.label));
    if (!c.scope.empty()) o.insert(QStringLiteral("scope"), q(c.scope));
    return o;
}

QJsonObject Broker::tokenJson(const Issued& t) {
    return {{QStringLiteral("accessToken"), q(t.token)},
            {QStringLiteral("expiresAt"), q(isoTime(t.expiresAt))},
            {QStringLiteral("scope"), q(t.scope)}};
}

// ---- endpoints -----------------------------------------------------------------------

void Broker::start(const httplib::Request& req, httplib::Response& res, const std::string& kind) {
    const Accounts::Caller caller = m_accounts.authenticate(req);
    requireAvailable(kind);
    // Of the known kinds this stops just Fireflies, which has no consent page and goes through
    // firefliesKey.
    if (!contains(kOAuthKinds, kind))
        throw HttpError(400, "bad_request", "Connect " + capitalised(kind) + " with its API key.");
    const QJsonObject body = jsonBody(req);
    const std::string deviceId = requireString(body, "deviceId");
    const std::string redirectUri = requireString(body, "redirectUri");
    const std::string loginHint = optionalString(body, "loginHint");
    // Codes go back to this machine only.
    if (!isLoopbackRedirect(redirectUri))
        throw HttpError(400, "invalid_redirect_uri", "The redirect address must be plain HTTP to this machine.");
    // The caller's user id is handed over with the flow so that connect can compare it with
    // whoever redeems the code.
    const std::string state = m_consent.begin(kind, deviceId, redirectUri, loginHint, caller.userId);
    sendJson(res, 200,
             QJsonObject{{QStringLiteral("authorizeUrl"), q(m_consent.authorizeUrl(req, kind, state, loginHint))},
                         {QStringLiteral("state"), q(state)}});
}

void Broker::connect(const httplib::Request& req, httplib::Response& res, const std::string& kind) {
    const Accounts::Caller caller = m_accounts.authenticate(req);
    requireAvailable(kind);
    const QJsonObject body = jsonBody(req);
    const std::string code = requireString(body, "code");
    const std::string state = requireString(body, "state");
    const std::string deviceId = requireString(body, "deviceId");
    const Consent::Redeemed redeemed = m_consent.redeem(kind, state, code, deviceId);
    // A flow belongs to the user who started it.
    if (redeemed.userId != caller.userId)
        throw HttpError(400, "invalid_state", "This sign-in was started by another account. Start again.");
    // This runs after the code is redeemed but before upsert, so a simulated failure leaves no new
    // connection behind.
    failIfProviderErrors(kind);
    bool created = false;
    const Connection c = upsert(caller.userId, kind, redeemed.identity.email, redeemed.identity.name, req, &created);
    const Issued t = issue(c);
    // Listeners run once the row and token are stored and before the first mirror. created tells
    // them a new connection from a reconnected one.
    for (const auto& f : m_connected) f(refOf(c), created);
    mirror(refOf(c));
    sendJson(res, 200,
             QJsonObject{{QStringLiteral("connection"), connectionJson(c)}, {QStringLiteral("token"), tokenJson(t)}});
}

void Broker::token(const httplib::Request& req, httplib::Response& res, const std::string& kind,
                   const std::string& id) {
    const Accounts::Caller caller = m_accounts.authenticate(req);
    requireAvailable(kind);
    const QJsonObject body = jsonBody(req);
    // The member is checked for its type alone. Its value changes nothing, since a new token is
    // issued either way.
    if (body.contains(QStringLiteral("force")) && !body.value(QStringLiteral("force")).isBool())
        throw HttpError(400, "bad_request", "\"force\" must be true or false.");
    const Connection c = find(caller.userId, kind, id, true);
    failIfProviderErrors(kind);
    // Tokens are kept only as hashes, so every call issues a new one; older ones
    // stay good until they expire.
    sendJson(res, 200, tokenJson(issue(c)));
}

void Broker::adopt(const httplib::Request& req, httplib::Response& res, const std::string& kind) {
    const Accounts::Caller caller = m_accounts.authenticate(req);
    requireAvailable(kind);
    const QJsonObject body = jsonBody(req);
    const std::string refreshToken = requireString(body, "refreshToken");
    Database& db = m_server.db();
    // Looking up the refresh token, deleting it, storing the connection and issuing the token
    // belong to one transaction, so the refresh token is not spent unless the caller's connection
    // is saved with it. The mirror waits until after the commit.
    Transaction tx(db);
    // The kind is part of the match: a token planted for Google but sent to GitHub's adopt route
    // gets 409 and stays stored.
    const auto row = db.one("SELECT email, name FROM legacy_tokens WHERE token_hash = ? AND kind = ?",
                            {crypto::sha256Hex(refreshToken), kind});
    if (!row) throw HttpError(409, "reauth_required", "That refresh token is not valid any more.");
    db.run("DELETE FROM legacy_tokens WHERE token_hash = ?", {crypto::sha256Hex(refreshToken)});
    const Connection c = upsert(caller.userId, kind, row->text(0), row->text(1), req);
    const Issued t = issue(c);
    tx.commit();
    mirror(refOf(c));
    sendJson(res, 200,
             QJsonObject{{QStringLiteral("connection"), connectionJson(c)}, {QStringLiteral("token"), tokenJson(t)}});
}

void Broker::poll(const httplib::Request& req, httplib::Response& res, const std::string& kind, const std::string& id) {
    // Taken before authentication, so durationMs covers the whole handler up to the answer. The
    // steady clock is unaffected by changes to the system time.
    const auto began = std::chrono::steady_clock::now();
    const Accounts::Caller caller = m_accounts.authenticate(req);
    requireAvailable(kind);
    const QJsonObject body = jsonBody(req);
    if (body.contains(QStringLiteral("calendarIds"))) {
        const QJsonValue ids = body.value(QStringLiteral("calendarIds"));
        const QJsonArray list = ids.toArray();
        // toArray gives an empty array for other types, and all_of is true for an empty one, so a
        // plain string would pass without the isArray test. A real empty list is accepted.
        if (!ids.isArray() || !std::all_of(list.begin(), list.end(), [](const QJsonValue& v) { return v.isString(); }))
            throw HttpError(400, "bad_request", "\"calendarIds\" must be a list of strings.");
    }
    const Connection c = find(caller.userId, kind, id, true);
    failIfProviderErrors(kind);
    // The provider is read now, before the answer: the next feed pull sees every write made before the poll.
    const MirrorCounts counts = mirror(refOf(c));
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
    sendJson(res, 200,
             QJsonObject{{QStringLiteral("polled"), true},
                         {QStringLiteral("calendars"), counts.calendars},
                         {QStringLiteral("events"), counts.events},
                         {QStringLiteral("issues"), counts.issues},
                         {QStringLiteral("durationMs"), ms}});
}

void Broker::settings(const httplib::Request& req, httplib::Response& res, const std::string& kind,
                      const std::string& id) {
    const Accounts::Caller caller = m_accounts.authenticate(req);
    // This one test answers 404 both for unknown kinds and for known ones without settings.
    if (kind != "linear" && kind != "github") throw HttpError(404, "not_found", "No settings for " + kind + ".");
    const QJsonObject body = jsonBody(req);
    const auto isStringList = [](const QJsonValue& v) {
        const QJsonArray a = v.toArray();
        return v.isArray() && std::all_of(a.begin(), a.end(), [](const QJsonValue& e) { return e.isString(); });
    };
    // Built from the named members alone, so others in the body are dropped. It replaces the old
    // settings whole: a Linear request without teamIds removes an earlier teamIds.
    QJsonObject stored;
    if (kind == "linear") {
        // A missing member is undefined and fails isBool, which makes this one required. The two
        // lists after it are checked just if present.
        if (!body.value(QStringLiteral("onlyAssignedToMe")).isBool())
            throw HttpError(400, "bad_request", "\"onlyAssignedToMe\" must be true or false.");
        for (const char* key : {"teamIds", "stateNames"})
            if (body.contains(QLatin1String(key)) && !isStringList(body.value(QLatin1String(key))))
                throw HttpError(400, "bad_request", std::string("\"") + key + "\" must be a list of strings.");
        for (const char* key : {"onlyAssignedToMe", "teamIds", "stateNames"})
            if (body.contains(QLatin1String(key))) stored.insert(QLatin1String(key), body.value(QLatin1String(key)));
    } else {
        // All four switches must be sent, and so must repos, though its list may be empty.
        for (const char* key : {"assigned", "reviewRequested", "authored", "mentioned"}) {
            if (!body.value(QLatin1String(key)).isBool())
                throw HttpError(400, "bad_request", std::string("\"") + key + "\" must be true or false.");
            stored.insert(QLatin1String(key), body.value(QLatin1String(key)));
        }
        if (!isStringList(body.value(QStringLiteral("repos"))))
            throw HttpError(400, "bad_request", "\"repos\" must be a list of strings.");
        stored.insert(QStringLiteral("repos"), body.value(QStringLiteral("repos")));
    }
    const Connection c = find(caller.userId, kind, id, true);
    // The settings are saved before mirror runs because the reference passed to it does not carry
    // them.
    m_server.db().run("UPDATE connections SET settings = ? WHERE id = ?",
                      {QJsonDocument(stored).toJson(QJsonDocument::Compact).toStdString(), c.id});
    // The mirror follows the new selection at once.
    mirror(refOf(c));
    sendNoContent(res);
}

void Broker::firefliesKey(const httplib::Request& req, httplib::Response& res) {
    const Accounts::Caller caller = m_accounts.authenticate(req);
    requireAvailable("fireflies");
    const std::string key = trimmed(requireString(jsonBody(req), "apiKey"));
    const auto row =
        m_server.db().one("SELECT email, name FROM fireflies_keys WHERE key_hash = ?", {crypto::sha256Hex(key)});
    // A key that matches no stored hash is a 400 and not a 409: the user has to paste another key,
    // and there may be no connection yet to renew.
    if (!row)
        throw HttpError(400, "invalid_key",
                        "That key didn't work — copy it again from Fireflies › Integrations › Fireflies API.");
    bool created = false;
    const Connection c = upsert(caller.userId, "fireflies", row->text(0), row->text(1), req, &created);
    for (const auto& f : m_connected) f(refOf(c), created);
    mirror(refOf(c));
    // The answer holds the connection without a token, unlike those of connect and adopt.
    sendJson(res, 200, QJsonObject{{QStringLiteral("connection"), connectionJson(c)}});
}

void Broker::list(const httplib::Request& req, httplib::Response& res) {
    const Accounts::Caller caller = m_accounts.authenticate(req);
    QJsonArray out;
    // The query gives the order and lookup the full record. Connections that need a new sign-in
    // are listed too, so a client can see their status.
    for (const Row& row : m_server.db().query(
             "SELECT provider, external_id FROM connections WHERE user_id = ? ORDER BY seq", {caller.userId}))
        if (const std::optional<Connection> c = lookup(caller.userId, row.text(0), row.text(1)))
            out.append(connectionJson(*c));
    sendJson(res, 200, QJsonObject{{QStringLiteral("connections"), out}});
}

void Broker::remove(const httplib::Request& req, httplib::Response& res, const std::string& kind,
                    const std::string& id) {
    const Accounts::Caller caller = m_accounts.authenticate(req);
    // Availability is not checked, so a user can disconnect a provider that is switched off. An
    // unknown kind still gets 404 from find.
    const Connection c = find(caller.userId, kind, id, false);
    Database& db = m_server.db();
    Transaction tx(db);
    db.run("DELETE FROM provider_tokens WHERE connection_id = ?", {c.id});
    db.run("DELETE FROM connections WHERE id = ?", {c.id});
    tx.commit();
    // Called after the commit, when the row is already gone, so listeners must work from the
    // reference, which is made from the copy read earlier.
    for (const auto& f : m_removed) f(refOf(c));
    sendNoContent(res);
}

void Broker::watches(const httplib::Request& req, httplib::Response& res) {
    const Accounts::Caller caller = m_accounts.authenticate(req);
    const QJsonObject body = jsonBody(req);
    const QJsonValue list = body.value(QStringLiteral("watches"));
    if (!list.isArray()) throw HttpError(400, "bad_request", "\"watches\" must be a list.");
    std::vector<std::pair<std::string, std::string>> pairs;
    // Every pair is checked and collected before the transaction opens, so one malformed entry at
    // the end leaves the stored list as it was.
    for (const QJsonValue v : list.toArray()) {
        const QJsonObject o = v.toObject();
        if (!v.isObject() || !o.value(QStringLiteral("teamId")).isString() ||
            !o.value(QStringLiteral("userId")).isString())
            throw HttpError(400, "bad_request", "Each watch needs \"teamId\" and \"userId\".");
        pairs.emplace_back(o.value(QStringLiteral("teamId")).toString().toStdString(),
                           o.value(QStringLiteral("userId")).toString().toStdString());
    }
    Database& db = m_server.db();
    Transaction tx(db);
    // The new list replaces the old one, and an empty list clears it. Positions count from 0 in
    // the order sent, and a pair sent twice is stored twice.
    db.run("DELETE FROM slack_watches WHERE user_id = ?", {caller.userId});
    std::int64_t position = 0;
    for (const auto& [team, user] : pairs)
        db.run("INSERT INTO slack_watches (user_id, team_id, slack_user_id, position) VALUES (?, ?, ?, ?)",
               {caller.userId, team, user, position++});
    tx.commit();
    sendNoContent(res);
}

}  // namespace devserver
