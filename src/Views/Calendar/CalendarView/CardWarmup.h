#pragma once

// A few resting cards drawn once above the window's top edge, where no pixel of
// them shows, while the window waits for its content. Their first frame makes
// what any card's first frame needs on the render thread (the face's shader
// pipelines, the card fonts' engines and glyph caches, the check's texture), so
// the frame that first shows the week's cards only draws them.

#include <QQuickItem>

#include <atomic>

class QQmlEngine;
class QQuickWindow;

class CardWarmup : public QQuickItem {
    Q_OBJECT

public:
    // Puts the cards into `window` for one frame; they go once it is swapped.
    static CardWarmup* warm(QQuickWindow* window, QQmlEngine* engine);

private:
    CardWarmup(QQuickWindow* window, QQmlEngine* engine);

    std::atomic<bool> m_synced{false};
};
