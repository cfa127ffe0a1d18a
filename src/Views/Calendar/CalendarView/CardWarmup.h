#pragma once

// A few resting cards drawn once above the window's top edge, where no pixel of
// them shows, while the window waits for its content. Their first frame makes
// what any card's first frame needs on the render thread (the face's shader
// pipelines, the card fonts' engines and glyph caches, the check's texture), so
// the frame that first shows the week's cards only draws them.

#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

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

// What a moving grid draws, drawn once out of sight: sample cards drawn into a
// texture of their own, as a moving grid's columns draw theirs, beside
// whatever QML puts in it (the carried card's image). The first scroll or drag
// then only draws, without first setting up how. Place it above the window's
// top edge; `drawn` comes once its frame is on screen.
class MovingWarmup : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit MovingWarmup(QQuickItem* parent = nullptr);

signals:
    void drawn();

protected:
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    void make(QQuickWindow* window);

    bool m_made = false;
    std::atomic<bool> m_synced{false};
};
