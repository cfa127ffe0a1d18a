#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

// Ends the process when quitting takes too long. A quit runs on the main
// thread, which may be held by work it cannot cut short: a termination signal
// is only seen once the main thread is free (a view being built, a blocking
// call into the desktop), and tearing the windows down waits for their render
// threads to finish the frame they are drawing. Seeing the request gets
// `limit`, and so does the quit itself (its own bounded work and the teardown);
// when either runs over, a thread of this object's own runs `lastWords`
// (writing what is pending) and ends the process with the exit code, without
// destructors. One at a time per process.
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
    // A fresh countdown, as the quit itself begins.
    void restart();
    // What the process ends with when the countdown runs out; 0 until set.
    void setExitCode(int code) { m_exitCode.store(code); }

private:
    void run();

    std::chrono::milliseconds m_limit;
    std::function<void()> m_lastWords;
    std::atomic<int> m_exitCode{0};
    int m_pipe[2] = {-1, -1};
    std::thread m_thread;
};
