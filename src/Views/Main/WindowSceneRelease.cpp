#include "Views/Main/WindowSceneRelease.h"

#include "Views/Main/RendererRenewal.h"

#include <QEvent>
#include <QQuickWindow>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {
void trimHeap() {
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}
}  // namespace

WindowSceneRelease::WindowSceneRelease(QQuickWindow& window) : QObject(&window), m_window(window) {
    // Hiding the window then releases its scene graph, not only its caches.
    m_window.setPersistentSceneGraph(false);
    m_window.installEventFilter(this);
    m_settle.setSingleShot(true);
    m_settle.setInterval(kSettleDelay);
    connect(&m_settle, &QTimer::timeout, this, &WindowSceneRelease::renewIfShown);
}

void WindowSceneRelease::contentSwapped() { m_settle.start(); }

bool WindowSceneRelease::eventFilter(QObject* watched, QEvent* event) {
    // The render loop stops drawing the window in its own handling of the
    // event; the scene graph can only be released after that.
    if (watched == &m_window && (event->type() == QEvent::Expose || event->type() == QEvent::Hide))
        QMetaObject::invokeMethod(this, &WindowSceneRelease::releaseIfOffscreen, Qt::QueuedConnection);
    return QObject::eventFilter(watched, event);
}

void WindowSceneRelease::releaseIfOffscreen() {
    // Hiding releases by itself, but a window unmapped by the desktop is
    // still visible to Qt and keeps everything unless asked.
    if (m_window.isExposed()) return;
    m_window.releaseResources();
    trimHeap();
}

void WindowSceneRelease::renewIfShown() {
    // Off screen there is nothing drawn to renew: the scene graph went with
    // the exposure, and the next one starts afresh.
    if (m_window.isExposed()) RendererRenewal::renew(m_window, trimHeap);
}
