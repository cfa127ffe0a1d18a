#include "FrameGate.h"

#include <algorithm>

FrameGate::FrameGate(QObject* parent) : QObject(parent) {
    m_patience.setSingleShot(true);
    connect(&m_patience, &QTimer::timeout, this, &FrameGate::openNow);
    m_patience.start(m_patienceMs);
    m_age.start();
}

void FrameGate::setPatience(int ms) {
    ms = std::max(ms, 0);
    if (ms == m_patienceMs) return;
    m_patienceMs = ms;
    emit patienceChanged();
    if (m_open) return;
    // Still counted from when the gate was made.
    m_patience.start(int(std::max<qint64>(0, ms - m_age.elapsed())));
}

void FrameGate::setWindow(QQuickWindow* window) {
    if (m_window == window) return;
    for (const QMetaObject::Connection& c : std::as_const(m_connections)) disconnect(c);
    m_connections.clear();
    m_window = window;
    emit windowChanged();
    if (!window || m_open) return;
    // The frame's start is on this thread; its swap may come from the render
    // thread, and is taken here on this one.
    m_connections << connect(window, &QQuickWindow::afterAnimating, this, [this] { m_frameBegun = true; });
    m_connections << connect(
        window, &QQuickWindow::frameSwapped, this,
        [this] {
            if (m_frameBegun) openNow();
        },
        Qt::QueuedConnection);
    window->update();
}

void FrameGate::openNow() {
    if (m_open) return;
    m_open = true;
    m_patience.stop();
    for (const QMetaObject::Connection& c : std::as_const(m_connections)) disconnect(c);
    m_connections.clear();
    emit openChanged();
}
