#pragma once

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace devserver {

// The HTTP library's own parsing, routing and answer writing, for one request
// that the listener has already read whole.
class Engine : public httplib::Server {
public:
    Engine();
    // false when the answer could not be written; `closed` when the request asked
    // for the connection to end.
    bool serve(httplib::Stream& stream, bool& closed);
    // Ends every answer that is still being streamed.
    void endStreams();
};

// The client connection of the request the calling thread is serving (-1 outside
// one), for an answer that must know whether its reader is still there.
int servingConnection();
// Whether the client of connection `fd` has closed or reset its end; waits up to
// `wait` for that to happen.
bool clientGone(int fd, std::chrono::milliseconds wait = {});

// Accepts and reads connections on one thread, so that a slow or idle client
// holds no worker: a request reaches a worker only once its head and body are
// all here. Limits every head (size, field count, time) and body (size, time,
// bytes buffered across connections); answers 400/408/411/413/431/501/503 itself.
// Requests run on a fixed pool with a bounded queue; a request whose client has
// gone, or that waited longer than any client would, is dropped unrun.
// A worker makes the whole answer in memory and sends what the socket takes at
// once; the rest goes out from the connection loop, so a client that reads
// slowly or not at all holds no worker either. Answers waiting there are
// limited in bytes across connections (a large answer beyond that gets 503) and
// in time (the client must keep taking bytes, and take all within a minute).
// Long-lived answers (event streams) run on threads of their own, up to a cap.
class Listener {
public:
    struct Limits {
        size_t maxHeadBytes = 64 * 1024;
        size_t maxHeaderFields = 100;
        std::chrono::milliseconds headTimeout{10000};
        std::chrono::milliseconds bodyTimeout{60000};
        std::chrono::milliseconds idleTimeout{5000};
        size_t maxBodyBytes = 8 * 1024 * 1024;
        // Bodies being received, all connections together.
        size_t maxBufferedBodyBytes = 256 * 1024 * 1024;
        size_t maxConnections = 768;
        size_t workers = 32;
        size_t maxQueuedRequests = 512;
        // Clients give up after 30 s (60 s for sign-in): work older than that has no one to answer.
        std::chrono::milliseconds maxQueueWait{60000};
        // Long-lived answers per pool (each long-lived route is one; see LongLivedTest).
        std::vector<size_t> maxLongLived{200};
        // The longest wait for a client to take more of an answer.
        std::chrono::milliseconds writeTimeout{5000};
        // The longest an ordinary answer may take to be sent whole.
        std::chrono::milliseconds answerTimeout{60000};
        // Answers made but not yet taken by their clients, all connections together.
        size_t maxBufferedAnswerBytes = 128 * 1024 * 1024;
    };

    // What the listener knows of a request before it runs.
    struct Head {
        std::string method;
        std::string target;
    };
    // The pool of a long-lived request (an index into Limits::maxLongLived), or -1
    // for an ordinary one.
    using LongLivedTest = std::function<int(const Head&)>;

    Listener(Engine& engine, Limits limits, LongLivedTest longLived);
    ~Listener();
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;

    // Binds 127.0.0.1 (required) and ::1 (when available) on `port` (0: a free
    // one); returns the port, or -1.
    int bind(int port);
    void start();
    // Stops accepting, drops queued work, waits for running requests and streams.
    void stop();

    // Figures for tests and load checks.
    size_t openConnections() const { return m_connections.load(); }
    size_t bufferedAnswerBytes() const { return m_bufferedAnswerBytes.load(); }
    // How many long-lived answers of a pool run now.
    size_t longLivedInUse(int pool);

private:
    struct Connection;
    using ConnectionPtr = std::unique_ptr<Connection>;
    struct Job {
        ConnectionPtr connection;
        std::chrono::steady_clock::time_point queuedAt;
    };

    void loop();
    void acceptAll(int listenFd);
    void onReadable(Connection& c);
    // Sends more of a waiting answer; once it is all out the connection reads its next request.
    void onWritable(int fd);
    // Moves a connection on after new bytes: a finished head, a finished body.
    void advance(int fd);
    void dispatch(int fd);
    void reject(Connection& c, int status, const std::string& code, const std::string& message,
                const char* retryAfter = nullptr);
    void closeInLoop(int fd);
    void expire();
    void adoptReturned();

    void work();
    // `pool` -1: an ordinary request.
    void run(Job job, int pool);
    void handBack(ConnectionPtr c);
    void closeConnection(Connection& c);
    // Counts an answer against the shared budget; false when it does not fit.
    bool reserveAnswer(size_t bytes);
    void releaseAnswer(Connection& c);

    Engine& m_engine;
    const Limits m_limits;
    LongLivedTest m_longLived;

    std::vector<int> m_listenFds;
    int m_epoll = -1;
    int m_wake = -1;
    std::atomic<bool> m_stopping{false};
    std::atomic<size_t> m_connections{0};
    std::atomic<size_t> m_bufferedBodyBytes{0};
    std::atomic<size_t> m_bufferedAnswerBytes{0};
    std::chrono::steady_clock::time_point m_acceptPausedUntil{};
    std::thread m_loopThread;
    // Loop thread only.
    std::unordered_map<int, ConnectionPtr> m_open;

    std::mutex m_returnMutex;
    std::vector<ConnectionPtr> m_returned;

    std::mutex m_jobMutex;
    std::condition_variable m_jobReady;
    std::deque<Job> m_jobs;
    std::vector<std::thread> m_workers;

    std::mutex m_longLivedMutex;
    std::condition_variable m_longLivedDone;
    std::vector<size_t> m_longLivedCount;
    std::list<std::thread> m_longLivedThreads;
    std::vector<std::thread::id> m_longLivedFinished;
};

}  // namespace devserver
