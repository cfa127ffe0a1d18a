#pragma once

#include "DevControl.h"
#include "DevServer.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

namespace devserver {

// Messages sent from the app's feedback form. No bearer and no device id: a
// signed-out user can write too.
//
//   POST /v1/contact {"name", "email" (empty when signed out), "topic", "message"}, all strings
//       → 204; the message is kept. 400 "bad_request" unless the four members are strings;
//       413 "too_long" (with a "message" for the form) past a member's limit below; 429
//       "rate_limited" past kBurst messages from one client (every address of this
//       machine is one), then one every kEveryMs.
//
// Control API:
//   GET /_dev/contact → 200 {"messages": [{"name", "email", "topic", "message"}, …]} oldest first
//   Knob "contact429" (flag): every message is refused with 429 {"error": "rate_limited", "message"}.
class Contact {
public:
    Contact(DevServer& server, DevControl& dev);

    static constexpr size_t kMaxNameBytes = 200;
    static constexpr size_t kMaxEmailBytes = 254;
    static constexpr size_t kMaxTopicBytes = 40;
    // Characters (code points) of the message as the form composes it.
    static constexpr size_t kMaxMessageCharacters = 20000;
    static constexpr double kBurst = 10;
    static constexpr std::int64_t kEveryMs = 60000;

private:
    struct Bucket {
        double tokens = kBurst;
        std::int64_t last = 0;
    };
    // 0 when the client may send one more now (it is counted), else the milliseconds to wait.
    std::int64_t take(const std::string& client);

    void post(const httplib::Request& req, httplib::Response& res);
    void list(httplib::Response& res);

    DevServer& m_server;
    DevControl& m_dev;
    std::mutex m_mutex;
    std::unordered_map<std::string, Bucket> m_clients;
};

}  // namespace devserver
