// The stand-in under load and under attack, over real loopback connections.
//
// Mixed load: 200 clients writing and reading documents, 100 open event
// streams, 70 slow-loris connections and a sign-in storm, for 30 s. Every
// answer a client gets must be a success, every write the server acknowledged
// must be there afterwards, and an unrelated request (GET /v1/me on a new
// connection) is timed throughout.
//
// Attacks, each while the same unrelated request is timed:
//   - 32 clients that never read the answer to a 19.5 MB GET /v1/sync, each
//     asking again once the server lets it go;
//   - 150 connections of one client signing up again and again, while the
//     owner signs in from a device it used before;
//   - password guesses from a new 127.x address each.
//
// Goal: the unrelated request's p99 stays within 1 s. Each benchmark runs once
// on a server of its own; the figures are counters (milliseconds, megabytes).
#include "DevServerProcess.h"

#include <QCoreApplication>
#include <QFile>

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

using Clock = std::chrono::steady_clock;
using Ms = std::chrono::milliseconds;

const std::string kPassword = "correct horse battery staple";

// ---- a small blocking HTTP/1.1 client ----------------------------------------------------

struct Reply {
    int status = 0;  // 0: no answer (refused, broken or timed out)
    std::string body;
};

class Connection {
public:
    // `source`: the local address to send from ("127.0.0.7"), empty for any.
    Connection(int port, std::string source = {}) : m_port(port), m_source(std::move(source)) {}
    ~Connection() { close(); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // `receiveBuffer` > 0 shrinks the socket's receive buffer (a slow reader).
    bool open(int receiveBuffer = 0) {
        close();
        m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (m_fd < 0) return false;
        if (receiveBuffer > 0) ::setsockopt(m_fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
        const int yes = 1;
        ::setsockopt(m_fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
        if (!m_source.empty()) {
            sockaddr_in local{};
            local.sin_family = AF_INET;
            ::inet_pton(AF_INET, m_source.c_str(), &local.sin_addr);
            if (::bind(m_fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) {
                close();
                return false;
            }
        }
        sockaddr_in server{};
        server.sin_family = AF_INET;
        server.sin_port = htons(std::uint16_t(m_port));
        server.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(m_fd, reinterpret_cast<sockaddr*>(&server), sizeof server) != 0) {
            close();
            return false;
        }
        m_buffer.clear();
        return true;
    }
    void close() {
        if (m_fd >= 0) ::close(m_fd);
        m_fd = -1;
    }
    bool isOpen() const { return m_fd >= 0; }
    int fd() const { return m_fd; }

    bool write(const std::string& bytes) {
        size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::send(m_fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
            if (n <= 0) return false;
            done += size_t(n);
        }
        return true;
    }

    // Bytes as they come, up to `waitMs`; false once the connection ended.
    bool readSome(std::string& into, int waitMs) {
        pollfd p{m_fd, POLLIN, 0};
        if (::poll(&p, 1, waitMs) <= 0) return true;
        char chunk[65536];
        const ssize_t n = ::recv(m_fd, chunk, sizeof chunk, 0);
        if (n <= 0) return false;
        into.append(chunk, size_t(n));
        return true;
    }

    // Sends a request and reads its answer (Content-Length bodies only); opens
    // the connection when needed and closes it when the server asked to.
    Reply exchange(const std::string& request, int timeoutMs = 60000) {
        Reply r;
        if (!isOpen() && !open()) return r;
        if (!write(request)) {
            close();
            return r;
        }
        const auto deadline = Clock::now() + Ms(timeoutMs);
        size_t headEnd;
        while ((headEnd = m_buffer.find("\r\n\r\n")) == std::string::npos)
            if (!fill(deadline)) return fail();
        const std::string head = m_buffer.substr(0, headEnd);
        if (head.size() < 12) return fail();
        r.status = std::atoi(head.c_str() + 9);
        size_t length = 0;
        bool closing = false;
        std::string lower = head;
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return char(std::tolower(c)); });
        if (const size_t at = lower.find("\r\ncontent-length:"); at != std::string::npos)
            length = size_t(std::strtoull(lower.c_str() + at + 17, nullptr, 10));
        if (lower.find("\r\nconnection: close") != std::string::npos) closing = true;
        while (m_buffer.size() < headEnd + 4 + length)
            if (!fill(deadline)) return fail();
        r.body = m_buffer.substr(headEnd + 4, length);
        m_buffer.erase(0, headEnd + 4 + length);
        if (closing) close();
        return r;
    }

private:
    bool fill(Clock::time_point deadline) {
        const auto left = std::chrono::duration_cast<Ms>(deadline - Clock::now()).count();
        if (left <= 0) return false;
        pollfd p{m_fd, POLLIN, 0};
        if (::poll(&p, 1, int(left)) <= 0) return false;
        char chunk[65536];
        const ssize_t n = ::recv(m_fd, chunk, sizeof chunk, 0);
        if (n <= 0) return false;
        m_buffer.append(chunk, size_t(n));
        return true;
    }
    Reply fail() {
        close();
        return {};
    }

    int m_port;
    std::string m_source;
    int m_fd = -1;
    std::string m_buffer;
};

std::string request(int port, const std::string& method, const std::string& path, const std::string& token = {},
                    const std::string& body = {}, const std::string& extra = {}) {
    std::string r = method + " " + path + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) + "\r\n";
    if (!token.empty()) r += "Authorization: Bearer " + token + "\r\n";
    if (!body.empty() || method == "POST" || method == "PUT")
        r += "Content-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) + "\r\n";
    return r + extra + "\r\n" + body;
}

std::string jsonText(const QJsonObject& o) { return QJsonDocument(o).toJson(QJsonDocument::Compact).toStdString(); }

// ---- figures -----------------------------------------------------------------------------

// Latencies of the unrelated request, taken on a thread of its own.
class Probe {
public:
    Probe(int port, std::string token) : m_port(port), m_token(std::move(token)) {
        m_thread = std::thread([this] { run(); });
    }
    ~Probe() { stop(); }
    void stop() {
        m_stop = true;
        if (m_thread.joinable()) m_thread.join();
    }
    // Milliseconds at quantile q (0..1) of the requests timed, failures counted as their time.
    double quantile(double q) const {
        if (m_ms.empty()) return 0;
        std::vector<double> sorted = m_ms;
        std::sort(sorted.begin(), sorted.end());
        return sorted[std::min(sorted.size() - 1, size_t(q * double(sorted.size())))];
    }
    double worst() const { return m_ms.empty() ? 0 : *std::max_element(m_ms.begin(), m_ms.end()); }
    int failures() const { return m_failures; }
    int count() const { return int(m_ms.size()); }

private:
    void run() {
        const std::string me = request(m_port, "GET", "/v1/me", m_token, {}, "Connection: close\r\n");
        while (!m_stop) {
            const auto started = Clock::now();
            Connection c(m_port);
            const Reply r = c.exchange(me, 70000);
            m_ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - started).count());
            if (r.status != 200) ++m_failures;
            std::this_thread::sleep_for(Ms(50));
        }
    }

    int m_port;
    std::string m_token;
    std::atomic<bool> m_stop{false};
    std::vector<double> m_ms;
    int m_failures = 0;
    std::thread m_thread;
};

// The server's resident memory now and at its peak, in MB.
std::pair<double, double> serverMemory(DevServerProcess& server) {
    QFile status(u"/proc/%1/status"_s.arg(server.process().processId()));
    double rss = 0, peak = 0;
    if (!status.open(QIODevice::ReadOnly)) return {rss, peak};
    for (const QByteArray& line : status.readAll().split('\n')) {
        const QList<QByteArray> parts = line.simplified().split(' ');
        if (parts.size() < 2) continue;
        if (parts[0] == "VmRSS:") rss = parts[1].toDouble() / 1024;
        if (parts[0] == "VmHWM:") peak = parts[1].toDouble() / 1024;
    }
    return {rss, peak};
}

void report(benchmark::State& state, const Probe& probe, DevServerProcess& server) {
    state.counters["p50_ms"] = probe.quantile(0.50);
    state.counters["p99_ms"] = probe.quantile(0.99);
    state.counters["max_ms"] = probe.worst();
    state.counters["probes"] = probe.count();
    state.counters["probe_failures"] = probe.failures();
    state.counters["server_peak_MB"] = serverMemory(server).second;
    if (probe.quantile(0.99) > 1000) std::fprintf(stderr, "the unrelated request's p99 is over 1 s\n");
}

// ---- set-up --------------------------------------------------------------------------------

struct User {
    std::string email;
    std::string access;
};

// A user signed in through the control API; with `password`, one that can also sign in.
User makeUser(DevServerProcess& server, const QString& email, bool password = false) {
    QJsonObject body{{u"email"_s, email}};
    if (password) body.insert(u"password"_s, QString::fromStdString(kPassword));
    const auto made = server.postJson(u"/_dev/users"_s, body);
    return {email.toStdString(), made.json[u"accessToken"_s].toString().toStdString()};
}

// A server of one benchmark's own, with the user of the unrelated request.
struct Stage {
    std::unique_ptr<DevServerProcess> server;
    int port = 0;
    User other;
};

// Nothing (and the benchmark skipped) when the server did not start.
std::optional<Stage> stage(benchmark::State& state, const QString& hashing) {
    Stage s{std::make_unique<DevServerProcess>(), 0, {}};
    if (!s.server->start() || !s.server->reset({{u"passwordHashing"_s, hashing}})) {
        state.SkipWithError("the stand-in did not start");
        return std::nullopt;
    }
    s.port = s.server->port();
    s.other = makeUser(*s.server, u"other@example.com"_s);
    return s;
}

void runFor(std::chrono::seconds d) {
    const auto until = Clock::now() + d;
    while (Clock::now() < until) std::this_thread::sleep_for(Ms(100));
}

}  // namespace

// ---- mixed load --------------------------------------------------------------------------

static void BM_MixedLoad(benchmark::State& state) {
    constexpr int kWriters = 200, kStreams = 100, kSlowLoris = 70, kStormThreads = 8;
    auto staged = stage(state, u"interactive"_s);
    if (!staged) return;
    const int port = staged->port;
    DevServerProcess* server = staged->server.get();
    std::vector<User> users;
    for (int i = 0; i < kWriters; ++i) users.push_back(makeUser(*server, u"writer%1@example.com"_s.arg(i)));
    const User& owner = staged->other;

    std::atomic<bool> stop{false};
    std::atomic<int> errors{0}, writes{0}, reads{0}, events{0}, brokenStreams{0}, lorisRounds{0};
    std::atomic<int> stormAnswers{0}, stormBusy{0}, stormThrottled{0};
    std::mutex errorMutex;
    std::string firstError;
    const auto fail = [&](const std::string& what) {
        ++errors;
        std::lock_guard lock(errorMutex);
        if (firstError.empty()) firstError = what;
    };
    struct Acked {
        int version = 0;
        int n = -1;
    };
    std::vector<Acked> acked(kWriters);

    for (auto _ : state) {
        std::vector<std::thread> threads;
        for (int i = 0; i < kWriters; ++i)
            threads.emplace_back([&, i] {
                std::mt19937 rng{unsigned(i)};
                Connection c(port);
                const std::string device = "device-" + std::to_string(i);
                int n = 0;
                while (!stop) {
                    std::this_thread::sleep_for(Ms(100 + rng() % 200));
                    if (rng() % 3) {
                        QJsonObject body{{u"data"_s, QJsonObject{{u"n"_s, n}, {u"pad"_s, QString(512, u'x')}}},
                                         {u"deviceId"_s, QString::fromStdString(device)}};
                        if (acked[size_t(i)].version > 0) body.insert(u"baseVersion"_s, acked[size_t(i)].version);
                        const Reply r = c.exchange(request(port, "PUT", "/v1/sync/tasks", users[size_t(i)].access,
                                                           jsonText(body), "X-Device-Id: " + device + "\r\n"));
                        if (r.status != 200) {
                            fail("PUT answered " + std::to_string(r.status) + " " + r.body.substr(0, 200));
                            continue;
                        }
                        acked[size_t(i)] = {
                            QJsonDocument::fromJson(QByteArray::fromStdString(r.body))["version"].toInt(), n};
                        ++n;
                        ++writes;
                    } else {
                        const char* path = rng() % 2 ? "/v1/sync" : "/v1/sync/changes?since=0";
                        const Reply r = c.exchange(request(port, "GET", path, users[size_t(i)].access));
                        if (r.status != 200) fail(std::string("GET ") + path + " answered " + std::to_string(r.status));
                        else ++reads;
                    }
                }
            });
        for (int i = 0; i < kStreams; ++i)
            threads.emplace_back([&, i] {
                Connection c(port);
                if (!c.open() || !c.write(request(port, "GET", "/v1/sync/stream", users[size_t(i)].access, {},
                                                  "Accept: text/event-stream\r\nX-Device-Id: stream-" +
                                                      std::to_string(i) + "\r\n"))) {
                    fail("a stream did not open");
                    return;
                }
                std::string seen;
                while (!stop) {
                    if (!c.readSome(seen, 100)) {
                        ++brokenStreams;
                        fail("a stream ended: " + seen.substr(0, 200));
                        return;
                    }
                    for (size_t at; (at = seen.find("\nevent: ")) != std::string::npos;) {
                        ++events;
                        seen.erase(0, at + 8);
                    }
                    if (seen.size() > 1 << 20) seen.erase(0, seen.size() - 1024);
                }
            });
        for (int i = 0; i < kSlowLoris; ++i)
            threads.emplace_back([&] {
                Connection c(port);
                const std::string head = request(port, "GET", "/v1/me", owner.access);
                size_t at = 0;
                while (!stop) {
                    if (!c.isOpen()) {
                        if (!c.open()) return;
                        at = 0;
                        ++lorisRounds;
                    }
                    // One byte a second, never the whole head.
                    if (at + 4 < head.size() && !c.write(head.substr(at++, 1))) c.close();
                    for (int t = 0; t < 10 && !stop; ++t) std::this_thread::sleep_for(Ms(100));
                    std::string ignored;
                    pollfd p{c.fd(), POLLIN, 0};
                    if (c.isOpen() && ::poll(&p, 1, 0) > 0 && !c.readSome(ignored, 0)) c.close();
                }
            });
        for (int i = 0; i < kStormThreads; ++i)
            threads.emplace_back([&, i] {
                Connection c(port);
                int k = 0;
                while (!stop) {
                    const std::string email = "writer" + std::to_string((i * 31 + k++) % kWriters) + "@example.com";
                    const Reply r = c.exchange(request(port, "POST", "/v1/auth/login", {},
                                                       jsonText({{u"email"_s, QString::fromStdString(email)},
                                                                 {u"password"_s, u"a wrong guess of a password"_s},
                                                                 {u"deviceId"_s, u"storm"_s}})));
                    ++stormAnswers;
                    if (r.status == 503) ++stormBusy;
                    if (r.status == 429) ++stormThrottled;
                }
            });

        Probe probe(port, owner.access);
        runFor(std::chrono::seconds(30));
        probe.stop();
        stop = true;
        for (auto& t : threads) t.join();

        // Every acknowledged write is there.
        int lost = 0;
        for (int i = 0; i < kWriters; ++i) {
            if (acked[size_t(i)].version == 0) continue;
            Connection c(port);
            const Reply r = c.exchange(request(port, "GET", "/v1/sync/tasks", users[size_t(i)].access));
            const QJsonObject doc = QJsonDocument::fromJson(QByteArray::fromStdString(r.body)).object();
            if (r.status != 200 || doc["version"].toInt() != acked[size_t(i)].version ||
                doc["data"]["n"].toInt() != acked[size_t(i)].n)
                ++lost;
        }
        report(state, probe, *server);
        state.counters["errors"] = errors.load();
        state.counters["lost_writes"] = lost;
        state.counters["writes"] = writes.load();
        state.counters["reads"] = reads.load();
        state.counters["stream_events"] = events.load();
        state.counters["broken_streams"] = brokenStreams.load();
        state.counters["loris_connections"] = lorisRounds.load();
        state.counters["storm_answers"] = stormAnswers.load();
        state.counters["storm_503"] = stormBusy.load();
        state.counters["storm_429"] = stormThrottled.load();
        if (!firstError.empty()) std::fprintf(stderr, "first error: %s\n", firstError.c_str());
        if (errors || lost) state.SkipWithError("errors or lost writes under load");
    }
}
BENCHMARK(BM_MixedLoad)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// ---- attacks ---------------------------------------------------------------------------------

// 32 clients ask for a 19.5 MB GET /v1/sync and never read it; each asks again
// once the server gives up on it.
static void BM_SlowReadersOfLargeSync(benchmark::State& state) {
    constexpr int kReaders = 32;
    auto staged = stage(state, u"fast"_s);
    if (!staged) return;
    const int port = staged->port;
    DevServerProcess* server = staged->server.get();
    const User& other = staged->other;
    const User big = makeUser(*server, u"big@example.com"_s);
    {
        Connection c(port);
        const QString filler(1950 * 1000, u'a');
        for (const char* collection :
             {"accounts", "tasks", "linearConnections", "slackConnections", "githubConnections",
              "dismissedLinearIssues", "dismissedSlackMessages", "dismissedGitHubItems", "settings", "secrets"}) {
            const Reply r = c.exchange(request(port, "PUT", std::string("/v1/sync/") + collection, big.access,
                                               jsonText({{u"data"_s, filler}, {u"deviceId"_s, u"seed"_s}})));
            if (r.status != 200) {
                state.SkipWithError("the large documents were not stored");
                return;
            }
        }
    }
    std::atomic<bool> stop{false};
    std::atomic<int> asked{0};
    for (auto _ : state) {
        std::vector<std::thread> readers;
        for (int i = 0; i < kReaders; ++i)
            readers.emplace_back([&] {
                Connection c(port);
                const std::string sync = request(port, "GET", "/v1/sync", big.access);
                while (!stop) {
                    if (!c.open(4096) || !c.write(sync)) return;
                    ++asked;
                    // Never read; wait until the server hangs up.
                    while (!stop) {
                        pollfd p{c.fd(), POLLRDHUP, 0};
                        if (::poll(&p, 1, 100) > 0) break;
                    }
                    c.close();
                }
            });
        Probe probe(port, other.access);
        double highest = 0;
        const auto until = Clock::now() + std::chrono::seconds(20);
        while (Clock::now() < until) {
            highest = std::max(highest, serverMemory(*server).first);
            std::this_thread::sleep_for(Ms(100));
        }
        probe.stop();
        stop = true;
        for (auto& t : readers) t.join();
        report(state, probe, *server);
        state.counters["server_rss_MB"] = highest;
        state.counters["large_asks"] = asked.load();
    }
}
BENCHMARK(BM_SlowReadersOfLargeSync)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// 150 connections of one client sign up again and again, while the owner
// signs in (from a device it used before) ten times.
static void BM_SignUpFlood(benchmark::State& state) {
    constexpr int kFlood = 150;
    auto staged = stage(state, u"interactive"_s);
    if (!staged) return;
    const int port = staged->port;
    DevServerProcess* server = staged->server.get();
    const User& other = staged->other;
    const std::string ownerLogin = request(port, "POST", "/v1/auth/login", {},
                                           jsonText({{u"email"_s, u"owner@example.com"_s},
                                                     {u"password"_s, QString::fromStdString(kPassword)},
                                                     {u"deviceId"_s, u"owner-mac"_s}}));
    makeUser(*server, u"owner@example.com"_s, true);
    {
        Connection c(port);
        if (c.exchange(ownerLogin).status != 200) {
            state.SkipWithError("the owner could not sign in");
            return;
        }
    }
    std::atomic<bool> stop{false};
    std::atomic<int> signUps{0}, created{0}, busy{0}, throttled{0};
    for (auto _ : state) {
        std::vector<std::thread> flood;
        for (int i = 0; i < kFlood; ++i)
            flood.emplace_back([&, i] {
                Connection c(port);
                for (int k = 0; !stop; ++k) {
                    const Reply r =
                        c.exchange(request(port, "POST", "/v1/auth/signup", {},
                                           jsonText({{u"email"_s, u"flood%1-%2@example.com"_s.arg(i).arg(k)},
                                                     {u"password"_s, QString::fromStdString(kPassword)},
                                                     {u"deviceId"_s, u"flood"_s}})));
                    ++signUps;
                    if (r.status == 200) ++created;
                    if (r.status == 503) ++busy;
                    if (r.status == 429) ++throttled;
                }
            });
        Probe probe(port, other.access);
        int ownerOk = 0, ownerTries = 0;
        double ownerWorst = 0;
        for (; ownerTries < 10; ++ownerTries) {
            std::this_thread::sleep_for(Ms(500));
            Connection c(port);
            const auto started = Clock::now();
            if (c.exchange(ownerLogin).status == 200) ++ownerOk;
            ownerWorst =
                std::max(ownerWorst, std::chrono::duration<double, std::milli>(Clock::now() - started).count());
        }
        probe.stop();
        stop = true;
        for (auto& t : flood) t.join();
        report(state, probe, *server);
        state.counters["owner_signins_ok_of_10"] = ownerOk;
        state.counters["owner_signin_max_ms"] = ownerWorst;
        state.counters["signups"] = signUps.load();
        state.counters["signups_created"] = created.load();
        state.counters["signups_503"] = busy.load();
        state.counters["signups_429"] = throttled.load();
    }
}
BENCHMARK(BM_SignUpFlood)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// Password guesses at 100 addresses, three each (under each address's own
// limit), every guess from a new 127.x address.
static void BM_LoopbackAddressRotation(benchmark::State& state) {
    constexpr int kAddresses = 100;
    auto staged = stage(state, u"interactive"_s);
    if (!staged) return;
    const int port = staged->port;
    DevServerProcess* server = staged->server.get();
    const User& other = staged->other;
    for (int a = 0; a < kAddresses; ++a) makeUser(*server, u"target%1@example.com"_s.arg(a));
    std::atomic<int> checked{0}, throttled{0}, busy{0}, unsent{0};
    for (auto _ : state) {
        Probe probe(port, other.access);
        std::vector<std::thread> guessers;
        for (int t = 0; t < 4; ++t)
            guessers.emplace_back([&, t] {
                for (int a = t; a < kAddresses; a += 4)
                    for (int g = 0; g < 3; ++g) {
                        const int n = a * 3 + g;
                        Connection c(port, "127.0." + std::to_string(1 + n / 250) + "." + std::to_string(2 + n % 250));
                        if (!c.open()) {
                            ++unsent;
                            continue;
                        }
                        const Reply r =
                            c.exchange(request(port, "POST", "/v1/auth/login", {},
                                               jsonText({{u"email"_s, u"target%1@example.com"_s.arg(a)},
                                                         {u"password"_s, u"guess number %1 of many"_s.arg(g)},
                                                         {u"deviceId"_s, u"guesser"_s}})));
                        if (r.status == 401) ++checked;
                        if (r.status == 429) ++throttled;
                        if (r.status == 503) ++busy;
                    }
            });
        for (auto& t : guessers) t.join();
        probe.stop();
        report(state, probe, *server);
        state.counters["guesses_checked"] = checked.load();
        state.counters["guesses_429"] = throttled.load();
        state.counters["guesses_503"] = busy.load();
        state.counters["guesses_unsent"] = unsent.load();
    }
}
BENCHMARK(BM_LoopbackAddressRotation)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
