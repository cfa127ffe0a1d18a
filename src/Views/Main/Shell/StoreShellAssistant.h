#pragma once

// What ShellState::ask reaches of the assistant, on the central store: the
// assistant store's composer text, the store's clearing of the right-hand side
// for the assistant, and the composer's focus request (the store's
// ComposerFocus port; without it the chat opens and the focus stays put).

#include "Views/Main/Shell/ShellState.h"

#include <QPointer>

class AppStore;

class StoreShellAssistant final : public ShellAssistant {
public:
    explicit StoreShellAssistant(AppStore* store);

    void setDraft(const QString& text) override;
    void clearPanelForPlenwick() override;
    void requestComposerFocus() override;

private:
    QPointer<AppStore> m_store;
};
