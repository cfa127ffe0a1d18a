/*
 * Runs a watchdog thread that waits on a pipe for one-letter commands and, once its countdown runs
 * out, ends the process. begin() reaches the pipe through a global descriptor because it has no
 * object at hand; restart() and the destructor write to it directly. Destroying the object in time
 * stops the thread.
 */
#include "Support/QuitDeadline.h"

#include "Support/Logging.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <unistd.h>

namespace {

// The write end of the running deadline's pipe, for the signal handler.
std::atomic<int> g_wake{-1};

constexpr char kBegin = 'b';
constexpr char kRestart = 'r';
constexpr char kStop = 's';

void send(int fd, char command) {
    if (fd < 0) return;
    // A handler may interrupt code that is about to read errno, so the old value is put back.
    const int savedErrno = errno;
    // Async-signal-safe; a full pipe already holds a command that wakes the thread.
    [[maybe_unused]] const ssize_t n = ::write(fd, &command, 1);
    errno = savedErrno;
}

}  // namespace

QuitDeadline::QuitDeadline(std::chrono::milliseconds limit, std::function<void()> lastWords)
    : m_limit(limit), m_lastWords(std::move(lastWords)) {
    if (::pipe2(m_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        qCWarning(lcSignals, "Could not create the quit deadline's pipe: %s", qUtf8Printable(qt_error_string(errno)));
        m_pipe[0] = m_pipe[1] = -1;
        return;
    }
    int none = -1;
    // The first deadline takes the slot; a second one gets no thread, so its restart() does
    // nothing and its destructor leaves the slot alone.
    if (!g_wake.compare_exchange_strong(none, m_pipe[1])) {
        qCWarning(lcSignals, "Another quit deadline runs already");
        return;
    }
    m_thread = std::thread([this] { run(); });
}

QuitDeadline::~QuitDeadline() {
    if (m_thread.joinable()) {
        // The slot is cleared first so that later begin() calls do nothing, and the thread is
        // joined before the pipe it polls is closed.
        g_wake.store(-1);
        send(m_pipe[1], kStop);
        m_thread.join();
    }
    for (const int fd : m_pipe)
        if (fd >= 0) ::close(fd);
}

void QuitDeadline::begin() { send(g_wake.load(), kBegin); }

void QuitDeadline::restart() {
    if (m_thread.joinable()) send(m_pipe[1], kRestart);
}

void QuitDeadline::run() {
    using Clock = std::chrono::steady_clock;
    std::optional<Clock::time_point> due;
    for (;;) {
        int timeout = -1;
        if (due) {
            // Rounded up, since 0.4 ms cut to 0 would make poll() return at once, over and over,
            // until the time is up.
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(*due - Clock::now());
            if (left.count() <= 0) break;
            timeout = int(left.count());
        }
        pollfd wake{m_pipe[0], POLLIN, 0};
        const int ready = ::poll(&wake, 1, timeout);
        if (ready < 0 && errno != EINTR) return;
        if (ready <= 0) continue;
        char commands[16];
        const ssize_t n = ::read(m_pipe[0], commands, sizeof commands);
        for (ssize_t i = 0; i < n; ++i) {
            switch (commands[i]) {
            case kStop: return;
            case kBegin:
                if (!due) due = Clock::now() + m_limit;
                break;
            case kRestart: due = Clock::now() + m_limit; break;
            }
        }
    }
    qCWarning(lcSignals, "Quitting is held up for more than %lld ms: ending the process",
              static_cast<long long>(m_limit.count()));
    try {
        // Runs on this thread while the main one may still be stuck, so it must not wait for that
        // one.
        if (m_lastWords) m_lastWords();
    } catch (...) {
        // Ending is what is left to do.
    }
    std::quick_exit(m_exitCode.load());
}
