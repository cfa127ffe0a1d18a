#pragma once

#include "DevServer.h"
#include "Knobs.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>

namespace devserver {

// The stand-in's control API under /_dev: no bearer, loopback peers only.
// It holds the knobs, empties the database on request and records every
// other request so tests can check what the client sent.
//   POST /_dev/reset           every module empties its tables; knobs go back to defaults
//   GET  /_dev/knobs           {"<knob>": value, …}
//   POST /_dev/knobs           {"<knob>": value, …} (null restores the default)
//   GET  /_dev/requests?since= {"requests": [{"seq", "method", "path", "headers", "body", "status"}], "last"}
//                              (the newest 5000 requests; bodies cut at 64 KiB, marked "bodyTruncated")
class DevControl {
public:
    explicit DevControl(DevServer& server);

    Knobs& knobs() { return m_knobs; }

    // A control route: refused (403) unless the peer is on this machine.
    void route(const std::string& method, const std::string& pattern, Handler handler);
    // Empties a module's tables; run inside the reset's transaction, last registered first.
    void onReset(std::function<void()> wipe) { m_wipes.push_back(std::move(wipe)); }
    // Runs after a reset has been committed (open streams end, caches drop).
    void afterReset(std::function<void()> f) { m_afterReset.push_back(std::move(f)); }

    static bool isLoopback(const std::string& address);

private:
    void record(const httplib::Request& req, const httplib::Response& res);

    DevServer& m_server;
    Knobs m_knobs;
    std::vector<std::function<void()>> m_wipes;
    std::vector<std::function<void()>> m_afterReset;

    struct Recorded {
        std::int64_t seq;
        QJsonObject entry;
    };
    std::mutex m_logMutex;
    std::deque<Recorded> m_log;
    std::int64_t m_lastSeq = 0;
};

}  // namespace devserver
