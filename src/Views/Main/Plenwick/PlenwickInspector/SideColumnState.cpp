/*
 * Keeps five display values for the side column, each in an optional that is empty until its
 * getter asks the rules object to compute it. Signals from the store, the assistant, its chat and
 * its entries lead to drop slots, which empty one cache and announce the change, so the next read
 * computes afresh. Setting a store rewires those signals and then drops every value.
 */
#include "Views/Main/Plenwick/PlenwickInspector/SideColumnState.h"

#include "Store/AppStore.h"
#include "Store/Assistant/AssistantChat.h"
#include "Store/Assistant/AssistantEntries.h"
#include "Store/Assistant/AssistantStore.h"

SideColumnState::SideColumnState(QObject* parent) : QObject(parent) {}

AppStore* SideColumnState::store() const { return m_store; }

void SideColumnState::setStore(AppStore* store) {
    if (m_store == store) return;
    // The old links go first, so a store that has been replaced can no longer empty caches filled
    // from the new one.
    for (const QMetaObject::Connection& c : std::as_const(m_connections)) disconnect(c);
    m_connections.clear();
    m_store = store;
    if (m_store) {
        // Keeps each connection's handle, since the loop above can only undo what is in the list.
        // A link made without this helper would outlive a change of store.
        auto on = [this](auto* sender, auto signal, void (SideColumnState::*drop)()) {
            m_connections << connect(sender, signal, this, drop);
        };
        for (auto signal : {&AppStore::slackConnectionsChanged, &AppStore::linearConnectionsChanged,
                            &AppStore::githubConnectionsChanged})
            on(m_store.data(), signal, &SideColumnState::dropLivePill);
        on(m_store.data(), &AppStore::nowChanged, &SideColumnState::dropSectionLabel);
        on(m_store.data(), &AppStore::nowChanged, &SideColumnState::dropDoneRows);
        // Without an assistant, only the three connection signals and the clock drive updates.
        if (AssistantStore* assistant = m_store->assistantPart()) {
            on(assistant, &AssistantStore::revisionChanged, &SideColumnState::dropAll);
            on(assistant, &AssistantStore::availabilityChanged, &SideColumnState::dropLivePill);
            on(assistant, &AssistantStore::handledChanged, &SideColumnState::dropDoneRows);
            on(assistant, &AssistantStore::handledChanged, &SideColumnState::dropHandledPlaceholder);
            on(assistant->chat(), &AssistantChat::isSendingChanged, &SideColumnState::dropLivePill);
            on(assistant->entries(), &AssistantEntries::needsYouChanged, &SideColumnState::dropGroups);
            on(assistant->entries(), &AssistantEntries::needsYouChanged, &SideColumnState::dropSectionLabel);
            on(assistant->entries(), &AssistantEntries::doneChanged, &SideColumnState::dropDoneRows);
        }
    }
    emit storeChanged();
    dropAll();
}

SideLivePill SideColumnState::livePill() const {
    if (!m_livePill) m_livePill = m_rules.livePill(m_store);
    return *m_livePill;
}

QVariantList SideColumnState::groups() const {
    if (!m_groups) m_groups = m_rules.groups(m_store);
    return *m_groups;
}

QString SideColumnState::sectionLabel() const {
    // An empty label is cached like any other: the optional tells "not computed yet" from
    // "computed and empty".
    if (!m_sectionLabel) m_sectionLabel = m_store ? m_rules.sectionLabel(m_store, m_store->now()) : QString();
    return *m_sectionLabel;
}

QVariantList SideColumnState::doneRows() const {
    if (!m_doneRows) m_doneRows = m_rules.doneRows(m_store);
    return *m_doneRows;
}

QString SideColumnState::handledPlaceholder() const {
    if (!m_handledPlaceholder) m_handledPlaceholder = m_rules.handledPlaceholder(m_store);
    return *m_handledPlaceholder;
}

// The reset comes before the signal because a directly connected reader may call the getter during
// the emit, and would otherwise get the old value back. The other drop methods keep the same
// order.
void SideColumnState::dropLivePill() {
    m_livePill.reset();
    emit livePillChanged();
}

void SideColumnState::dropGroups() {
    m_groups.reset();
    emit groupsChanged();
}

void SideColumnState::dropSectionLabel() {
    m_sectionLabel.reset();
    emit sectionLabelChanged();
}

void SideColumnState::dropDoneRows() {
    m_doneRows.reset();
    emit doneRowsChanged();
}

void SideColumnState::dropHandledPlaceholder() {
    m_handledPlaceholder.reset();
    emit handledPlaceholderChanged();
}

void SideColumnState::dropAll() {
    dropLivePill();
    dropGroups();
    dropSectionLabel();
    dropDoneRows();
    dropHandledPlaceholder();
}
