/*
 * Filters the key presses of the window the item is in and hands two of them to the store: text
 * zoom first, then removal of the selection. Each change of window goes through watch, which moves
 * the filter, so at most one window is filtered at a time. A press answered with true goes no
 * further; the others reach the window as usual.
 */
#include "CalendarKeys.h"

#include "GridKeys.h"
#include "Store/AppStore.h"
#include "Store/Navigation/CalendarNavigation.h"
#include "Store/Selection/Selection.h"

#include <QKeyEvent>
#include <QQuickWindow>

CalendarKeys::CalendarKeys(QQuickItem* parent) : QQuickItem(parent) {}

CalendarKeys::~CalendarKeys() { watch(nullptr); }

AppStore* CalendarKeys::store() const { return m_store; }

void CalendarKeys::setStore(AppStore* store) {
    if (m_store == store) return;
    m_store = store;
    emit storeChanged();
}

void CalendarKeys::itemChange(ItemChange change, const ItemChangeData& data) {
    // The window is null when the item leaves its scene, which takes the filter off the old one.
    if (change == ItemSceneChange) watch(data.window);
    QQuickItem::itemChange(change, data);
}

void CalendarKeys::watch(QQuickWindow* window) {
    if (m_window == window) return;
    if (m_window) m_window->removeEventFilter(this);
    m_window = window;
    if (m_window) m_window->installEventFilter(this);
}

bool CalendarKeys::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !m_store || watched != m_window) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool inWindow = isVisible();
    if (gridkeys::isZoomIn(key->key(), key->modifiers(), key->text(), inWindow)) {
        m_store->navigationPart()->zoomEventText(1);
        return true;
    }
    // Text being edited keeps its own Delete.
    QQuickItem* focus = m_window->activeFocusItem();
    // Matched by class name, subclasses included, as Qt Quick keeps both classes in private
    // headers.
    const bool editing = focus && (focus->inherits("QQuickTextInput") || focus->inherits("QQuickTextEdit"));
    // The store's answer decides whether the key is used up: on false it goes on to the focused
    // item.
    if (gridkeys::isCalendarDelete(key->key(), key->modifiers(), inWindow, editing))
        return m_store->selectionPart()->removeCalendarSelection();
    return false;
}
