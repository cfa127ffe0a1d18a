#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

// Ends the process when quitting takes too long. A quit goes in steps that
// each run on the main thread and may be held there by work it cannot cut
// short: a termination signal is only seen once the main thread is free (a
// view being built, a blocking call into the desktop), the quit's own work has
// bounds of its own, and tearing the windows down waits for their render
// threads to finish the frame they are drawing. Each step gets `limit`; when
// one runs over, a thread of this object's own runs `lastWords` (writing what
// is pending) and ends the process with the exit code, without destructors.
// One at a time per process.
class QuitDeadline {
public:
    QuitDeadline(std::chrono::milliseconds limit, std::function<void()> lastWords);
    // The process got through in time: nothing more happens.
    ~QuitDeadline();

    QuitDeadline(const QuitDeadline&) = delete;
    QuitDeadline& operator=(const QuitDeadline&) = delete;

    // Starts the countdown unless one runs already. Async-signal-safe, for the
    // termination signals' handler; does nothing while there is no deadline.
    static void begin();
    // A fresh countdown: the quit made it to its next step. The process ends
    // with `exitCode` when this step runs over.
    void restart(int exitCode = 0);

private:
    void run();

    std::chrono::milliseconds m_limit;
    std::function<void()> m_lastWords;
    std::atomic<int> m_exitCode{0};
    int m_pipe[2] = {-1, -1};
    std::thread m_thread;
};
