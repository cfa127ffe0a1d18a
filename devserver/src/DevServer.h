#pragma once

#include "Database.h"
#include "Http.h"

#include <atomic>
#include <functional>
#include <memory>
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

    Options m_options;
    std::unique_ptr<Database> m_db;
    Router m_router;
    std::vector<std::unique_ptr<httplib::Server>> m_servers;
    std::vector<std::thread> m_threads;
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
