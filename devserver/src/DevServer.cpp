#include "DevServer.h"

#include <cstdio>
#include <chrono>
#include <filesystem>

namespace devserver {

DevServer::DevServer(Options options) : m_options(std::move(options)) {
    std::string path = ":memory:";
    if (!m_options.dataDir.empty() && m_options.dataDir != ":memory:") {
        std::filesystem::create_directories(m_options.dataDir);
        path = (std::filesystem::path(m_options.dataDir) / "devserver.sqlite3").string();
    }
    m_db = std::make_unique<Database>(path);
}

DevServer::~DevServer() {
    stop();
    for (auto& t : m_threads)
        if (t.joinable()) t.join();
}

std::string DevServer::baseUrl() const { return "http://127.0.0.1:" + std::to_string(m_port); }

void DevServer::configure(httplib::Server& server) {
    // Event streams hold a worker each for as long as they live.
    server.new_task_queue = [] { return new httplib::ThreadPool(64); };
    server.set_payload_max_length(m_options.maxBodyBytes);
    server.set_keep_alive_max_count(1000);
    server.set_read_timeout(60, 0);
    // Every method goes through our router, which matches the still-encoded path.
    // (The library's pre-routing hook runs before the body is read, so it cannot be used.)
    const auto handler = [this](const httplib::Request& req, httplib::Response& res) {
        switch (m_router.dispatch(req, res)) {
        case Router::Outcome::Handled: break;
        case Router::Outcome::NotFound: sendError(res, 404, "not_found", "No such endpoint: " + req.method + " " + req.path); break;
        case Router::Outcome::MethodNotAllowed:
            sendError(res, 405, "method_not_allowed", req.method + " is not allowed on " + req.path);
            break;
        }
        for (const auto& observe : m_requestObservers) observe(req, res);
    };
    server.Get(".*", handler);
    server.Post(".*", handler);
    server.Put(".*", handler);
    server.Patch(".*", handler);
    server.Delete(".*", handler);
    server.Options(".*", handler);
    // Answers that the library makes itself (413 for an oversized body, 400 for a
    // malformed request) get the same JSON error body as ours.
    server.set_error_handler([](const httplib::Request&, httplib::Response& res) {
        if (!res.body.empty() || res.status == 304 || res.status == 204) return;
        switch (res.status) {
        case 413: sendError(res, 413, "payload_too_large", "The request body is too large."); break;
        case 404: sendError(res, 404, "not_found", "Not found."); break;
        case 400: sendError(res, 400, "bad_request", "The request is malformed."); break;
        default:
            if (res.status >= 400) sendError(res, res.status, "error", "The request failed.");
        }
    });
}

int DevServer::start() {
    auto v4 = std::make_unique<httplib::Server>();
    configure(*v4);
    int port = m_options.port;
    if (port == 0) {
        port = v4->bind_to_any_port("127.0.0.1");
        if (port <= 0) return -1;
    } else if (!v4->bind_to_port("127.0.0.1", port)) {
        return -1;
    }
    m_port = port;
    auto v6 = std::make_unique<httplib::Server>();
    configure(*v6);
    const bool haveV6 = v6->bind_to_port("::1", port);
    if (!haveV6) std::fprintf(stderr, "plenwick-devserver: [::1]:%d unavailable, serving 127.0.0.1 only\n", port);

    m_servers.push_back(std::move(v4));
    if (haveV6) m_servers.push_back(std::move(v6));
    for (auto& s : m_servers) {
        httplib::Server* raw = s.get();
        m_threads.emplace_back([raw] { raw->listen_after_bind(); });
    }
    for (auto& s : m_servers)
        while (!s->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return port;
}

void DevServer::wait() {
    for (auto& t : m_threads)
        if (t.joinable()) t.join();
}

void DevServer::stop() {
    if (m_stopping.exchange(true)) return;
    for (auto& hook : m_stopHooks) hook();
    for (auto& s : m_servers) s->stop();
}

}  // namespace devserver
