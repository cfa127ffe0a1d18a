#pragma once

#include "Database.h"
#include "Http.h"
#include "Listener.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace devserver {

struct Options {
    int port = 3000;
    // Folder of the SQLite file; empty for a private in-memory database.
    std::string dataDir;
    // Largest request body accepted (bigger ones get 413).
    size_t maxBodyBytes = 8 * 1024 * 1024;
    // Serve the /_dev control API (for tests), guarded by a secret made for this run.
    bool control = false;
};

// The stand-in: one router served on 127.0.0.1 and ::1, one SQLite database.
class DevServer {
public:
    explicit DevServer(Options options);
    ~DevServer();

    Router& router() { return m_router; }
    Database& db() { return *m_db; }
    const Options& options() const { return m_options; }
    // "http://127.0.0.1:<port>", valid after start().
    std::string baseUrl() const;

    // Binds both loopback addresses; returns the port, or -1 when 127.0.0.1 cannot be bound.
    int start();
    // The control API's secret for this run ("" when the control API is off); with a
    // data folder it is also in <data>/control-secret, readable by its owner only.
    const std::string& controlSecret() const { return m_controlSecret; }
    // Answers on this route are streamed for a long time: each runs on a thread of
    // its own instead of a worker, at most `most` at once (the route's own pool, so
    // one kind of stream cannot crowd out another). Register before start().
    void longLived(const std::string& method, const std::string& path, size_t most);
    // How many answers of the route's pool run now (this one included, from inside
    // one), and the pool's size.
    std::pair<size_t, size_t> longLivedUse(const std::string& method, const std::string& path);
    // Blocks until stop().
    void wait();
    void stop();
    bool stopping() const { return m_stopping.load(); }

    // Runs at stop(), before the listeners close (streams end themselves here).
    void onStop(std::function<void()> f) { m_stopHooks.push_back(std::move(f)); }
    // Sees every request once its answer is set (the control API's request log).
    // Register before start().
    using RequestObserver = std::function<void(const httplib::Request&, const httplib::Response&)>;
    void onRequest(RequestObserver f) { m_requestObservers.push_back(std::move(f)); }

    // Keeps a module alive as long as the server; modules go before the database.
    template <class T>
    T& own(std::unique_ptr<T> module) {
        T& ref = *module;
        m_modules.push_back(std::shared_ptr<void>(std::move(module)));
        return ref;
    }

private:
    void configure(httplib::Server& server);
    // Refuses requests that a web page could have sent: another host name, another origin.
    static bool refuseForeign(const httplib::Request& req, httplib::Response& res);

    Options m_options;
    std::unique_ptr<Database> m_db;
    std::string m_controlSecret;
    Router m_router;
    Engine m_engine;
    std::unique_ptr<Listener> m_listener;
    struct LongLivedRoute {
        std::string method;
        std::vector<std::string> pattern;
        size_t most = 0;
    };
    std::vector<LongLivedRoute> m_longLived;
    std::mutex m_waitMutex;
    std::condition_variable m_stopped;
    bool m_done = false;
    std::vector<std::function<void()>> m_stopHooks;
    std::vector<RequestObserver> m_requestObservers;
    std::atomic<bool> m_stopping{false};
    int m_port = -1;
    // Last member: destroyed first, while the database still exists.
    std::vector<std::shared_ptr<void>> m_modules;
};

// Registers every module's tables and routes.
void installModules(DevServer& server);

}  // namespace devserver
