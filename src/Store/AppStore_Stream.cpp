// The store's side of the server's event stream: what each "hello" and
// "changes" notice sets off, and the work held back while the machine sleeps
// or the screen is locked.

#include "Store/AppStore.h"

#include "Services/Server/ServerFeed.h"
#include "Services/Server/SyncStream.h"
#include "Services/Sync/Persistence.h"
#include "Services/Sync/SyncEngine.h"
#include "Store/Ports/AssistantRefresh.h"
#include "Store/Ports/Integrations.h"
#include "Support/AsyncDetach.h"
#include "Support/Logging.h"

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

constexpr std::chrono::milliseconds kAssistantNudgeDelay{350};
// A "slackMessages" notice refreshes the assistant when older than this.
constexpr std::chrono::seconds kSlackMessagesAssistantAge{60};
// A reconnecting hello refreshes the assistant when older than this.
constexpr std::chrono::seconds kHelloAssistantAge{600};

bool isSyncedCollection(const QString& name) {
    return std::any_of(Persistence::syncedCollections.cbegin(), Persistence::syncedCollections.cend(),
                       [&name](QLatin1StringView synced) { return name == synced; });
}

}  // namespace

void AppStore::startStream() {
    SyncStream* stream = m_stream;
    const QPointer<AppStore> store(this);
    stream->onChange = [store](const SyncStream::Change& change) {
        if (store) store->handleStreamChange(change.collections, change.deviceId);
    };
    stream->onHello = [store](const std::optional<QString>& cursor, bool first) {
        if (store) store->handleStreamHello(cursor, first);
    };
    stream->start();
    if (m_ports.integrations) m_ports.integrations->registerSlackWatchesSoon();
    if (m_ports.assistantRefresh) m_ports.assistantRefresh->refreshSoon(kAssistantNudgeDelay);
}

void AppStore::handleStreamChange(const QStringList& collections, const std::optional<QString>& deviceId) {
    if (collections.contains(u"assistant"_s) && m_ports.assistantRefresh) {
        m_ports.assistantRefresh->clearHandledFetched();
        m_ports.assistantRefresh->refreshSoon(kAssistantNudgeDelay);
    }

    DeferredStreamWork work;
    work.slackReactions = collections.contains(u"slack"_s);
    work.slackMessages = collections.contains(u"slackMessages"_s);
    // This machine's own writes are already here.
    if (!(deviceId && *deviceId == Persistence::cachedDeviceId())) {
        for (const QString& name : collections)
            if (isSyncedCollection(name)) work.documents.insert(name);
    }
    work.feed = std::any_of(collections.cbegin(), collections.cend(),
                            [](const QString& name) { return ServerFeed::collections.contains(name); });
    if (work.isEmpty()) return;

    if (isHoldingStreamWork()) {
        // The feed is never held back; the rest waits for the screens or the unlock.
        if (work.feed) pullFeedSoon();
        m_deferredStreamWork.slackReactions = m_deferredStreamWork.slackReactions || work.slackReactions;
        m_deferredStreamWork.slackMessages = m_deferredStreamWork.slackMessages || work.slackMessages;
        m_deferredStreamWork.documents.unite(work.documents);
        return;
    }
    runStreamWork(work);
}

void AppStore::runStreamWork(const DeferredStreamWork& work) {
    if (work.slackReactions) m_slackNudgeSync.request();
    if (work.slackMessages && m_ports.assistantRefresh)
        m_ports.assistantRefresh->refreshIfStale(kSlackMessagesAssistantAge);
    if (!work.documents.isEmpty()) {
        // In the order the collections are synchronised; each notice pulls on its own.
        QStringList names;
        for (QLatin1StringView name : Persistence::syncedCollections)
            if (work.documents.contains(QString(name))) names.append(QString(name));
        async::detach(sync().pull(std::move(names)), lcStore, u"Document pull after a change notice"_s);
    }
    if (work.feed) pullFeedSoon();
}

QCoro::Task<> AppStore::slackNudgePass(QPointer<AppStore> store) {
    if (!store) co_return;
    if (ports::Integrations* integrations = store->m_ports.integrations)
        co_await integrations->syncSlack(std::nullopt, false);
}

void AppStore::flushDeferredStreamWork() {
    if (isHoldingStreamWork() || !m_session) return;
    if (m_deferredStreamWork.isEmpty()) return;
    const DeferredStreamWork work = std::exchange(m_deferredStreamWork, {});
    runStreamWork(work);
}

void AppStore::handleStreamHello(const std::optional<QString>& cursor, bool first) {
    if (!m_session) return;
    // A feed whose last read failed is read again now that the server answers,
    // so the line that reported the failure goes with that read's success.
    const bool readFailed = m_lastError && m_lastErrorKind == ErrorKind::refresh;
    // A start from rest comes with its own full sync and round, unless they
    // found the server away: then its first answer is the time to catch up, or
    // what was changed meanwhile waits for a round the connected stream holds off.
    if (first && !readFailed && m_syncStatus.kind() != SyncStatus::Case::offline) return;
    if (!cursor || m_feed->isBehind(*cursor) || readFailed) pullFeedSoon();
    async::detach(sync().runFullSync(true), lcStore, u"Full sync after a reconnection"_s);
    if (m_ports.assistantRefresh) m_ports.assistantRefresh->refreshIfStale(kHelloAssistantAge);
}
