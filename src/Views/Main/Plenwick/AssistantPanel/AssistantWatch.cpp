/*
 * Ties a model's refresh() to the signals of whichever store it is given, so a subclass names its
 * signals once and rebuilds its state in one place. setStore drops the old connections, makes the
 * new ones, announces the store and then refreshes.
 */
#include "Views/Main/Plenwick/AssistantPanel/AssistantWatch.h"

#include "Store/AppStore.h"
#include "Store/Assistant/AssistantStore.h"
#include "Store/Integrations/Integrations.h"

AssistantWatch::AssistantWatch(QList<Signal> watched, QObject* parent)
    : AssistantWatch(std::move(watched), {}, parent) {}

AssistantWatch::AssistantWatch(QList<Signal> watched, QList<ChatSignal> chatWatched, QObject* parent)
    : QObject(parent), m_watched(std::move(watched)), m_chatWatched(std::move(chatWatched)) {}

void AssistantWatch::setStore(AppStore* store) {
    if (store == m_store) return;
    // The handles are kept so the former store's signals stop calling refresh() once another store
    // is set.
    for (const auto& c : m_connections) disconnect(c);
    m_connections.clear();
    m_store = store;
    if (AssistantStore* a = assistant()) {
        for (Signal changed : m_watched) m_connections << connect(a, changed, this, [this] { refresh(); });
        for (ChatSignal changed : m_chatWatched)
            m_connections << connect(a->chat(), changed, this, [this] { refresh(); });
    }
    if (m_store) {
        // Where a Slack reply goes is told from the connections and the names a Slack pass learns.
        m_connections << connect(m_store.data(), &AppStore::slackConnectionsChanged, this, [this] { refresh(); });
        if (Integrations* i = m_store->integrationsPart())
            m_connections << connect(i, &Integrations::isSyncingSlackChanged, this, [this] { refresh(); });
    }
    emit storeChanged();
    // Runs for a null store too, so refresh() must cope with assistant() being null; that is how a
    // model empties itself.
    refresh();
}

AssistantStore* AssistantWatch::assistant() const { return m_store ? m_store->assistantPart() : nullptr; }
