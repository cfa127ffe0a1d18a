/*
 * Passes the calls ShellState::ask makes on to the matching parts of the central store, which is
 * held through a QPointer, so a store that is null or already destroyed turns them into no-ops.
 */
#include "Views/Main/Shell/StoreShellAssistant.h"

#include "Store/AppStore.h"
#include "Store/Assistant/AssistantStore.h"
#include "Store/Ports/ComposerFocus.h"
#include "Store/Selection/Selection.h"

StoreShellAssistant::StoreShellAssistant(AppStore* store) : m_store(store) {}

void StoreShellAssistant::setDraft(const QString& text) {
    if (m_store) m_store->assistantPart()->chat()->setDraft(text);
}

void StoreShellAssistant::clearPanelForPlenwick() {
    if (m_store) m_store->selectionPart()->clearPanelForPlenwick();
}

void StoreShellAssistant::requestComposerFocus() {
    if (!m_store) return;
    if (ports::ComposerFocus* focus = m_store->ports().composerFocus) focus->requestComposerFocus();
}
