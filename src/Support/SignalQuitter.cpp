/*
 * Carries a termination signal from its handler to the event loop through a pipe. The handler
 * writes the signal number as one byte, the notifier on the read end wakes the owner's thread, and
 * drain() reads the byte and quits the application. The pipe, the saved handlers and the g_taken
 * claim are process-wide, so a second instance stays inactive while the first holds them.
 */
#include "Support/SignalQuitter.h"

#include "Support/Logging.h"
#include "Support/QuitDeadline.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr std::array<int, 2> kSignals{SIGTERM, SIGINT};

// Written only while no handler is installed, read by the handler.
int g_pipe[2] = {-1, -1};
std::atomic<bool> g_taken{false};
struct sigaction g_previous[kSignals.size()];

extern "C" void onTerminationSignal(int signal) {
    // The interrupted code may be about to read errno, which write() can overwrite.
    const int savedErrno = errno;
    const char byte = char(signal);
    // Async-signal-safe; a full pipe already holds a pending quit.
    [[maybe_unused]] const ssize_t n = ::write(g_pipe[1], &byte, 1);
    errno = savedErrno;
    // The main thread sees the pipe only once it is free; the deadline counts from now.
    QuitDeadline::begin();
}

}  // namespace

SignalQuitter::SignalQuitter(QObject* parent) : QObject(parent) {
    if (g_taken.exchange(true)) {
        qCWarning(lcSignals, "Termination signals are already handled by another SignalQuitter");
        return;
    }
    // Non-blocking ends keep the handler from stalling on a full pipe and let drain()'s loop stop
    // once the pipe is empty.
    if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        qCWarning(lcSignals, "Could not create the signal pipe: %s", qUtf8Printable(qt_error_string(errno)));
        g_taken = false;
        return;
    }
    m_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &SignalQuitter::drain);

    struct sigaction action = {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (size_t i = 0; i < kSignals.size(); ++i) ::sigaction(kSignals[i], &action, &g_previous[i]);
    m_installed = true;
}

SignalQuitter::~SignalQuitter() {
    if (!m_installed) return;
    // The previous handlers return before the pipe closes, or a later signal would write to a
    // closed or reused descriptor.
    for (size_t i = 0; i < kSignals.size(); ++i) ::sigaction(kSignals[i], &g_previous[i], nullptr);
    delete m_notifier;
    ::close(g_pipe[0]);
    ::close(g_pipe[1]);
    g_pipe[0] = g_pipe[1] = -1;
    g_taken = false;
}

void SignalQuitter::drain() {
    char bytes[16];
    int last = 0;
    ssize_t n;
    while ((n = ::read(g_pipe[0], bytes, sizeof bytes)) > 0) last = bytes[n - 1];
    if (last == 0) return;
    qCInfo(lcSignals, "Quitting on signal %d", last);
    QCoreApplication::quit();
}
