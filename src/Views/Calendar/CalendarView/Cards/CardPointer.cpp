#include "CardPointer.h"

#include "Views/Kit/KitClock.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QStyleHints>

CardPointer::CardPointer(QQuickItem* parent) : QQuickItem(parent) {
    setAcceptedMouseButtons(Qt::LeftButton | Qt::RightButton);
}

void CardPointer::setDraggable(bool draggable) {
    if (m_draggable == draggable) return;
    m_draggable = draggable;
    emit draggableChanged();
}

void CardPointer::setPressed(bool pressed) {
    if (m_pressed == pressed) return;
    m_pressed = pressed;
    emit pressedChanged();
}

void CardPointer::noteCarrying(bool before) {
    if (before != carrying()) emit carryingChanged();
}

void CardPointer::mousePressEvent(QMouseEvent* event) {
    if (m_pressed) {
        // A second button during a press changes nothing.
        event->accept();
        return;
    }
    const bool before = carrying();
    m_pressPoint = event->position();
    m_press.press(event->position(), event->button() == Qt::RightButton);
    setKeepMouseGrab(true);
    event->accept();
    setPressed(true);
    noteCarrying(before);
}

void CardPointer::mouseMoveEvent(QMouseEvent* event) {
    if (!m_pressed) {
        event->ignore();
        return;
    }
    const bool before = carrying();
    const QPointF at = event->position();
    const CardPress::Step step = m_press.move(at, m_draggable);
    noteCarrying(before);
    if (step == CardPress::Step::beginDrag) emit dragStarted(m_pressPoint, at);
    if (step != CardPress::Step::none) emit dragMoved(at);
}

void CardPointer::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_pressed) {
        event->ignore();
        return;
    }
    // Another button still held keeps the press going.
    if (event->buttons() & acceptedMouseButtons()) return;
    const bool before = carrying();
    const CardPress::Outcome outcome = m_press.release();
    setKeepMouseGrab(false);
    noteCarrying(before);
    // The outcome goes out while the press still holds the card live: the full
    // card that handles it may be let go as the press ends.
    QPointer<CardPointer> self(this);
    switch (outcome) {
    case CardPress::Outcome::click: {
        const auto interval = std::chrono::milliseconds(QGuiApplication::styleHints()->mouseDoubleClickInterval());
        const auto now = std::chrono::milliseconds(KitClock::instance().elapsedMs());
        if (m_clicks.click(now, interval) == kit::ClickCounter::Click::second) emit doubleClick();
        else emit singleClick();
        break;
    }
    case CardPress::Outcome::menu: emit menuRequested(event->position().x(), event->position().y()); break;
    case CardPress::Outcome::endDrag: emit dragEnded(); break;
    case CardPress::Outcome::none: break;
    }
    if (self) setPressed(false);
}

void CardPointer::mouseDoubleClickEvent(QMouseEvent* event) {
    // The second press of a double click already came as a press; the click
    // counter tells the two apart.
    event->accept();
}

void CardPointer::mouseUngrabEvent() {
    if (!m_pressed) return;
    const bool before = carrying();
    const bool wasDrag = m_press.cancel();
    setKeepMouseGrab(false);
    setPressed(false);
    noteCarrying(before);
    if (wasDrag) emit dragEnded();
}
