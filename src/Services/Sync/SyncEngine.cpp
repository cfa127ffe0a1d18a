/*
 * Sends locally changed collections to the sync server, settles version conflicts and turns
 * failures into a status on the store. An edit enters through noteChange(), which marks the
 * collection dirty and starts a cancellable delay; delayedPush() and pushNow() both lead to
 * pushIfChanged(), which compares hashes, and then to pushOnce(), which writes on top of the last
 * known version. A conflict runs the server's copy through mergeServerCopy() and yields the bytes
 * for one more write. The engine may be destroyed or stopped during a network wait, so code
 * resuming from one checks a QPointer and m_generation before it touches members again. Versions,
 * hashes and dirty marks go through saveState(), so they survive a restart.
 */
#include "Services/Sync/SyncEngine.h"

#include "Services/Server/AuthClient.h"
#include "Services/Server/AuthError.h"
#include "Services/Server/SyncAPIError.h"
#include "Support/AsyncDetach.h"
#include "Support/Logging.h"

#include <QCryptographicHash>
#include <QPointer>

using namespace Qt::StringLiterals;

namespace {

// What the user calls each collection, for status texts.
QString collectionLabel(const QString& collection) {
    static const QHash<QString, QString> labels{
        {u"accounts"_s, u"calendar accounts"_s},
        {u"tasks"_s, u"tasks"_s},
        {u"linearConnections"_s, u"Linear connections"_s},
        {u"slackConnections"_s, u"Slack connections"_s},
        {u"githubConnections"_s, u"GitHub connections"_s},
        {u"dismissedLinearIssues"_s, u"dismissed Linear issues"_s},
        {u"dismissedSlackMessages"_s, u"dismissed Slack messages"_s},
        {u"dismissedGitHubItems"_s, u"dismissed GitHub items"_s},
        {u"settings"_s, u"settings"_s},
        {u"secrets"_s, u"saved tool credentials"_s},
    };
    // A name without a label is shown as it is, so a new collection still gives a usable sentence.
    return labels.value(collection, collection);
}

// Handed to SyncAPI as a function rather than a token, so constructing the engine asks for no
// token.
QCoro::Task<QString> sharedAccessToken() { return AuthClient::shared().accessToken(); }

}  // namespace

// ---- the saved state ------------------------------------------------------------------

SyncEngine::SavedState SyncEngine::SavedState::decode(json::ObjectReader& r) {
    SavedState s;
    s.knownVersions = r.required<QHash<QString, qint64>>("knownVersions"_L1);
    s.lastPushedAt = r.required<QHash<QString, QDateTime>>("lastPushedAt"_L1);
    s.syncedHash = r.required<QHash<QString, QString>>("syncedHash"_L1);
    s.dirty = r.required<QSet<QString>>("dirty"_L1);
    s.etag = r.optional<QString>("etag"_L1);
    s.remoteSettings = r.optional<AppSettings>("remoteSettings"_L1);
    // An absent key reads as the empty set, which matches encode() leaving it out when there is
    // nothing to list.
    s.lostLocally = r.optional<QSet<QString>>("lostLocally"_L1).value_or(QSet<QString>());
    return s;
}

void SyncEngine::SavedState::encode(json::ObjectWriter& w) const {
    w.put("knownVersions"_L1, knownVersions);
    w.put("lastPushedAt"_L1, lastPushedAt);
    w.put("syncedHash"_L1, syncedHash);
    w.put("dirty"_L1, dirty);
    w.put("etag"_L1, etag);
    w.put("remoteSettings"_L1, remoteSettings);
    if (!lostLocally.isEmpty()) w.put("lostLocally"_L1, lostLocally);
}

// ---- the held-back error -------------------------------------------------------------

SyncEngine::UnreadableDocument::UnreadableDocument(QString collection) : m_collection(std::move(collection)) {
    // Runs in the body, once m_collection is set, because message() builds its text from it.
    setWhatFromMessage();
}

QString SyncEngine::UnreadableDocument::message() const {
    return u"Plenwick couldn't read the sync server's copy of your "_s + collectionLabel(m_collection) +
           u" (it may come from a newer version of Plenwick). This computer keeps its own copy and will try again "
           u"on the next sync."_s;
}

// ---- construction -----------------------------------------------------------------------

SyncEngine::SyncEngine(Store& store, QObject* parent)
    : SyncEngine(store, SyncAPI(SyncAPI::configuredBaseURL(), sharedAccessToken), Persistence::cachedDeviceId(),
                 async::Clock::system(), parent) {}

// The store and the clock are kept as references and must outlive the engine.
SyncEngine::SyncEngine(Store& store, SyncAPI api, QString deviceId, async::Clock& clock, QObject* parent)
    : QObject(parent), m_store(store), m_api(std::move(api)), m_deviceId(std::move(deviceId)), m_clock(clock) {
    // Nothing is sent, scheduled or written here; dirty collections wait for a push or a full pass.
    if (const std::optional<SavedState> saved = Persistence::load<SavedState>(Persistence::Key::syncEngineState)) {
        // Restoring comes before the two steps below: readServerCopyFirst() saves the state, and
        // would otherwise overwrite the file with empty fields. Without a saved state no hash
        // matches and no base version is known.
        m_knownVersions = saved->knownVersions;
        m_lastPushedAt = saved->lastPushedAt;
        m_syncedHash = saved->syncedHash;
        m_dirty = saved->dirty;
        m_etag = saved->etag;
        m_remoteSettings = saved->remoteSettings;
        m_lostLocally = saved->lostLocally;
    }
    // The secrets' change stamps decide which side's credential is newer: without
    // them this machine's would count as new and win.
    if (Persistence::loadChecked<QHash<QString, Persistence::SecretStamp>>(Persistence::Key::secretsMeta).unreadable)
        readServerCopyFirst({u"secrets"_s});
    forgetPlainSecretsHash();
}

SyncEngine::~SyncEngine() {
    // Sleeping pushes wake, find the engine gone and end.
    for (const async::CancelToken& token : std::as_const(m_pushTasks)) token.cancel();
}

SyncEngine::SavedState SyncEngine::state() const {
    // Filled by position, so the order must follow the declaration of SavedState. The two string
    // sets, dirty and lostLocally, have the same type, and the compiler would not notice them
    // trading places.
    return SavedState{m_knownVersions, m_lastPushedAt, m_syncedHash, m_dirty, m_etag, m_remoteSettings, m_lostLocally};
}

void SyncEngine::readServerCopyFirst(const QStringList& collections) {
    // Stays false when every name was marked before; the entity tag and the saved file are then
    // left alone.
    bool added = false;
    for (const QString& collection : collections) {
        if (m_lostLocally.contains(collection)) continue;
        m_lostLocally.insert(collection);
        added = true;
        qCWarning(lcSync, "%s",
                  qUtf8Printable(u"Sync: this computer's copy of "_s + collection +
                                 u" did not read; the server's copy comes first"_s));
    }
    if (!added) return;
    // The next conditional pass reads every document, the server's copy of these included.
    m_etag.reset();
    // Saved at once, so a restart before the server's copy arrives still knows that it must come
    // first.
    saveState();
}

void SyncEngine::saveState() { Persistence::save(state(), Persistence::Key::syncEngineState); }

// ---- change tracking ----------------------------------------------------------------------

void SyncEngine::noteChange(const QString& collection) {
    // Without a session the change is not even marked dirty.
    if (!m_store.session()) return;
    // A merge writes into the store too; without this check its writes would be pushed back as if
    // the user had made them.
    if (m_isApplyingRemote) return;
    // Only the first change of a burst writes the state file; later ones find the mark and just
    // restart the delay.
    if (!m_dirty.contains(collection)) {
        m_dirty.insert(collection);
        saveState();
    }
    // Each change restarts the wait: with changes at 0 s and 1.5 s the first task is cancelled and
    // the push starts at 3.5 s. A write already on its way under the old token is cancelled as
    // well.
    cancelPushTask(collection);
    const async::CancelToken token;
    m_pushTasks.insert(collection, token);
    async::detach(delayedPush(collection, token), lcSync, u"Delayed push of "_s + collection);
}

void SyncEngine::cancelPushTask(const QString& collection) {
    // The cancelled token stays in the map; the caller replaces or removes it.
    if (const auto it = m_pushTasks.constFind(collection); it != m_pushTasks.cend()) it->cancel();
    if (collection == u"secrets"_s) m_secretsInFlight.reset();
}

QCoro::Task<> SyncEngine::delayedPush(QString collection, async::CancelToken token) {
    // The coroutine can outlast the engine, so `self` has to be tested before any member is used
    // after the sleep.
    QPointer<SyncEngine> self(this);
    try {
        co_await async::sleep(pushDelay, token, m_clock);
    } catch (const async::Cancelled&) {
        // Replaced by a newer change, pushed at once, or stopped.
    }
    if (!self || token.isCancelled()) co_return;
    // The same token goes along, so a newer change can still cut off the write itself, not just
    // the sleep.
    co_await pushIfChanged(collection, token);
}

// The parameters are taken by value because the coroutine uses them after suspending, when a
// caller's references could be gone.
QCoro::Task<> SyncEngine::pushNow(QStringList collections, async::CancelToken cancel) {
    if (!m_store.session() || m_isApplyingRemote) co_return;
    QPointer<SyncEngine> self(this);
    const quint64 generation = m_generation;
    for (const QString& collection : std::as_const(collections)) {
        if (cancel.isCancelled()) co_return;
        // Drops the waiting delayed push, which this one makes superfluous.
        cancelPushTask(collection);
        m_pushTasks.remove(collection);
        co_await pushIfChanged(collection, cancel);
        // After a stop() the remaining names belong to the ended session and are not pushed.
        if (!self || m_generation != generation) co_return;
    }
}

QCoro::Task<> SyncEngine::pushIfChanged(QString collection, async::CancelToken cancel) {
    if (!m_store.session()) co_return;
    if (m_isFullSyncInFlight) {
        // Tried again 2 s later, and again until the full pass has ended.
        noteChange(collection);
        co_return;
    }
    const std::optional<QByteArray> data = payload(collection);
    if (!data) co_return;
    // An edit that was undone within the delay ends here: the bytes equal the agreed ones, so the
    // dirty mark goes and nothing is sent.
    if (matchesSynced(collection, *data)) {
        if (m_dirty.remove(collection)) saveState();
        co_return;
    }

    QPointer<SyncEngine> self(this);
    const quint64 generation = m_generation;
    // The exception is carried out of the catch block so that the engine's existence and
    // generation are checked before the failure reaches the store.
    std::exception_ptr failure;
    try {
        co_await pushOnce(collection, *data, true, cancel);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure || !self || m_generation != generation) co_return;
    handleTaskFailure(failure, cancel);
}

void SyncEngine::handleTaskFailure(std::exception_ptr failure, const async::CancelToken& task) {
    // A write cut off because its task was replaced (a newer change, a push at
    // once) is not a failure: the newer push follows. Stopping is filtered earlier.
    if (task.isCancelled()) return;
    handle(failure);
}

void SyncEngine::handle(std::exception_ptr failure) {
    try {
        // Rethrowing recovers the concrete exception, which the overload for std::exception needs
        // for its dynamic_cast. Anything not derived from std::exception gets a generic text.
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        handle(e);
    } catch (...) {
        handle(std::runtime_error("Unknown failure"));
    }
}

QCoro::Task<> SyncEngine::pushOnce(QString collection, QByteArray data, bool allowRetry, async::CancelToken cancel) {
    QPointer<SyncEngine> self(this);
    const quint64 generation = m_generation;
    // Checked before any request, so a held-back collection fails without network traffic.
    if (m_unreadable.contains(collection)) {
        // Never written over before this machine has read the server's copy.
        throw UnreadableDocument(collection);
    }
    if (m_lostLocally.contains(collection)) {
        // This machine's copy did not read: the server's comes in first and wins,
        // and only what the merge adds to it is written back.
        const std::optional<SyncDocument> current = co_await m_api.fetch(collection, cancel);
        if (!self || m_generation != generation) co_return;
        Documents documents;
        if (current) {
            // The write-back below must build on the version just read, or the server would answer
            // it with a conflict.
            m_knownVersions.insert(collection, current->version);
            documents.insert(collection, *current);
        } else {
            // The server has no such document, so an old version number must not be sent as the
            // base.
            m_knownVersions.remove(collection);
        }
        const std::optional<QByteArray> merged = mergeServerCopy(collection, documents);
        saveState();
        if (merged) co_await pushOnce(collection, *merged, allowRetry, cancel);
        co_return;
    }
    const auto known = m_knownVersions.constFind(collection);
    const std::optional<qint64> baseVersion =
        known != m_knownVersions.cend() ? std::optional<qint64>(*known) : std::nullopt;

    std::optional<SyncAPI::Written> written;
    std::optional<SyncDocument> conflict;
    try {
        written = co_await m_api.put(collection, data, baseVersion, m_deviceId, cancel);
    } catch (const SyncAPIError& e) {
        // Only a conflict is settled here; other errors go to the caller, with versions, hash and
        // dirty mark unchanged.
        if (e.kind() != SyncAPIError::Kind::conflict) throw;
        conflict = e.current();
    }
    // Gone or stopped meanwhile: the answer belongs to a state that no longer exists.
    if (!self || m_generation != generation) co_return;

    if (conflict) {
        // Say version 4 was known and the server holds 6: the put on 4 conflicts, 6 is recorded,
        // the copies are merged and the second put is based on 6.
        m_knownVersions.insert(collection, conflict->version);
        // A second conflict in a row is thrown instead of merged again, so two busy machines
        // cannot keep this call looping.
        if (!allowRetry) throw SyncAPIError::conflict(*conflict);
        Documents documents;
        documents.insert(collection, *conflict);
        if (const std::optional<QByteArray> merged = mergeServerCopy(collection, documents))
            co_await pushOnce(collection, *merged, false, cancel);
        co_return;
    }

    m_knownVersions.insert(collection, written->version);
    m_lastPushedAt.insert(collection, written->updatedAt);
    // Records the bytes that were sent, not the store's present content, which may have moved on
    // during the write.
    noteSynced(collection, data);
    // A change made while the write was on its way keeps the collection dirty; its own push sends it.
    const std::optional<QByteArray> now = payload(collection);
    if (now && *now == data) m_dirty.remove(collection);
    saveState();
    m_store.setLastSyncAt(m_clock.now());
    // While a full pass shows "syncing", the status is left to that pass.
    if (m_store.syncStatus().kind() != SyncStatus::Case::syncing) m_store.setSyncStatus(settledStatus());
}

std::optional<QByteArray> SyncEngine::mergeServerCopy(const QString& collection, const Documents& documents) {
    const QList<PushBack> pushBacks = applyRemote(documents, {collection});
    // Tested after applyRemote(), since reading the document is what reveals that it does not
    // decode. Returning nothing instead would look like agreement.
    if (m_unreadable.contains(collection)) throw UnreadableDocument(collection);
    for (const PushBack& pushBack : pushBacks)
        if (pushBack.first == collection) return pushBack.second;
    // The merge equals the server's copy: nothing left to write.
    return std::nullopt;
}

QString SyncEngine::hash(const QByteArray& data) {
    return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex());
}

std::optional<QString> SyncEngine::syncedHashOf(const QString& collection, const QByteArray& data) {
    if (collection == u"secrets"_s) return secretsHash(data);
    return hash(data);
}

bool SyncEngine::matchesSynced(const QString& collection, const QByteArray& data) {
    const auto synced = m_syncedHash.constFind(collection);
    // When no hash can be made for the secrets, the comparison with an empty optional is false, so
    // they count as changed.
    return synced != m_syncedHash.cend() && *synced == syncedHashOf(collection, data);
}

void SyncEngine::noteSynced(const QString& collection, const QByteArray& data) {
    // With no new hash the old one is removed; kept, it could later match bytes the server has
    // since replaced.
    if (const std::optional<QString> h = syncedHashOf(collection, data)) m_syncedHash.insert(collection, *h);
    else m_syncedHash.remove(collection);
}

bool SyncEngine::allowPushBack(const QString& collection) {
    const QDateTime now = m_clock.now();
    QList<QDateTime> recent;
    // Only entries younger than the window are kept. With push-backs at 0, 10 and 20 s, one at 25
    // s is refused; at 30 s the first is exactly 30 s old, drops out, and a new one is allowed.
    for (const QDateTime& at : m_pushBacks.value(collection))
        if (at.msecsTo(now) < qint64(std::chrono::milliseconds(pushBackWindow).count())) recent.append(at);
    if (recent.size() >= pushBackLimit) {
        // The refused attempt is not recorded, so repeated refusals do not lengthen the wait.
        m_pushBacks.insert(collection, recent);
        return false;
    }
    recent.append(now);
    m_pushBacks.insert(collection, recent);
    return true;
}

// ---- failures ---------------------------------------------------------------------------

void SyncEngine::handle(const std::exception& error) {
    const FailureDescription failure = describeFailure(error);
    // The end of the session is tested first, whatever the error's type. The status is set after
    // handleSessionExpired(), so this text is the last one written here.
    if (failure.sessionEnd) {
        m_store.handleSessionExpired(*failure.sessionEnd);
        m_store.setSyncStatus(SyncStatus::error(*failure.sessionEnd));
        return;
    }
    // The sync server's own passing troubles show as a state, not as an error.
    if (const auto* sync = dynamic_cast<const SyncAPIError*>(&error)) {
        switch (sync->kind()) {
        case SyncAPIError::Kind::conflict: m_store.setSyncStatus(SyncStatus::idle()); return;
        case SyncAPIError::Kind::network: m_store.setSyncStatus(SyncStatus::offline()); return;
        case SyncAPIError::Kind::http:
            // Status 503 or 429 shows as offline, while 404, for example, falls through to the
            // error text below.
            if (sync->status() >= 500 || sync->status() == 429) {
                qCWarning(lcSync, "%s", qUtf8Printable(u"Sync failed: "_s + failure.logged()));
                m_store.setSyncStatus(SyncStatus::offline());
                return;
            }
            break;
        default: break;
        }
    }
    qCWarning(lcSync, "%s", qUtf8Printable(u"Sync failed: "_s + failure.logged()));
    m_store.setSyncStatus(SyncStatus::error(failure.text));
}

SyncStatus SyncEngine::settledStatus() const {
    if (m_unreadable.isEmpty()) return SyncStatus::idle();
    // The first held-back collection in the usual order speaks for all.
    for (QLatin1StringView name : Persistence::syncedCollections)
        if (m_unreadable.contains(name)) return SyncStatus::error(UnreadableDocument(name).message());
    return SyncStatus::error(UnreadableDocument(m_unreadable.cbegin().key()).message());
}

// ---- reset ----------------------------------------------------------------------------------

void SyncEngine::stop() {
    for (const async::CancelToken& token : std::as_const(m_pushTasks)) token.cancel();
    m_pushTasks.clear();
    m_knownVersions.clear();
    m_lastPushedAt.clear();
    m_syncedHash.clear();
    m_dirty.clear();
    m_queuedPulls.clear();
    m_etag.reset();
    m_remoteSettings.reset();
    m_unreadable.clear();
    // The flag is cleared before the signal goes out, so a slot that asks isFullSyncInFlight()
    // already gets false.
    const bool wasInFlight = std::exchange(m_isFullSyncInFlight, false);
    // Coroutines waiting on the network hold the old number and leave when they resume, so a late
    // answer cannot refill the maps cleared above.
    ++m_generation;
    saveState();
    // Emitted last, when the fields are reset and saved, since directly connected slots run inside
    // this call.
    if (wasInFlight) emit fullSyncEnded();
}
