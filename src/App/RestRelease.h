#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <chrono>

class QQuickWindow;

// Gives back what a window's scene graph renderer keeps between frames once
// the window has drawn nothing for `quiet`: the renderer pools the buffers of
// every batch it drew, each at the largest size it took, and a frame at rest
// (the minute moving the now line, a status line's new words) rebuilds its
// batches from that pool, so a window left open grew by a few hundred
// kilobytes a frame. The next frame makes what it draws again.
class RestRelease : public QObject {
public:
    RestRelease(QQuickWindow& window, std::chrono::milliseconds quiet, QObject* parent = nullptr);

    // Releases how many times the window came to rest (tests).
    int releases() const { return m_releases; }

private:
    void release();

    QPointer<QQuickWindow> m_window;
    QTimer m_quiet;
    int m_releases = 0;
};
