#pragma once

#include "Accounts.h"
#include "DevControl.h"
#include "DevServer.h"

#include <QJsonValue>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace devserver {

// One event of an event stream: "event: <name>\ndata: <data as one line of JSON>\n\n".
std::string eventFrame(const std::string& event, const QJsonValue& data);

// The sync event stream: per user, the open streams, one per device.
//
//   GET /v1/sync/stream  (bearer, "X-Device-Id")  → 200 "text/event-stream", then
//       event: hello    data: {"cursor": "<the user's feed cursor>"}     on connect
//       event: <name>   data: <one-line JSON>                            whenever emit() names the user
//       : ping                                                           after "streamPingMs" without a write
//   401 for a missing or dead token. A second stream from the same device replaces
//   the first; a stream ends when its session ends, at a reset and at server stop,
//   and within a second of its client going away. At most kMaxPerSession streams
//   per session and kMaxPerUser per user, and once half of the kPool streams the
//   server holds are taken, kShare per user: more get 429 "too_many_streams". So a
//   few accounts cannot take every stream the server holds from everyone else.
// Control API: POST /_dev/stream/emit {"user" (id or e-mail), "event", "data"} → 200 {"delivered": n}.
// Knob "streamPingMs" (default 20000; 0 sends no pings).
//
// Each open stream runs on a thread of its own (the listener caps how many), never on a worker.
class StreamHub {
public:
    StreamHub(DevServer& server, DevControl& dev, Accounts& accounts);
    ~StreamHub();

    // What "hello" tells a user's new stream (the feed's cursor).
    void setHelloCursor(std::function<std::string(const std::string& userId)> cursorOf) {
        m_cursorOf = std::move(cursorOf);
    }

    // Sends one event to every open stream of the user; returns how many took it.
    // `event` must be one line; `data` is written as one line of JSON.
    int emit(const std::string& userId, const std::string& event, const QJsonValue& data);

    static constexpr std::int64_t kDefaultPingMs = 20000;
    static constexpr size_t kMaxPerSession = 2;
    static constexpr size_t kMaxPerUser = 10;
    static constexpr size_t kPool = 200;
    static constexpr size_t kShare = 2;

private:
    struct Connection {
        std::string userId;
        std::string sessionId;
        std::string deviceId;
        std::mutex mutex;
        std::condition_variable wake;
        std::deque<std::string> pending;  // frames not yet written
        bool closed = false;              // end the body once `pending` is written
    };
    using ConnectionPtr = std::shared_ptr<Connection>;

    void open(const httplib::Request& req, httplib::Response& res);
    void devEmit(const httplib::Request& req, httplib::Response& res);
    // Writes what is pending, a ping when due, or ends the body; false drops the stream.
    bool pump(const ConnectionPtr& c, httplib::DataSink& sink);

    // Adds the stream, replacing (and closing) an earlier one of the same device.
    void add(const ConnectionPtr& c);
    void remove(const ConnectionPtr& c);
    // Ends every stream for which `match` holds.
    void closeWhere(const std::function<bool(const Connection&)>& match);
    static void close(Connection& c);

    DevServer& m_server;
    DevControl& m_dev;
    Accounts& m_accounts;
    std::function<std::string(const std::string&)> m_cursorOf;

    std::mutex m_mutex;
    bool m_stopping = false;
    // user id → device id → stream
    std::map<std::string, std::map<std::string, ConnectionPtr>> m_streams;
};

}  // namespace devserver
