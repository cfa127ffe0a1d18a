#pragma once

#include "Models/AppSettings.h"
#include "Models/GitHubConnection.h"
#include "Models/GoogleAccount.h"
#include "Models/JSONValue.h"
#include "Models/JsonCodec.h"
#include "Models/LinearConnection.h"
#include "Models/SecretEntry.h"
#include "Models/SlackConnection.h"
#include "Models/SyncDocument.h"
#include "Models/SyncStatus.h"
#include "Models/TaskItem.h"
#include "Models/UserSession.h"
#include "Services/Server/SyncAPI.h"
#include "Services/Sync/Persistence.h"
#include "Services/Sync/SyncEngineStore.h"
#include "Support/AsyncCancel.h"
#include "Support/AsyncClock.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>

#include <exception>
#include <functional>
#include <optional>

// Keeps this machine's ten synchronised collections in step with the user's
// document store on the server: notes local changes and pushes them 2 s later
// when their content really changed, merges the server's documents into the
// store (a keyed union that never drops an element), runs full passes and
// pulls of named collections, and carries the credentials kept in the Keychain
// as the "secrets" document.
//
// Lives on the main thread for the process lifetime of the store that owns it;
// stop() resets it in place. Its background work holds it weakly and ends when
// it is gone. Diagnostics go to the "app.plenwick.sync" logging category.
class SyncEngine : public QObject {
    Q_OBJECT

public:
    // What the engine needs of the central store (Services/Sync/SyncEngineStore.h).
    using Store = SyncEngineStore;

    // The persisted part of the engine, under "syncEngineState". The first four
    // keys are required: a file without one of them is not used at all.
    struct SavedState {
        QHash<QString, qint64> knownVersions;
        QHash<QString, QDateTime> lastPushedAt;
        QHash<QString, QString> syncedHash;
        QSet<QString> dirty;
        std::optional<QString> etag;
        std::optional<AppSettings> remoteSettings;
        // Collections whose copy on this machine did not read (written only when there are some).
        QSet<QString> lostLocally;

        bool operator==(const SavedState&) const = default;
        static SavedState decode(json::ObjectReader& r);
        void encode(json::ObjectWriter& w) const;
    };

    // A server document that exists but does not read (one bad element, a newer
    // format). Its collection is held back: nothing is written over it.
    class UnreadableDocument : public ServiceError {
    public:
        explicit UnreadableDocument(QString collection);
        const QString& collection() const { return m_collection; }
        QString message() const override;

    private:
        QString m_collection;
    };

    // (collection, document bytes) that must be written back to the server.
    using PushBack = QPair<QString, QByteArray>;
    using Documents = QHash<QString, SyncDocument>;

    static constexpr std::chrono::milliseconds pushDelay{2000};
    static constexpr std::chrono::seconds pushBackWindow{30};
    static constexpr int pushBackLimit = 3;

    // The engine of the program: the configured server, the shared account
    // client's token, this machine's device id. Restores the saved state.
    explicit SyncEngine(Store& store, QObject* parent = nullptr);
    // The same on another client, device id and clock (tests, tools).
    SyncEngine(Store& store, SyncAPI api, QString deviceId, async::Clock& clock, QObject* parent = nullptr);
    ~SyncEngine() override;

    // ---- what the store calls -----------------------------------------------------

    // Marks the collection dirty and (re)arms its push 2 s from now.
    void noteChange(const QString& collection);
    // Pushes each collection at once, in order, when its content changed. Ends
    // early, dropping the write on its way, when `cancel` fires.
    QCoro::Task<> pushNow(QStringList collections, async::CancelToken cancel = {});
    // Reads every document, merges, pushes back; with `conditional`, quietly and
    // only when the server's set changed since the last full read.
    QCoro::Task<> runFullSync(bool conditional);
    // Reads the named synchronised collections one by one and applies each.
    QCoro::Task<> pull(QStringList collections);
    // A credential may have changed: push "secrets" when it differs from the server's.
    void noteSecretsChanged();
    // Deletes the synchronised Keychain items and forgets their stamps.
    void wipeLocalSecrets();
    // This machine's copy of the collections did not read (a damaged file): the
    // server's copy is read, and wins, before anything is written over it.
    void readServerCopyFirst(const QStringList& collections);
    // Sign-out: cancels pending pushes and forgets versions, hashes, push times,
    // dirty marks and the entity tag. Work already on its way ends without effect.
    void stop();

    // True while server data is written into the store: such writes are not local changes.
    bool isApplyingRemote() const { return m_isApplyingRemote; }
    void setApplyingRemote(bool applying) { m_isApplyingRemote = applying; }

    const QString& deviceId() const { return m_deviceId; }
    bool isFullSyncInFlight() const { return m_isFullSyncInFlight; }
    // Completes once no full pass runs (at once when none does), or when `cancel` fires. Never throws.
    QCoro::Task<> waitForFullSync(async::CancelToken cancel);
    // The persisted fields as they are now.
    SavedState state() const;
    // Collections whose server copy does not read, with the reader's complaint.
    QHash<QString, QString> unreadableCollections() const { return m_unreadable; }
    // Collections waiting for the server's copy because this machine's did not read.
    const QSet<QString>& lostLocally() const { return m_lostLocally; }

    // ---- the engine's own steps ---------------------------------------------------

    // Pushes the collection when its bytes differ from the last ones the server agreed to.
    QCoro::Task<> pushIfChanged(QString collection, async::CancelToken cancel = {});
    // One versioned write; after a conflict, merges the server's copy and writes
    // once more. Throws the write's error.
    QCoro::Task<> pushOnce(QString collection, QByteArray data, bool allowRetry, async::CancelToken cancel = {});
    // Merges the server's copy of the collection (in `documents`, or none) into
    // the store; the bytes to write back, absent when the merge equals it.
    // Throws UnreadableDocument when that copy does not read.
    std::optional<QByteArray> mergeServerCopy(const QString& collection, const Documents& documents);
    // Whether another push-back of the collection is allowed now (at most 3 in 30 s); records it when so.
    bool allowPushBack(const QString& collection);
    // Turns a failure into the store's status (or the end of the session).
    void handle(const std::exception& error);
    // As handle(), for a failure caught as it was thrown.
    void handle(std::exception_ptr failure);
    // Lower-case hex SHA-256 of the bytes.
    static QString hash(const QByteArray& data);
    // What the saved state keeps for these bytes of the collection: hash(), but
    // for "secrets" a hash keyed like the secrets' stamps, since a plain one would
    // let a copy of the data folder test guesses at the credentials. Absent when
    // that key cannot be had.
    std::optional<QString> syncedHashOf(const QString& collection, const QByteArray& data);
    // Whether these are the bytes the server last agreed to.
    bool matchesSynced(const QString& collection, const QByteArray& data);
    // The server agreed to these bytes.
    void noteSynced(const QString& collection, const QByteArray& data);

    // The collection's document bytes; absent for other names and when encoding fails.
    std::optional<QByteArray> payload(const QString& collection);
    // Merges the given server documents into the store, in the order of
    // `collections`; returns what must be written back.
    QList<PushBack> applyRemote(const Documents& documents, const QStringList& collections);

    // The winning side's elements in its order, then the other side's new ones in
    // theirs. A key on both sides keeps the winner's element, or what `resolve`
    // makes of (local, remote). Nothing is ever dropped.
    template <class T, class KeyFn>
    static QList<T> keyedUnion(const QList<T>& local, const QList<T>& remote, KeyFn key, bool remoteWins,
                               const std::function<T(const T& local, const T& remote)>& resolve = {}) {
        using Key = std::decay_t<decltype(key(std::declval<const T&>()))>;
        const QList<T>& base = remoteWins ? remote : local;
        const QList<T>& other = remoteWins ? local : remote;
        QList<T> result = base;
        result.reserve(base.size() + other.size());
        QHash<Key, qsizetype> index;
        index.reserve(base.size() + other.size());
        for (qsizetype i = 0; i < base.size(); ++i) index.insert(key(base.at(i)), i);
        for (const T& o : other) {
            const Key k = key(o);
            const auto found = index.constFind(k);
            if (found == index.cend()) {
                index.insert(k, result.size());
                result.append(o);
                continue;
            }
            T& slot = result[*found];
            if (resolve) slot = remoteWins ? resolve(o, slot) : resolve(slot, o);
            // Without a resolver the winning side's element stays where it is.
        }
        return result;
    }

    // ---- secrets -----------------------------------------------------------------------

    // Tests: puts `prefix` in front of every Keychain account this engine reads or
    // writes, so two engines in one process keep separate keychains.
    void setKeychainPrefixForTesting(const QString& prefix) { m_keychainPrefix = prefix; }

    // The Keychain accounts that travel: the personal Linear key and the two Slack
    // items of every Slack connection in the store, in the store's order.
    QStringList secretKeys() const;
    // The local side of the "secrets" document; refreshes the change stamps.
    QMap<QString, SecretEntry> localSecrets();
    // Writes the remote entries that win into the Keychain; returns the merged map.
    QMap<QString, SecretEntry> applySecrets(const QMap<QString, SecretEntry>& local,
                                            const QMap<QString, SecretEntry>& remote);
    // The JSON value a Keychain item travels as.
    static JSONValue jsonValue(const QString& account, const QByteArray& data);

signals:
    // A full pass ended (also when stop() cut it short).
    void fullSyncEnded();

private:
    // Sleeps the push delay, then pushes (the body of a delayed push task).
    QCoro::Task<> delayedPush(QString collection, async::CancelToken token);
    // The body of the push task of noteSecretsChanged().
    QCoro::Task<> pushSecrets(QByteArray data, async::CancelToken token);
    // The secrets document's bytes hashed with the stamps' key; absent without it.
    std::optional<QString> secretsHash(const QByteArray& data);
    // Drops a saved hash of the secrets document in the plain form of earlier
    // versions: the next push finds them changed and writes them once more.
    void forgetPlainSecretsHash();
    // Hands a push task's failure to handle(), unless a newer task replaced it.
    void handleTaskFailure(std::exception_ptr failure, const async::CancelToken& task);
    // The closing step of a full pass.
    void finishFullSync();
    void saveState();
    void cancelPushTask(const QString& collection);
    // Status after a pass: idle, or the error of a held-back collection.
    SyncStatus settledStatus() const;

    // How one list collection is read, keyed, merged and compared.
    template <class T, class K>
    struct ListKind;
    // Per kind of collection: merge D into the store, append the push-back or record agreement.
    template <class T, class K>
    void applyList(const QString& collection, const std::optional<SyncDocument>& document, bool remoteWins,
                   const ListKind<T, K>& kind, QList<PushBack>& out);
    void applyDismissed(const QString& collection, const std::optional<SyncDocument>& document,
                        QSet<QString> (Store::*get)() const, void (Store::*set)(const QSet<QString>&),
                        QList<PushBack>& out);
    void applySettings(const std::optional<SyncDocument>& document, bool remoteWins, QList<PushBack>& out);
    void applySecretsDocument(const std::optional<SyncDocument>& document, QList<PushBack>& out);
    // Agreement: the merged bytes equal the server's, so the collection is clean.
    void agree(const QString& collection, const QByteArray& payloadBytes);
    // Records agreement when `agrees(bytes of outgoing, remote)`, else appends the push-back.
    // A value that cannot be encoded is neither agreed nor pushed.
    template <class T, class Agrees>
    void offer(const QString& collection, const T& outgoing, const std::optional<T>& remote, Agrees agrees,
               QList<PushBack>& out);
    template <class T>
    void offer(const QString& collection, const T& outgoing, const std::optional<T>& remote, QList<PushBack>& out);
    // The document's data as T; absent without a document and for a JSON null. A
    // document that does not decode is absent too, and holds its collection back.
    template <class T>
    std::optional<T> readRemote(const QString& collection, const std::optional<SyncDocument>& document);
    // Holds the collection back: nothing is written over the server's copy before
    // this machine has read it. `what` says what did not read, for the log.
    void holdUnreadable(const QString& collection, const QString& complaint, const QString& what);
    // The synchronised collections a full pass merges: those the server named as
    // unreadable are held back, and beside an entry that is no document those the
    // answer lacks are left alone. Logs both.
    QStringList collectionsToApply(const SyncAPI::Documents& answer, const Documents& documents);
    bool remoteWins(const QString& collection, const std::optional<SyncDocument>& document) const;

    QString keychainAccount(const QString& account) const { return m_keychainPrefix + account; }

    Store& m_store;
    SyncAPI m_api;
    QString m_deviceId;
    async::Clock& m_clock;
    QHash<QString, qint64> m_knownVersions;
    QHash<QString, QDateTime> m_lastPushedAt;
    QHash<QString, QString> m_syncedHash;
    QSet<QString> m_dirty;
    std::optional<QString> m_etag;
    QHash<QString, async::CancelToken> m_pushTasks;
    // The secrets the running push of them sends, until it ends.
    std::optional<QByteArray> m_secretsInFlight;
    bool m_isApplyingRemote = false;
    bool m_isFullSyncInFlight = false;
    QSet<QString> m_queuedPulls;
    QHash<QString, QList<QDateTime>> m_pushBacks;
    std::optional<AppSettings> m_remoteSettings;
    // Collection → why its server copy does not read. Never written over while here.
    QHash<QString, QString> m_unreadable;
    // Collections whose local copy did not read: nothing is written before the server's copy is in.
    QSet<QString> m_lostLocally;
    // Bumped by stop(): work begun before it ends without touching the new state.
    quint64 m_generation = 0;
    QString m_keychainPrefix;
};
