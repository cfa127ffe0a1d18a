#include "StreamHub.h"

#include "Support/WireKeys.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <chrono>
#include <set>

namespace devserver {

namespace {

constexpr size_t kMaxEventNameBytes = 100;
const std::string kPing = ": ping\n\n";

std::string oneLineJson(const QJsonValue& v) {
    // Compact JSON escapes every line break inside strings, so this is one line.
    if (v.isObject()) return QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact).toStdString();
    if (v.isArray()) return QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact).toStdString();
    const QByteArray wrapped = QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact);
    return wrapped.mid(1, wrapped.size() - 2).toStdString();
}

bool isOneLine(const std::string& s) { return s.find_first_of("\r\n") == std::string::npos; }

}  // namespace

std::string eventFrame(const std::string& event, const QJsonValue& data) {
    return "event: " + event + "\ndata: " + oneLineJson(data) + "\n\n";
}

StreamHub::StreamHub(DevServer& server, DevControl& dev, Accounts& accounts)
    : m_server(server), m_dev(dev), m_accounts(accounts) {
    dev.knobs().declare("streamPingMs", Knobs::Kind::seconds, double(kDefaultPingMs));

    server.longLived("GET", "/v1/sync/stream", kPool);
    server.router().add(
        "GET", "/v1/sync/stream",
        [this](const httplib::Request& req, httplib::Response& res, const RouteParams&) { open(req, res); });
    dev.route("POST", "/_dev/stream/emit",
              [this](const httplib::Request& req, httplib::Response& res, const RouteParams&) { devEmit(req, res); });

    accounts.onSessionsEnded([this](const std::vector<std::string>& ids) {
        const std::set<std::string> ended(ids.begin(), ids.end());
        closeWhere([&](const Connection& c) { return ended.count(c.sessionId) > 0; });
    });
    // A reset forgets every user, so no stream may outlive it.
    dev.afterReset([this] { closeWhere([](const Connection&) { return true; }); });
    // Workers busy with a stream would keep the server from stopping.
    server.onStop([this] {
        {
            std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        closeWhere([](const Connection&) { return true; });
    });
}

StreamHub::~StreamHub() = default;

void StreamHub::open(const httplib::Request& req, httplib::Response& res) {
    const Accounts::Caller caller = m_accounts.authenticate(req);
    auto c = std::make_shared<Connection>();
    c->userId = caller.userId;
    c->sessionId = caller.sessionId;
    c->deviceId = caller.deviceId;
    add(c);
    std::string cursor;
    try {
        // A session that ended between the first check and add() would not have found this stream.
        m_accounts.authenticate(req);
        // Read after add(): an event emitted meanwhile is queued behind "hello" and
        // carries a cursor no older than this one.
        cursor = m_cursorOf ? m_cursorOf(caller.userId) : std::string("0");
    } catch (...) {
        remove(c);
        throw;
    }
    {
        std::lock_guard lock(c->mutex);
        c->pending.push_front(
            eventFrame(str(wirekeys::event::hello), QJsonObject{{wirekeys::cursor, QString::fromStdString(cursor)}}));
    }
    res.status = 200;
    res.set_header("Cache-Control", "no-cache");
    // The connection ends with the stream: an idle keep-alive wait would hold a worker,
    // and hold up a stop, for seconds more.
    res.set_header("Connection", "close");
    res.set_chunked_content_provider(
        "text/event-stream", [this, c](size_t, httplib::DataSink& sink) { return pump(c, sink); },
        [this, c](bool) { remove(c); });
}

bool StreamHub::pump(const ConnectionPtr& c, httplib::DataSink& sink) {
    const std::int64_t pingMs = m_dev.knobs().seconds("streamPingMs");
    const auto quietUntil = std::chrono::steady_clock::now() + std::chrono::milliseconds(pingMs);
    std::deque<std::string> frames;
    bool end = false;
    for (;;) {
        {
            std::unique_lock lock(c->mutex);
            const auto ready = [&] { return !c->pending.empty() || c->closed; };
            // A second at a time, to notice a client that has gone.
            auto until = std::chrono::steady_clock::now() + std::chrono::seconds(1);
            if (pingMs > 0) until = std::min(until, quietUntil);
            c->wake.wait_until(lock, until, ready);
            if (ready()) {
                frames.swap(c->pending);
                end = c->closed;
                break;
            }
        }
        if (!sink.is_writable()) return false;  // the client left
        if (pingMs > 0 && std::chrono::steady_clock::now() >= quietUntil) break;
    }
    // Quiet for a whole interval: the client gives up after 60 s without a byte.
    if (frames.empty() && !end) frames.push_back(kPing);
    for (const std::string& f : frames)
        if (!sink.write(f.data(), f.size())) return false;  // the client left
    if (end) sink.done();
    return true;
}

int StreamHub::emit(const std::string& userId, const std::string& event, const QJsonValue& data) {
    if (event.empty() || !isOneLine(event)) throw std::invalid_argument("an event name must be one non-empty line");
    const std::string f = eventFrame(event, data);
    int delivered = 0;
    std::lock_guard lock(m_mutex);
    const auto user = m_streams.find(userId);
    if (user == m_streams.end()) return 0;
    for (const auto& [device, c] : user->second) {
        std::lock_guard connectionLock(c->mutex);
        if (c->closed) continue;
        c->pending.push_back(f);
        c->wake.notify_all();
        ++delivered;
    }
    return delivered;
}

void StreamHub::add(const ConnectionPtr& c) {
    std::lock_guard lock(m_mutex);
    if (m_stopping) throw HttpError(503, "stopping", "The server is shutting down.");
    auto& devices = m_streams[c->userId];
    // The stream this one replaces does not count.
    size_t ofUser = 0, ofSession = 0;
    for (const auto& [device, other] : devices) {
        if (device == c->deviceId) continue;
        ++ofUser;
        if (other->sessionId == c->sessionId) ++ofSession;
    }
    // This stream is among those running: the pool counts it already.
    const auto [running, pool] = m_server.longLivedUse("GET", "/v1/sync/stream");
    const bool crowded = running > pool / 2;
    if (ofSession >= kMaxPerSession || ofUser >= kMaxPerUser || (crowded && ofUser >= kShare)) {
        if (devices.empty()) m_streams.erase(c->userId);
        throw HttpError(429, "too_many_streams", "Too many event streams are open for this account.", 30);
    }
    ConnectionPtr& slot = devices[c->deviceId];
    // One stream per device: the newer one wins.
    if (slot) close(*slot);
    slot = c;
}

void StreamHub::remove(const ConnectionPtr& c) {
    std::lock_guard lock(m_mutex);
    const auto user = m_streams.find(c->userId);
    if (user == m_streams.end()) return;
    const auto device = user->second.find(c->deviceId);
    if (device != user->second.end() && device->second == c) user->second.erase(device);
    if (user->second.empty()) m_streams.erase(user);
}

void StreamHub::closeWhere(const std::function<bool(const Connection&)>& match) {
    std::lock_guard lock(m_mutex);
    for (auto user = m_streams.begin(); user != m_streams.end();) {
        auto& devices = user->second;
        for (auto device = devices.begin(); device != devices.end();) {
            if (match(*device->second)) {
                close(*device->second);
                device = devices.erase(device);
            } else {
                ++device;
            }
        }
        user = devices.empty() ? m_streams.erase(user) : std::next(user);
    }
}

void StreamHub::close(Connection& c) {
    std::lock_guard lock(c.mutex);
    c.closed = true;
    c.wake.notify_all();
}

void StreamHub::devEmit(const httplib::Request& req, httplib::Response& res) {
    const QJsonObject body = jsonBody(req);
    const auto userId = m_accounts.findUser(requireString(body, "user"));
    if (!userId) throw HttpError(404, "not_found", "No such user.");
    const std::string event = requireString(body, "event");
    if (event.empty() || event.size() > kMaxEventNameBytes || !isOneLine(event))
        throw HttpError(400, "bad_request", "\"event\" must be a short name on one line.");
    if (!body.contains(QStringLiteral("data"))) throw HttpError(400, "bad_request", "\"data\" is required.");
    const int delivered = emit(*userId, event, body.value(QStringLiteral("data")));
    sendJson(res, 200, QJsonObject{{QStringLiteral("delivered"), delivered}});
}

}  // namespace devserver
