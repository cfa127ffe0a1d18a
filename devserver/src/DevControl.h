#pragma once

#include "DevServer.h"
#include "Knobs.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

namespace devserver {

// The stand-in's control API under /_dev, served only with Options::control:
// loopback peers that send this run's secret in "X-Plenwick-Control" (every other
// caller gets 403). It holds the knobs, empties the database on request, moves
// the server's clock and records every other request so tests can check what
// the client sent.
//   POST /_dev/reset           every module empties its tables; knobs go back to defaults
//   GET  /_dev/knobs           {"<knob>": value, …}
//   POST /_dev/knobs           {"<knob>": value, …} (null restores the default)
//   POST /_dev/clock           {"advanceSeconds": n} moves the server's clock on (a reset puts it back)
//   GET  /_dev/requests?since= {"requests": [{"seq", "method", "path", "headers", "body", "status"}], "last"}
//                              (the newest 5000 requests within 16 MiB; bodies cut at 64 KiB, marked
//                              "bodyTruncated"; bodies holding secrets are logged as their owner's
//                              redactor rewrites them; credentials in headers are never logged)
class DevControl {
public:
    explicit DevControl(DevServer& server);

    Knobs& knobs() { return m_knobs; }

    // A control route: refused (403) unless the peer is on this machine and sends
    // the secret; not served at all without the control API.
    void route(const std::string& method, const std::string& pattern, Handler handler);
    // Empties a module's tables; run inside the reset's transaction, last registered first.
    void onReset(std::function<void()> wipe) { m_wipes.push_back(std::move(wipe)); }
    // Runs after a reset has been committed (open streams end, caches drop).
    void afterReset(std::function<void()> f) { m_afterReset.push_back(std::move(f)); }
    // Keeps secrets out of the request log: a redactor returns the body to log
    // instead of the real one for the requests it recognises, nothing for others.
    // Register before start().
    using Redactor = std::function<std::optional<std::string>(const httplib::Request&)>;
    void redactLoggedBodies(Redactor r) { m_redactors.push_back(std::move(r)); }

    bool enabled() const { return !m_secret.empty(); }

    static constexpr const char* kSecretHeader = "X-Plenwick-Control";

private:
    void record(const httplib::Request& req, const httplib::Response& res);

    DevServer& m_server;
    std::string m_secret;
    Knobs m_knobs;
    std::vector<std::function<void()>> m_wipes;
    std::vector<std::function<void()>> m_afterReset;
    std::vector<Redactor> m_redactors;

    struct Recorded {
        std::int64_t seq;
        QJsonObject entry;
        size_t bytes;
    };
    std::mutex m_logMutex;
    std::deque<Recorded> m_log;
    size_t m_logBytes = 0;
    std::int64_t m_lastSeq = 0;
};

}  // namespace devserver
