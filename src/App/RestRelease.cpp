#include "App/RestRelease.h"

#include <QQuickWindow>

#ifdef __GLIBC__
#include <malloc.h>
#endif

RestRelease::RestRelease(QQuickWindow& window, std::chrono::milliseconds quiet, QObject* parent)
    : QObject(parent), m_window(&window) {
    m_quiet.setSingleShot(true);
    m_quiet.setInterval(quiet);
    connect(&m_quiet, &QTimer::timeout, this, &RestRelease::release);
    // Swapped on the render thread where there is one; the wait starts here.
    connect(
        &window, &QQuickWindow::frameSwapped, this, [this] { m_quiet.start(); }, Qt::QueuedConnection);
}

void RestRelease::release() {
    if (!m_window) return;
    ++m_releases;
    m_window->releaseResources();
#ifdef __GLIBC__
    // What the renderer gave back sits in the render thread's heap until trimmed.
    malloc_trim(0);
#endif
}
