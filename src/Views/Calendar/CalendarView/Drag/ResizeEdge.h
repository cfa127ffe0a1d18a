#pragma once

// The grip along a card's bottom edge, 7 points tall, laid along its parent's
// bottom by itself. It shows the up-down cursor, reports the edge's vertical
// travel in scene points while dragged (once past 3 points) and the drag's end,
// and draws a short bar in `color` while the pointer is over it or drags it
// (not on a compact card, whose one line of text the bar would run beside).
// One plain item with no bindings, made on a card once it is live or stretched.

#include "Views/Calendar/CalendarView/Grid/DayColumnGestures.h"

#include <QColor>
#include <QPointer>
#include <QQuickItem>
#include <QtQmlIntegration/qqmlintegration.h>

class QPropertyAnimation;

class ResizeEdge : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(bool dragging READ dragging NOTIFY draggingChanged)
    // The grip shows: the pointer over it, or dragging it.
    Q_PROPERTY(bool shown READ shown NOTIFY shownChanged)

public:
    static constexpr qreal edgeHeight = 7;
    // Points the edge travels before the stretch begins.
    static constexpr qreal dragThreshold = 3;

    explicit ResizeEdge(QQuickItem* parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor& color);
    bool dragging() const { return m_dragging; }
    bool shown() const { return m_hovered || m_dragging; }
    // Whether the bar is drawn; the edge works and shows its cursor either way.
    bool barShown() const { return m_barShown; }
    void setBarShown(bool shown);
    // Shows the grip as dragged by a stretch its card began before the grip was there.
    void showDragged(bool dragged) { setDragging(dragged); }

signals:
    void colorChanged();
    void draggingChanged();
    void shownChanged();
    void changed(qreal dy);
    void ended();

protected:
    void itemChange(ItemChange change, const ItemChangeData& data) override;
    void hoverEnterEvent(QHoverEvent* event) override;
    void hoverLeaveEvent(QHoverEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseUngrabEvent() override;
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData*) override;

private:
    void follow(QQuickItem* parent);
    void place();
    void setHovered(bool hovered);
    void setDragging(bool dragging);
    void finish();
    void showChanged(bool before);

    QPointer<QQuickItem> m_followed;
    QPropertyAnimation* m_fade = nullptr;
    QColor m_color;
    EdgeStretch m_stretch;
    bool m_hovered = false;
    bool m_dragging = false;
    bool m_barShown = true;
};
