#pragma once

#include "Accounts.h"
#include "Consent.h"
#include "DevControl.h"
#include "DevServer.h"

#include <QJsonObject>

#include <functional>
#include <map>
#include <vector>

#include <optional>
#include <string>

namespace devserver {

// The provider broker: the user's connections to outside services, the OAuth
// flows that make them (through the consent pages), short-lived provider
// tokens, per-connection settings and the Slack watches. Provider tokens,
// legacy refresh tokens and Fireflies keys are stored only as SHA-256 hashes.
//
//   POST   /v1/providers/<kind>/start       {"deviceId","redirectUri","loginHint"?} → {"authorizeUrl","state"}
//   POST   /v1/providers/<kind>/connect     {"code","state","deviceId"}   → {"connection","token"}
//   POST   /v1/providers/<kind>/<id>/token  {} or {"force":true}          → {"accessToken","expiresAt","scope"}
//   POST   /v1/providers/<kind>/adopt       {"refreshToken","scope"?}     → {"connection","token"}
//   POST   /v1/providers/<kind>/<id>/poll   {"calendarIds"?}              → {"polled","calendars","events","issues","durationMs"}
//          (runs the connection's mirror into the feed first; the counts are what it holds)
//   PATCH  /v1/providers/linear/<id>/settings, /v1/providers/github/<id>/settings → 204
//   POST   /v1/providers/fireflies/key      {"apiKey"}                    → {"connection"}
//   GET    /_sim/fireflies/integrations     the Fireflies key page: sign in (e-mail, name)
//   POST   /_sim/fireflies/integrations     form "email", "name" → a page showing a new key the key call accepts
//   GET    /v1/providers                                                  → {"connections": […]}
//   DELETE /v1/providers/<kind>/<id>                                      → 204 (404 when unknown)
//   PUT    /v1/slack/watches                {"watches": [{"teamId","userId"}…]} → 204
// Refusals: 404 "not_found", 409 "reauth_required" (a connection whose grant
// died), 503 "provider_unavailable", 502 "provider_error", 400 "invalid_state",
// "invalid_grant", "invalid_redirect_uri", "invalid_key", "bad_request".
//
// Knobs: "providerUnavailable" [kinds] (503), "providerError" [kinds] (502 on
// connect, token and poll), "providerTokenTtl" {kind: seconds}, "slackAuthTest"
// ("ok", or a Slack error code that the Slack fake's auth.test answers with).
// Control API:
//   POST /_dev/connections/<id>/status {"status"}            a grant that died ("needs_reauth") or lives again
//   POST /_dev/sim/legacy-tokens {"kind","refreshToken","email","name"?}   a refresh token adopt accepts once
//   POST /_dev/sim/fireflies/keys {"apiKey","email","name"?}              a Fireflies key the key call accepts
//   GET  /_dev/slack/watches?user=<id or e-mail>             {"watches": [{"teamId","userId"}…]}
class Broker {
public:
    Broker(DevServer& server, DevControl& dev, Accounts& accounts, Consent& consent);

    // One user's connection as the provider simulators see it.
    struct ConnectionRef {
        std::string id;
        std::string userId;
        std::string provider;
        std::string externalId;
        std::string scope;
    };
    // What a mirror of a connection into the feed found.
    struct MirrorCounts {
        int calendars = 0;
        int events = 0;
        int issues = 0;
    };
    using Mirror = std::function<MirrorCounts(const ConnectionRef&)>;

    // The mirror of `provider`'s connections, run on connect and on every poll.
    void setMirror(const std::string& provider, Mirror mirror) { m_mirrors[provider] = std::move(mirror); }
    // Told after a connect made (`created`) or renewed a connection, before its mirror runs.
    void onConnected(std::function<void(const ConnectionRef&, bool created)> f) { m_connected.push_back(std::move(f)); }
    // Told after a connection was removed.
    void onRemoved(std::function<void(const ConnectionRef&)> f) { m_removed.push_back(std::move(f)); }
    // The live connection a provider token was issued for; nothing for an
    // unknown or expired token, or one of another provider.
    std::optional<ConnectionRef> tokenOwner(const std::string& token, const std::string& provider);
    // The user's live connection of `provider` with that external id (any case for calendar accounts).
    std::optional<ConnectionRef> connectionOf(const std::string& userId, const std::string& provider,
                                              const std::string& externalId);
    // Runs the provider's mirror for the connection; zero counts without one.
    MirrorCounts mirror(const ConnectionRef& c);

private:
    struct Connection {
        std::string id;
        std::string userId;
        std::string provider;
        std::string externalId;
        std::string label;
        std::string scope;
        std::string status;
        QJsonObject profile;
        std::int64_t createdAt = 0;
    };
    struct Issued {
        std::string token;
        std::int64_t expiresAt;
        std::string scope;
    };

    void start(const httplib::Request& req, httplib::Response& res, const std::string& kind);
    void connect(const httplib::Request& req, httplib::Response& res, const std::string& kind);
    void token(const httplib::Request& req, httplib::Response& res, const std::string& kind, const std::string& id);
    void adopt(const httplib::Request& req, httplib::Response& res, const std::string& kind);
    void poll(const httplib::Request& req, httplib::Response& res, const std::string& kind, const std::string& id);
    void settings(const httplib::Request& req, httplib::Response& res, const std::string& kind, const std::string& id);
    void firefliesKey(const httplib::Request& req, httplib::Response& res);
    void list(const httplib::Request& req, httplib::Response& res);
    void remove(const httplib::Request& req, httplib::Response& res, const std::string& kind, const std::string& id);
    void watches(const httplib::Request& req, httplib::Response& res);

    // Throws 404 for a kind the broker does not know, 503 for one switched off.
    static void requireKind(const std::string& kind);
    void requireAvailable(const std::string& kind);
    void failIfProviderErrors(const std::string& kind);
    // The caller's live connection; 404, or 409 when its grant died.
    Connection find(const std::string& userId, const std::string& kind, const std::string& id, bool mustBeActive);
    std::optional<Connection> lookup(const std::string& userId, const std::string& kind, const std::string& id);
    // Makes or updates the connection of an identity the provider vouched for.
    Connection upsert(const std::string& userId, const std::string& kind, const std::string& email,
                      const std::string& name, const httplib::Request& req, bool* created = nullptr);
    Issued issue(const Connection& c);
    QJsonObject connectionJson(const Connection& c) const;
    static QJsonObject tokenJson(const Issued& t);

    static ConnectionRef refOf(const Connection& c) { return {c.id, c.userId, c.provider, c.externalId, c.scope}; }

    DevServer& m_server;
    DevControl& m_dev;
    Accounts& m_accounts;
    Consent& m_consent;
    std::map<std::string, Mirror> m_mirrors;
    std::vector<std::function<void(const ConnectionRef&, bool)>> m_connected;
    std::vector<std::function<void(const ConnectionRef&)>> m_removed;
};

}  // namespace devserver
