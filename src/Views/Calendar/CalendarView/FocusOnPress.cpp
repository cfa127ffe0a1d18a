#include "Views/Calendar/CalendarView/FocusOnPress.h"

#include <QMouseEvent>
#include <QQuickWindow>

FocusOnPress::FocusOnPress(QQuickItem* parent) : QQuickItem(parent) {
    setFiltersChildMouseEvents(true);
    // Presses on the item's own empty stretches are seen too, and passed on.
    setAcceptedMouseButtons(Qt::AllButtons);
}

bool FocusOnPress::childMouseEventFilter(QQuickItem*, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::TouchBegin) take();
    return false;
}

void FocusOnPress::mousePressEvent(QMouseEvent* event) {
    take();
    event->ignore();
}

void FocusOnPress::take() {
    QQuickWindow* window = this->window();
    if (!window) return;
    // A field being edited in a card keeps the keyboard.
    QQuickItem* focused = window->activeFocusItem();
    if (focused && (focused == this || isAncestorOf(focused))) return;
    forceActiveFocus(Qt::MouseFocusReason);
}
