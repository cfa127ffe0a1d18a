#pragma once

#include "Consent.h"
#include "Crypto.h"
#include "DevControl.h"
#include "DevServer.h"
#include "LoginThrottle.h"

#include <QJsonObject>

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace devserver {

// The product account: users, passwords (Argon2id through libsodium), sessions
// with rotating tokens (stored only as SHA-256 hashes), password reset and
// Google sign-in through the consent pages.
//
//   POST /v1/auth/login         {"email","password","deviceId"}              → 200 AuthResponse
//   POST /v1/auth/signup        {"email","password","deviceId","name"?}     → 200 AuthResponse
//   POST /v1/auth/forgot        {"email"}                                    → 204
//   POST /v1/auth/refresh       {"refreshToken","deviceId"}                  → 200 AuthResponse
//   POST /v1/auth/logout        {"refreshToken"}                             → 204
//   POST /v1/auth/google/start  {"deviceId"}                                 → 200 {"authorizeUrl","state"}
//   POST /v1/auth/google        {"code","state","deviceId"}                  → 200 AuthResponse
//   GET  /v1/me                 (bearer)                                     → 200 APIUser
//   GET  /reset?token=, POST /reset (form: token, password)                  the reset page
// Control API: POST /_dev/users, POST /_dev/users/<id> ({"name", "pictureUrl", "blocked",
// "emailVerified"}), GET /_dev/reset-token?email=.
//
// Sign-in attempts are slowed down by LoginThrottle, sign-ups by SignupLimit (429 with
// Retry-After); every address of this machine is one client to both. A Google
// sign-in joins a password account of the same address only when that address was
// proven (by a used reset link, or "emailVerified" through the control API).
// Without the control API, reset links are neither printed nor kept.
class Accounts {
public:
    struct Caller {
        std::string userId;
        std::string sessionId;
        std::string deviceId;  // the "X-Device-Id" header, else the session's device
    };

    Accounts(DevServer& server, DevControl& dev, Consent& consent);

    // The signed-in caller of a bearer request; HttpError 401 otherwise
    // (missing, unknown, expired or revoked token, blocked user).
    Caller authenticate(const httplib::Request& req);

    // The id of the user named by id or by e-mail address (control API bodies).
    std::optional<std::string> findUser(const std::string& idOrEmail);

    // Told after sessions end for good (sign-out, token reuse, password reset),
    // outside any database lock; the event stream closes theirs.
    void onSessionsEnded(std::function<void(const std::vector<std::string>& sessionIds)> f) {
        m_sessionsEnded.push_back(std::move(f));
    }

    static constexpr std::int64_t kDefaultAccessTtl = 3600;
    static constexpr std::int64_t kDefaultRefreshTtl = 30 * 24 * 3600;
    static constexpr std::int64_t kDefaultResetTtl = 30 * 60;

private:
    struct Tokens {
        std::string access;
        std::string refresh;
        std::int64_t expiresIn;
    };

    void login(const httplib::Request& req, httplib::Response& res);
    void signup(const httplib::Request& req, httplib::Response& res);
    void forgot(const httplib::Request& req, httplib::Response& res);
    void refresh(const httplib::Request& req, httplib::Response& res);
    void logout(const httplib::Request& req, httplib::Response& res);
    void googleStart(const httplib::Request& req, httplib::Response& res);
    void googleFinish(const httplib::Request& req, httplib::Response& res);
    void me(const httplib::Request& req, httplib::Response& res);
    void resetPage(const httplib::Request& req, httplib::Response& res);
    void resetSubmit(const httplib::Request& req, httplib::Response& res);
    void devCreateUser(const httplib::Request& req, httplib::Response& res);
    void devUpdateUser(const httplib::Request& req, httplib::Response& res, const std::string& userId);
    void devResetToken(const httplib::Request& req, httplib::Response& res);

    // Inside the caller's transaction.
    Tokens openSession(const std::string& userId, const std::string& deviceId);
    std::string createUser(const std::string& email, const std::optional<std::string>& passwordHash,
                           const std::string& name, const std::string& pictureUrl);
    QJsonObject userJson(const std::string& userId);
    QJsonObject authResponse(const std::string& userId, const Tokens& tokens);
    // HttpError 503 with Retry-After when hashing is busy.
    std::string hashPassword(const std::string& password);
    crypto::HashCost hashCost();
    void endSessions(const std::vector<std::string>& sessionIds);

    DevServer& m_server;
    DevControl& m_dev;
    Consent& m_consent;
    std::vector<std::function<void(const std::vector<std::string>&)>> m_sessionsEnded;
    LoginThrottle m_throttle;
    SignupLimit m_signups;

    // The latest reset token per address, for the control API (the database keeps only hashes).
    std::mutex m_resetMutex;
    std::map<std::string, std::pair<std::string, std::int64_t>> m_lastResetToken;
};

}  // namespace devserver
