/*
 * Signs people up, in and out of the dev server over HTTP, by password, Google consent or reset
 * link, and keeps users and sessions in the database. The constructor sets up tables, settings and
 * routes; the handlers read a request, refuse it with an HttpError or an HTML page, and write
 * inside a Transaction. The database holds tokens only as SHA-256 hashes, so a request is matched
 * by hashing what it carries. Password hashing is slow and is done before a Transaction opens.
 * Sessions ended by logout, token reuse or a password reset are marked revoked and committed
 * first, then reported through endSessions.
 */
#include "Accounts.h"

#include "Crypto.h"
#include "Support/WireKeys.h"
#include "Validation.h"

#include <QFile>
#include <QJsonObject>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <unordered_set>

namespace devserver {

namespace {

// Where the product's Google sign-in sends the browser back: the client's
// loopback listener on its fixed port.
const std::string kGoogleRedirect = "http://127.0.0.1:8414/auth/callback";

// Both bounds are inclusive: 14 characters are refused, 15 and 72 pass, 73 are refused. The same
// numbers are written out in the messages of checkPasswordPolicy and in the form of resetForm, so
// all of them must change together.
constexpr size_t kMinPasswordCharacters = 15;
constexpr size_t kMaxPasswordCharacters = 72;

// The list shipped in data/common-passwords.txt (lower case), read once.
const std::unordered_set<std::string>& commonPasswords() {
    // A function-local static is filled by the first caller while other threads wait. If the
    // lambda throws, the static stays unset and the next call tries again.
    static const std::unordered_set<std::string> passwords = [] {
        QFile file(QStringLiteral(":/devserver/common-passwords.txt"));
        if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("the common-password list is missing");
        std::unordered_set<std::string> out;
        // Trimming drops a trailing carriage return, which would otherwise be part of the entry
        // and keep it from matching any password. Blank lines are skipped.
        for (const QByteArray& line : file.readAll().split('\n'))
            if (!line.trimmed().isEmpty()) out.insert(line.trimmed().toStdString());
        return out;
    }();
    return passwords;
}

// The last argument is a wait in seconds; resetSubmit reads it back as retryAfter to fill its
// Retry-After header.
HttpError hashingBusy() {
    return HttpError(503, "busy", "Too many people are signing in at once. Try again in a moment.", 1);
}

HttpError invalidEmail() { return HttpError(400, "invalid_email", "Enter a valid email address."); }

// The texts are chosen so the client shows its own: "at least 15 characters",
// "at most 72 characters" and "too common or easy to guess".
void checkPasswordPolicy(const std::string& password, const std::string& email) {
    // The length is checked first, so from here on the password is not empty and lower.front()
    // below has a character to read.
    const size_t n = characterCount(password);
    if (n < kMinPasswordCharacters) throw HttpError(400, "weak_password", "Password must be at least 15 characters.");
    if (n > kMaxPasswordCharacters) throw HttpError(400, "weak_password", "Password must be at most 72 characters.");
    // The list is in lower case, so the password is lowered before the lookup and capitals don't
    // get a listed one through. The same copy serves the other two tests: fifteen letters
    // alternating "A" and "a" count as one repeated character. The email is compared as it is, so
    // callers pass the normalized or stored address.
    const QString lower = QString::fromStdString(password).toLower();
    const bool oneCharacter = std::all_of(lower.begin(), lower.end(), [&](QChar c) { return c == lower.front(); });
    const bool common = commonPasswords().count(lower.toStdString()) > 0;
    if (oneCharacter || common || lower.toStdString() == email)
        throw HttpError(400, "validation_failed", "That password is too common.");
}

// The limit is on bytes, not characters. The id goes into the session row, and authenticate
// applies the same limit to the X-Device-Id header.
std::string requireDeviceId(const QJsonObject& body) {
    const std::string id = requireString(body, wirekeys::deviceId);
    if (id.empty() || id.size() > kMaxDeviceIdBytes)
        throw HttpError(400, "bad_request", "\"deviceId\" must be a short, non-empty string.");
    return id;
}

// The token comes from the request, so it is escaped before it goes into the attribute. It travels
// in a hidden field because the POST to /reset has to name the reset row again. The length limits
// here only help the browser's user; checkPasswordPolicy decides.
std::string resetForm(const std::string& token, const std::string& problem) {
    return htmlPage(
        "Choose a new password",
        (problem.empty() ? std::string() : "<p><strong>" + htmlEscape(problem) + "</strong></p>") +
            "<form method=\"post\" action=\"/reset\"><input type=\"hidden\" name=\"token\" value=\"" +
            htmlEscape(token) +
            "\"><p><label>New password <input type=\"password\" name=\"password\" minlength=\"15\" "
            "maxlength=\"72\" autocomplete=\"new-password\"></label></p><button>Change password</button></form>");
}

}  // namespace

// The schema statements can run on every start, since each one allows for what already exists. The
// callbacks and routes registered below keep this object's address, so it must stay where it is
// for as long as the server or the control API can call them.
Accounts::Accounts(DevServer& server, DevControl& dev, Consent& consent)
    : m_server(server), m_dev(dev), m_consent(consent) {
    Database& db = server.db();
    // Times are whole seconds from nowSeconds. A session is usable while revoked_at is NULL and
    // its expiry lies ahead; its row is kept after it ends, so its token can still be recognized.
    // In password_resets, used_at marks a link that was spent or replaced by a newer one.
    db.exec(R"(
        CREATE TABLE IF NOT EXISTS users (
            id TEXT PRIMARY KEY,
            email TEXT NOT NULL UNIQUE,
            password_hash TEXT,
            name TEXT,
            picture_url TEXT,
            created_at INTEGER NOT NULL,
            blocked INTEGER NOT NULL DEFAULT 0);
        CREATE TABLE IF NOT EXISTS sessions (
            id TEXT PRIMARY KEY,
            user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
            device_id TEXT NOT NULL,
            access_hash TEXT NOT NULL UNIQUE,
            access_expires_at INTEGER NOT NULL,
            refresh_hash TEXT NOT NULL UNIQUE,
            refresh_expires_at INTEGER NOT NULL,
            created_at INTEGER NOT NULL,
            revoked_at INTEGER);
        CREATE INDEX IF NOT EXISTS sessions_user ON sessions(user_id);
        CREATE TABLE IF NOT EXISTS retired_refresh_tokens (
            hash TEXT PRIMARY KEY,
            session_id TEXT NOT NULL REFERENCES sessions(id) ON DELETE CASCADE);
        CREATE TABLE IF NOT EXISTS password_resets (
            token_hash TEXT PRIMARY KEY,
            user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
            created_at INTEGER NOT NULL,
            expires_at INTEGER NOT NULL,
            used_at INTEGER);
    )");
    // Whether the address was proven to belong to the account's owner.
    bool haveVerified = false;
    // SQLite's ADD COLUMN has no IF NOT EXISTS, so the column is looked for first; field 1 of a
    // table_info row is the column's name.
    for (const Row& column : db.query("PRAGMA table_info(users)"))
        if (column.text(1) == "email_verified") haveVerified = true;
    // SQLite demands a non-null default when a NOT NULL column is added. With 0, accounts that
    // already exist count as unproven, and googleFinish will not join those that have a password.
    if (!haveVerified) db.exec("ALTER TABLE users ADD COLUMN email_verified INTEGER NOT NULL DEFAULT 0");
    // Failures are counted in memory now (LoginThrottle).
    db.exec("DROP TABLE IF EXISTS login_failures");
    // Rows that refer to others go first and users last, so the deletes work whether or not
    // foreign keys are enforced.
    dev.onReset([&db] {
        for (const char* sql : {"DELETE FROM password_resets", "DELETE FROM retired_refresh_tokens",
                                "DELETE FROM sessions", "DELETE FROM users"})
            db.run(sql);
    });
    // Throttle counts and remembered reset tokens live in memory, so deleting the rows doesn't
    // touch them. Left alone, they would carry over to a new account made with the same address.
    dev.afterReset([this] {
        m_throttle.clear();
        m_signups.clear();
        std::lock_guard lock(m_resetMutex);
        m_lastResetToken.clear();
    });

    // Handlers read these settings when they need them, not once at start. A changed lifetime
    // therefore applies to tokens issued afterwards, while those already issued keep the expiry
    // stored in their row.
    Knobs& knobs = dev.knobs();
    knobs.declare("accessTokenTtl", Knobs::Kind::seconds, double(kDefaultAccessTtl));
    knobs.declare("refreshTokenTtl", Knobs::Kind::seconds, double(kDefaultRefreshTtl));
    knobs.declare("resetTokenTtl", Knobs::Kind::seconds, double(kDefaultResetTtl));
    knobs.declare("googleSignIn", Knobs::Kind::choice, QStringLiteral("on"), {"on", "off"});
    knobs.declare("forgot503", Knobs::Kind::flag, false);
    knobs.declare("passwordHashing", Knobs::Kind::choice, QStringLiteral("interactive"), {"interactive", "fast"});

    // Passwords and refresh tokens stay out of the request log.
    dev.redactLoggedBodies([](const httplib::Request& req) -> std::optional<std::string> {
        // The path decides how a body is hidden: under /v1/auth the bodies are JSON and only the
        // named members are replaced, so the rest stays readable in the log.
        const std::vector<std::string> path = pathSegments(req.target);
        if (path.size() >= 2 && path[0] == "v1" && path[1] == "auth")
            return redactJsonMembers(req.body, {"password", "refreshToken"});
        // The reset form is URL-encoded, not JSON, and holds both the token and the new password,
        // so the whole body is replaced.
        if (path.size() == 1 && path[0] == "reset" && req.method == "POST" && !req.body.empty())
            return std::string("[redacted]");
        return std::nullopt;
    });

    Router& r = server.router();
    // Turns a member function into the three-argument callable the router takes and drops the
    // route parameters. A handler that needs a path parameter gets its own lambda, as
    // devUpdateUser does below.
    const auto bind = [this](void (Accounts::*f)(const httplib::Request&, httplib::Response&)) {
        return [this, f](const httplib::Request& req, httplib::Response& res, const RouteParams&) {
            (this->*f)(req, res);
        };
    };
    r.add("POST", "/v1/auth/login", bind(&Accounts::login));
    r.add("POST", "/v1/auth/signup", bind(&Accounts::signup));
    r.add("POST", "/v1/auth/forgot", bind(&Accounts::forgot));
    r.add("POST", "/v1/auth/refresh", bind(&Accounts::refresh));
    r.add("POST", "/v1/auth/logout", bind(&Accounts::logout));
    r.add("POST", "/v1/auth/google/start", bind(&Accounts::googleStart));
    r.add("POST", "/v1/auth/google", bind(&Accounts::googleFinish));
    r.add("GET", "/v1/me", bind(&Accounts::me));
    r.add("GET", "/reset", bind(&Accounts::resetPage));
    r.add("POST", "/reset", bind(&Accounts::resetSubmit));
    dev.route("POST", "/_dev/users", bind(&Accounts::devCreateUser));
    dev.route("POST", "/_dev/users/:id",
              [this](const httplib::Request& req, httplib::Response& res, const RouteParams& p) {
                  devUpdateUser(req, res, p["id"]);
              });
    dev.route("GET", "/_dev/reset-token", bind(&Accounts::devResetToken));
}

// ---- helpers -----------------------------------------------------------------

crypto::HashCost Accounts::hashCost() {
    // Read for each hash, so a changed setting takes effect with the next password. Login passes
    // the same cost to its dummy check.
    return m_dev.knobs().choice("passwordHashing") == "fast" ? crypto::HashCost::fast : crypto::HashCost::interactive;
}

// Turns a full hashing queue into the 503 answer. Signup calls crypto::hashPassword itself
// instead, because it must tell HashBusy from other failures when it closes its sign-up attempt.
std::string Accounts::hashPassword(const std::string& password) {
    try {
        return crypto::hashPassword(password, hashCost());
    } catch (const crypto::HashBusy&) {
        throw hashingBusy();
    }
}

// An absent password and an empty name or picture are stored as NULL. The blocked and
// email_verified columns take their default of 0, so a caller that wants either set updates the
// row afterwards. Emails are unique, so callers look the address up first, inside the Transaction
// that does the insert.
std::string Accounts::createUser(const std::string& email, const std::optional<std::string>& passwordHash,
                                 const std::string& name, const std::string& pictureUrl) {
    const std::string id = "usr_" + crypto::randomHex(12);
    m_server.db().run(
        "INSERT INTO users (id, email, password_hash, name, picture_url, created_at) VALUES (?, ?, ?, ?, ?, ?)",
        {id, email, passwordHash ? DbValue(*passwordHash) : DbValue(nullptr),
         name.empty() ? DbValue(nullptr) : DbValue(name), pictureUrl.empty() ? DbValue(nullptr) : DbValue(pictureUrl),
         nowSeconds()});
    return id;
}

// Adds a session and leaves the user's others alone, even one on the same device. The returned
// Tokens are the only plain copy; once they are lost, the hashes in the row can't bring them back.
// Callers open the Transaction and commit it.
Accounts::Tokens Accounts::openSession(const std::string& userId, const std::string& deviceId) {
    const std::int64_t now = nowSeconds();
    const std::int64_t accessTtl = m_dev.knobs().seconds("accessTokenTtl");
    const std::int64_t refreshTtl = m_dev.knobs().seconds("refreshTokenTtl");
    Tokens t{crypto::randomToken(), crypto::randomToken(), accessTtl};
    // Both expiries count from the same now. Opened at 1000 with an access lifetime of 60, the row
    // says 1060: authenticate accepts the token at 1059 and refuses it at 1060, because its
    // comparison is strict.
    m_server.db().run(
        "INSERT INTO sessions (id, user_id, device_id, access_hash, access_expires_at, refresh_hash, "
        "refresh_expires_at, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
        {"ses_" + crypto::randomHex(12), userId, deviceId, crypto::sha256Hex(t.access), now + accessTtl,
         crypto::sha256Hex(t.refresh), now + refreshTtl, now});
    return t;
}

// A user deleted in the meantime gives a 401, which tells the client to sign in again. Name and
// picture are left out of the answer when NULL or empty, so clients must not expect these members.
QJsonObject Accounts::userJson(const std::string& userId) {
    const auto row =
        m_server.db().one("SELECT id, email, name, picture_url, created_at FROM users WHERE id = ?", {userId});
    if (!row) throw HttpError(401, "invalid_token", "The account no longer exists. Sign in again.");
    QJsonObject o{{wirekeys::id, QString::fromStdString(row->text(0))},
                  {wirekeys::email, QString::fromStdString(row->text(1))},
                  {wirekeys::createdAt, QString::fromStdString(isoTime(row->integer(4)))}};
    if (const auto name = row->optText(2); name && !name->empty())
        o.insert(wirekeys::name, QString::fromStdString(*name));
    if (const auto picture = row->optText(3); picture && !picture->empty())
        o.insert(wirekeys::pictureUrl, QString::fromStdString(*picture));
    return o;
}

QJsonObject Accounts::authResponse(const std::string& userId, const Tokens& tokens) {
    return {{wirekeys::user, userJson(userId)},
            {wirekeys::accessToken, QString::fromStdString(tokens.access)},
            {wirekeys::refreshToken, QString::fromStdString(tokens.refresh)},
            {wirekeys::expiresIn, qint64(tokens.expiresIn)}};
}

// Runs the registered callbacks one after another on the calling thread. Call it after the commit,
// so that a callback reading the database finds the sessions already revoked. Logout may pass an
// empty list, which stops here.
void Accounts::endSessions(const std::vector<std::string>& sessionIds) {
    if (sessionIds.empty()) return;
    for (const auto& f : m_sessionsEnded) f(sessionIds);
}

// One query checks the token, its expiry, the revocation and the user's blocked flag, so revoking
// a session or blocking a user takes effect on the next request. These refusals share one message
// that doesn't say which check failed.
Accounts::Caller Accounts::authenticate(const httplib::Request& req) {
    const std::string token = bearerToken(req);
    if (token.empty()) throw HttpError(401, "unauthorized", "Sign in to Plenwick first.");
    const auto row = m_server.db().one(
        "SELECT s.id, s.user_id, s.device_id FROM sessions s JOIN users u ON u.id = s.user_id "
        "WHERE s.access_hash = ? AND s.revoked_at IS NULL AND s.access_expires_at > ? AND u.blocked = 0",
        {crypto::sha256Hex(token), nowSeconds()});
    if (!row) throw HttpError(401, "invalid_token", "This session is no longer valid. Sign in again.");
    // The header may name another device for this request. A missing or overlong one is not an
    // error: the device stored with the session is used.
    std::string device = req.get_header_value("X-Device-Id");
    if (device.empty() || device.size() > kMaxDeviceIdBytes) device = row->text(2);
    // The query gives the session id first, but Caller takes the user id first, hence the swapped
    // indexes.
    return {row->text(1), row->text(0), device};
}

// The text is tried as given against ids and in normalized form against emails. The ordering puts
// a row whose id matches exactly ahead of one that matches by email, so the result is fixed if
// both exist.
std::optional<std::string> Accounts::findUser(const std::string& idOrEmail) {
    const auto row = m_server.db().one("SELECT id FROM users WHERE id = ? OR email = ? ORDER BY id = ? DESC LIMIT 1",
                                       {idOrEmail, normalizedEmail(idOrEmail), idOrEmail});
    if (!row) return std::nullopt;
    return row->text(0);
}

// ---- account endpoints --------------------------------------------------------

void Accounts::login(const httplib::Request& req, httplib::Response& res) {
    const QJsonObject body = jsonBody(req);
    const std::string email = normalizedEmail(requireString(body, wirekeys::email));
    const std::string password = requireString(body, wirekeys::password);
    const std::string deviceId = requireDeviceId(body);
    if (!isValidEmail(email)) throw invalidEmail();

    Database& db = m_server.db();
    // The device counts as known if it ever had a session for this address. Ended and expired
    // sessions count too, since the query doesn't filter them out.
    LoginThrottle::Attempt attempt{email, clientOf(req.remote_addr), {}};
    if (db.one(
            "SELECT 1 FROM sessions s JOIN users u ON u.id = s.user_id WHERE u.email = ? AND s.device_id = ? LIMIT 1",
            {email, deviceId}))
        attempt.knownDevice = deviceId;
    // Counted before the password is checked, so attempts sent at once all count.
    if (const std::int64_t waitMs = m_throttle.begin(attempt, nowMilliseconds()); waitMs > 0) {
        // Rounds up to whole seconds, so the client isn't told to come back too early: 1 ms gives
        // 1, 1000 ms gives 1 and 1001 ms gives 2.
        const std::int64_t wait = (waitMs + 999) / 1000;
        throw HttpError(429, "too_many_requests",
                        "Too many sign-in attempts. Try again in " + std::to_string(wait) + " seconds.", wait);
    }

    // Missing users, accounts without a password and wrong passwords all end in the same 401
    // below. The first two go through the dummy check, so the time taken doesn't reveal which
    // addresses have an account.
    const auto user = db.one("SELECT id, password_hash, blocked FROM users WHERE email = ?", {email});
    bool ok = false;
    try {
        // A password longer than the policy allows can match nothing: no need to hash it.
        if (characterCount(password) <= kMaxPasswordCharacters) {
            if (user && !user->isNull(1)) ok = crypto::verifyPassword(user->text(1), password);
            else crypto::verifyAgainstDummy(password, hashCost());  // as slow as a real check
        }
    } catch (const crypto::HashBusy&) {
        // The password was never checked, so the attempt that begin counted is given back.
        // Otherwise a busy server would use up the user's tries.
        m_throttle.refund(attempt);
        throw hashingBusy();
    }
    if (!ok) throw HttpError(401, "invalid_credentials", "Invalid email or password.");
    m_throttle.succeeded(attempt);
    // Tested only after the password has proved right, so someone without it can't learn that the
    // account is suspended.
    if (user->integer(2) != 0) throw HttpError(403, "account_blocked", "This account has been suspended.");

    const std::string userId = user->text(0);
    Transaction tx(db);
    const Tokens tokens = openSession(userId, deviceId);
    tx.commit();
    sendJson(res, 200, authResponse(userId, tokens));
}

void Accounts::signup(const httplib::Request& req, httplib::Response& res) {
    const QJsonObject body = jsonBody(req);
    const std::string email = normalizedEmail(requireString(body, wirekeys::email));
    const std::string password = requireString(body, wirekeys::password);
    const std::string deviceId = requireDeviceId(body);
    const std::string name = trimmed(optionalString(body, wirekeys::name));
    if (!isValidEmail(email)) throw invalidEmail();
    // Input is checked before the sign-up limit is touched, so a weak password or a long name
    // doesn't use up an attempt.
    checkPasswordPolicy(password, email);
    if (name.size() > kMaxNameBytes) throw HttpError(400, "invalid_name", "Use a shorter name.");

    Database& db = m_server.db();
    // Asked twice: here to avoid a slow hash for an address already in use, and again inside the
    // Transaction, because another sign-up may have taken the address while this one was hashing.
    const auto taken = [&] { return db.one("SELECT 1 FROM users WHERE email = ?", {email}).has_value(); };
    const HttpError emailTaken(409, "email_taken", "An account with that email already exists.");
    if (taken()) throw emailTaken;
    // Sign-ups have their own limit, so that they can never crowd sign-ins out of hashing.
    const std::string client = clientOf(req.remote_addr);
    // Once begin lets a sign-up through, end must be called exactly once on each way out. The
    // three calls below cover a busy hasher, any other failure and success; only the busy case
    // passes false.
    if (const std::int64_t waitMs = m_signups.begin(client, nowMilliseconds()); waitMs > 0) {
        const std::int64_t wait = (waitMs + 999) / 1000;
        throw HttpError(429, "too_many_requests",
                        "Too many sign-ups from this computer. Try again in " + std::to_string(wait) + " seconds.",
                        wait);
    }
    std::string hash;
    try {
        hash = crypto::hashPassword(password, hashCost());  // slow: outside the database lock
    } catch (const crypto::HashBusy&) {
        m_signups.end(client, false);
        throw hashingBusy();
    } catch (...) {
        m_signups.end(client, true);
        throw;
    }
    m_signups.end(client, true);

    Transaction tx(db);
    if (taken()) throw emailTaken;
    // The address stays unproven after a sign-up. Until a reset link is used, or the control API
    // sets the flag, googleFinish refuses to join this account.
    const std::string userId = createUser(email, hash, name, {});
    const Tokens tokens = openSession(userId, deviceId);
    tx.commit();
    sendJson(res, 200, authResponse(userId, tokens));
}

void Accounts::forgot(const httplib::Request& req, httplib::Response& res) {
    const QJsonObject body = jsonBody(req);
    const std::string email = normalizedEmail(requireString(body, wirekeys::email));
    // Tested before the address is looked at, so with the setting on, each well-formed request
    // gets the 503, whatever address it names.
    if (m_dev.knobs().flag("forgot503"))
        throw HttpError(503, "mail_unavailable", "The reset email can't be sent right now.");
    if (!isValidEmail(email)) throw invalidEmail();

    Database& db = m_server.db();
    // The same answer whether or not the address has an account.
    if (const auto user = db.one("SELECT id FROM users WHERE email = ? AND blocked = 0", {email})) {
        const std::string token = crypto::randomToken();
        const std::int64_t now = nowSeconds();
        const std::int64_t expires = now + m_dev.knobs().seconds("resetTokenTtl");
        Transaction tx(db);
        // Only the newest link works.
        db.run("UPDATE password_resets SET used_at = ? WHERE user_id = ? AND used_at IS NULL", {now, user->text(0)});
        db.run("INSERT INTO password_resets (token_hash, user_id, created_at, expires_at) VALUES (?, ?, ?, ?)",
               {crypto::sha256Hex(token), user->text(0), now, expires});
        tx.commit();
        if (m_dev.enabled()) {
            {
                // Written only after the commit, so the control API can't hand out a token whose
                // row isn't stored yet. The lock is needed because devResetToken and the control
                // reset use the same map from other requests.
                std::lock_guard lock(m_resetMutex);
                m_lastResetToken[email] = {token, expires};
            }
            // No mail leaves this machine: with the control API on (a test or a developer's
            // run), the link goes to the console and the control API; otherwise nowhere.
            std::printf("plenwick-devserver: password reset link for %s: %s/reset?token=%s\n", email.c_str(),
                        requestBase(req, m_server.baseUrl()).c_str(), token.c_str());
            // Output to a pipe or file is buffered in blocks, so without the flush a program
            // waiting for the link might not see it in time.
            std::fflush(stdout);
        }
    }
    sendNoContent(res);
}

void Accounts::refresh(const httplib::Request& req, httplib::Response& res) {
    const QJsonObject body = jsonBody(req);
    const std::string refreshToken = requireString(body, wirekeys::refreshToken);
    const std::string deviceId = requireDeviceId(body);
    const std::string hash = crypto::sha256Hex(refreshToken);
    const std::int64_t now = nowSeconds();
    Database& db = m_server.db();

    // Declared outside the block because the id is needed after the Transaction has ended, for
    // endSessions.
    std::string reusedSession;
    {
        Transaction tx(db);
        const auto row = db.one(
            "SELECT s.id, s.user_id, s.refresh_expires_at, s.revoked_at, u.blocked FROM sessions s "
            "JOIN users u ON u.id = s.user_id WHERE s.refresh_hash = ?",
            {hash});
        if (row) {
            // An ended session keeps its last refresh hash, so that token is found here and gets
            // the plain "ended" answer instead of being treated as reuse. A token expires in the
            // very second stored, as in authenticate.
            if (!row->isNull(3) || row->integer(2) <= now)
                throw HttpError(401, "invalid_refresh_token", "This session has ended. Sign in again.");
            if (row->integer(4) != 0) throw HttpError(403, "account_blocked", "This account has been suspended.");
            const std::string sessionId = row->text(0);
            const std::string userId = row->text(1);
            const std::int64_t accessTtl = m_dev.knobs().seconds("accessTokenTtl");
            const std::int64_t refreshTtl = m_dev.knobs().seconds("refreshTokenTtl");
            const Tokens tokens{crypto::randomToken(), crypto::randomToken(), accessTtl};
            // Both tokens rotate; the old refresh token is remembered so a second use is caught.
            db.run("INSERT INTO retired_refresh_tokens (hash, session_id) VALUES (?, ?)", {hash, sessionId});
            // The session row is updated in place, so its id stays the same across refreshes. The
            // refresh lifetime starts anew each time, and the stored device becomes the one that
            // sent this request.
            db.run(
                "UPDATE sessions SET access_hash = ?, access_expires_at = ?, refresh_hash = ?, "
                "refresh_expires_at = ?, device_id = ? WHERE id = ?",
                {crypto::sha256Hex(tokens.access), now + accessTtl, crypto::sha256Hex(tokens.refresh), now + refreshTtl,
                 deviceId, sessionId});
            // Built before the commit because userJson can throw. In that case the new tokens are
            // not committed without the client having received them.
            const QJsonObject answer = authResponse(userId, tokens);
            tx.commit();
            sendJson(res, 200, answer);
            return;
        }
        // Suppose R1 was exchanged for R2. No session row holds R1 any more, but the retired table
        // still leads from it to the session, which is then revoked. Whoever holds R2 is refused
        // at the next refresh too. A token found in neither table is merely unknown and ends
        // nothing.
        const auto retired = db.one("SELECT session_id FROM retired_refresh_tokens WHERE hash = ?", {hash});
        if (!retired) throw HttpError(401, "invalid_refresh_token", "This session has ended. Sign in again.");
        // A refresh token used twice has been copied: the whole session ends.
        reusedSession = retired->text(0);
        // The condition keeps the time of the first revocation when the same old token comes in
        // again.
        db.run("UPDATE sessions SET revoked_at = ? WHERE id = ? AND revoked_at IS NULL", {now, reusedSession});
        // The commit has to come before the error is thrown at the end, or the revocation would be
        // lost with the failed request.
        tx.commit();
    }
    endSessions({reusedSession});
    throw HttpError(401, "token_reused", "This sign-in was used from somewhere else, so it has ended. Sign in again.");
}

void Accounts::logout(const httplib::Request& req, httplib::Response& res) {
    const QJsonObject body = jsonBody(req);
    const std::string hash = crypto::sha256Hex(requireString(body, wirekeys::refreshToken));
    Database& db = m_server.db();
    std::vector<std::string> ended;
    {
        Transaction tx(db);
        // Only a session's current refresh token ends it. An unknown, retired or already revoked
        // one changes nothing and still gets the empty success answer, so logging out twice does
        // no harm.
        if (const auto row = db.one("SELECT id FROM sessions WHERE refresh_hash = ? AND revoked_at IS NULL", {hash})) {
            db.run("UPDATE sessions SET revoked_at = ? WHERE id = ?", {nowSeconds(), row->text(0)});
            ended.push_back(row->text(0));
        }
        tx.commit();
    }
    endSessions(ended);
    sendNoContent(res);
}

void Accounts::googleStart(const httplib::Request& req, httplib::Response& res) {
    const QJsonObject body = jsonBody(req);
    const std::string deviceId = requireDeviceId(body);
    if (m_dev.knobs().choice("googleSignIn") == "off")
        throw HttpError(501, "not_implemented", "Google sign-in isn't set up on this server.");
    // The device id goes in with the consent request, and googleFinish passes it again with the
    // state and the code, under the same "signin" purpose. The client must therefore use one
    // device id for both calls.
    const std::string state = m_consent.begin("signin", deviceId, kGoogleRedirect, {}, {}, clientOf(req.remote_addr));
    sendJson(res, 200,
             QJsonObject{{wirekeys::authorizeUrl, QString::fromStdString(m_consent.authorizeUrl(req, "signin", state))},
                         {wirekeys::state, QString::fromStdString(state)}});
}

void Accounts::googleFinish(const httplib::Request& req, httplib::Response& res) {
    const QJsonObject body = jsonBody(req);
    const std::string code = requireString(body, wirekeys::code);
    const std::string state = requireString(body, wirekeys::state);
    const std::string deviceId = requireDeviceId(body);
    if (m_dev.knobs().choice("googleSignIn") == "off")
        throw HttpError(501, "not_implemented", "Google sign-in isn't set up on this server.");
    // Redeemed before the Transaction opens, so the grant is checked even when the account is
    // refused further down.
    const Consent::Redeemed granted = m_consent.redeem("signin", state, code, deviceId);
    const std::string email = normalizedEmail(granted.identity.email);
    if (!isValidEmail(email)) throw HttpError(400, "invalid_grant", "The consented account has no usable email.");

    Database& db = m_server.db();
    Transaction tx(db);
    std::string userId;
    // Fields are id, blocked, has a password, address proven. With a password and an unproven
    // address the sign-in is refused; with a proven address, or with no password at all, it joins
    // the account. An existing account keeps its own name.
    if (const auto user = db.one(
            "SELECT id, blocked, password_hash IS NOT NULL, email_verified FROM users WHERE email = ?", {email})) {
        if (user->integer(1) != 0) throw HttpError(403, "account_blocked", "This account has been suspended.");
        // Anyone can sign up with someone else's address: joining that account to
        // the address's real owner would hand the owner's sign-in to whoever chose
        // its password. Only a proven address joins.
        if (user->integer(2) != 0 && user->integer(3) == 0)
            throw HttpError(409, "account_exists",
                            "This email already has a Plenwick password. Sign in with your password instead.");
        userId = user->text(0);
    } else {
        // The provider vouches for the address.
        userId = createUser(email, std::nullopt, granted.identity.name, {});
        db.run("UPDATE users SET email_verified = 1 WHERE id = ?", {userId});
    }
    const Tokens tokens = openSession(userId, deviceId);
    const QJsonObject answer = authResponse(userId, tokens);
    tx.commit();
    sendJson(res, 200, answer);
}

void Accounts::me(const httplib::Request& req, httplib::Response& res) {
    const Caller caller = authenticate(req);
    sendJson(res, 200, userJson(caller.userId));
}

// ---- password reset page --------------------------------------------------------

void Accounts::resetPage(const httplib::Request& req, httplib::Response& res) {
    // Only looks the link up and doesn't mark it used, so opening or reloading the page leaves it
    // valid. It is spent by resetSubmit.
    const std::string token = req.get_param_value("token");
    const auto row =
        m_server.db().one("SELECT 1 FROM password_resets WHERE token_hash = ? AND used_at IS NULL AND expires_at > ?",
                          {crypto::sha256Hex(token), nowSeconds()});
    if (!row) {
        sendHtml(res, 400,
                 htmlPage("Link expired",
                          "<p>This reset link has expired or was already used. Ask Plenwick for a new one.</p>"));
        return;
    }
    sendHtml(res, 200, resetForm(token, {}));
}

void Accounts::resetSubmit(const httplib::Request& req, httplib::Response& res) {
    const auto fields = formFields(req.body);
    const auto field = [&](const char* name) {
        const auto it = fields.find(name);
        return it == fields.end() ? std::string() : it->second;
    };
    const std::string token = field("token");
    const std::string password = field("password");
    const std::string tokenHash = crypto::sha256Hex(token);
    Database& db = m_server.db();
    const auto expired = [&] {
        sendHtml(res, 400,
                 htmlPage("Link expired",
                          "<p>This reset link has expired or was already used. Ask Plenwick for a new one.</p>"));
    };
    // An early check that spares the hashing work for a dead link and finds the email for the
    // policy check. It doesn't reserve the link; the update further down does that.
    const auto row = db.one(
        "SELECT r.user_id, u.email FROM password_resets r JOIN users u ON u.id = r.user_id "
        "WHERE r.token_hash = ? AND r.used_at IS NULL AND r.expires_at > ?",
        {tokenHash, nowSeconds()});
    if (!row) return expired();
    const std::string userId = row->text(0);
    const std::string email = row->text(1);
    // A person in a browser is reading, so the error is shown on the page and not thrown as an
    // HttpError. The form carries the token again and the link isn't spent yet, so another
    // password can be tried at once.
    try {
        checkPasswordPolicy(password, email);
    } catch (const HttpError& e) {
        sendHtml(res, 400, resetForm(token, e.message));
        return;
    }
    std::string hash;
    try {
        hash = hashPassword(password);
    } catch (const HttpError& e) {
        sendHtml(res, 503, resetForm(token, e.message));
        res.set_header("Retry-After", std::to_string(e.retryAfter));
        return;
    }

    std::vector<std::string> ended;
    {
        // The link is tested again as it is marked used, since it may have expired or been spent
        // during hashing. Of two submissions, one changes the row and gets 1; the other gets 0 and
        // sees the expired page, with the password left as the first one set it.
        Transaction tx(db);
        // Single use, even against two submissions at once.
        if (db.run("UPDATE password_resets SET used_at = ? WHERE token_hash = ? AND used_at IS NULL AND expires_at > ?",
                   {nowSeconds(), tokenHash, nowSeconds()}) != 1)
            return expired();
        // The link reached the address's owner: the address is proven.
        db.run("UPDATE users SET password_hash = ?, email_verified = 1 WHERE id = ?", {hash, userId});
        // A new password ends every sign-in made with the old one.
        for (const auto& s : db.query("SELECT id FROM sessions WHERE user_id = ? AND revoked_at IS NULL", {userId}))
            ended.push_back(s.text(0));
        // The ids had to be collected before this update: afterwards no row matches the condition,
        // and endSessions would have nothing to report.
        db.run("UPDATE sessions SET revoked_at = ? WHERE user_id = ? AND revoked_at IS NULL", {nowSeconds(), userId});
        tx.commit();
    }
    // Failed tries with the old password shouldn't hold up the first sign-in with the new one.
    // Done after the commit, so a reset that fails doesn't clear them.
    m_throttle.forgetAddress(email);
    endSessions(ended);
    sendHtml(res, 200, htmlPage("Password changed", "<p>Sign in to Plenwick with your new password.</p>"));
}

// ---- control API ----------------------------------------------------------------

void Accounts::devCreateUser(const httplib::Request& req, httplib::Response& res) {
    const QJsonObject body = jsonBody(req);
    const std::string email = normalizedEmail(requireString(body, "email"));
    const std::string password = optionalString(body, "password");
    const std::string name = trimmed(optionalString(body, "name"));
    const std::string picture = optionalString(body, "pictureUrl");
    std::string deviceId = optionalString(body, "deviceId");
    // Sessions need a device id, but a control request may leave it out, so a fixed one stands in.
    if (deviceId.empty()) deviceId = "dev-control";
    const QJsonValue blocked = body.value(QStringLiteral("blocked"));
    // Missing and null both pass and count as false, since toBool gives false for either.
    if (!blocked.isUndefined() && !blocked.isNull() && !blocked.isBool())
        throw HttpError(400, "bad_request", "\"blocked\" must be true or false.");
    const QJsonValue verified = body.value(QStringLiteral("emailVerified"));
    if (!verified.isUndefined() && !verified.isNull() && !verified.isBool())
        throw HttpError(400, "bad_request", "\"emailVerified\" must be true or false.");
    if (!isValidEmail(email)) throw invalidEmail();
    // The password policy isn't applied here, so tests can create accounts with short or common
    // passwords; this only bounds the size.
    if (password.size() > 1024) throw HttpError(400, "bad_request", "\"password\" is too long.");

    Database& db = m_server.db();
    if (db.one("SELECT 1 FROM users WHERE email = ?", {email}))
        throw HttpError(409, "email_taken", "An account with that email already exists.");
    // Without a password the account has no hash, like one made through Google, and login can't
    // succeed for it. Hashing is slow and stays outside the Transaction, which is why the address
    // is looked up again below.
    const std::optional<std::string> hash = password.empty() ? std::nullopt : std::optional(hashPassword(password));
    Transaction tx(db);
    if (db.one("SELECT 1 FROM users WHERE email = ?", {email}))
        throw HttpError(409, "email_taken", "An account with that email already exists.");
    const std::string userId = createUser(email, hash, name, picture);
    if (blocked.toBool()) db.run("UPDATE users SET blocked = 1 WHERE id = ?", {userId});
    if (verified.toBool()) db.run("UPDATE users SET email_verified = 1 WHERE id = ?", {userId});
    // A blocked user gets a session as well. Its tokens are refused while the flag is set, which
    // lets a test see how a suspended account is answered.
    const Tokens tokens = openSession(userId, deviceId);
    const QJsonObject answer = authResponse(userId, tokens);
    tx.commit();
    sendJson(res, 201, answer);
}

void Accounts::devUpdateUser(const httplib::Request& req, httplib::Response& res, const std::string& userId) {
    const QJsonObject body = jsonBody(req);
    Database& db = m_server.db();
    Transaction tx(db);
    if (!db.one("SELECT 1 FROM users WHERE id = ?", {userId})) throw HttpError(404, "not_found", "No such user.");
    // A missing member leaves its column alone, while null or an empty string clears it to NULL. A
    // wrong type in any member throws before the commit, including after earlier columns were
    // updated.
    for (const auto& [key, column] : {std::pair{"name", "name"}, std::pair{"pictureUrl", "picture_url"}}) {
        const QJsonValue v = body.value(QLatin1String(key));
        if (v.isUndefined()) continue;
        if (!v.isNull() && !v.isString())
            throw HttpError(400, "bad_request", std::string("\"") + key + "\" must be a string or null.");
        const std::string text = v.toString().toStdString();
        // Column names come from the fixed list above, never from the request.
        db.run(std::string("UPDATE users SET ") + column + " = ? WHERE id = ?",
               {text.empty() ? DbValue(nullptr) : DbValue(text), userId});
    }
    // Null is refused here, unlike in devCreateUser. Blocking doesn't touch the session rows:
    // authenticate and refresh read the flag each time, so clearing it makes sessions that are
    // neither expired nor revoked work again.
    for (const auto& [key, column] : {std::pair{"blocked", "blocked"}, std::pair{"emailVerified", "email_verified"}}) {
        const QJsonValue v = body.value(QLatin1String(key));
        if (v.isUndefined()) continue;
        if (!v.isBool()) throw HttpError(400, "bad_request", std::string("\"") + key + "\" must be true or false.");
        // Column names come from the fixed list above, never from the request.
        db.run(std::string("UPDATE users SET ") + column + " = ? WHERE id = ?", {std::int64_t(v.toBool()), userId});
    }
    // Read back inside the same Transaction, so the answer shows the values just written. The two
    // flags are added because userJson leaves them out.
    QJsonObject answer = userJson(userId);
    const auto flags = db.one("SELECT blocked, email_verified FROM users WHERE id = ?", {userId});
    answer.insert(QStringLiteral("blocked"), flags->integer(0) != 0);
    answer.insert(QStringLiteral("emailVerified"), flags->integer(1) != 0);
    tx.commit();
    sendJson(res, 200, answer);
}

void Accounts::devResetToken(const httplib::Request& req, httplib::Response& res) {
    const std::string email = normalizedEmail(req.get_param_value("email"));
    // Held until the answer is built, because the iterator points into the shared map.
    std::lock_guard lock(m_resetMutex);
    // Holds the newest token for each address, and only if the control API was on when it was
    // made. Using the link doesn't remove the entry, so a token returned here may already be spent
    // or expired; expiresAt shows only the latter.
    const auto it = m_lastResetToken.find(email);
    if (it == m_lastResetToken.end()) throw HttpError(404, "not_found", "No reset link was sent to that address.");
    sendJson(res, 200,
             QJsonObject{{QStringLiteral("token"), QString::fromStdString(it->second.first)},
                         {QStringLiteral("expiresAt"), QString::fromStdString(isoTime(it->second.second))},
                         {QStringLiteral("link"), QString::fromStdString(requestBase(req, m_server.baseUrl()) +
                                                                         "/reset?token=" + it->second.first)}});
}

}  // namespace devserver
