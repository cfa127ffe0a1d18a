#pragma once

#include <functional>
#include <future>
#include <thread>

class QGuiApplication;

// Sets up the X display's OpenGL (GLX) on a background thread while the
// program starts. The first window's creation otherwise does it on the main
// thread: loading the graphics driver (a large library, relocated and
// initialised) and its per-display state takes the better part of 100 ms,
// during which the main thread serves nothing, the QML loader's calls
// included. The work is the same either way; here it overlaps the start.
//
// Only for an X11 display drawn with OpenGL; elsewhere it does nothing.
class GraphicsWarmup {
public:
    // Starts it for `app`'s display, when that display is X11 and Qt Quick
    // will draw with OpenGL. One at a time.
    explicit GraphicsWarmup(QGuiApplication& app);
    // Runs `work` in its place, with the same waiting (as when a display needs
    // more than that).
    explicit GraphicsWarmup(std::function<void()> work);
    // Waits for it to end.
    ~GraphicsWarmup();
    GraphicsWarmup(const GraphicsWarmup&) = delete;
    GraphicsWarmup& operator=(const GraphicsWarmup&) = delete;

    bool running() const { return m_thread.joinable(); }

    // Until the running warm-up (if any) has finished: called before the first
    // window is made, so that the main thread never sets up the same display a
    // second time alongside it. While it waits, the main thread serves the QML
    // loader's calls into it (each QML module with a plugin it imports makes
    // one), so a component compiling in the background goes on meanwhile.
    static void finish();

private:
    void start(std::function<void()> work);
    void join();

    std::thread m_thread;
    std::future<void> m_done;
};
