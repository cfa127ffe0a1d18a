// Bringing the server's documents in: the full pass over every collection and
// the pulls of named ones.
#include "Services/Sync/SyncEngine.h"

#include "Support/AsyncDetach.h"
#include "Support/AsyncSignal.h"
#include "Support/Logging.h"

#include <QPointer>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

bool isSynced(const QString& name) {
    return std::any_of(Persistence::syncedCollections.cbegin(), Persistence::syncedCollections.cend(),
                       [&name](QLatin1StringView synced) { return name == synced; });
}

QStringList allCollections() {
    QStringList names;
    for (QLatin1StringView name : Persistence::syncedCollections) names.append(name);
    return names;
}

}  // namespace

QCoro::Task<> SyncEngine::runFullSync(bool conditional) {
    // A pass asked for while one runs is dropped, not repeated afterwards.
    if (!m_store.session() || m_isFullSyncInFlight) co_return;
    m_isFullSyncInFlight = true;
    QPointer<SyncEngine> self(this);
    const quint64 generation = m_generation;
    const auto stale = [&] { return !self || m_generation != generation; };

    std::optional<QString> tag;
    if (conditional) tag = m_etag;
    else m_store.setSyncStatus(SyncStatus::syncing());

    std::exception_ptr failure;
    try {
        const std::optional<SyncAPI::Documents> answer = co_await m_api.fetchAll(tag);
        if (stale()) co_return;

        if (answer) {
            Documents documents;
            QHash<QString, qint64> versions;
            for (const SyncDocument& document : answer->documents) {
                documents.insert(document.collection, document);
                versions.insert(document.collection, document.version);
            }
            // A collection the server no longer holds is written next without a base version.
            m_knownVersions = versions;
            const QList<PushBack> pushBacks = applyRemote(documents, collectionsToApply(*answer, documents));
            for (const PushBack& pushBack : pushBacks) {
                co_await pushOnce(pushBack.first, pushBack.second, true);
                if (stale()) co_return;
            }
            // Only now: a failed push-back leaves the old tag, so the next pass reads everything again.
            // While a server copy does not read, the next pass reads everything again too.
            m_etag = m_unreadable.isEmpty() && answer->skipped.isEmpty() ? answer->etag : std::nullopt;
        } else {
            // Nothing changed on the server: send what is still marked dirty.
            for (QLatin1StringView name : Persistence::syncedCollections) {
                const QString collection(name);
                if (!m_dirty.contains(collection) || m_unreadable.contains(collection) ||
                    m_lostLocally.contains(collection))
                    continue;
                const std::optional<QByteArray> data = payload(collection);
                if (!data) continue;
                if (matchesSynced(collection, *data)) {
                    m_dirty.remove(collection);
                    continue;
                }
                co_await pushOnce(collection, *data, true);
                if (stale()) co_return;
            }
        }
        saveState();
        m_store.setLastSyncAt(m_clock.now());
        m_store.setSyncStatus(settledStatus());
    } catch (...) {
        failure = std::current_exception();
    }
    if (stale()) co_return;
    if (failure) {
        saveState();
        handle(failure);
    }
    finishFullSync();
}

QStringList SyncEngine::collectionsToApply(const SyncAPI::Documents& answer, const Documents& documents) {
    for (const QString& entry : answer.skipped)
        qCWarning(lcSync, "%s",
                  qUtf8Printable(u"Sync: skipped an unreadable entry of the server's documents ("_s + entry +
                                 u"); collections missing from the answer stay as they are for this pass"_s));
    QStringList out;
    for (const QString& collection : allCollections()) {
        if (answer.unreadable.contains(collection)) {
            holdUnreadable(collection, u"the server can't read its copy"_s,
                           u"the server could not read its copy of the "_s + collection + u" document"_s);
            continue;
        }
        // Missing beside an entry that did not read: perhaps that entry, so neither
        // merged as if the server had nothing nor written over.
        if (!answer.skipped.isEmpty() && !documents.contains(collection)) continue;
        out.append(collection);
    }
    return out;
}

void SyncEngine::finishFullSync() {
    m_isFullSyncInFlight = false;
    emit fullSyncEnded();
    if (m_queuedPulls.isEmpty()) return;
    const QStringList queued(m_queuedPulls.cbegin(), m_queuedPulls.cend());
    m_queuedPulls.clear();
    // Its own task: the caller of the full pass does not wait for it.
    async::detach(pull(queued), lcSync, u"Pull after a full pass"_s);
}

QCoro::Task<> SyncEngine::waitForFullSync(async::CancelToken cancel) {
    const QPointer<SyncEngine> self(this);
    while (self && self->m_isFullSyncInFlight && !cancel.isCancelled())
        co_await async::signalled(self.data(), &SyncEngine::fullSyncEnded, cancel);
}

QCoro::Task<> SyncEngine::pull(QStringList collections) {
    if (!m_store.session()) co_return;
    QStringList names;
    for (const QString& name : std::as_const(collections))
        if (isSynced(name)) names.append(name);
    if (names.isEmpty()) co_return;
    if (m_isFullSyncInFlight) {
        for (const QString& name : std::as_const(names)) m_queuedPulls.insert(name);
        co_return;
    }

    QPointer<SyncEngine> self(this);
    const quint64 generation = m_generation;
    const auto stale = [&] { return !self || m_generation != generation; };
    std::exception_ptr failure;
    try {
        for (const QString& collection : std::as_const(names)) {
            const std::optional<SyncDocument> document = co_await m_api.fetch(collection);
            if (stale()) co_return;
            if (!document) continue;  // the server has none: nothing to record

            m_knownVersions.insert(collection, document->version);
            Documents documents;
            documents.insert(collection, *document);
            const QList<PushBack> pushBacks = applyRemote(documents, {collection});
            if (m_unreadable.contains(collection)) m_store.setSyncStatus(settledStatus());
            for (const PushBack& pushBack : pushBacks) {
                if (!allowPushBack(pushBack.first)) {
                    m_dirty.insert(pushBack.first);
                    qCWarning(lcSync, "%s",
                              qUtf8Printable(u"Sync: "_s + pushBack.first +
                                             u" keeps bouncing between Macs; holding it for the next full pass"_s));
                    continue;
                }
                co_await pushOnce(pushBack.first, pushBack.second, true);
                if (stale()) co_return;
            }
            saveState();
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure || stale()) co_return;
    handle(failure);
}
