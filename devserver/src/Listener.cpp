/*
 * Serves HTTP on the loopback addresses with one epoll thread that reads requests and finishes
 * slow answers, a set of workers that run ordinary requests, and a thread of its own for each
 * long-lived one. A connection has one owner at a time: m_open while the loop watches it, then a
 * job, then the thread in run(), then m_returned until the loop adopts it again, so its fields
 * need no lock. Request bodies and collected answers count against two atomic budgets, and each
 * path that ends a connection must give back what it holds. bind() comes before start().
 */
#include "Listener.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <linux/sockios.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <optional>

namespace devserver {

namespace {

using Clock = std::chrono::steady_clock;

// Any value but the library's "no socket": it ends streamed answers once its
// listening socket is gone, and we never give it one.
constexpr int kNoListeningSocket = INT_MAX;

const char* statusText(int status) {
    switch (status) {
    case 100: return "Continue";
    case 400: return "Bad Request";
    case 408: return "Request Timeout";
    case 413: return "Payload Too Large";
    case 431: return "Request Header Fields Too Large";
    case 501: return "Not Implemented";
    case 503: return "Service Unavailable";
    default: return "Error";
    }
}

// Escapes quotes and backslashes only, which is enough for the fixed texts passed in here; a
// control character would go through as it is.
std::string jsonEscape(const std::string& s) {
    std::string out;
    for (const char c : s) {
        if (c == '"' || c == '\\') out.push_back('\\');
        out.push_back(c);
    }
    return out;
}

// A whole answer with the usual JSON error body; the connection ends after it.
std::string errorAnswer(int status, const std::string& code, const std::string& message, const char* retryAfter) {
    const std::string body = "{\"error\":\"" + jsonEscape(code) + "\",\"message\":\"" + jsonEscape(message) + "\"}";
    std::string head =
        "HTTP/1.1 " + std::to_string(status) + " " + statusText(status) +
        "\r\nContent-Type: application/json; charset=utf-8\r\nContent-Length: " + std::to_string(body.size()) +
        "\r\nConnection: close\r\n";
    if (retryAfter) head += std::string("Retry-After: ") + retryAfter + "\r\n";
    return head + "\r\n" + body;
}

bool isTokenChar(char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    // strchr also finds the terminating zero of its string, so a zero byte would count as a token
    // character without the second test.
    return std::strchr("!#$%&'*+-.^_`|~", c) != nullptr && c != '\0';
}

bool iequals(std::string_view a, std::string_view b) {
    // The sizes are compared first because std::equal reads as many characters from b as a has.
    // tolower needs the unsigned cast: a negative char is outside its domain.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::string_view trimBlanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

struct ParsedHead {
    std::string method;
    std::string target;
    std::uint64_t contentLength = 0;
    bool expectContinue = false;
    // Where the Expect line starts and ends in the buffer, its line break included, so that
    // advance() can cut it out.
    size_t expectBegin = 0;
    size_t expectEnd = 0;
};

struct Refusal {
    int status;
    std::string code;
    std::string message;
};

// Checks a request head (`headBytes` long, ending in an empty line) the way the
// library would read it, plus the limits it lacks.
std::optional<Refusal> parseHead(const std::string& buf, size_t headBytes, size_t maxFields, ParsedHead& out) {
    const Refusal malformed{400, "bad_request", "The request is malformed."};
    // The caller has found the empty line that ends the head, so this search and the one for each
    // field line always succeed.
    size_t lineEnd = buf.find("\r\n");
    const std::string_view requestLine(buf.data(), lineEnd);
    const size_t sp1 = requestLine.find(' ');
    // For "GET /a HTTP/1.1" the spaces are at 3 and 6, which gives the target "/a". A further
    // space would end up in the version and fail the comparison below.
    const size_t sp2 = sp1 == std::string_view::npos ? sp1 : requestLine.find(' ', sp1 + 1);
    if (sp1 == std::string_view::npos || sp2 == std::string_view::npos || sp1 == 0 || sp2 == sp1 + 1) return malformed;
    const std::string_view method = requestLine.substr(0, sp1);
    const std::string_view target = requestLine.substr(sp1 + 1, sp2 - sp1 - 1);
    const std::string_view version = requestLine.substr(sp2 + 1);
    if (!std::all_of(method.begin(), method.end(), isTokenChar)) return malformed;
    // The cast matters where char is signed: bytes from 0x80 up would be negative and be refused
    // along with the control characters.
    if (std::any_of(target.begin(), target.end(),
                    [](char c) { return static_cast<unsigned char>(c) <= 0x20 || c == 0x7f; }))
        return malformed;
    if (version != "HTTP/1.1" && version != "HTTP/1.0") return malformed;
    out.method = std::string(method);
    out.target = std::string(target);

    std::optional<std::uint64_t> length;
    size_t fields = 0;
    size_t pos = lineEnd + 2;
    // The last two bytes of the head are its closing empty line. With "GET / HTTP/1.1" and one
    // field "A: b" the head has 24 bytes: pos starts at 16, moves to 22, and 22 + 2 < 24 ends the
    // loop.
    while (pos + 2 < headBytes) {
        lineEnd = buf.find("\r\n", pos);
        const std::string_view line(buf.data() + pos, lineEnd - pos);
        if (++fields > maxFields) return Refusal{431, "headers_too_large", "The request has too many header fields."};
        // Folded lines are obsolete and a known way to smuggle a field past a proxy.
        if (line.empty() || line.front() == ' ' || line.front() == '\t') return malformed;
        const size_t colon = line.find(':');
        if (colon == std::string_view::npos || colon == 0) return malformed;
        const std::string_view name = line.substr(0, colon);
        // A blank between the name and the colon is refused here too, since a space is not a token
        // character.
        if (!std::all_of(name.begin(), name.end(), isTokenChar)) return malformed;
        const std::string_view value = trimBlanks(line.substr(colon + 1));
        // Tabs may stand inside a value. A lone CR or LF is refused with the other control
        // characters, so no line break is left that another reader could take for the end of the
        // field.
        if (std::any_of(value.begin(), value.end(), [](char c) {
                const auto u = static_cast<unsigned char>(c);
                return (u < 0x20 && u != '\t') || u == 0x7f;
            }))
            return malformed;
        if (iequals(name, "Content-Length")) {
            const Refusal badLength{400, "bad_request", "The Content-Length header is not a valid length."};
            // Nineteen digits give at most 9999999999999999999, which still fits in 64 bits, so
            // the sum below cannot overflow. Signs and blanks inside the number fail the digit
            // test.
            if (value.empty() || value.size() > 19 ||
                !std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; }))
                return badLength;
            std::uint64_t n = 0;
            for (const char c : value) n = n * 10 + std::uint64_t(c - '0');
            // A repeated Content-Length is accepted as long as it gives the same number; two
            // different ones would leave the end of the body open to doubt.
            if (length && *length != n) return badLength;
            length = n;
        } else if (iequals(name, "Transfer-Encoding")) {
            // The loop has to know a request's full size before it hands it on, and it takes that
            // size from Content-Length alone.
            return Refusal{501, "not_implemented", "Request bodies must be sent with a Content-Length."};
        } else if (iequals(name, "Expect") && iequals(value, "100-continue")) {
            out.expectContinue = true;
            out.expectBegin = pos;
            out.expectEnd = lineEnd + 2;
        }
        pos = lineEnd + 2;
    }
    // No Content-Length means no body: whatever follows the head belongs to the next request.
    out.contentLength = length.value_or(0);
    return std::nullopt;
}

// Writes what the socket takes without waiting: the bytes sent, or nothing when the connection broke.
std::optional<size_t> sendNow(int fd, const char* data, size_t size) {
    size_t done = 0;
    while (done < size) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error; without it SIGPIPE
        // would end the whole process by default. MSG_DONTWAIT keeps the epoll thread from
        // blocking here.
        const ssize_t n = ::send(fd, data + done, size - done, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            done += size_t(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        // A full socket buffer is no failure: the caller gets the count so far, which may be 0,
        // and decides how to wait for the rest.
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
        return std::nullopt;
    }
    return done;
}

// Writes all of `bytes`, waiting up to `timeout` each time the client is not taking them.
bool sendAll(int fd, const char* data, size_t size, std::chrono::milliseconds timeout) {
    size_t done = 0;
    for (;;) {
        const std::optional<size_t> sent = sendNow(fd, data + done, size - done);
        if (!sent) return false;
        done += *sent;
        if (done == size) return true;
        pollfd p{fd, POLLOUT, 0};
        // The timeout starts afresh on each wait, so it limits how long the client may take
        // nothing, not how long the whole write may last.
        const int r = ::poll(&p, 1, int(timeout.count()));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0 || (p.revents & (POLLERR | POLLHUP))) return false;
    }
}

// Bytes the socket holds that the client has not taken yet.
int queuedInSocket(int fd) {
    int queued = 0;
    return ::ioctl(fd, SIOCOUTQ, &queued) == 0 ? queued : 0;
}

// Answers up to this size always fit the budget: the socket nearly always takes
// them at once, and a connection waits on one answer at most.
constexpr size_t kSmallAnswer = 64 * 1024;

// One value per thread, -1 while it serves nothing. The handler runs on the thread that called
// Engine::serve(), so servingConnection() finds its own connection without being passed it.
thread_local int t_servingFd = -1;

// Marks the connection the thread serves for as long as it serves it.
class Serving {
public:
    explicit Serving(int fd) { t_servingFd = fd; }
    ~Serving() { t_servingFd = -1; }
    Serving(const Serving&) = delete;
    Serving& operator=(const Serving&) = delete;
};

// Any family but AF_INET is read as IPv6, which holds because the listening sockets are opened for
// those two families only.
std::pair<std::string, int> addressOf(const sockaddr_storage& a) {
    char text[INET6_ADDRSTRLEN] = {};
    if (a.ss_family == AF_INET) {
        const auto* in = reinterpret_cast<const sockaddr_in*>(&a);
        ::inet_ntop(AF_INET, &in->sin_addr, text, sizeof text);
        return {text, ntohs(in->sin_port)};
    }
    const auto* in6 = reinterpret_cast<const sockaddr_in6*>(&a);
    ::inet_ntop(AF_INET6, &in6->sin6_addr, text, sizeof text);
    return {text, ntohs(in6->sin6_port)};
}

// Gives a listening socket, or -1 with errno telling why. The socket does not block, which
// acceptAll() needs to drain the queue until accept4 reports that nothing is left.
int listenOn(int family, int port) {
    const int fd = ::socket(family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    const int yes = 1;
    // SO_REUSEADDR, never SO_REUSEPORT: another program must not share the port.
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    int rc;
    if (family == AF_INET) {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(std::uint16_t(port));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        rc = ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    } else {
        ::setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &yes, sizeof yes);
        sockaddr_in6 a{};
        a.sin6_family = AF_INET6;
        a.sin6_port = htons(std::uint16_t(port));
        a.sin6_addr = in6addr_loopback;
        rc = ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    }
    if (rc != 0 || ::listen(fd, 511) != 0) {
        // close() may change errno, and bind() reads it after this call to tell a taken port from
        // missing IPv6.
        const int error = errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

}  // namespace

// ---- the engine --------------------------------------------------------------------

Engine::Engine() { svr_sock_ = kNoListeningSocket; }

// Runs a single request. The library sets `closed` when the connection should end after this
// answer, and run() acts on that together with the result.
bool Engine::serve(httplib::Stream& stream, bool& closed) { return process_request(stream, false, closed, nullptr); }

// Replaces the constructor's value with "no socket", which the library's loops for streamed
// answers take as a shutdown.
void Engine::endStreams() { svr_sock_ = INVALID_SOCKET; }

int servingConnection() { return t_servingFd; }

bool clientGone(int fd, std::chrono::milliseconds wait) {
    // Only a hang-up wakes the wait: bytes of a next request are no reason to look.
    pollfd p{fd, POLLRDHUP, 0};
    // The clamp keeps a negative wait from meaning "wait forever" to poll and a huge one from
    // overflowing int. A timeout or an interrupted poll counts as a client that is still there.
    if (::poll(&p, 1, int(std::clamp<std::int64_t>(wait.count(), 0, INT_MAX))) <= 0) return false;
    // A client that shuts down just its sending side counts as gone too, because POLLRDHUP reports
    // that as well.
    return (p.revents & (POLLHUP | POLLERR | POLLRDHUP)) != 0;
}

// ---- one connection ------------------------------------------------------------------

struct Listener::Connection {
    // -1 once closed; closeConnection() uses this to do its work only once.
    int fd = -1;
    std::string peerAddress;
    int peerPort = 0;
    std::string localAddress;
    int localPort = 0;
    // Starts at the first byte of the current request. It may run on into the next one, because
    // bytes read while looking for the head can go past the request's end.
    std::string buffer;
    // A request moves from head to body and is then run by another thread. The connection comes
    // back as writing when part of the answer is left, else as head again. reject() makes it
    // lingering, from where it can only be closed.
    enum class Phase { head, body, writing, lingering } phase = Phase::head;
    // A byte of the current request has arrived (else the connection is idle).
    bool started = false;
    // What expire() acts on. Its meaning goes with the phase: the idle, head or body limit, the
    // time for the client to take more of an answer, or the end of lingering.
    Clock::time_point deadline;
    // Head plus body, set once the head has been checked; run() removes exactly this many bytes
    // from the buffer.
    size_t requestBytes = 0;
    // Body bytes counted against the listener's shared budget.
    size_t reserved = 0;
    Head head;
    // An answer the client has not taken whole yet (phase writing).
    std::string answer;
    size_t answerSent = 0;
    // Its bytes counted against the listener's shared budget.
    size_t answerReserved = 0;
    bool closeAfterAnswer = false;
    // The limit for the whole rest of the answer. `deadline` moves on while the client takes
    // bytes, but never past this point.
    Clock::time_point answerDeadline;
    // What the socket held at the last look: the client is taking bytes while it shrinks.
    int queued = 0;
};

namespace {

// One request, already read whole, for the library: reads come from memory.
// An ordinary answer is collected in `answer`; a long-lived one goes to the
// socket as it is written, with a time limit on each wait.
class RequestStream : public httplib::Stream {
public:
    RequestStream(const std::string& bytes, size_t size, int fd, const std::string& peer, int peerPort,
                  const std::string& local, int localPort, std::chrono::milliseconds writeTimeout, std::string* answer,
                  std::atomic<size_t>* budget = nullptr, size_t budgetLimit = 0)
        : m_budget(budget),
          m_budgetLimit(budgetLimit),
          m_bytes(bytes),
          m_size(size),
          m_fd(fd),
          m_peer(peer),
          m_peerPort(peerPort),
          m_local(local),
          m_localPort(localPort),
          m_writeTimeout(writeTimeout),
          m_answer(answer) {}

    // Counts up to the end of this request only, so the library never sees bytes of a following
    // one that are already in the buffer.
    bool is_readable() const override { return m_pos < m_size; }

    bool is_writable() const override {
        if (m_failed) return false;
        if (m_answer) return true;
        pollfd p{m_fd, POLLOUT | POLLRDHUP, 0};
        const int r = ::poll(&p, 1, int(m_writeTimeout.count()));
        // A client that has hung up makes the stream unwritable even while the socket would still
        // take bytes, so a long-lived answer ends instead of filling the socket's buffer.
        return r > 0 && (p.revents & POLLOUT) && !(p.revents & (POLLERR | POLLHUP | POLLRDHUP));
    }

    ssize_t read(char* ptr, size_t size) override {
        // At the end of the request this gives 0, which the library takes as the end of the
        // connection. It never waits, as the loop hands over complete requests only.
        const size_t n = std::min(size, m_size - m_pos);
        std::memcpy(ptr, m_bytes.data() + m_pos, n);
        m_pos += n;
        return ssize_t(n);
    }

    ssize_t write(const char* ptr, size_t size) override {
        if (m_failed) return -1;
        if (m_answer) {
            // Room for the whole answer so far is asked for before the bytes are added, so memory
            // does not grow first and get counted later.
            if (!reserveFor(m_answer->size() + size)) {
                m_overBudget = true;
                // Swapping with an empty string frees the memory now; clear() would keep the
                // capacity. run() tests overBudget() before anything else and replaces whatever is
                // in the answer with a 503.
                std::string().swap(*m_answer);
                return -1;
            }
            m_answer->append(ptr, size);
            return ssize_t(size);
        }
        if (!sendAll(m_fd, ptr, size, m_writeTimeout)) {
            // Part of the data may be out already, so the answer cannot be taken up again: all
            // later writes fail at once.
            m_failed = true;
            return -1;
        }
        return ssize_t(size);
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        ip = m_peer;
        port = m_peerPort;
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override {
        ip = m_local;
        port = m_localPort;
    }
    socket_t socket() const override { return m_fd; }

    bool failed() const { return m_failed; }
    // The answer did not fit the budget while it was made (it is dropped).
    bool overBudget() const { return m_overBudget; }
    // What the answer being made holds of the budget.
    size_t reserved() const { return m_reserved; }

private:
    // A large answer is counted against the budget while it is made, twice:
    // the library holds the body it copies from until it is written whole.
    bool reserveFor(size_t size) {
        // Small answers are left for run() to count. An answer of 100,000 bytes needs 200,000,
        // takes a full step of 1,048,576, and can then grow to 524,288 bytes before the shared
        // counter is touched again.
        if (!m_budget || size <= kSmallAnswer || 2 * size <= m_reserved) return true;
        const size_t more = std::max(2 * size - m_reserved, kReserveStep);
        // fetch_add gives the value before the addition, so adding `more` yields the total with
        // this claim in it. Claiming first and undoing it on refusal keeps two threads from both
        // taking the last room.
        if (m_budget->fetch_add(more) + more > m_budgetLimit) {
            *m_budget -= more;
            return false;
        }
        m_reserved += more;
        return true;
    }
    static constexpr size_t kReserveStep = 1024 * 1024;

    std::atomic<size_t>* m_budget;
    size_t m_budgetLimit;
    size_t m_reserved = 0;
    bool m_overBudget = false;
    const std::string& m_bytes;
    size_t m_size;
    size_t m_pos = 0;
    int m_fd;
    std::string m_peer;
    int m_peerPort;
    std::string m_local;
    int m_localPort;
    std::chrono::milliseconds m_writeTimeout;
    std::string* m_answer;
    bool m_failed = false;
};

}  // namespace

// ---- setting up -----------------------------------------------------------------------

Listener::Listener(Engine& engine, Limits limits, LongLivedTest longLived)
    : m_engine(engine),
      m_limits(limits),
      m_longLived(std::move(longLived)),
      m_longLivedCount(m_limits.maxLongLived.size(), 0) {}

size_t Listener::longLivedInUse(int pool) {
    std::lock_guard lock(m_longLivedMutex);
    // A pool number outside the configured ones counts as empty instead of reading past the
    // vector.
    return pool >= 0 && size_t(pool) < m_longLivedCount.size() ? m_longLivedCount[size_t(pool)] : 0;
}

Listener::~Listener() {
    // The threads have to be gone before the descriptors they use are closed.
    stop();
    for (const int fd : m_listenFds) ::close(fd);
    if (m_epoll >= 0) ::close(m_epoll);
    if (m_wake >= 0) ::close(m_wake);
}

int Listener::bind(int port) {
    // A client of localhost:N may try [::1] first: when another program holds
    // [::1]:N, requests meant for this server would reach that one. A port of
    // our choosing is chosen again; a port asked for is refused. A machine
    // without IPv6 is served on 127.0.0.1 alone.
    const bool chosen = port == 0;
    for (int attempt = 0; attempt < 32; ++attempt) {
        // Port 0 lets the system pick a free one; it is read back below so that IPv6 can be bound
        // to the same number.
        const int v4 = listenOn(AF_INET, chosen ? 0 : port);
        if (v4 < 0) return -1;
        int bound = port;
        if (chosen) {
            sockaddr_in a{};
            socklen_t len = sizeof a;
            ::getsockname(v4, reinterpret_cast<sockaddr*>(&a), &len);
            bound = ntohs(a.sin_port);
        }
        const int v6 = listenOn(AF_INET6, bound);
        // Only a taken port is a reason to try again or give up. Any other IPv6 failure falls
        // through to serving IPv4 alone.
        if (v6 < 0 && errno == EADDRINUSE) {
            ::close(v4);
            if (chosen) continue;
            std::fprintf(stderr, "plenwick-devserver: [::1]:%d is taken by another program\n", bound);
            return -1;
        }
        m_listenFds.push_back(v4);
        if (v6 >= 0) m_listenFds.push_back(v6);
        else std::fprintf(stderr, "plenwick-devserver: [::1]:%d unavailable, serving 127.0.0.1 only\n", bound);
        return bound;
    }
    return -1;
}

void Listener::start() {
    m_epoll = ::epoll_create1(EPOLL_CLOEXEC);
    m_wake = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    // Tested before any thread exists, so a failed start leaves nothing running that would have to
    // be joined.
    if (m_epoll < 0 || m_wake < 0) throw std::runtime_error("cannot set up the connection loop");
    for (const int fd : m_listenFds) {
        epoll_event ev{};
        ev.events = EPOLLIN;
        ev.data.fd = fd;
        ::epoll_ctl(m_epoll, EPOLL_CTL_ADD, fd, &ev);
    }
    epoll_event ev{};
    ev.events = EPOLLIN;
    // Written by handBack() when a connection comes back and by stop(), so the loop reacts at once
    // instead of after its wait has run out.
    ev.data.fd = m_wake;
    ::epoll_ctl(m_epoll, EPOLL_CTL_ADD, m_wake, &ev);
    for (size_t i = 0; i < m_limits.workers; ++i) m_workers.emplace_back([this] { work(); });
    m_loopThread = std::thread([this] { loop(); });
}

void Listener::stop() {
    // Only the first call does the work; the destructor calls stop() again after an explicit one.
    if (m_stopping.exchange(true)) return;
    if (m_wake >= 0) {
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t n = ::write(m_wake, &one, sizeof one);
    }
    // The loop goes first: it alone adds jobs and starts long-lived threads, so after this join
    // neither list can grow.
    if (m_loopThread.joinable()) m_loopThread.join();
    {
        std::lock_guard lock(m_jobMutex);
        // Requests that no worker has begun are dropped without an answer.
        for (Job& job : m_jobs) closeConnection(*job.connection);
        m_jobs.clear();
    }
    // The mutex was taken after m_stopping was set, so a worker either was waiting by then or sees
    // the flag when it next tests. This wake-up therefore cannot be missed.
    m_jobReady.notify_all();
    for (auto& t : m_workers)
        if (t.joinable()) t.join();
    m_workers.clear();
    // Streams end through the hub's stop hook; their threads follow.
    std::list<std::thread> threads;
    {
        std::lock_guard lock(m_longLivedMutex);
        // The threads are joined without the mutex, because each one locks it as its last step and
        // would otherwise wait for us while we wait for it.
        threads.swap(m_longLivedThreads);
    }
    for (auto& t : threads)
        if (t.joinable()) t.join();
    // Connections a worker handed back after the loop ended.
    std::lock_guard lock(m_returnMutex);
    for (auto& c : m_returned) closeConnection(*c);
    m_returned.clear();
}

// ---- the connection loop --------------------------------------------------------------

void Listener::loop() {
    epoll_event events[128];
    Clock::time_point lastExpiry = Clock::now();
    while (!m_stopping.load()) {
        // The wait is limited to 100 ms so that deadlines are looked at even when no socket has
        // anything to report.
        const int n = ::epoll_wait(m_epoll, events, 128, 100);
        for (int i = 0; i < n; ++i) {
            const int fd = events[i].data.fd;
            if (fd == m_wake) {
                std::uint64_t count = 0;
                // Reading resets the counter, so several returns may share one wake-up. It comes
                // before adoptReturned() takes the list: a connection added after that raises a
                // new event and is not forgotten.
                [[maybe_unused]] const ssize_t r = ::read(m_wake, &count, sizeof count);
                adoptReturned();
                continue;
            }
            if (std::find(m_listenFds.begin(), m_listenFds.end(), fd) != m_listenFds.end()) {
                acceptAll(fd);
                continue;
            }
            const auto it = m_open.find(fd);
            // An earlier event of the same batch may have closed this connection already.
            if (it == m_open.end()) continue;
            if (it->second->phase == Connection::Phase::writing) onWritable(fd);
            else onReadable(*it->second);
        }
        const auto now = Clock::now();
        if (now - lastExpiry >= std::chrono::milliseconds(50)) {
            lastExpiry = now;
            expire();
        }
    }
    // closeInLoop() erases from m_open, which would break an iteration over it, so the descriptors
    // are copied first.
    std::vector<int> open;
    for (const auto& [fd, c] : m_open) open.push_back(fd);
    for (const int fd : open) closeInLoop(fd);
}

void Listener::acceptAll(int listenFd) {
    for (;;) {
        sockaddr_storage peer{};
        socklen_t len = sizeof peer;
        const int fd = ::accept4(listenFd, reinterpret_cast<sockaddr*>(&peer), &len, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            // These concern a single attempt; the next client in the queue can still be accepted.
            if (errno == EINTR || errno == ECONNABORTED) continue;
            if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
                // Out of descriptors: stop watching the listeners for a moment instead of spinning.
                m_acceptPausedUntil = Clock::now() + std::chrono::milliseconds(100);
                for (const int l : m_listenFds) {
                    epoll_event ev{};
                    // No event bits are set, so the listener stays registered but silent until
                    // expire() finds the pause over and puts EPOLLIN back.
                    ev.data.fd = l;
                    ::epoll_ctl(m_epoll, EPOLL_CTL_MOD, l, &ev);
                }
            }
            return;
        }
        if (m_connections.load() >= m_limits.maxConnections) {
            // A single attempt to send is made, as waiting here would hold up all the other
            // connections. The connection was not counted yet, so it is closed directly and not
            // through closeConnection().
            const std::string answer =
                errorAnswer(503, "busy", "The server has too many open connections. Try again in a moment.", "1");
            [[maybe_unused]] const ssize_t n = ::send(fd, answer.data(), answer.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
            ::close(fd);
            continue;
        }
        // Taken back in closeConnection(), whichever thread ends the connection.
        ++m_connections;
        const int yes = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
        auto c = std::make_unique<Connection>();
        c->fd = fd;
        std::tie(c->peerAddress, c->peerPort) = addressOf(peer);
        sockaddr_storage local{};
        socklen_t localLen = sizeof local;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localLen);
        std::tie(c->localAddress, c->localPort) = addressOf(local);
        // A client that connects and sends nothing gets this long. Its `started` is still false,
        // so expire() then closes it without a 408.
        c->deadline = Clock::now() + m_limits.headTimeout;
        epoll_event ev{};
        // Without EPOLLET an event is reported again as long as unread data remains, so
        // onReadable() may stop before the socket is empty.
        ev.events = EPOLLIN | EPOLLRDHUP;
        ev.data.fd = fd;
        ::epoll_ctl(m_epoll, EPOLL_CTL_ADD, fd, &ev);
        m_open.emplace(fd, std::move(c));
    }
}

void Listener::onReadable(Connection& c) {
    const int fd = c.fd;
    char chunk[16384];
    for (;;) {
        size_t want = sizeof chunk;
        if (c.phase == Connection::Phase::head) {
            if (c.buffer.size() > m_limits.maxHeadBytes) break;
            // Reads one byte more than a head may have, so that advance() can tell a full buffer
            // from one that is too large. With a limit of 16384 and 16000 bytes present, it asks
            // for 385 at most.
            want = std::min(want, m_limits.maxHeadBytes + 1 - c.buffer.size());
        } else if (c.phase == Connection::Phase::body) {
            if (c.buffer.size() >= c.requestBytes) break;
            // Stops exactly at the end of the request. What follows stays in the socket and is not
            // held in memory while this request runs.
            want = std::min(want, c.requestBytes - c.buffer.size());
        }
        const ssize_t n = ::recv(fd, chunk, want, 0);
        if (n > 0) {
            // After a refusal the bytes are read only to empty the socket.
            if (c.phase != Connection::Phase::lingering) c.buffer.append(chunk, size_t(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
        // The client closed (or the connection broke): nothing more can be answered.
        closeInLoop(fd);
        return;
    }
    // The phase changes here and not in the loop above; if the request is still incomplete, the
    // next event continues with the new limit.
    advance(fd);
}

void Listener::onWritable(int fd) {
    Connection& c = *m_open.at(fd);
    const std::optional<size_t> sent = sendNow(fd, c.answer.data() + c.answerSent, c.answer.size() - c.answerSent);
    if (!sent) {
        closeInLoop(fd);
        return;
    }
    c.answerSent += *sent;
    const auto now = Clock::now();
    if (c.answerSent < c.answer.size()) {
        // Only progress moves the deadline. A wake-up that sent nothing leaves it, so a client
        // that stops reading runs into it.
        if (*sent > 0) {
            c.deadline = std::min(now + m_limits.writeTimeout, c.answerDeadline);
            c.queued = queuedInSocket(fd);
        }
        return;
    }
    releaseAnswer(c);
    if (c.closeAfterAnswer) {
        closeInLoop(fd);
        return;
    }
    // Ready for the connection's next request.
    c.phase = Connection::Phase::head;
    c.started = false;
    c.requestBytes = 0;
    c.deadline = now + m_limits.idleTimeout;
    // While the answer was being written the loop watched for EPOLLOUT only; now it has to hear of
    // new bytes again.
    epoll_event ev{};
    ev.events = EPOLLIN | EPOLLRDHUP;
    ev.data.fd = fd;
    ::epoll_ctl(m_epoll, EPOLL_CTL_MOD, fd, &ev);
    // The next request may be in the buffer already, and bytes that were read earlier raise no
    // event.
    advance(fd);
}

void Listener::advance(int fd) {
    const auto it = m_open.find(fd);
    // Callers pass the descriptor and not the connection, so one that is no longer in the loop is
    // simply skipped.
    if (it == m_open.end()) return;
    Connection& c = *it->second;
    if (c.phase == Connection::Phase::lingering) return;
    const auto now = Clock::now();

    if (c.phase == Connection::Phase::head) {
        // Empty lines before a request line are allowed.
        size_t skip = 0;
        while (skip + 1 < c.buffer.size() && c.buffer[skip] == '\r' && c.buffer[skip + 1] == '\n') skip += 2;
        if (skip) c.buffer.erase(0, skip);
        if (c.buffer.empty()) return;
        if (!c.started) {
            c.started = true;
            // Set at the first byte and not moved by later ones, so a head that trickles in still
            // has to be complete within headTimeout.
            c.deadline = now + m_limits.headTimeout;
        }
        const size_t end = c.buffer.find("\r\n\r\n");
        // Two cases are too large: a complete head longer than the limit, and more bytes than the
        // limit with no end in sight. A short head without an end just waits for more.
        if (end == std::string::npos || end + 4 > m_limits.maxHeadBytes) {
            if (c.buffer.size() > m_limits.maxHeadBytes || end != std::string::npos)
                reject(c, 431, "headers_too_large", "The request head is too large.");
            return;
        }
        size_t headBytes = end + 4;
        ParsedHead head;
        if (const auto refusal = parseHead(c.buffer, headBytes, m_limits.maxHeaderFields, head)) {
            reject(c, refusal->status, refusal->code, refusal->message);
            return;
        }
        // Compared while still 64 bits wide, before the conversion to size_t below.
        if (head.contentLength > m_limits.maxBodyBytes) {
            reject(c, 413, "payload_too_large", "The request body is too large.");
            return;
        }
        const auto body = size_t(head.contentLength);
        if (body > 0) {
            // The announced length is claimed in full before the body arrives, so bodies that are
            // still on their way cannot outgrow the budget together.
            if (m_bufferedBodyBytes.fetch_add(body) + body > m_limits.maxBufferedBodyBytes) {
                m_bufferedBodyBytes -= body;
                reject(c, 503, "busy", "The server is receiving too much at once. Try again in a moment.", "1");
                return;
            }
            // Noted so that whichever way the connection goes on, through reject(), run() or
            // closeConnection(), the same amount is given back once.
            c.reserved = body;
        }
        if (head.expectContinue) {
            // Answered here; the library must not answer it again.
            if (c.buffer.size() < headBytes + body) {
                // Sent only while part of the body is outstanding; a client that sent everything
                // along needs no go-ahead.
                static const std::string proceed = "HTTP/1.1 100 Continue\r\n\r\n";
                [[maybe_unused]] const ssize_t n =
                    ::send(fd, proceed.data(), proceed.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
            }
            // The offsets from parseHead() are still right because nothing was removed from the
            // buffer since. headBytes shrinks by the same amount, or the request would reach into
            // the bytes behind it.
            c.buffer.erase(head.expectBegin, head.expectEnd - head.expectBegin);
            headBytes -= head.expectEnd - head.expectBegin;
        }
        c.requestBytes = headBytes + body;
        c.head = Head{std::move(head.method), std::move(head.target)};
        c.phase = Connection::Phase::body;
        // One limit for the whole body; arriving bytes do not extend it.
        c.deadline = now + m_limits.bodyTimeout;
    }
    // A request without a body passes straight from the check of its head to here and is
    // dispatched in the same call.
    if (c.phase == Connection::Phase::body && c.buffer.size() >= c.requestBytes) dispatch(fd);
}

void Listener::dispatch(int fd) {
    // The caller has just looked this descriptor up, so it is in m_open and its request is
    // complete.
    const auto it = m_open.find(fd);
    Connection& c = *it->second;
    int pool = m_longLived ? m_longLived(c.head) : -1;
    // A pool number without a configured limit is treated as an ordinary request, which keeps the
    // indexing below within the vector.
    if (pool >= int(m_limits.maxLongLived.size())) pool = -1;
    const bool longLived = pool >= 0;
    if (longLived) {
        std::lock_guard lock(m_longLivedMutex);
        // Join the threads of streams that have ended.
        for (const auto& id : m_longLivedFinished)
            for (auto t = m_longLivedThreads.begin(); t != m_longLivedThreads.end(); ++t)
                if (t->get_id() == id) {
                    // The thread listed its id as its last act under the mutex we now hold, so it
                    // needs nothing more from us and the join is short.
                    t->join();
                    m_longLivedThreads.erase(t);
                    break;
                }
        m_longLivedFinished.clear();
        if (m_longLivedCount[size_t(pool)] >= m_limits.maxLongLived[size_t(pool)]) {
            // A refused connection stays in m_open, so the loop can still let it linger.
            reject(c, 503, "busy", "The server holds too many open streams. Try again later.", "5");
            return;
        }
        ++m_longLivedCount[size_t(pool)];
    } else {
        std::lock_guard lock(m_jobMutex);
        // Only the loop thread adds jobs, so the room found here is still there when the job is
        // pushed below, although the lock is released in between.
        if (m_jobs.size() >= m_limits.maxQueuedRequests) {
            reject(c, 503, "busy", "The server is busy. Try again in a moment.", "1");
            return;
        }
    }
    ::epoll_ctl(m_epoll, EPOLL_CTL_DEL, fd, nullptr);
    // From here the connection belongs to the job. It left epoll first, so no event can make the
    // loop touch it while another thread works on it.
    Job job{std::move(it->second), Clock::now()};
    m_open.erase(it);
    if (longLived) {
        // Held until the thread is in the list: one that ends at once waits for the mutex and
        // cannot report an id that the list does not know yet.
        std::lock_guard lock(m_longLivedMutex);
        m_longLivedThreads.emplace_back([this, pool, job = std::make_shared<Job>(std::move(job))]() mutable {
            run(std::move(*job), pool);
            std::lock_guard done(m_longLivedMutex);
            --m_longLivedCount[size_t(pool)];
            m_longLivedFinished.push_back(std::this_thread::get_id());
        });
        return;
    }
    {
        std::lock_guard lock(m_jobMutex);
        m_jobs.push_back(std::move(job));
    }
    m_jobReady.notify_one();
}

void Listener::reject(Connection& c, int status, const std::string& code, const std::string& message,
                      const char* retryAfter) {
    const std::string answer = errorAnswer(status, code, message, retryAfter);
    // One attempt without waiting. A client whose socket takes nothing loses the answer, but the
    // loop is not held up.
    [[maybe_unused]] const ssize_t n = ::send(c.fd, answer.data(), answer.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    // Read and drop what the client still sends for a moment, so closing does not
    // reset the connection before the answer is read.
    ::shutdown(c.fd, SHUT_WR);
    // The body will not be kept, so its share of the budget is free at once and not only when the
    // lingering ends.
    if (c.reserved) {
        m_bufferedBodyBytes -= c.reserved;
        c.reserved = 0;
    }
    c.buffer.clear();
    c.buffer.shrink_to_fit();
    c.phase = Connection::Phase::lingering;
    // The limit for lingering; onReadable() closes sooner if the client closes first.
    c.deadline = Clock::now() + std::chrono::seconds(2);
}

void Listener::closeInLoop(int fd) {
    const auto it = m_open.find(fd);
    if (it == m_open.end()) return;
    ::epoll_ctl(m_epoll, EPOLL_CTL_DEL, fd, nullptr);
    closeConnection(*it->second);
    m_open.erase(it);
}

void Listener::expire() {
    const auto now = Clock::now();
    // The zero time point stands for "not paused".
    if (m_acceptPausedUntil != Clock::time_point{} && now >= m_acceptPausedUntil) {
        m_acceptPausedUntil = {};
        for (const int l : m_listenFds) {
            epoll_event ev{};
            ev.events = EPOLLIN;
            ev.data.fd = l;
            ::epoll_ctl(m_epoll, EPOLL_CTL_MOD, l, &ev);
        }
    }
    // Gathered first, as closing a connection erases it from the map being walked.
    std::vector<int> due;
    for (const auto& [fd, c] : m_open)
        if (now >= c->deadline) due.push_back(fd);
    for (const int fd : due) {
        Connection& c = *m_open.at(fd);
        // The socket only asks for more once half its buffer is free, which takes a
        // slow reader long: one that is still taking bytes has more time.
        if (c.phase == Connection::Phase::writing && now < c.answerDeadline) {
            // Less in the socket than at the last look means that the client took bytes since:
            // 150,000 after 200,000 earns another writeTimeout, an unchanged 200,000 does not.
            if (const int queued = queuedInSocket(fd); queued < c.queued) {
                c.queued = queued;
                c.deadline = std::min(now + m_limits.writeTimeout, c.answerDeadline);
                continue;
            }
        }
        // An answer the client stopped taking cannot be finished.
        if (c.phase == Connection::Phase::lingering || c.phase == Connection::Phase::writing || !c.started)
            closeInLoop(fd);
        else if (c.phase == Connection::Phase::head)
            reject(c, 408, "request_timeout", "The request head took too long to arrive.");
        else reject(c, 408, "request_timeout", "The request body took too long to arrive.");
    }
}

void Listener::adoptReturned() {
    std::vector<ConnectionPtr> returned;
    {
        std::lock_guard lock(m_returnMutex);
        // The swap keeps the lock short, so workers that hand back connections do not wait while
        // these are set up.
        returned.swap(m_returned);
    }
    const auto now = Clock::now();
    for (auto& c : returned) {
        const int fd = c->fd;
        epoll_event ev{};
        ev.data.fd = fd;
        if (c->phase == Connection::Phase::writing) {
            // The rest of an answer: sent as the client takes it.
            c->answerDeadline = now + m_limits.answerTimeout;
            c->deadline = std::min(now + m_limits.writeTimeout, c->answerDeadline);
            c->queued = queuedInSocket(fd);
            // Reading pauses until the answer is out, so a client cannot pile up further requests
            // behind one that it does not read.
            ev.events = EPOLLOUT;
            ::epoll_ctl(m_epoll, EPOLL_CTL_ADD, fd, &ev);
            m_open.emplace(fd, std::move(c));
            continue;
        }
        c->phase = Connection::Phase::head;
        c->started = false;
        c->requestBytes = 0;
        c->deadline = now + m_limits.idleTimeout;
        ev.events = EPOLLIN | EPOLLRDHUP;
        ::epoll_ctl(m_epoll, EPOLL_CTL_ADD, fd, &ev);
        // Must come before advance(), which looks the connection up in m_open.
        m_open.emplace(fd, std::move(c));
        // The client may have sent its next request along with the last one.
        advance(fd);
    }
}

// ---- running requests -------------------------------------------------------------------

void Listener::work() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(m_jobMutex);
            m_jobReady.wait(lock, [&] { return !m_jobs.empty() || m_stopping.load(); });
            // With stopping set and jobs left, the worker still takes them; run() then closes each
            // without serving it.
            if (m_jobs.empty()) return;
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        run(std::move(job), -1);
    }
}

void Listener::run(Job job, int pool) {
    const bool longLived = pool >= 0;
    Connection& c = *job.connection;
    // Work that nobody waits for is skipped: the server is stopping, the request sat in the queue
    // too long, or the client hung up. The queue limit does not apply to long-lived requests,
    // which never queue.
    if (m_stopping.load() || (!longLived && Clock::now() - job.queuedAt > m_limits.maxQueueWait) || clientGone(c.fd)) {
        closeConnection(c);
        return;
    }
    std::string answer;
    RequestStream stream(c.buffer, c.requestBytes, c.fd, c.peerAddress, c.peerPort, c.localAddress, c.localPort,
                         m_limits.writeTimeout, longLived ? nullptr : &answer, &m_bufferedAnswerBytes,
                         m_limits.maxBufferedAnswerBytes);
    bool closed = false;
    bool ok = false;
    try {
        // Ends with the try block, also when serve() throws, so the thread does not go on naming a
        // connection it is done with.
        const Serving serving(c.fd);
        ok = m_engine.serve(stream, closed);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "plenwick-devserver: request failed: %s\n", e.what());
    }
    // The handler has finished with the body, so its share is returned before the answer is sent,
    // which may take much longer.
    if (c.reserved) {
        m_bufferedBodyBytes -= c.reserved;
        c.reserved = 0;
    }
    // Only now may the buffer change, because the stream read from it by reference. Bytes of a
    // next request move to the front.
    c.buffer.erase(0, c.requestBytes);
    // The body the answer was copied from is gone now: the answer keeps what it holds.
    const size_t built = stream.reserved();
    const auto busy = [&] {
        answer = errorAnswer(503, "busy",
                             "The server holds too many answers that are not read yet. Try again in a moment.", "1");
        c.closeAfterAnswer = true;
        // An error answer is far below kSmallAnswer, for which reserveAnswer() always succeeds, so
        // the result needs no test.
        reserveAnswer(answer.size());
        c.answerReserved = answer.size();
    };
    if (stream.overBudget()) {
        // The claim for the dropped answer goes back before the much smaller error answer is
        // counted.
        m_bufferedAnswerBytes -= built;
        busy();
    } else if (longLived || stream.failed() || m_stopping.load() || (answer.empty() && (!ok || closed))) {
        m_bufferedAnswerBytes -= built;
        closeConnection(c);
        return;
    } else {
        c.closeAfterAnswer = !ok || closed;
        if (built) {
            // The claim covers at least twice the answer, so the difference cannot go below zero.
            // For 100,000 bytes with 1,048,576 claimed, 948,576 go back and 100,000 stay until the
            // client has taken them.
            m_bufferedAnswerBytes -= built - answer.size();
            c.answerReserved = answer.size();
        } else if (!reserveAnswer(answer.size())) {
            busy();
        } else {
            c.answerReserved = answer.size();
        }
    }
    // The first try is made on this thread; the loop gets involved with the answer only if the
    // socket does not take it whole.
    const std::optional<size_t> sent = sendNow(c.fd, answer.data(), answer.size());
    if (!sent) {
        closeConnection(c);
        return;
    }
    if (*sent < answer.size()) {
        // The unsent rest travels with the connection and keeps its share of the budget;
        // adoptReturned() sees the phase and has the loop send it.
        c.answer = std::move(answer);
        c.answerSent = *sent;
        c.phase = Connection::Phase::writing;
    } else {
        releaseAnswer(c);
        if (c.closeAfterAnswer) {
            closeConnection(c);
            return;
        }
    }
    // The loop may pick the connection up immediately, so nothing here may touch `c` after this.
    handBack(std::move(job.connection));
}

void Listener::handBack(ConnectionPtr c) {
    {
        std::lock_guard lock(m_returnMutex);
        // Stored before the wake-up is written, so the loop finds the connection when it looks.
        m_returned.push_back(std::move(c));
    }
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = ::write(m_wake, &one, sizeof one);
}

bool Listener::reserveAnswer(size_t bytes) {
    // A small answer is counted but never refused, so the total may go a little past the limit. A
    // larger one is claimed first and given back if it does not fit.
    if (bytes > kSmallAnswer && m_bufferedAnswerBytes.fetch_add(bytes) + bytes > m_limits.maxBufferedAnswerBytes) {
        m_bufferedAnswerBytes -= bytes;
        return false;
    }
    if (bytes <= kSmallAnswer) m_bufferedAnswerBytes += bytes;
    return true;
}

void Listener::releaseAnswer(Connection& c) {
    m_bufferedAnswerBytes -= c.answerReserved;
    // Set to zero so that a second call, such as the one from closeConnection() after a finished
    // answer, takes nothing off twice.
    c.answerReserved = 0;
    c.answerSent = 0;
    std::string().swap(c.answer);
}

void Listener::closeConnection(Connection& c) {
    // Called by whoever owns the connection at the time: the loop, a serving thread or stop(). A
    // repeated call does nothing, so neither the budgets nor the connection count can drop twice.
    if (c.fd < 0) return;
    if (c.reserved) {
        m_bufferedBodyBytes -= c.reserved;
        c.reserved = 0;
    }
    releaseAnswer(c);
    ::close(c.fd);
    // Marks the connection as closed before the count goes down; the system may give the same
    // number to a new connection at any time.
    c.fd = -1;
    --m_connections;
}

}  // namespace devserver
