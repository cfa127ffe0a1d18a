#include "Views/Main/UndoToast/UndoShortcutMonitor.h"

#include "Views/Main/UndoToast/UndoToastRules.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QQuickWindow>

UndoShortcutMonitor::UndoShortcutMonitor(QQuickItem* parent) : QQuickItem(parent) {}

UndoShortcutMonitor::~UndoShortcutMonitor() {
    if (m_installed) qApp->removeEventFilter(this);
}

void UndoShortcutMonitor::setActive(bool active) {
    if (active == m_active) return;
    m_active = active;
    emit activeChanged();
    update();
}

void UndoShortcutMonitor::setOfferId(const QString& id) {
    if (id == m_offerId) return;
    m_offerId = id;
    emit offerIdChanged();
}

void UndoShortcutMonitor::itemChange(ItemChange change, const ItemChangeData& data) {
    QQuickItem::itemChange(change, data);
    if (change == ItemSceneChange) update();
}

// On the application, as the window's key monitor: the shortcut check goes
// straight to the item with the focus, while key presses go to the window first.
void UndoShortcutMonitor::update() {
    QQuickWindow* want = m_active ? window() : nullptr;
    if (want == m_installed) return;
    if (m_installed) qApp->removeEventFilter(this);
    m_installed = want;
    if (m_installed) qApp->installEventFilter(this);
    emit installedChanged();
}

bool UndoShortcutMonitor::textFocused() const {
    QQuickItem* item = m_installed ? m_installed->activeFocusItem() : nullptr;
    // A read-only field has no edits of its own to undo.
    return item && (item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit")) &&
           !item->property("readOnly").toBool();
}

bool UndoShortcutMonitor::eventFilter(QObject* watched, QEvent* event) {
    if (!m_installed || !m_active) return false;
    const bool override = event->type() == QEvent::ShortcutOverride;
    if (!override && (event->type() != QEvent::KeyPress || watched != m_installed)) return false;
    if (override) {
        auto* item = qobject_cast<QQuickItem*>(watched);
        if (watched != m_installed && !(item && item->window() == m_installed)) return false;
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    if (!undotoast::takesKey(key->key(), key->modifiers(), textFocused())) return false;
    if (m_fired && m_firedFor == m_offerId) return false;
    event->accept();
    // The override only keeps a shortcut of the program from taking the key; the press acts.
    if (override) return true;
    m_fired = true;
    m_firedFor = m_offerId;
    emit triggered();
    return true;
}
