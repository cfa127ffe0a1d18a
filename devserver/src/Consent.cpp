/*
 * Runs a simulated OAuth consent step in which one database row per sign-in carries all progress
 * between otherwise independent requests. A row is created by begin, marked by open when the
 * browser reaches the page, given a code hash and identity by grant, and used up by redeem. Both
 * page handlers call pending before open, because open checks neither expiry nor flow. Handlers,
 * knobs and tables are all set up in the constructor, so the server and dev control it receives
 * must already be usable.
 */
#include "Consent.h"

#include "Crypto.h"
#include "Validation.h"

#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>
#include <optional>

namespace devserver {

namespace {

const std::string kDefaultIdentity = "dev@plenwick.test";

// Shared by pending, which sees an existing code, and grant, which loses the update, so both ways
// of answering late look the same to the browser.
HttpError alreadyAnswered() {
    return HttpError(409, "already_answered", "This sign-in was already answered. Go back to Plenwick.");
}

// The page for a state that can no longer be answered.
void sendClosedPage(httplib::Response& res, const HttpError& e) {
    // Any status other than 409 and 429 falls through to the expired title, which covers the 400
    // that pending throws.
    const char* title = e.status == 409   ? "Sign-in already answered"
                        : e.status == 429 ? "Too many sign-ins"
                                          : "Sign-in link expired";
    sendHtml(res, e.status, htmlPage(title, "<p>" + htmlEscape(e.message) + "</p>"));
}

}  // namespace

// The route handlers registered here capture this, so the object has to stay alive for as long as
// requests can reach them.
Consent::Consent(DevServer& server, DevControl& dev) : m_server(server), m_dev(dev) {
    Database& db = server.db();
    // A null code_hash means nobody has consented yet; grant fills it together with the two
    // identity columns. A null user_id marks a sign-in started without an account.
    db.exec(R"(CREATE TABLE IF NOT EXISTS oauth_states (
        state TEXT PRIMARY KEY,
        flow TEXT NOT NULL,
        user_id TEXT,
        device_id TEXT NOT NULL,
        redirect_uri TEXT NOT NULL,
        login_hint TEXT NOT NULL,
        code_hash TEXT,
        identity_email TEXT,
        identity_name TEXT,
        created_at INTEGER NOT NULL,
        consumed INTEGER NOT NULL DEFAULT 0))");
    // Who started a sign-in, for the cap on each client's waiting ones.
    bool haveClient = false;
    // CREATE TABLE IF NOT EXISTS leaves an existing table as it is, so a database lacking this
    // column needs the ALTER. SQLite has no ADD COLUMN IF NOT EXISTS, hence the look through
    // table_info, where field 1 is the column name.
    for (const Row& column : db.query("PRAGMA table_info(oauth_states)"))
        if (column.text(1) == "client") haveClient = true;
    if (!haveClient) db.exec("ALTER TABLE oauth_states ADD COLUMN client TEXT");
    // When the browser first opened the flow; opened flows are never pushed out by starts.
    bool haveOpened = false;
    for (const Row& column : db.query("PRAGMA table_info(oauth_states)"))
        if (column.text(1) == "opened_at") haveOpened = true;
    // Rows that were there before the column get NULL, so they count as unopened and can be pushed
    // out by new starts.
    if (!haveOpened) db.exec("ALTER TABLE oauth_states ADD COLUMN opened_at INTEGER");
    db.exec(R"(CREATE TABLE IF NOT EXISTS sim_identities (
        email TEXT PRIMARY KEY,
        name TEXT NOT NULL))");
    // After a reset, states already handed out no longer match a row and are answered as expired.
    dev.onReset([&db] {
        db.run("DELETE FROM oauth_states");
        db.run("DELETE FROM sim_identities");
    });

    Knobs& knobs = dev.knobs();
    knobs.declare("autoConsent", Knobs::Kind::flag, false);
    knobs.declare("consentIdentity", Knobs::Kind::object, QJsonObject{});
    knobs.declare("consentAnyIdentity", Knobs::Kind::flag, false);

    dev.route("POST", "/_dev/sim/identities",
              [this](const httplib::Request& req, httplib::Response& res, const RouteParams&) {
                  const QJsonObject body = jsonBody(req);
                  const std::string email = normalizedEmail(requireString(body, "email"));
                  const std::string name = trimmed(optionalString(body, "name"));
                  if (!isValidEmail(email) || name.size() > kMaxNameBytes)
                      throw HttpError(400, "bad_request", "An identity needs a valid \"email\" and a short \"name\".");
                  // Posting a known email again replaces its name, even with an empty one, instead
                  // of failing on the primary key.
                  m_server.db().run(
                      "INSERT INTO sim_identities (email, name) VALUES (?, ?) "
                      "ON CONFLICT(email) DO UPDATE SET name = excluded.name",
                      {email, name});
                  QJsonArray list;
                  // The reply is the whole sign-in choice, so it also holds the default and the
                  // configured identity, not just the seeded rows.
                  for (const Identity& who : offered("signin"))
                      list.append(QJsonObject{{QStringLiteral("email"), QString::fromStdString(who.email)},
                                              {QStringLiteral("name"), QString::fromStdString(who.name)}});
                  sendJson(res, 200, QJsonObject{{QStringLiteral("identities"), list}});
              });

    server.router().add(
        "GET", "/_sim/oauth/:flow/authorize",
        [this](const httplib::Request& req, httplib::Response& res, const RouteParams& p) {
            const std::string flow = p["flow"];
            const std::string state = req.get_param_value("state");
            Pending pend;
            try {
                // The order matters: open would mark an expired or already answered state too, so
                // pending has to reject those first.
                pend = pending(flow, state);
                open(state);
            } catch (const HttpError& e) {
                sendClosedPage(res, e);
                return;
            }
            if (m_dev.knobs().flag("autoConsent")) {
                std::string code;
                try {
                    // The state was unanswered a moment ago, but another request may have answered
                    // it since; grant then throws and the page shows 409 instead of redirecting.
                    code = grant(flow, state, defaultIdentity(flow, pend.loginHint));
                } catch (const HttpError& e) {
                    sendClosedPage(res, e);
                    return;
                }
                // The target is the URI stored by begin. The redirect_uri in the page's own query
                // string is not read, so editing it does not change where the code goes.
                res.set_redirect(
                    withQuery(pend.redirectUri, "code=" + percentEncode(code) + "&state=" + percentEncode(state)), 302);
                return;
            }
            const Identity who = defaultIdentity(flow, pend.loginHint);
            std::string choices;
            if (m_dev.knobs().flag("consentAnyIdentity")) {
                choices = "<p><label>Email <input name=\"email\" value=\"" + htmlEscape(who.email) +
                          "\"></label></p><p><label>Name <input name=\"name\" value=\"" + htmlEscape(who.name) +
                          "\"></label></p>";
            } else {
                // The radio value carries just the email; the POST handler looks the name up again
                // in the offered list.
                for (const Identity& option : offered(flow))
                    choices +=
                        "<p><label><input type=\"radio\" name=\"email\" value=\"" + htmlEscape(option.email) + "\"" +
                        (option.email == normalizedEmail(who.email) ? " checked" : "") + "> " +
                        htmlEscape(option.name.empty() ? option.email : option.name + " (" + option.email + ")") +
                        "</label></p>";
            }
            // The form has no action, so the browser posts to the page's own path and the flow
            // stays in the URL. The state travels in the hidden field, the one place the POST
            // handler reads it from.
            sendHtml(res, 200,
                     htmlPage("Sign in with the stand-in",
                              "<p>Plenwick wants to use this account (" + htmlEscape(flow) +
                                  ").</p><form method=\"post\">"
                                  "<input type=\"hidden\" name=\"state\" value=\"" +
                                  htmlEscape(state) + "\">" + choices +
                                  "<button name=\"decision\" value=\"allow\">Allow</button> "
                                  "<button name=\"decision\" value=\"deny\">Deny</button></form>"));
        });

    server.router().add(
        "POST", "/_sim/oauth/:flow/authorize",
        [this](const httplib::Request& req, httplib::Response& res, const RouteParams& p) {
            const std::string flow = p["flow"];
            // The page's own form, posted from this server's origin (a foreign
            // origin was refused before routing); nothing else is read.
            std::string type = req.get_header_value("Content-Type");
            // Parameters are cut off, so "application/x-www-form-urlencoded; charset=UTF-8" still
            // matches. Without a semicolon find returns npos and substr keeps the whole value.
            type = trimmed(type.substr(0, type.find(';')));
            // The cast is needed because std::tolower is undefined for negative values, which a
            // plain char can hold for non-ASCII bytes.
            for (char& c : type) c = char(std::tolower(static_cast<unsigned char>(c)));
            if (type != "application/x-www-form-urlencoded") {
                sendHtml(res, 415, htmlPage("Unsupported form", "<p>Submit the consent form itself.</p>"));
                return;
            }
            const auto fields = formFields(req.body);
            // A missing field reads as an empty string, so a form without a state fails in pending
            // like any unknown state.
            const auto field = [&](const char* name) {
                const auto it = fields.find(name);
                return it == fields.end() ? std::string() : it->second;
            };
            const std::string state = field("state");
            Pending pend;
            try {
                // Checked again because the state may have expired or been answered while the page
                // was on screen. The open call matters for a form posted without fetching the page
                // first; otherwise it does nothing.
                pend = pending(flow, state);
                open(state);
            } catch (const HttpError& e) {
                sendClosedPage(res, e);
                return;
            }
            // Only the exact value "allow" consents; a missing or unknown decision is treated as a
            // denial.
            if (field("decision") != "allow") {
                res.set_redirect(withQuery(pend.redirectUri, "error=access_denied&state=" + percentEncode(state)), 302);
                return;
            }
            Identity who{normalizedEmail(field("email")), trimmed(field("name"))};
            if (!m_dev.knobs().flag("consentAnyIdentity")) {
                // The list is rebuilt at submit time, so an identity removed since the page was
                // shown can no longer be chosen.
                const std::vector<Identity> options = offered(flow);
                const auto chosen = std::find_if(options.begin(), options.end(),
                                                 [&](const Identity& o) { return o.email == who.email; });
                if (chosen == options.end()) {
                    sendHtml(res, 400, htmlPage("Check the account", "<p>Choose one of the accounts offered.</p>"));
                    return;
                }
                // Takes the name from the offered entry, so a name posted alongside the email has
                // no effect in this mode.
                who = *chosen;
            }
            // Applies to both modes: typed input has had no check so far, and a chosen entry may
            // come from a knob, which is not validated when read.
            if (!isValidEmail(who.email) || who.name.size() > kMaxNameBytes) {
                sendHtml(res, 400, htmlPage("Check the account", "<p>Enter a valid email address.</p>"));
                return;
            }
            std::string code;
            try {
                code = grant(flow, state, who);
            } catch (const HttpError& e) {
                sendClosedPage(res, e);
                return;
            }
            res.set_redirect(
                withQuery(pend.redirectUri, "code=" + percentEncode(code) + "&state=" + percentEncode(state)), 302);
        });
}

std::string Consent::begin(const std::string& flow, const std::string& deviceId, const std::string& redirectUri,
                           const std::string& loginHint, const std::string& userId, const std::string& client) {
    const std::string state = crypto::randomToken();
    const std::int64_t now = nowSeconds();
    Database& db = m_server.db();
    Transaction tx(db);
    // The cutoff mirrors the "created_at > ?" tests elsewhere: with now at 10000, rows from 9100
    // or earlier go and one from 9101 is still live.
    db.run("DELETE FROM oauth_states WHERE consumed = 1 OR created_at <= ?", {now - kStateLifetime});
    // Only unopened starts make room; the oldest go first.
    const auto keepNewestUnopened = [&db](const std::string& where, std::vector<DbValue> args, std::int64_t keep) {
        // Leaves room for the row inserted below: with a limit of 5 the OFFSET is 4, so the four
        // newest stay and the insert makes five. LIMIT -1 means no limit, since SQLite accepts
        // OFFSET only after a LIMIT; rowid settles ties within one second.
        args.push_back(keep - 1);
        db.run("DELETE FROM oauth_states WHERE state IN (SELECT state FROM oauth_states WHERE opened_at IS NULL AND " +
                   where + " ORDER BY created_at DESC, rowid DESC LIMIT -1 OFFSET ?)",
               args);
    };
    // The caps run from narrow to wide, so a busy device first loses its own old starts before
    // those of its client, and then of everybody, are touched.
    if (userId.empty()) {
        keepNewestUnopened("user_id IS NULL AND client IS ? AND device_id = ?", {client, deviceId},
                           kMaxUnopenedPerDevice);
        keepNewestUnopened("user_id IS NULL AND client IS ?", {client}, kMaxUnopenedPerClient);
        keepNewestUnopened("user_id IS NULL", {}, kMaxUnopened);
    } else {
        // "opened_at IS NULL" is 0 for opened rows and sorts them first, so they are kept longest.
        // With 12 opened and 8 unopened rows, the first 19 stay and the oldest unopened one is
        // deleted, making room for the new row.
        db.run(
            "DELETE FROM oauth_states WHERE state IN (SELECT state FROM oauth_states WHERE user_id = ? "
            "ORDER BY opened_at IS NULL, created_at DESC, rowid DESC LIMIT -1 OFFSET ?)",
            {userId, kMaxPendingPerUser - 1});
    }
    // Exactly one of user_id and client is stored as non-null, which keeps users' flows out of the
    // per-client counts.
    db.run(
        "INSERT INTO oauth_states (state, flow, user_id, device_id, redirect_uri, login_hint, created_at, client) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
        {state, flow, userId.empty() ? DbValue(nullptr) : DbValue(userId), deviceId, redirectUri, loginHint, now,
         userId.empty() ? DbValue(client) : DbValue(nullptr)});
    tx.commit();
    return state;
}

std::string Consent::authorizeUrl(const httplib::Request& req, const std::string& flow, const std::string& state,
                                  const std::string& loginHint) const {
    // An unknown state does not fail here; the URL is built with an empty redirect_uri and the
    // page itself reports the state as expired.
    const auto row = m_server.db().one("SELECT redirect_uri FROM oauth_states WHERE state = ?", {state});
    std::string url = requestBase(req, m_server.baseUrl()) + "/_sim/oauth/" + percentEncode(flow) +
                      "/authorize?state=" + percentEncode(state) +
                      "&redirect_uri=" + percentEncode(row ? row->text(0) : std::string());
    if (!loginHint.empty()) url += "&login_hint=" + percentEncode(loginHint);
    return url;
}

// Expiry is tested in the query, so a state that is both answered and expired gives 400, not 409.
// A state used under another flow's name is also just unknown.
Consent::Pending Consent::pending(const std::string& flow, const std::string& state) {
    const auto row = m_server.db().one(
        "SELECT redirect_uri, login_hint, code_hash IS NOT NULL FROM oauth_states WHERE state = ? AND flow = ? "
        "AND consumed = 0 AND created_at > ?",
        {state, flow, nowSeconds() - kStateLifetime});
    if (!row) throw HttpError(400, "invalid_state", "This sign-in link has expired. Start again from Plenwick.");
    if (row->integer(2) != 0) throw alreadyAnswered();
    return {row->text(0), row->text(1)};
}

void Consent::open(const std::string& state) {
    Database& db = m_server.db();
    Transaction tx(db);
    const auto row =
        db.one("SELECT opened_at IS NOT NULL, user_id IS NULL, client FROM oauth_states WHERE state = ?", {state});
    // Reloading the page ends here, so it keeps the first opening time and is never refused by the
    // cap below.
    if (!row || row->integer(0) != 0) return;
    // Flows with a user skip this cap; begin already limits those per user.
    if (row->integer(1) != 0) {
        // IS instead of = lets a NULL client match other NULL clients, and the column value is
        // passed on unconverted for that reason. Redeemed and expired rows are not counted, so
        // finishing a sign-in or waiting frees a place.
        const auto opened = db.one(
            "SELECT COUNT(*) FROM oauth_states WHERE user_id IS NULL AND client IS ? AND opened_at IS NOT NULL "
            "AND consumed = 0 AND created_at > ?",
            {row->cols.at(2), nowSeconds() - kStateLifetime});
        // The state being opened is not in the count yet: at 99 it becomes the hundredth, at 100
        // it is refused.
        if (opened && opened->integer(0) >= kMaxOpenedPerClient)
            throw HttpError(429, "too_many_sign_ins",
                            "Too many sign-ins are open from this network. Finish one, or try again in a few minutes.");
    }
    db.run("UPDATE oauth_states SET opened_at = ? WHERE state = ?", {nowSeconds(), state});
    tx.commit();
}

namespace {

// Accepts a bare email string or an object with email and name. Anything else, including a flow
// absent from the knob, gives nullopt so that callers fall back to their other sources.
std::optional<Consent::Identity> configuredIdentity(const QJsonValue& configured) {
    if (configured.isString()) return Consent::Identity{normalizedEmail(configured.toString().toStdString()), {}};
    if (configured.isObject()) {
        const QJsonObject o = configured.toObject();
        return Consent::Identity{normalizedEmail(o.value(QStringLiteral("email")).toString().toStdString()),
                                 trimmed(o.value(QStringLiteral("name")).toString().toStdString())};
    }
    return std::nullopt;
}

}  // namespace

std::vector<Consent::Identity> Consent::offered(const std::string& flow) {
    std::vector<Identity> out{{kDefaultIdentity, {}}};
    // Keeps one entry per email in its first position. A later non-empty name wins, so a seeded
    // name replaces a configured one, while an empty name leaves the earlier one alone.
    const auto add = [&out](Identity who) {
        const auto same = std::find_if(out.begin(), out.end(), [&](const Identity& o) { return o.email == who.email; });
        if (same == out.end()) out.push_back(std::move(who));
        else if (!who.name.empty()) same->name = who.name;
    };
    if (const auto configured =
            configuredIdentity(m_dev.knobs().object("consentIdentity").value(QString::fromStdString(flow))))
        add(*configured);
    for (const Row& row : m_server.db().query("SELECT email, name FROM sim_identities ORDER BY email"))
        add({row.text(0), row.text(1)});
    return out;
}

// A configured identity wins even over a login hint; the hint comes next, and the built-in default
// is used when neither applies.
Consent::Identity Consent::defaultIdentity(const std::string& flow, const std::string& loginHint) {
    if (const auto configured =
            configuredIdentity(m_dev.knobs().object("consentIdentity").value(QString::fromStdString(flow))))
        return *configured;
    // A hint names an identity only when the simulator has it (or takes any).
    const std::string hint = normalizedEmail(loginHint);
    if (!hint.empty()) {
        if (m_dev.knobs().flag("consentAnyIdentity")) return {hint, {}};
        // Returns the offered entry instead of the bare hint so that its known name comes along.
        for (const Identity& who : offered(flow))
            if (who.email == hint) return who;
    }
    return {kDefaultIdentity, {}};
}

std::string Consent::grant(const std::string& flow, const std::string& state, const Identity& identity) {
    const std::string code = crypto::randomToken();
    // Only the first answer counts: a second one would swap the identity under the code.
    const int granted = m_server.db().run(
        "UPDATE oauth_states SET code_hash = ?, identity_email = ?, identity_name = ? "
        "WHERE state = ? AND flow = ? AND consumed = 0 AND code_hash IS NULL",
        {crypto::sha256Hex(code), normalizedEmail(identity.email), trimmed(identity.name), state, flow});
    if (granted != 1) throw alreadyAnswered();
    return code;
}

Consent::Redeemed Consent::redeem(const std::string& flow, const std::string& state, const std::string& code,
                                  const std::string& deviceId) {
    Database& db = m_server.db();
    Transaction tx(db);
    // The row is read before it is marked used, and the checks below work on this copy.
    const auto row = db.one(
        "SELECT device_id, code_hash, identity_email, identity_name, user_id FROM oauth_states "
        "WHERE state = ? AND flow = ? AND consumed = 0 AND created_at > ?",
        {state, flow, nowSeconds() - kStateLifetime});
    if (!row) throw HttpError(400, "invalid_state", "This sign-in link has expired. Start again.");
    // One try per state, right or wrong.
    db.run("UPDATE oauth_states SET consumed = 1 WHERE state = ?", {state});
    // Committed before the device and code checks, so their exceptions cannot undo the use of the
    // state and a wrong guess cannot be followed by another. A state that was not found, or
    // belongs to another flow, has thrown earlier and uses nothing up.
    tx.commit();
    if (row->text(0) != deviceId)
        throw HttpError(400, "invalid_state", "This sign-in was started on another device. Start again.");
    // A null hash means the state was never granted; it is reported the same way as a wrong code.
    if (row->isNull(1) || row->text(1) != crypto::sha256Hex(code))
        throw HttpError(400, "invalid_grant", "The sign-in code is not valid. Start again.");
    return {{row->text(2), row->optText(3).value_or("")}, row->optText(4).value_or("")};
}

// Keeps a query the URI already has: "/cb" becomes "/cb?code=1" and "/cb?x=1" becomes
// "/cb?x=1&code=1". The values in query must already be percent-encoded.
std::string Consent::withQuery(const std::string& uri, const std::string& query) {
    return uri + (uri.find('?') == std::string::npos ? "?" : "&") + query;
}

}  // namespace devserver
