#pragma once

// The pointer on a calendar card, under the card's content: a click (told from
// a double click on the desktop's interval), a secondary click for the menu,
// and, on a card that can be moved, a press that travels past the drag
// threshold, which is a drag and no click. It takes the press and keeps it, so
// cards lying under this one and the empty grid below never see it, and the
// grid does not scroll away under a card being carried; the card's own buttons
// lie above it and keep their clicks. A resting card (RestCard) is one.

#include "Support/Kit/ClickCounter.h"
#include "Views/Calendar/CalendarView/Grid/DayColumnGestures.h"

#include <QPointF>
#include <QQuickItem>
#include <QtQmlIntegration/qqmlintegration.h>

class CardPointer : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    // A drag may start from this card.
    Q_PROPERTY(bool draggable READ draggable WRITE setDraggable NOTIFY draggableChanged)
    Q_PROPERTY(bool pressed READ pressed NOTIFY pressedChanged)
    Q_PROPERTY(bool carrying READ carrying NOTIFY carryingChanged)
    Q_PROPERTY(QPointF pressPoint READ pressPoint NOTIFY pressedChanged)

public:
    explicit CardPointer(QQuickItem* parent = nullptr);

    bool draggable() const { return m_draggable; }
    void setDraggable(bool draggable);
    bool pressed() const { return m_pressed; }
    bool carrying() const { return m_press.carrying(); }
    QPointF pressPoint() const { return m_pressPoint; }

signals:
    void draggableChanged();
    void pressedChanged();
    void carryingChanged();
    void singleClick();
    void doubleClick();
    void menuRequested(qreal x, qreal y);
    // Positions in this item's coordinates; `press` is where the drag was grabbed.
    void dragStarted(QPointF press, QPointF at);
    void dragMoved(QPointF at);
    void dragEnded();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseUngrabEvent() override;

private:
    void setPressed(bool pressed);
    void noteCarrying(bool before);

    CardPress m_press;
    kit::ClickCounter m_clicks;
    QPointF m_pressPoint;
    bool m_draggable = false;
    bool m_pressed = false;
};
