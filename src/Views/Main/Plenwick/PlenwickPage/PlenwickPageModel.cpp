/*
 * Answers a page's questions about the assistant (counts, flags, the tab to show) by reading the
 * store on each call, with nothing cached here. Setting a store moves the signal connections to
 * its assistant, and those signals are passed on as this object's own. Each getter copes with a
 * missing store or assistant by returning zero or false.
 */
#include "Views/Main/Plenwick/PlenwickPage/PlenwickPageModel.h"

#include "Store/AppStore.h"
#include "Store/Assistant/AssistantEntries.h"
#include "Store/Assistant/AssistantStore.h"
#include "Views/Main/Plenwick/PlenwickPage/PlenwickPageRules.h"
#include "Views/Main/Shell/ShellState.h"

using namespace Qt::StringLiterals;

PlenwickPageModel::PlenwickPageModel(QObject* parent) : QObject(parent) {}

void PlenwickPageModel::setStore(AppStore* store) {
    if (store == m_store) return;
    for (const auto& c : m_connections) disconnect(c);
    m_connections.clear();
    m_store = store;
    if (AssistantStore* a = m_store ? m_store->assistantPart() : nullptr) {
        m_connections << connect(a->chat(), &AssistantChat::canClearChatChanged, this, &PlenwickPageModel::changed);
        // Sending has a signal of its own, so a turn starting or ending does not by itself make
        // readers of the general one evaluate again.
        m_connections << connect(a->chat(), &AssistantChat::isSendingChanged, this, &PlenwickPageModel::sendingChanged);
        m_connections << connect(a->entries(), &AssistantEntries::needsYouChanged, this, &PlenwickPageModel::changed);
        m_connections << connect(a->entries(), &AssistantEntries::doneChanged, this, &PlenwickPageModel::changed);
    }
    emit storeChanged();
    emit changed();
}

int PlenwickPageModel::needsYouCount() const {
    AssistantStore* a = m_store ? m_store->assistantPart() : nullptr;
    return a ? a->entries()->needsYouCount() : 0;
}

int PlenwickPageModel::doneCount() const {
    AssistantStore* a = m_store ? m_store->assistantPart() : nullptr;
    return a ? a->entries()->doneCount() : 0;
}

bool PlenwickPageModel::canClearChat() const {
    AssistantStore* a = m_store ? m_store->assistantPart() : nullptr;
    return a && a->chat()->canClearChat();
}

bool PlenwickPageModel::sending() const {
    AssistantStore* a = m_store ? m_store->assistantPart() : nullptr;
    return a && a->chat()->isSending();
}

// Without a shell the panel counts as Chat. The needs-you count goes into the rule as well, so the
// answer can depend on the entries and not just on the panel.
QString PlenwickPageModel::tabOnShow() const {
    using T = PlenwickPageRules::Tab;
    const ShellState::PanelTab panel = m_shell ? m_shell->panelTab() : ShellState::PanelTab::Chat;
    switch (PlenwickPageRules::tabOnShow(panel, needsYouCount())) {
    case T::chat: return u"chat"_s;
    case T::needsYou: return u"needsYou"_s;
    case T::watching: return u"watching"_s;
    case T::done: return u"done"_s;
    }
    return u"chat"_s;
}

void PlenwickPageModel::newChat() {
    AssistantStore* a = m_store ? m_store->assistantPart() : nullptr;
    if (!a) return;
    a->chat()->clearChat();
    // The request is a counter: going from 3 to 4 is a new value each time, where setting a fixed
    // flag twice would look like no change.
    a->chat()->setFocusRequest(a->chat()->focusRequest() + 1);
}
