#pragma once

// The local store: one JSON file per key in the data folder.
//
// Saves are debounced per key (0.4 s) on one worker thread and written
// atomically and durably; a load sees values that are saved but not yet
// written; everything pending is written when the application is about to
// quit. Every static member may be called from any thread except the store's
// own worker.

#include "Models/JsonCodec.h"
#include "Support/WireKeys.h"

#include <QDateTime>
#include <QHash>
#include <QLatin1StringView>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <any>
#include <array>
#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

class Persistence {
public:
    Persistence() = delete;

    // ---- coders --------------------------------------------------------------

    // Compact JSON, ISO-8601 dates in whole seconds. With sortKeys every object's
    // keys come out sorted, so equal content encodes to equal bytes. Fails with
    // json::EncodeError.
    struct JsonEncoder {
        bool sortKeys;
        template <class T>
        QByteArray encode(const T& value) const {
            return json::toBytes(value, json::DateForm::Iso8601, sortKeys);
        }
    };

    // Reads what JsonEncoder writes; rejects fractional seconds. Fails with json::DecodeError.
    struct JsonDecoder {
        template <class T>
        T decode(const QByteArray& bytes) const {
            return json::fromBytes<T>(bytes, json::DateForm::Iso8601);
        }
        template <class T>
        T decode(const QJsonValue& value) const {
            return json::fromJson<T>(value, json::DateForm::Iso8601);
        }
        template <class T>
        T decode(const json::Value& value) const {
            json::Decoder d(json::DateForm::Iso8601);
            return json::Codec<T>::decode(value, d);
        }
    };

    // For payloads that are compared byte for byte (document sync).
    static constexpr JsonEncoder encoder{true};
    // For every file the store reads, and for sync payloads.
    static constexpr JsonDecoder decoder{};

    // ---- saving and loading ----------------------------------------------------

    // Makes the bytes of one file when called; throws on failure. Holds its own
    // copy of the value, so encoding happens only when the file is written.
    using FileEncoder = std::function<QByteArray()>;

    struct BatchFile {
        QString name;
        FileEncoder encode;
    };

    // An encoder over a copy of the value, in the form of every file the store writes.
    template <class T>
    static FileEncoder fileEncoder(T value) {
        auto copy = std::make_shared<const T>(std::move(value));
        return [copy] { return diskEncoder.encode(*copy); };
    }

    // Writes the value under the key 0.4 s after the last save of that key, or at quit.
    template <class T>
    static void save(const T& value, const QString& key) {
        enqueueSave(key, fileEncoder<T>(value));
    }

    // Writes the files of a batch together and then its commit file, the commit
    // only when every file was written. Batches of one name merge until written.
    static void saveBatch(const QString& name, const QList<BatchFile>& files,
                          const std::optional<BatchFile>& commit = std::nullopt);

    // The newest value of the key: a pending one first, else the file. Absent
    // when there is none or it does not decode. A file that exists but does not
    // decode is moved aside ("<key>.json.corrupt-<UTC time>") so no later save
    // writes over it.
    template <class T>
    static std::optional<T> load(const QString& key) {
        return loadChecked<T>(key).value;
    }

    // What a load found.
    template <class T>
    struct Loaded {
        std::optional<T> value;
        // A value was stored but did not decode (a file of it was moved aside).
        bool unreadable = false;
    };

    // As load, and says whether the key held something that did not read.
    template <class T>
    static Loaded<T> loadChecked(const QString& key) {
        Fetched fetched = fetch(key);
        if (!fetched.bytes) return {};
        try {
            return {decoder.decode<T>(*fetched.bytes), false};
        } catch (const std::exception& e) {
            if (fetched.fromFile) setAsideIfUnreadable(key, *fetched.bytes, errorText(e));
            return {std::nullopt, true};
        }
    }

    // As load, through a process-wide memo: each key is read at most once. Only
    // the typed accessors below write memo entries.
    template <class T>
    static std::optional<T> memoLoad(const QString& key) {
        std::any entry;
        if (memoGet(key, entry)) {
            if (const T* value = std::any_cast<T>(&entry)) return *value;
            return std::nullopt;
        }
        std::optional<T> loaded = load<T>(key);
        memoStoreIfMissing(key, loaded ? std::any(*loaded) : std::any());
        return loaded;
    }

    // Returns once every pending key and batch has been tried. A write that
    // fails (a full disk) stays pending and is tried again after a back-off:
    // 1 s, doubling to a minute.
    static void flushAll();
    // At quit: flushAll(), then what still cannot be written is kept outside the
    // data folder (the session's runtime folder) for the next start.
    static void flushForQuit();
    // At start, before anything is read: takes back what the last run kept at quit.
    static void takeBackUnsaved();

    // Whether writes are failing now: the keys (and batches) waiting to be
    // written again and why. Empty while everything is on disk.
    struct WriteHealth {
        QStringList failing;
        QString reason;
        // The system's error number of that reason (ENOSPC for a full disk).
        int error = 0;
        bool operator==(const WriteHealth&) const = default;
    };
    static WriteHealth writeHealth();
    // Signals each change of writeHealth(), from the store's worker thread.
    static class PersistenceWrites* writes();

    // The data folder, created on first use.
    static QString directory();
    // The file of a key.
    static QString filePath(const QString& key);

    // ---- the keys ---------------------------------------------------------------

    struct Key {
        // The central store's collections.
        static constexpr QLatin1StringView accounts = wirekeys::synced::accounts;
        static constexpr QLatin1StringView tasks = wirekeys::synced::tasks;
        static constexpr QLatin1StringView linearConnections = wirekeys::synced::linearConnections;
        static constexpr QLatin1StringView slackConnections = wirekeys::synced::slackConnections;
        static constexpr QLatin1StringView githubConnections = wirekeys::synced::githubConnections;
        static constexpr QLatin1StringView firefliesConnections{"firefliesConnections"};
        static constexpr QLatin1StringView dismissedLinearIssues = wirekeys::synced::dismissedLinearIssues;
        static constexpr QLatin1StringView dismissedSlackMessages = wirekeys::synced::dismissedSlackMessages;
        static constexpr QLatin1StringView dismissedGitHubItems = wirekeys::synced::dismissedGitHubItems;
        static constexpr QLatin1StringView dismissedFirefliesItems{"dismissedFirefliesItems"};
        static constexpr QLatin1StringView invitesNotified{"invitesNotified"};
        static constexpr QLatin1StringView pendingReplies{"pendingReplies"};
        static constexpr QLatin1StringView notices{"notices"};
        static constexpr QLatin1StringView settings = wirekeys::synced::settings;
        // The store's own values.
        static constexpr QLatin1StringView syncOwner{"syncOwner"};
        static constexpr QLatin1StringView deviceId{"deviceId"};
        static constexpr QLatin1StringView deferredRemovals{"deferredRemovals"};
        static constexpr QLatin1StringView secretsMeta{"secretsMeta"};
        static constexpr QLatin1StringView digestStamps{"digestStamps"};
        // Caches and state of the other services.
        static constexpr QLatin1StringView syncEngineState{"syncEngineState"};
        static constexpr QLatin1StringView events{"events"};
        static constexpr QLatin1StringView calendarSources{"calendarSources"};
        static constexpr QLatin1StringView linearIssues{"linearIssues"};
        static constexpr QLatin1StringView githubItems{"githubItems"};
        static constexpr QLatin1StringView firefliesItems{"firefliesItems"};
        static constexpr QLatin1StringView syncCursor{"syncCursor"};
        // Whether the feed's maps were read to the feed's end since they were last emptied.
        static constexpr QLatin1StringView feedComplete{"feedComplete"};
        static constexpr QLatin1StringView feedCollections{"feedCollections"};
        static constexpr QLatin1StringView plenwickToday{"plenwickToday"};
        // What this machine keeps of the assistant's actions: undo recipes, outcomes, chosen replies.
        static constexpr QLatin1StringView assistantKept{"assistantKept"};
        static constexpr QLatin1StringView slackNames{"slackNames"};
        static constexpr QLatin1StringView avatars{"avatars"};
        static constexpr QLatin1StringView peopleDirectories{"peopleDirectories"};
        // Only the wipe touches it: an old file of earlier versions.
        static constexpr QLatin1StringView calendars{"calendars"};
    };

    // The change feed's batch.
    static constexpr QLatin1StringView feedBatch{"feed"};

    // The collections the document sync engine exchanges with the server, in
    // order. "secrets" is not a file: its stamps live under "secretsMeta".
    static constexpr std::array<QLatin1StringView, 10> syncedCollections = wirekeys::synced::all;

    // ---- records only the store declares ---------------------------------------

    // The change stamp of one synchronised secret.
    struct SecretStamp {
        QString hash;
        QDateTime updatedAt;

        bool operator==(const SecretStamp&) const = default;
        static SecretStamp decode(json::ObjectReader& r);
        void encode(json::ObjectWriter& w) const;
    };

    // The day marks ("yyyy-MM-dd") of one digest kind.
    struct DigestStamp {
        std::optional<QString> firedOn;
        std::optional<QString> scheduledFor;

        bool operator==(const DigestStamp&) const = default;
        static DigestStamp decode(json::ObjectReader& r);
        void encode(json::ObjectWriter& w) const;
    };

    // ---- typed accessors --------------------------------------------------------

    // The user id whose data the store holds. Setting absent or "" clears it. A
    // file that does not read (an empty text included) gives `unreadableOwner`.
    static std::optional<QString> syncOwner();
    // The owner of data whose owner could not be read: no account's id.
    static constexpr QLatin1StringView unreadableOwner{"(unreadable)"};
    static void setSyncOwner(const std::optional<QString>& owner);

    // This machine's device id: read once per process, made and saved when missing.
    static QString cachedDeviceId();

    // Provider removals the server has not accepted yet.
    static QStringList deferredRemovals();
    static void setDeferredRemovals(const QStringList& removals);

    // Secret key → change stamp.
    static QHash<QString, SecretStamp> secretsMeta();
    static void setSecretsMeta(const QHash<QString, SecretStamp>& stamps);

    // "digest.morning" / "digest.eod" → day marks.
    static QHash<QString, DigestStamp> digestStamps();
    static void setDigestStamps(const QHash<QString, DigestStamp>& stamps);

    // Deletes the files of the previous user's data, cancels their pending
    // writes and batch entries, and marks them absent in the memo.
    static void wipeAll();

    // ---- test seams ---------------------------------------------------------------

    struct Testing {
        // The debounce delay (0.4 s unless changed).
        static void setDebounceDelay(std::chrono::milliseconds delay);
        // With a manual clock, timers fire only inside advanceClock.
        static void useManualClock(bool manual);
        // Moves the manual clock and runs every timer that became due, in deadline order.
        static void advanceClock(std::chrono::milliseconds by);
        // Drops everything pending, the memo and the device id; resets the delay and clock.
        static void reset();
        // Whether the about-to-quit flush is installed.
        static bool terminationFlushInstalled();
        // Where flushForQuit() keeps what it could not write.
        static void setUnsavedDirectory(const QString& path);
    };

private:
    struct Fetched {
        std::optional<QByteArray> bytes;
        bool fromFile = false;
    };

    static constexpr JsonEncoder diskEncoder{false};

    static void enqueueSave(const QString& key, FileEncoder encode);
    static Fetched fetch(const QString& key);
    static void setAsideIfUnreadable(const QString& key, const QByteArray& bytesRead, const QString& reason);
    static QString errorText(const std::exception& e);

    static bool memoGet(const QString& key, std::any& out);
    static void memoStoreIfMissing(const QString& key, std::any value);
    static void memoSet(const QString& key, std::any value);

    // Cancels what is pending for the keys and deletes their files, on the worker.
    static void removeFiles(const QStringList& keys);
    static void installTerminationFlush();

    friend struct PersistenceInternals;
};

// The local store's signal that writes began or stopped failing.
class PersistenceWrites : public QObject {
    Q_OBJECT
signals:
    void healthChanged();
};

size_t qHash(const Persistence::SecretStamp& stamp, size_t seed = 0);
size_t qHash(const Persistence::DigestStamp& stamp, size_t seed = 0);
