/*
 * Watches the window this item is placed in and reports when its on-screen state changes. Window
 * signals and filtered events both lead to reportSoon(), which queues report(); that reads the
 * window's state as it is by then and drops repeats. attach() moves the watch when the item
 * changes windows.
 */
#include "Views/MenuBar/MenuWindowVisibility.h"

#include <QEvent>
#include <QQuickWindow>

MenuWindowVisibility::MenuWindowVisibility(QQuickItem* parent) : QQuickItem(parent) {}

MenuWindowVisibility::~MenuWindowVisibility() {
    // m_window is a QPointer, so it is null here if the window was destroyed first.
    if (m_window) m_window->removeEventFilter(this);
}

void MenuWindowVisibility::itemChange(ItemChange change, const ItemChangeData& data) {
    QQuickItem::itemChange(change, data);
    if (change == ItemSceneChange) attach(data.window);
}

void MenuWindowVisibility::attach(QQuickWindow* window) {
    if (window == m_window) return;
    for (const auto& c : std::as_const(m_watch)) disconnect(c);
    m_watch.clear();
    if (m_window) m_window->removeEventFilter(this);
    m_window = window;
    // Without a window the last report stands.
    if (!window) return;
    window->installEventFilter(this);
    m_watch << connect(window, &QWindow::visibleChanged, this, &MenuWindowVisibility::reportSoon)
            << connect(window, &QWindow::activeChanged, this, &MenuWindowVisibility::reportSoon)
            << connect(window, &QWindow::windowStateChanged, this, &MenuWindowVisibility::reportSoon);
    // Once right away, even if the window never changes.
    reportSoon();
}

bool MenuWindowVisibility::eventFilter(QObject* watched, QEvent* event) {
    // Exposure is watched through its event, beside the signals connected in attach(). The event
    // is only observed and still goes on to its receiver.
    if (watched == m_window && (event->type() == QEvent::Expose || event->type() == QEvent::Hide)) reportSoon();
    return QQuickItem::eventFilter(watched, event);
}

void MenuWindowVisibility::reportSoon() {
    // After the window has taken in the change that led here.
    QMetaObject::invokeMethod(this, &MenuWindowVisibility::report, Qt::QueuedConnection);
}

void MenuWindowVisibility::report() {
    if (!m_window) return;
    const bool shown =
        m_window->isVisible() && m_window->isExposed() && !(m_window->windowStates() & Qt::WindowMinimized);
    // m_last starts empty, so even a first value of false is reported. Several queued calls that
    // find the same state emit once.
    if (m_last == shown) return;
    m_last = shown;
    emit reported(shown);
}
