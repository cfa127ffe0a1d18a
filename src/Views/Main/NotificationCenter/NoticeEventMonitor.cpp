/*
 * Filters the events of the window its item is in and offers wheel events and key presses to the
 * notices model before the window acts on them. A scene change moves the filter to the new window,
 * so it follows the item. Wheel events also drive a single-shot timer, which tells the model when
 * a gesture has simply gone quiet.
 */
#include "Views/Main/NotificationCenter/NoticeEventMonitor.h"

#include "Views/Calendar/CalendarView/SwipeScroll.h"
#include "Views/Main/NotificationCenter/NotificationCenterModel.h"

#include <QKeyEvent>
#include <QQuickWindow>
#include <QWheelEvent>

NoticeEventMonitor::NoticeEventMonitor(QQuickItem* parent) : QQuickItem(parent) {
    setFlag(ItemHasContents, false);
    setAcceptedMouseButtons(Qt::NoButton);
    m_idle.setSingleShot(true);
    m_idle.setInterval(int(swipe::Tracker::kIdleGapMs));
    connect(&m_idle, &QTimer::timeout, this, [this] {
        // Built from the last event's own timestamp, not a clock reading, so it compares with the
        // times of the wheel events.
        if (m_model) m_model->wheelIdle(m_lastWheelMs + swipe::Tracker::kIdleGapMs);
    });
}

NoticeEventMonitor::~NoticeEventMonitor() { watch(nullptr); }

void NoticeEventMonitor::setModel(NotificationCenterModel* model) {
    if (model == m_model) return;
    m_model = model;
    emit modelChanged();
}

void NoticeEventMonitor::itemChange(ItemChange change, const ItemChangeData& value) {
    // The window is null when the item leaves its scene, which takes the filter off.
    if (change == ItemSceneChange) watch(value.window);
    QQuickItem::itemChange(change, value);
}

void NoticeEventMonitor::watch(QQuickWindow* window) {
    if (m_window == window) return;
    if (m_window) m_window->removeEventFilter(this);
    m_window = window;
    if (m_window) m_window->installEventFilter(this);
}

bool NoticeEventMonitor::focusElsewhere() const {
    QQuickItem* focus = m_window ? m_window->activeFocusItem() : nullptr;
    if (!focus) return false;
    // Inside the centre, or on what presents it (its popup, its card).
    for (QQuickItem* item = focus; item; item = item->parentItem())
        if (item == parentItem()) return false;
    for (QQuickItem* item = parentItem(); item; item = item->parentItem())
        if (item == focus) return false;
    // Reached only when the focus is outside the centre, so a text field of its own never blocks
    // its keys.
    if (focus->inherits("QQuickTextInput") || focus->inherits("QQuickTextEdit")) return true;
    for (QQuickItem* item = focus; item; item = item->parentItem())
        if (item->inherits("QQuickOverlay")) return true;
    return false;
}

bool NoticeEventMonitor::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_window || !m_model || !isVisible()) return QQuickItem::eventFilter(watched, event);
    if (event->type() == QEvent::Wheel) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        m_lastWheelMs = qint64(wheel->timestamp());
        const bool consumed = m_model->handleWheel(wheel);
        // Each event restarts the countdown while a gesture is open, so it runs out only after a
        // full gap without events.
        if (m_model->wheelGestureOpen()) m_idle.start();
        else m_idle.stop();
        return consumed;
    }
    if (event->type() == QEvent::KeyPress) {
        if (focusElsewhere()) return QQuickItem::eventFilter(watched, event);
        auto* key = static_cast<QKeyEvent*>(event);
        return m_model->handleKey(key->key(), int(key->modifiers()), key->text(), key->isAutoRepeat());
    }
    return QQuickItem::eventFilter(watched, event);
}
