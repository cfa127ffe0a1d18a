#include "Views/Main/Shell/ShellKeyMonitor.h"

#include "Store/AppStore.h"
#include "Store/Selection/Selection.h"
#include "Support/NotificationCenter.h"
#include "Views/Main/Shell/StoreShellAssistant.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QQuickWindow>
#include <QTimer>

// The store as the router sees it.
class ShellKeyMonitor::Surroundings final : public ShellKeyRouter::Surroundings {
public:
    Surroundings(AppStore* store, bool sheetOpen) : m_store(store), m_sheetOpen(sheetOpen), m_assistant(store) {}

    bool sheetOpen() const override { return m_sheetOpen; }

    bool eventDetailsOpen() const override {
        if (!m_store) return false;
        const Selection& selection = *m_store->selectionPart();
        return selection.eventPopover().has_value() ||
               (selection.showInspector() && selection.selectedEvent().has_value());
    }

    void closeEventDetails() override {
        if (m_store) m_store->selectionPart()->closeEventDetails();
    }

    bool slotPromptOpen() const override { return m_store && m_store->selectionPart()->slotPrompt().has_value(); }
    // Any open composer owns Escape: floating over the grid, or docked in the panel, where Escape is its Cancel.
    bool composerFloating() const override { return m_store && m_store->selectionPart()->hasComposer(); }

    bool editingTaskTitle() const override { return m_store && m_store->selectionPart()->editingTaskID().has_value(); }

    ShellAssistant* assistant() override { return m_store ? &m_assistant : nullptr; }

    void postNewChatSoon() override {
        QTimer::singleShot(kNewChatDelayMs, &NotificationCenter::defaultCenter(), [] {
            NotificationCenter::defaultCenter().post(QString::fromLatin1(NotificationNames::plenwickNewChat));
        });
    }

private:
    AppStore* m_store;
    bool m_sheetOpen;
    StoreShellAssistant m_assistant;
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

void ShellKeyMonitor::itemChange(ItemChange change, const ItemChangeData& data) {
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
    if (receiver == m_window) return true;
    auto* item = qobject_cast<QQuickItem*>(receiver);
    return item && item->window() == m_window;
}

ShellKeyRouter::Focus ShellKeyMonitor::focus() const {
    QQuickItem* item = m_window ? m_window->activeFocusItem() : nullptr;
    if (!item || !(item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit"))) return {};
    // A field declares `property bool ownsEscape: true` when Escape is its own.
    return {.textField = true,
            .composing = !item->property("preeditText").toString().isEmpty(),
            .ownsEscape = item->property("ownsEscape").toBool()};
}

bool ShellKeyMonitor::focusInPopup() const {
    for (QQuickItem* item = m_window ? m_window->activeFocusItem() : nullptr; item; item = item->parentItem())
        if (item->inherits("QQuickOverlay")) return true;
    return false;
}

bool ShellKeyMonitor::eventFilter(QObject* watched, QEvent* event) {
    if (!m_window || !m_shell || !isEnabled()) return false;
    if (event->type() == QEvent::ShortcutOverride) {
        if (!inWindow(watched)) return false;
    } else if (event->type() != QEvent::KeyPress || watched != m_window) {
        return false;
    }

    auto* key = static_cast<QKeyEvent*>(event);
    const ShellKeyRouter::Press press{.key = key->key(), .modifiers = key->modifiers()};
    Surroundings around(m_store, m_sheetOpen || focusInPopup());

    if (event->type() == QEvent::ShortcutOverride) {
        // Accepting the override keeps the program's own shortcut from taking the key.
        if (!ShellKeyRouter::textFieldFirst(press, focus(), around)) return false;
        event->accept();
        return true;
    }

    switch (ShellKeyRouter::route(press, focus(), *m_shell, around)) {
    case ShellKeyRouter::Result::swallow: event->accept(); return true;
    case ShellKeyRouter::Result::textFieldFirst:
    case ShellKeyRouter::Result::pass: return false;
    }
    return false;
}
