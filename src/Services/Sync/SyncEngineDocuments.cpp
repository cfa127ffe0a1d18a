// The documents of the synchronised collections: what this machine writes, and
// how a server document is merged into the store.
#include "Services/Sync/SyncEngine.h"

#include "Support/Logging.h"

#include <QScopeGuard>

using namespace Qt::StringLiterals;

namespace {

// Turns the store's collections into documents to upload and merges the server's documents back
// into the store. payload() encodes one collection for sending. applyRemote() walks the named
// collections, decides once for each which side wins, and hands it to the merge for its kind:
// keyed lists, sets of dismissed ids, settings or secrets. Each merge reads the server's document,
// stops if it did not decode, saves what changed here, and then offers the result. An offer either
// records that both sides agree or queues bytes that the caller must push. The sets of unreadable
// and locally lost collections steer these steps and are updated by them.
const QString kAccounts = u"accounts"_s;
const QString kTasks = u"tasks"_s;
const QString kLinearConnections = u"linearConnections"_s;
const QString kSlackConnections = u"slackConnections"_s;
const QString kGithubConnections = u"githubConnections"_s;
const QString kDismissedLinearIssues = u"dismissedLinearIssues"_s;
const QString kDismissedSlackMessages = u"dismissedSlackMessages"_s;
const QString kDismissedGitHubItems = u"dismissedGitHubItems"_s;
const QString kSettings = u"settings"_s;
const QString kSecrets = u"secrets"_s;

// May throw. payload() turns that into an absent result and offer() into no upload, so a value
// that does not encode is never sent half written.
template <class T>
QByteArray encode(const T& value) {
    return Persistence::encoder.encode(value);
}

// The fields that describe one machine's view of a connection never travel.
template <class T>
T withoutLocalState(T connection) {
    connection.lastSync.reset();
    connection.lastErrorText.reset();
    return connection;
}

// Overload resolution prefers this version for a list, and the call inside the loop then picks the
// single-element one.
template <class T>
QList<T> withoutLocalState(const QList<T>& connections) {
    QList<T> out;
    out.reserve(connections.size());
    for (const T& c : connections) out.append(withoutLocalState(c));
    return out;
}

// Whether a connection needs signing in again is not a difference worth a write.
template <class T>
QList<T> ignoringReauth(QList<T> list) {
    // The list is taken by value, so the caller's flags stay as they are; the result serves for
    // comparison and is not stored.
    for (T& element : list) element.needsReauth = false;
    return list;
}

// Puts this machine's three local fields over whichever copy won. Without it, taking the server's
// connection would wipe the sync time and error text shown here, because those are stripped before
// a document is merged.
template <class T>
T keepLocalState(T chosen, const T& local) {
    chosen.lastSync = local.lastSync;
    chosen.lastErrorText = local.lastErrorText;
    chosen.needsReauth = local.needsReauth;
    return chosen;
}

// Must be called with the caught exception by reference, since the dynamic cast needs the real
// type to reach the decoder's own description; other exceptions fall back to what().
QString complaintOf(const std::exception& e) {
    if (const auto* decode = dynamic_cast<const json::DecodeError*>(&e)) return decode->description();
    return QString::fromUtf8(e.what());
}

}  // namespace

// ---- list kinds ----------------------------------------------------------------------------

template <class T, class K>
struct SyncEngine::ListKind {
    // Member pointers let applyList() serve each list collection with the same code. The key says
    // which local and remote elements are the same item.
    QList<T> (Store::*get)() const;
    void (Store::*set)(const QList<T>&);
    K (*key)(const T&);
    // Absent: the winning side's element stays whole.
    std::function<T(const T& local, const T& remote)> resolve;

    // Connections: sync times and error texts stay on this machine.
    static constexpr bool isConnection = requires(T t) {
        // Decided at compile time from the members T has, so a type that gains both of these
        // fields is stripped before comparing and sending without further changes here.
        t.lastSync;
        t.lastErrorText;
    };
    // Accounts and connections: needsReauth is ignored when comparing with the server.
    static constexpr bool ignoresReauth = requires(T t) { t.needsReauth; };
};

namespace {

QString accountKey(const GoogleAccount& a) { return a.email.toLower(); }
QUuid taskKey(const TaskItem& t) { return t.id; }
template <class T>
QString idKey(const T& c) {
    return c.id;
}

// The later change wins; on a tie, the side that wins the collection.
std::function<TaskItem(const TaskItem&, const TaskItem&)> taskResolver(bool remoteWins) {
    // Each task is judged by its own time, not the document's. A local task changed at 10:00 loses
    // to a remote one changed at 10:05 even when this machine wins the collection; remoteWins
    // matters only when both times are equal.
    return [remoteWins](const TaskItem& local, const TaskItem& remote) {
        if (local.updatedAt == remote.updatedAt) return remoteWins ? remote : local;
        return remote.updatedAt > local.updatedAt ? remote : local;
    };
}

// When the local copy is chosen the overlay changes nothing; when the server's is chosen, it
// restores this machine's sync time, error text and sign-in flag.
template <class T>
std::function<T(const T&, const T&)> connectionResolver(bool remoteWins) {
    return [remoteWins](const T& local, const T& remote) { return keepLocalState(remoteWins ? remote : local, local); };
}

}  // namespace

// ---- payloads ------------------------------------------------------------------------------

std::optional<QByteArray> SyncEngine::payload(const QString& collection) {
    // Returns nothing both for a name not listed here and for a value that fails to encode;
    // callers skip the collection in either case.
    try {
        if (collection == kAccounts) return encode(m_store.accounts());
        if (collection == kTasks) return encode(m_store.tasks());
        if (collection == kLinearConnections) return encode(withoutLocalState(m_store.linearConnections()));
        if (collection == kSlackConnections) return encode(withoutLocalState(m_store.slackConnections()));
        if (collection == kGithubConnections) return encode(withoutLocalState(m_store.githubConnections()));
        if (collection == kDismissedLinearIssues) return encode(m_store.dismissedLinearIssues());
        if (collection == kDismissedSlackMessages) return encode(m_store.dismissedSlackMessages());
        if (collection == kDismissedGitHubItems) return encode(m_store.dismissedGitHubItems());
        if (collection == kSettings) {
            AppSettings settings = m_store.settings();
            // The server's own device-local values go back out, so this machine's never travel.
            if (m_remoteSettings) settings.takeDeviceLocal(*m_remoteSettings);
            return encode(settings);
        }
        // This is more than a read: localSecrets() goes through the keychain and may create the
        // stamp key and save updated change stamps.
        if (collection == kSecrets) return encode(localSecrets());
    } catch (const std::exception&) {
        return std::nullopt;
    }
    return std::nullopt;
}

// ---- applying server documents -------------------------------------------------------------

bool SyncEngine::remoteWins(const QString& collection, const std::optional<SyncDocument>& document) const {
    // With no document there is nothing to win, so the local copy stands, even for a collection
    // that was lost here.
    if (!document) return false;
    // What this machine had of it is gone: the server's copy is the user's.
    if (m_lostLocally.contains(collection)) return true;
    // With no recorded push the server wins. Otherwise its document must be strictly newer: after
    // a push stamped 12:00, a document stamped 12:00 leaves this machine the winner and one
    // stamped 12:01 does not.
    const auto pushed = m_lastPushedAt.constFind(collection);
    return pushed == m_lastPushedAt.cend() || document->updatedAt > *pushed;
}

QList<SyncEngine::PushBack> SyncEngine::applyRemote(const Documents& documents, const QStringList& collections) {
    // While this is set, noteSecretsChanged() returns at once, so changes made by the merge do not
    // start a push of their own. The guard clears it on exceptions too; a flag left set would
    // silence later real changes.
    m_isApplyingRemote = true;
    const auto done = qScopeGuard([this] { m_isApplyingRemote = false; });

    QList<PushBack> out;
    for (const QString& collection : collections) {
        const auto found = documents.constFind(collection);
        const std::optional<SyncDocument> document =
            found != documents.cend() ? std::optional<SyncDocument>(*found) : std::nullopt;
        // Settled before the merge, as it depends on the lost mark that is removed at the end of
        // this round. Settings and secrets also read that mark while merging, so it must not be
        // cleared earlier.
        const bool serverWins = remoteWins(collection, document);

        if (collection == kAccounts) {
            // No resolver: a matching account is taken whole from the side that wins the
            // collection.
            const ListKind<GoogleAccount, QString> kind{&Store::accounts, &Store::setAccounts, accountKey, {}};
            applyList(collection, document, serverWins, kind, out);
        } else if (collection == kTasks) {
            const ListKind<TaskItem, QUuid> kind{&Store::tasks, &Store::setTasks, taskKey, taskResolver(serverWins)};
            applyList(collection, document, serverWins, kind, out);
        } else if (collection == kLinearConnections) {
            const ListKind<LinearConnection, QString> kind{&Store::linearConnections, &Store::setLinearConnections,
                                                           idKey<LinearConnection>,
                                                           connectionResolver<LinearConnection>(serverWins)};
            applyList(collection, document, serverWins, kind, out);
        } else if (collection == kSlackConnections) {
            const ListKind<SlackConnection, QString> kind{&Store::slackConnections, &Store::setSlackConnections,
                                                          idKey<SlackConnection>,
                                                          connectionResolver<SlackConnection>(serverWins)};
            applyList(collection, document, serverWins, kind, out);
        } else if (collection == kGithubConnections) {
            const ListKind<GitHubConnection, QString> kind{&Store::githubConnections, &Store::setGithubConnections,
                                                           idKey<GitHubConnection>,
                                                           connectionResolver<GitHubConnection>(serverWins)};
            applyList(collection, document, serverWins, kind, out);
        } else if (collection == kDismissedLinearIssues) {
            // The winner is not passed on, because a union of two sets has no conflicts to settle.
            applyDismissed(collection, document, &Store::dismissedLinearIssues, &Store::setDismissedLinearIssues, out);
        } else if (collection == kDismissedSlackMessages) {
            applyDismissed(collection, document, &Store::dismissedSlackMessages, &Store::setDismissedSlackMessages,
                           out);
        } else if (collection == kDismissedGitHubItems) {
            applyDismissed(collection, document, &Store::dismissedGitHubItems, &Store::setDismissedGitHubItems, out);
        } else if (collection == kSettings) {
            applySettings(document, serverWins, out);
        } else if (collection == kSecrets) {
            // Secrets are settled entry by entry from their own change times. The accepted Slack
            // tokens depend on the connections in the store at this moment, so connections merged
            // earlier in the same pass already count.
            applySecretsDocument(document, out);
        }
        // Any other name has no document here.
        // Once the server's copy is in, or the server has none, this machine's copy is the one to keep.
        if (!m_unreadable.contains(collection) && m_lostLocally.remove(collection))
            qCInfo(lcSync, "%s", qUtf8Printable(u"Sync: took the server's copy of "_s + collection));
    }
    // Nothing has been sent yet. The callers push these one at a time, and pull() may hold one
    // back and mark its collection dirty instead.
    return out;
}

// An empty result has two meanings: the server has nothing, or its document did not decode.
// Callers must check m_unreadable straight afterwards; treating the second case as the first would
// offer local data over a copy nobody here has read.
template <class T>
std::optional<T> SyncEngine::readRemote(const QString& collection, const std::optional<SyncDocument>& document) {
    // No document, or one without a payload: the server has nothing to lose.
    if (!document || document->data.trimmed() == "null") {
        // Clearing the mark lets the collection be merged and pushed again after an earlier
        // failure.
        m_unreadable.remove(collection);
        return std::nullopt;
    }
    try {
        T value = Persistence::decoder.decode<T>(document->data);
        m_unreadable.remove(collection);
        return value;
    } catch (const std::exception& e) {
        const QString complaint = complaintOf(e);
        // The reader's complaint names keys and types, never values; for credentials
        // it is left out all the same.
        const QString detail = collection == kSecrets ? QString() : u": "_s + complaint;
        holdUnreadable(collection, complaint,
                       u"the server's "_s + collection + u" document (version "_s + QString::number(document->version) +
                           u") does not decode"_s + detail);
        return std::nullopt;
    }
}

void SyncEngine::holdUnreadable(const QString& collection, const QString& complaint, const QString& what) {
    // While an entry is here, runFullSync() does not push the collection from its dirty list and
    // does not keep a new tag.
    m_unreadable.insert(collection, complaint);
    // Keep this machine's copy for the next pass, and make sure no write can
    // replace the server's copy before this machine has read it: without a known
    // version every write of it meets a conflict, which reads it again.
    m_dirty.insert(collection);
    m_knownVersions.remove(collection);
    // The next conditional pass reads every document again.
    m_etag.reset();
    qCWarning(lcSync, "%s",
              qUtf8Printable(u"Sync: "_s + what + u"; keeping this computer's copy and not uploading it"_s));
    m_store.setSyncStatus(SyncStatus::error(UnreadableDocument(collection).message()));
}

// The bytes are this machine's own encoding, not the server's text, because later checks compare
// them with what payload() produces. Clearing the dirty mark keeps the next unchanged pass from
// sending the collection.
void SyncEngine::agree(const QString& collection, const QByteArray& payloadBytes) {
    noteSynced(collection, payloadBytes);
    m_dirty.remove(collection);
}

// Ends in one of three ways: a value that does not encode is dropped, one that agrees with the
// server is recorded as synced, and the rest is queued. With no remote value it is always queued,
// even when it is an empty list.
template <class T, class Agrees>
void SyncEngine::offer(const QString& collection, const T& outgoing, const std::optional<T>& remote, Agrees agrees,
                       QList<PushBack>& out) {
    QByteArray bytes;
    try {
        bytes = encode(outgoing);
    } catch (const std::exception&) {
        return;
    }
    if (remote) {
        // A comparison that throws counts as a difference, so the bytes are still queued.
        try {
            if (agrees(bytes, *remote)) {
                agree(collection, bytes);
                return;
            }
        } catch (const std::exception&) {
        }
    }
    out.append({collection, bytes});
}

// The decoded remote value is encoded again rather than compared as received, so differences in
// spacing alone do not cause an upload.
template <class T>
void SyncEngine::offer(const QString& collection, const T& outgoing, const std::optional<T>& remote,
                       QList<PushBack>& out) {
    offer(
        collection, outgoing, remote, [](const QByteArray& bytes, const T& r) { return bytes == encode(r); }, out);
}

template <class T, class K>
void SyncEngine::applyList(const QString& collection, const std::optional<SyncDocument>& document, bool serverWins,
                           const ListKind<T, K>& kind, QList<PushBack>& out) {
    using Kind = ListKind<T, K>;
    std::optional<QList<T>> remote = readRemote<QList<T>>(collection, document);
    if (m_unreadable.contains(collection)) return;
    if constexpr (Kind::isConnection) {
        // Sync times and error texts found in a server document are dropped before the merge, so a
        // connection new to this machine does not start with another machine's history.
        if (remote) remote = withoutLocalState(*remote);
    }

    const QList<T> local = (m_store.*kind.get)();
    const QList<T> merged = keyedUnion(local, remote.value_or(QList<T>()), kind.key, serverWins, kind.resolve);
    // Skipping an equal list spares the store a write and whatever its setter sets off.
    if (merged != local) (m_store.*kind.set)(merged);

    // Two versions are needed: the store gets merged with the local fields, while the server is
    // compared with and sent the stripped copy.
    QList<T> outgoing = merged;
    if constexpr (Kind::isConnection) outgoing = withoutLocalState(merged);
    if constexpr (Kind::ignoresReauth) {
        // A connection's re-authorisation flag alone is no reason to upload.
        offer(
            collection, outgoing, remote,
            [&outgoing](const QByteArray&, const QList<T>& r) {
                // The flag is masked for the comparison alone. If it is the sole difference
                // nothing is queued, but if a name also differs, the queued bytes carry the flag
                // as it stands.
                return encode(ignoringReauth(outgoing)) == encode(ignoringReauth(r));
            },
            out);
    } else {
        offer(collection, outgoing, remote, out);
    }
}

void SyncEngine::applyDismissed(const QString& collection, const std::optional<SyncDocument>& document,
                                QSet<QString> (Store::*get)() const, void (Store::*set)(const QSet<QString>&),
                                QList<PushBack>& out) {
    const std::optional<QSet<QString>> remote = readRemote<QSet<QString>>(collection, document);
    if (m_unreadable.contains(collection)) return;

    const QSet<QString> local = (m_store.*get)();
    // Ids are only ever added. With A and B here and B and C on the server, the result is A, B and
    // C: it differs from both sides, so it is stored here and queued for the server.
    QSet<QString> merged = local;
    if (remote) merged.unite(*remote);
    if (merged != local) (m_store.*set)(merged);

    offer(collection, merged, remote, out);
}

void SyncEngine::applySettings(const std::optional<SyncDocument>& document, bool serverWins, QList<PushBack>& out) {
    const std::optional<AppSettings> remote = readRemote<AppSettings>(kSettings, document);
    if (m_unreadable.contains(kSettings)) return;
    // Kept beyond this call, since payload() needs the server's device-local values for later
    // uploads.
    if (remote) m_remoteSettings = remote;

    const AppSettings current = m_store.settings();
    // The second test matters for a document whose payload is null: it can win by date yet hold no
    // settings, and then the current ones stay.
    AppSettings merged = serverWins && remote ? *remote : current;
    // A copy that did not read left only defaults here: the server's are the better guess, its device-local ones too.
    if (!(remote && m_lostLocally.contains(kSettings))) merged.takeDeviceLocal(current);
    try {
        // Compared by encoding, so equal settings neither rewrite the store nor restart the timer.
        // The timer is rescheduled after the store holds the new values.
        if (encode(current) != encode(merged)) {
            m_store.setSettings(merged);
            m_store.rescheduleRefreshTimer();
        }
    } catch (const std::exception&) {
    }

    // If this machine differs from the server just in device-local values, the swap makes both
    // encodings equal, and the settings are recorded as agreed instead of uploaded.
    AppSettings outgoing = merged;
    if (m_remoteSettings) outgoing.takeDeviceLocal(*m_remoteSettings);
    offer(kSettings, outgoing, remote, out);
}

void SyncEngine::applySecretsDocument(const std::optional<SyncDocument>& document, QList<PushBack>& out) {
    const std::optional<QMap<QString, SecretEntry>> remote = readRemote<QMap<QString, SecretEntry>>(kSecrets, document);
    if (m_unreadable.contains(kSecrets)) return;

    // localSecrets() runs first and restamps values changed here, so the times being compared are
    // current. A newer server entry is written to the keychain and keeps the sender's time, so it
    // matches the server's copy in the offer below.
    const QMap<QString, SecretEntry> merged =
        applySecrets(localSecrets(), remote.value_or(QMap<QString, SecretEntry>()));
    offer(kSecrets, merged, remote, out);
}
