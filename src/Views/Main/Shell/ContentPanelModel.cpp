#include "Views/Main/Shell/ContentPanelModel.h"

#include "Store/AppStore.h"
#include "Store/Selection/Selection.h"

ContentPanelModel::ContentPanelModel(QObject* parent) : QObject(parent) {}

void ContentPanelModel::setShell(ShellState* shell) {
    if (shell == m_shell) return;
    disconnect(m_shellWatch);
    m_shell = shell;
    if (m_shell)
        m_shellWatch = connect(m_shell, &ShellState::dockTrayChanged, this, &ContentPanelModel::dockTrayChanged);
    emit shellChanged();
}

AppStore* ContentPanelModel::store() const { return m_store; }

void ContentPanelModel::setStore(AppStore* store) {
    if (store == m_store) return;
    disconnect(m_storeWatch);
    disconnect(m_slotWatch);
    m_store = store;
    if (m_store) {
        m_storeWatch =
            connect(m_store->selectionPart(), &Selection::composerChanged, this, &ContentPanelModel::composerChanged);
        m_slotWatch = connect(m_store->selectionPart(), &Selection::composerSlotChanged, this,
                              &ContentPanelModel::composerChanged);
    }
    // Where the panel starts is no change: the reactions wait for the next one.
    m_face = currentFace();
    m_draft = currentDraft();
    emit storeChanged();
    emit faceChanged();
}

// A composer on a grid slot floats there; any other open composer is docked in the panel.
ContentPanelModel::Face ContentPanelModel::currentFace() const {
    const Selection* selection = m_store ? m_store->selectionPart() : nullptr;
    return selection && selection->hasComposer() && !selection->isComposerFloating() ? Face::Compose : Face::Plenwick;
}

std::optional<QUuid> ContentPanelModel::currentDraft() const {
    if (!m_store) return std::nullopt;
    const std::optional<EventDraft>& draft = m_store->selectionPart()->composer();
    return draft ? std::optional(draft->id) : std::nullopt;
}

QString ContentPanelModel::draftId() const { return m_draft ? m_draft->toString(QUuid::WithoutBraces) : QString(); }

void ContentPanelModel::composerChanged() {
    const Face face = currentFace();
    const std::optional<QUuid> draft = currentDraft();
    const bool faceChanged = face != m_face;
    const bool draftChanged = draft != m_draft;
    m_face = face;
    m_draft = draft;
    if (faceChanged || draftChanged) emit this->faceChanged();
    if (!m_shell) return;
    // A docked composer always opens the panel: a new face, or a new draft in it.
    const bool floating = m_store && m_store->selectionPart()->isComposerFloating();
    if ((faceChanged && face == Face::Compose) || (draftChanged && draft && !floating)) m_shell->setPanelOpen(true);
}

void ContentPanelModel::dockTrayChanged() {
    if (!m_shell || m_shell->dockTray() != ShellState::DockTray::Inbox) return;
    // The inbox is not a tray here: it is the panel's to-schedule tab.
    m_shell->setDockTray(ShellState::DockTray::NoTray);
    if (m_shell->page() == ShellState::Page::Plenwick) m_shell->setPage(ShellState::Page::Calendar);
    m_shell->setPanelTab(ShellState::PanelTab::ToSchedule);
    m_shell->setPanelOpen(true);
}
