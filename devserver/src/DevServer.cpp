/*
 * Opens the database, sets up the HTTP engine and runs the listener that feeds it. A request first
 * passes the check for foreign callers, then the router, then the observers, which see the
 * finished answer. Long-lived routes and request observers sit in plain vectors that are read
 * without a lock while serving, so they must be registered between construction and start(). A
 * route's position in m_longLived is also its pool number in the listener. stop() shuts things
 * down in a fixed order and then releases wait().
 */
#include "DevServer.h"

#include "Crypto.h"
#include "Validation.h"

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace devserver {

namespace {

namespace fs = std::filesystem;

// Only its owner may enter the data folder or read what is in it (existing
// files from older runs included).
void makePrivate(const fs::path& dir) {
    ::chmod(dir.c_str(), 0700);
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        struct stat st {};
        // lstat examines the entry itself, so a symbolic link is skipped instead of changing a
        // file elsewhere. The mask drops group and other bits and keeps the owner's: 0644 becomes
        // 0600.
        if (::lstat(entry.path().c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 077))
            ::chmod(entry.path().c_str(), st.st_mode & 0700);
    }
}

void writeSecretFile(const fs::path& path, const std::string& secret) {
    ::unlink(path.c_str());
    // "x" makes the open fail if the path exists, so the secret goes into a file created here,
    // never into one left in place. The mode is narrowed while the file is still empty.
    FILE* f = std::fopen(path.c_str(), "wx");
    if (!f) throw std::runtime_error("cannot write " + path.string());
    ::fchmod(fileno(f), 0600);
    const bool ok = std::fputs((secret + "\n").c_str(), f) >= 0;
    // Text is buffered, so a full disk may show up only at fclose. It is called first in the
    // condition, which closes the file even when fputs failed.
    if (std::fclose(f) != 0 || !ok) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace

DevServer::DevServer(Options options) : m_options(std::move(options)) {
    std::string path = ":memory:";
    const bool onDisk = !m_options.dataDir.empty() && m_options.dataDir != ":memory:";
    if (onDisk) {
        fs::create_directories(m_options.dataDir);
        // Done before the database is opened, so the folder is already closed to other users when
        // SQLite creates files in it.
        makePrivate(m_options.dataDir);
        path = (fs::path(m_options.dataDir) / "devserver.sqlite3").string();
    }
    m_db = std::make_unique<Database>(path);
    if (m_options.control) {
        m_controlSecret = crypto::randomToken();
        if (onDisk) writeSecretFile(fs::path(m_options.dataDir) / "control-secret", m_controlSecret);
    }
    configure(m_engine);
}

// Members are still intact here, so the stop hooks can use the modules that registered them. After
// an explicit stop() this does nothing.
DevServer::~DevServer() { stop(); }

std::string DevServer::baseUrl() const { return "http://127.0.0.1:" + std::to_string(m_port); }

void DevServer::longLived(const std::string& method, const std::string& path, size_t most) {
    m_longLived.push_back({method, splitPath(path), most});
}

// Takes the same path text that was given to longLived(). Before start() the use count is 0, and
// an unregistered route gives {0, 0}.
std::pair<size_t, size_t> DevServer::longLivedUse(const std::string& method, const std::string& path) {
    const std::vector<std::string> pattern = splitPath(path);
    for (size_t i = 0; i < m_longLived.size(); ++i)
        if (m_longLived[i].method == method && m_longLived[i].pattern == pattern)
            return {m_listener ? m_listener->longLivedInUse(int(i)) : 0, m_longLived[i].most};
    return {0, 0};
}

bool DevServer::refuseForeign(const httplib::Request& req, httplib::Response& res) {
    // A page on another site can make a browser send requests here, and a name it
    // controls can resolve to this machine: answer only names of this machine.
    if (!isLoopbackHost(req.get_header_value("Host"))) {
        sendError(res, 403, "forbidden_host",
                  "This server answers only requests addressed to localhost, 127.0.0.1 or [::1].");
        return true;
    }
    // A request without an Origin header passes, as command-line clients usually send none.
    if (req.has_header("Origin") &&
        !isSameLoopbackOrigin(req.get_header_value("Origin"), req.get_header_value("LOCAL_PORT"))) {
        sendError(res, 403, "forbidden_origin", "Requests from other web pages are not accepted.");
        return true;
    }
    return false;
}

void DevServer::configure(httplib::Server& server) {
    server.set_payload_max_length(m_options.maxBodyBytes);
    // What the answers promise; the listener closes idle connections after the same 5 s.
    server.set_keep_alive_max_count(1000);
    server.set_keep_alive_timeout(5);
    // Every method goes through our router, which matches the still-encoded path.
    // (The library's pre-routing hook runs before the body is read, so it cannot be used.)
    const auto handler = [this](const httplib::Request& req, httplib::Response& res) {
        if (!refuseForeign(req, res)) {
            switch (m_router.dispatch(req, res)) {
            case Router::Outcome::Handled: break;
            case Router::Outcome::NotFound:
                sendError(res, 404, "not_found", "No such endpoint: " + req.method + " " + req.path);
                break;
            case Router::Outcome::MethodNotAllowed:
                sendError(res, 405, "method_not_allowed", req.method + " is not allowed on " + req.path);
                break;
            }
        }
        // Refused and unrouted requests are observed too, with the error answer they got.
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
        // A body that is already there comes from our own handlers and must stay; 204 and 304 have
        // none by definition.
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
    Listener::Limits limits;
    limits.maxBodyBytes = m_options.maxBodyBytes;
    limits.maxLongLived.clear();
    // Filled in the order of m_longLived, so the index returned by the callback below selects the
    // matching limit. -1 stands for an ordinary request.
    for (const LongLivedRoute& route : m_longLived) limits.maxLongLived.push_back(route.most);
    m_listener = std::make_unique<Listener>(m_engine, limits, [this](const Listener::Head& head) {
        if (m_longLived.empty()) return -1;
        const std::vector<std::string> path = pathSegments(head.target);
        for (size_t i = 0; i < m_longLived.size(); ++i)
            if (m_longLived[i].method == head.method && m_longLived[i].pattern == path) return int(i);
        return -1;
    });
    const int port = m_listener->bind(m_options.port);
    if (port < 0) return -1;
    m_port = port;
    m_listener->start();
    return port;
}

void DevServer::wait() {
    std::unique_lock lock(m_waitMutex);
    // The predicate covers a stop() that came before this call, as well as spurious wakeups.
    m_stopped.wait(lock, [this] { return m_done; });
}

void DevServer::stop() {
    // The first caller does the work; a later or concurrent one returns at once, perhaps before
    // the listener has stopped. stopping() is already true while the hooks run.
    if (m_stopping.exchange(true)) return;
    for (auto& hook : m_stopHooks) hook();
    m_engine.endStreams();
    if (m_listener) m_listener->stop();
    {
        std::lock_guard lock(m_waitMutex);
        // Set under the mutex, so a waiter between testing m_done and going to sleep cannot miss
        // the notification.
        m_done = true;
    }
    m_stopped.notify_all();
}

}  // namespace devserver
