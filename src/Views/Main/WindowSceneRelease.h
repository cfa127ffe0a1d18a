#pragma once

// What a seldom-shown window (Settings) draws with, given back when it is not
// needed. Off screen (hidden, or unmapped as a minimised window is) the whole
// scene graph goes: the renderer with its pool of batches, the nodes, the
// textures and the glyph caches; the next exposure builds them again. On
// screen, a swap of its content (a sign-out, a sign-in) settles and then the
// window draws with a new renderer, without the old content's batches.
// Main thread only; it lives as the window's child.

#include <QObject>
#include <QTimer>

#include <chrono>

class QQuickWindow;

class WindowSceneRelease : public QObject {
    Q_OBJECT

public:
    // After a swap, the wait for its motions to end before the renderer is made anew.
    static constexpr std::chrono::milliseconds kSettleDelay{1500};

    explicit WindowSceneRelease(QQuickWindow& window);

    // The window's content was replaced; what the old content drew goes once it settles.
    void contentSwapped();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void releaseIfOffscreen();
    void renewIfShown();

    QQuickWindow& m_window;
    QTimer m_settle;
};
