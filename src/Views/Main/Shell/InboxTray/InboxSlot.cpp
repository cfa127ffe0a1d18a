/*
 * Caches the offered slot lazily: the setters and the store's signals go through invalidate(),
 * which drops the cached value, and the next slot() read works it out again.
 */
#include "Views/Main/Shell/InboxTray/InboxSlot.h"

#include "Store/AppStore.h"
#include "Views/Main/Shell/InboxTray/InboxRows.h"

InboxSlot::InboxSlot(QObject* parent) : QObject(parent) {}

AppStore* InboxSlot::store() const { return m_store; }

void InboxSlot::setStore(AppStore* store) {
    if (m_store == store) return;
    if (m_store) disconnect(m_store, nullptr, this, nullptr);
    m_store = store;
    if (m_store)
        for (auto signal : {&AppStore::nowChanged, &AppStore::tasksVersionChanged, &AppStore::derivedVersionChanged})
            connect(m_store, signal, this, &InboxSlot::invalidate);
    emit storeChanged();
    invalidate();
}

void InboxSlot::setTask(const QVariant& task) {
    if (m_task == task) return;
    m_task = task;
    emit taskChanged();
    invalidate();
}

void InboxSlot::setActive(bool active) {
    if (m_active == active) return;
    m_active = active;
    emit activeChanged();
    invalidate();
}

QVariant InboxSlot::slot() const {
    // An inactive row caches an invalid QVariant, so nextSlot() runs only for active rows with a
    // store.
    if (!m_slot) m_slot = m_active && m_store ? QVariant(InboxRows::nextSlot(*m_store, m_task)) : QVariant();
    return *m_slot;
}

void InboxSlot::invalidate() {
    // Nothing to tell while no slot is offered.
    if (!m_active && m_slot && !m_slot->isValid()) return;
    // Dropped before the signal, as a binding may read slot() while it is being delivered.
    m_slot.reset();
    emit slotChanged();
}
