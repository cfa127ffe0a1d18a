/*
 * Filters the wheel events of the window the item is in and turns them into column movement. Each
 * event is mapped to the item's coordinates, reduced to deltas and given to the tracker, which
 * holds the gesture's state between events. Its result decides separately whether to emit a
 * movement and whether the event stops here.
 */
#include "Views/Calendar/CalendarView/CalendarSwipeNavigator.h"

#include <QInputDevice>
#include <QPointingDevice>
#include <QWheelEvent>

CalendarSwipeNavigator::CalendarSwipeNavigator(QQuickItem* parent) : QQuickItem(parent) {
    setFlag(ItemHasContents, false);
    // Clicks pass to the items underneath; wheel events arrive through the window filter instead.
    setAcceptedMouseButtons(Qt::NoButton);
}

CalendarSwipeNavigator::~CalendarSwipeNavigator() {
    if (m_window) m_window->removeEventFilter(this);
}

void CalendarSwipeNavigator::itemChange(ItemChange change, const ItemChangeData& value) {
    if (change == ItemSceneChange) watch(value.window);
    QQuickItem::itemChange(change, value);
}

void CalendarSwipeNavigator::watch(QQuickWindow* window) {
    // The old window's filter must go before the new one is installed, or the item would react to
    // both windows.
    if (m_window == window) return;
    if (m_window) m_window->removeEventFilter(this);
    m_window = window;
    if (m_window) m_window->installEventFilter(this);
}

bool CalendarSwipeNavigator::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_window && event->type() == QEvent::Wheel && isVisible())
        return handleWheel(static_cast<QWheelEvent*>(event));
    return QQuickItem::eventFilter(watched, event);
}

bool CalendarSwipeNavigator::handleWheel(QWheelEvent* event) {
    if (!event || !window()) return false;
    const QPointF local = mapFromScene(event->position());
    const bool inArea =
        local.x() >= 0 && local.y() >= 0 && local.y() < height() && local.x() < width() - m_trailingExclusion;
    const bool touchpad =
        event->pointingDevice() && event->pointingDevice()->type() == QInputDevice::DeviceType::TouchPad;
    const auto [dx, dy, precise] = swipe::wheelDeltas(event->pixelDelta(), event->angleDelta(), touchpad);
    // An event outside the area is still handed to the tracker, flagged as such, not dropped here.
    const swipe::Result result = m_tracker.handleQt(event->phase(), dx, dy, precise, inArea, qint64(event->timestamp()),
                                                    width(), m_gutter, m_fluidColumns);
    if (result.columns) emit scrolled(*result.columns);
    return result.consumed;
}
