#pragma once

// A few resting cards drawn once above the window's top edge, where no pixel of
// them shows, in the frame before the window's content is made: the render
// thread draws them while the main thread makes the content. Their first frame
// makes what any card's first frame needs on the render thread (the face's
// shader pipelines, the card fonts' engines and glyph caches, the check's
// texture), so the frame that first shows the week's cards only draws them.
// Beside them it can draw what `pieces` makes (FirstFrameWarmup.qml: the other
// kinds of drawing that frame needs), when that component has compiled by then.

#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <atomic>

class QQmlComponent;
class QQmlEngine;
class QQuickWindow;

class CardWarmup : public QQuickItem {
    Q_OBJECT

public:
    // Puts the cards into `window` for one frame; they go once it is swapped.
    static CardWarmup* warm(QQuickWindow* window, QQmlEngine* engine, QQmlComponent* pieces = nullptr);

    // Where FirstFrameWarmup.qml is, to compile it ahead.
    static const char* piecesUrl;

private:
    CardWarmup(QQuickWindow* window, QQmlEngine* engine, QQmlComponent* pieces);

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
    // An event for the carried card's image to show: its texts, tilted as a
    // carried card's are, draw in batches apart from the grid's texts, with a
    // pipeline of their own.
    Q_PROPERTY(QVariant carriedEvent READ carriedEvent CONSTANT)

public:
    explicit MovingWarmup(QQuickItem* parent = nullptr);

    QVariant carriedEvent() const;

signals:
    void drawn();

protected:
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    void make(QQuickWindow* window);

    bool m_made = false;
    std::atomic<bool> m_synced{false};
};
