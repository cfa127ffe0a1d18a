#pragma once

// A few resting cards drawn once above the window's top edge, where no pixel of
// them shows, in the frame before the window's content is made: the render
// thread draws them while the main thread makes the content. Their first frame
// makes what any card's first frame needs on the render thread (the face's
// shader pipelines, the card fonts' engines and glyph caches, the check's
// texture), so the frame that first shows the week's cards only draws them.
// Beside them it can draw what `pieces` makes (FirstFrameWarmup.qml: the other
// kinds of drawing that frame needs), when that component has compiled by then.
// While the render thread draws them, the window's next frames wait: a frame
// asked for meanwhile would hold the main thread (and the QML loader, which
// needs it) until that drawing is done.

#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlregistration.h>

#include <atomic>

class QQmlComponent;
class QQmlEngine;

class CardWarmup : public QQuickItem {
    Q_OBJECT

public:
    // Puts the cards into `window` for one frame; they go once it is swapped.
    static CardWarmup* warm(QQuickWindow* window, QQmlEngine* engine, QQmlComponent* pieces = nullptr);

    // Where FirstFrameWarmup.qml is, to compile it ahead.
    static const char* piecesUrl;
    // How long the window's frames wait at most for the samples' frame, in ms.
    static constexpr int kHoldPatience = 2000;

    ~CardWarmup() override;

    // Whether a frame with the samples has been synchronised (main thread).
    bool synchronised() const { return m_synced; }

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CardWarmup(QQuickWindow* window, QQmlEngine* engine, QQmlComponent* pieces);
    // Lets the window draw again, with the frame it asked for meanwhile.
    void release();

    QPointer<QQuickWindow> m_window;
    std::atomic<bool> m_synced{false};
    std::atomic<bool> m_swapped{false};
    bool m_released = false;
    bool m_held = false;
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
