/*
 * Watches the application's key events and passes those of its own window to ShellKeyRouter, which
 * decides whether the shell takes the key. A key can come by twice: first as a ShortcutOverride,
 * where the router says whether a text field goes first, then as a KeyPress, which route() may
 * swallow. For each of them a short-lived Surroundings answers the router's questions from the
 * store's Selection and the open popups, and carries out what it asks for. The filter goes on when
 * the item enters a window and comes off when it leaves or is destroyed.
 */
#include "Views/Main/Shell/ShellKeyMonitor.h"

#include "Store/AppStore.h"
#include "Store/Selection/Selection.h"
#include "Support/NotificationCenter.h"
#include "Views/Main/Shell/StoreShellAssistant.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QQuickWindow>
#include <QTimer>
#include <QtQuickTemplates2/private/qquickoverlay_p.h>
#include <QtQuickTemplates2/private/qquickpopup_p.h>
#include <QtQuickTemplates2/private/qquickpopupitem_p_p.h>

#include <algorithm>

namespace {

// The window's menus and popovers on screen that close on Escape, topmost
// first. Tool tips come and go with the pointer: Escape is never theirs.
QList<QQuickPopup*> escapablePopups(QQuickWindow* window) {
    QList<QQuickPopup*> found;
    QQuickItem* content = window ? window->contentItem() : nullptr;
    if (!content) return found;
    // The overlay sits among the content item's children once a popup has been shown.
    QQuickOverlay* overlay = nullptr;
    // The cast result is assigned for every child, so the pointer is null again after the loop
    // unless the break was taken.
    for (QQuickItem* child : content->childItems())
        if ((overlay = qobject_cast<QQuickOverlay*>(child))) break;
    if (!overlay) return found;
    QList<QQuickItem*> items = overlay->childItems();
    // Later children are drawn over earlier ones of the same z.
    std::reverse(items.begin(), items.end());
    // Stable, so the reversed order holds among equals: children A (z 0), B (z 1), C (z 0) come
    // out as B, C, A.
    std::stable_sort(items.begin(), items.end(), [](QQuickItem* a, QQuickItem* b) { return a->z() > b->z(); });
    for (QQuickItem* item : items) {
        auto* popupItem = qobject_cast<QQuickPopupItem*>(item);
        if (!popupItem || !popupItem->isVisible()) continue;
        // The popup behind an item is reached through Qt Quick's private data; the static cast
        // relies on the qobject_cast above having confirmed the item's type.
        QQuickPopup* popup = static_cast<QQuickPopupItemPrivate*>(QQuickItemPrivate::get(popupItem))->popup;
        if (!popup || popup->inherits("QQuickToolTip")) continue;
        if (!(popup->closePolicy() & QQuickPopup::CloseOnEscape)) continue;
        found.append(popup);
    }
    return found;
}

}  // namespace

// The store as the router sees it.
class ShellKeyMonitor::Surroundings final : public ShellKeyRouter::Surroundings {
public:
    // Built on the stack for a single key event and holding raw pointers, so nothing may keep it
    // after that event.
    Surroundings(AppStore* store, ShellKeyMonitor* monitor, QQuickWindow* window, bool sheetOpen)
        : m_store(store), m_monitor(monitor), m_window(window), m_sheetOpen(sheetOpen), m_assistant(store) {}

    bool sheetOpen() const override { return m_sheetOpen; }

    bool eventDetailsOpen() const override {
        if (!m_store) return false;
        const Selection& selection = *m_store->selectionPart();
        // The details can be open in two ways, as a popover or in the inspector; a selected event
        // with the inspector hidden does not count.
        return selection.eventPopover().has_value() ||
               (selection.showInspector() && selection.selectedEvent().has_value());
    }

    void closeEventDetails() override {
        if (m_store) m_store->selectionPart()->closeEventDetails();
    }

    bool eventDetailsEditable() const override { return m_monitor->eventEditable(); }
    void editEventDetails() override { emit m_monitor->editEventRequested(); }

    QList<escapestack::Popup> openPopups() const override {
        // Both lists are filled in step, so an index into the returned one names the same popup in
        // m_popups. Each call starts afresh, which makes indexes from an earlier call void.
        m_popups.clear();
        QList<escapestack::Popup> out;
        for (QQuickPopup* popup : escapablePopups(m_window)) {
            m_popups.append(popup);
            out.append(escapestack::Popup{.holdsFocus = popup->hasActiveFocus()});
        }
        return out;
    }

    void closePopup(int index) override {
        // The QPointer is tested as well as the range, since a popup may have been destroyed after
        // it was listed.
        if (index >= 0 && index < m_popups.size() && m_popups.at(index)) m_popups.at(index)->close();
    }

    bool slotPromptOpen() const override { return m_store && m_store->selectionPart()->slotPrompt().has_value(); }
    // Any open composer owns Escape: floating over the grid, or docked in the panel, where Escape is its Cancel.
    bool composerFloating() const override { return m_store && m_store->selectionPart()->hasComposer(); }

    bool editingTaskTitle() const override { return m_store && m_store->selectionPart()->editingTaskID().has_value(); }

    ShellAssistant* assistant() override { return m_store ? &m_assistant : nullptr; }

    void postNewChatSoon() override {
        // This object is gone by the time the timer fires, so the lambda captures nothing and the
        // notification centre serves as its context.
        QTimer::singleShot(kNewChatDelayMs, &NotificationCenter::defaultCenter(), [] {
            NotificationCenter::defaultCenter().post(QString::fromLatin1(NotificationNames::plenwickNewChat));
        });
    }

private:
    AppStore* m_store;
    ShellKeyMonitor* m_monitor;
    QQuickWindow* m_window;
    bool m_sheetOpen;
    StoreShellAssistant m_assistant;
    // What openPopups() last found, for closePopup().
    mutable QList<QPointer<QQuickPopup>> m_popups;
};

ShellKeyMonitor::ShellKeyMonitor(QQuickItem* parent) : QQuickItem(parent) {}

ShellKeyMonitor::~ShellKeyMonitor() { watch(nullptr); }

void ShellKeyMonitor::setShell(ShellState* shell) {
    if (shell == m_shell) return;
    m_shell = shell;
    emit shellChanged();
}

AppStore* ShellKeyMonitor::store() const { return m_store; }

void ShellKeyMonitor::setStore(AppStore* store) {
    if (store == m_store) return;
    m_store = store;
    emit storeChanged();
}

void ShellKeyMonitor::setSheetOpen(bool open) {
    if (open == m_sheetOpen) return;
    m_sheetOpen = open;
    emit sheetOpenChanged();
}

void ShellKeyMonitor::setEventEditable(bool editable) {
    if (editable == m_eventEditable) return;
    m_eventEditable = editable;
    emit eventEditableChanged();
}

void ShellKeyMonitor::itemChange(ItemChange change, const ItemChangeData& data) {
    // The window is null when the item leaves its scene, which makes watch() take the filter off.
    if (change == ItemSceneChange) watch(data.window);
    QQuickItem::itemChange(change, data);
}

void ShellKeyMonitor::watch(QQuickWindow* window) {
    if (window == m_window) return;
    // On the application: the shortcut check goes straight to the item with the
    // focus, while key presses go to the window first.
    if (m_window) qApp->removeEventFilter(this);
    m_window = window;
    if (m_window) qApp->installEventFilter(this);
}

bool ShellKeyMonitor::inWindow(QObject* receiver) const {
    // An application-wide filter sees events for objects in other windows too; only this window
    // and the items inside it count.
    if (receiver == m_window) return true;
    auto* item = qobject_cast<QQuickItem*>(receiver);
    return item && item->window() == m_window;
}

ShellKeyRouter::Focus ShellKeyMonitor::focus() const {
    QQuickItem* item = m_window ? m_window->activeFocusItem() : nullptr;
    // Matching by inheritance takes in the TextField and TextArea controls, which derive from
    // these two types. Any other focus gives the default Focus, meaning no text field.
    if (!item || !(item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit"))) return {};
    // A field declares `property bool ownsEscape: true` when Escape is its own.
    return {.textField = true,
            .composing = !item->property("preeditText").toString().isEmpty(),
            .ownsEscape = item->property("ownsEscape").toBool()};
}

bool ShellKeyMonitor::focusInPopup() const {
    // Popup content hangs below the window's overlay, so meeting the overlay on the way up the
    // parents means a popup has the focus.
    for (QQuickItem* item = m_window ? m_window->activeFocusItem() : nullptr; item; item = item->parentItem())
        if (item->inherits("QQuickOverlay")) return true;
    return false;
}

bool ShellKeyMonitor::eventFilter(QObject* watched, QEvent* event) {
    if (!m_window || !m_shell || !isEnabled()) return false;
    if (event->type() == QEvent::ShortcutOverride) {
        // An override is accepted from any receiver in the window, but a key press only when the
        // window itself receives it: the window then passes the press on to its items, and taking
        // it there too would route one press twice.
        if (!inWindow(watched)) return false;
    } else if (event->type() != QEvent::KeyPress || watched != m_window) {
        return false;
    }

    auto* key = static_cast<QKeyEvent*>(event);
    const ShellKeyRouter::Press press{.key = key->key(), .modifiers = key->modifiers()};
    // Focus inside a popup is reported as an open sheet, so the router treats the two alike.
    Surroundings around(m_store, this, m_window, m_sheetOpen || focusInPopup());

    if (event->type() == QEvent::ShortcutOverride) {
        // Accepting the override keeps the program's own shortcut from taking the key.
        if (!ShellKeyRouter::textFieldFirst(press, focus(), around)) return false;
        // Accepted and stopped here, the key comes back as an ordinary KeyPress, which can then
        // reach the field.
        event->accept();
        return true;
    }

    switch (ShellKeyRouter::route(press, focus(), *m_shell, around)) {
    // Returning true ends delivery, so the focused item never sees a swallowed key; the other
    // results let the press travel on as usual.
    case ShellKeyRouter::Result::swallow: event->accept(); return true;
    case ShellKeyRouter::Result::textFieldFirst:
    case ShellKeyRouter::Result::pass: return false;
    }
    return false;
}
