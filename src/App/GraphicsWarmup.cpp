#include "App/GraphicsWarmup.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QtGui/qguiapplication_platform.h>

#include <chrono>

#if QT_CONFIG(xcb)
#include <GL/glx.h>
#include <X11/Xlib.h>
#endif

namespace {

GraphicsWarmup* g_running = nullptr;

#if QT_CONFIG(xcb)
// What the window's creation would ask first: choosing a frame buffer
// configuration loads the screen's GLX vendor library and driver and reads the
// display's configurations, once for the process and the display. Xlib and
// GLX serialise their own use of the display, as for the render thread's.
void setUpGlx(Display* display) {
    int errorBase = 0;
    int eventBase = 0;
    if (!glXQueryExtension(display, &errorBase, &eventBase)) return;
    const int attributes[] = {GLX_RENDER_TYPE, GLX_RGBA_BIT, GLX_DRAWABLE_TYPE, GLX_WINDOW_BIT, None};
    int count = 0;
    if (GLXFBConfig* configs = glXChooseFBConfig(display, DefaultScreen(display), attributes, &count)) XFree(configs);
}
#endif

}  // namespace

GraphicsWarmup::GraphicsWarmup(QGuiApplication& app) {
#if QT_CONFIG(xcb)
    if (QQuickWindow::graphicsApi() != QSGRendererInterface::OpenGL) return;
    const auto* x11 = app.nativeInterface<QNativeInterface::QX11Application>();
    if (Display* display = x11 ? x11->display() : nullptr) start([display] { setUpGlx(display); });
#else
    Q_UNUSED(app);
#endif
}

GraphicsWarmup::GraphicsWarmup(std::function<void()> work) { start(std::move(work)); }

void GraphicsWarmup::start(std::function<void()> work) {
    if (g_running) return;
    std::packaged_task<void()> task(std::move(work));
    m_done = task.get_future();
    m_thread = std::thread(std::move(task));
    g_running = this;
}

GraphicsWarmup::~GraphicsWarmup() { join(); }

void GraphicsWarmup::join() {
    if (!m_thread.joinable()) return;
    m_thread.join();
    if (g_running == this) g_running = nullptr;
}

void GraphicsWarmup::finish() {
    GraphicsWarmup* warmup = g_running;
    if (!warmup) return;
    // The QML loader's thread posts its calls into the main thread as
    // QEvent::User events and blocks until they are served.
    using namespace std::chrono_literals;
    while (warmup->m_done.wait_for(200us) != std::future_status::ready)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::User);
    warmup->join();
}
