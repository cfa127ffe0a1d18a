#pragma once

#include "Models/GuestPick.h"
#include "Models/JsonCodec.h"
#include "Services/Google/PeopleAPI.h"
#include "Support/AsyncClock.h"
#include "Support/AsyncTokenCache.h"

#include <QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QtQmlIntegration/qqmlintegration.h>

#include <functional>
#include <optional>

class ImageLoader;

// The answer for one address: the photo and name found in People data, and
// when the look-up that found them ended. Without a url it is a negative
// answer (looked up, no photo), which may still carry a name.
struct AvatarEntry {
    std::optional<QString> url;
    std::optional<QString> name;
    QDateTime fetchedAt;

    bool operator==(const AvatarEntry&) const = default;
    static AvatarEntry decode(json::ObjectReader& r);
    void encode(json::ObjectWriter& w) const;
};

// Which photo and which name belong to an address: found in the People data
// of one of the user's Google accounts, first in its domain directory (listed
// once per account and run, or read from a saved copy younger than a day),
// then by a single look-up. Answers are kept per lower-cased address with
// their age, on disk under "avatars"; directories under "peopleDirectories".
// A photo answer serves for 7 days, a negative one for an hour.
//
// Main thread only. resolve() is cheap and never waits: it answers from
// memory and starts a look-up in the background when one is due. The view
// models re-read when `version()` moves (versionChanged), whenever an answer
// or an account mark changes.
//
// Debug-log lines begin "avatars: "; other people's addresses appear masked
// and photo addresses only as their host. The line for an address without an
// answer is written once per address and run.
class AvatarStore : public QObject {
    Q_OBJECT
    QML_ANONYMOUS

public:
    using Directory = PeopleAPI::Directory;

    static constexpr qint64 kPhotoLifetime = 604800;
    static constexpr qint64 kNegativeLifetime = 3600;
    static constexpr qint64 kDirectoryLifetime = 86400;
    static constexpr int kCacheVersion = 2;

    // What the store is built on.
    struct Services {
        // One account's domain directory, the search warm-up and one look-up
        // (PeopleAPI's operations; none of them fails).
        std::function<QCoro::Task<Directory>(QString account)> directory;
        std::function<QCoro::Task<>(QString account)> warmUp;
        std::function<QCoro::Task<std::optional<PeopleAPI::Match>>(QString account, QString email)> lookup;
        // The scopes the account granted; empty when they cannot be read.
        std::function<QCoro::Task<QSet<QString>>(QString account)> grantedScopes;
        // Cleared with the store; may be null.
        ImageLoader* images = nullptr;
        // The current time; must outlive the store.
        async::Clock* clock = nullptr;
    };

    // The program's own: PeopleAPI, GoogleAuth::shared(), ImageLoader::shared() and the wall clock.
    static Services programServices();

    // Reads the two files; no network work.
    explicit AvatarStore(Services services, QObject* parent = nullptr);
    ~AvatarStore() override;

    // The photo to show now for `email`, looked up through the Google account
    // `account` when missing or stale (in the background; this returns at
    // once). Nothing while there is no usable photo.
    std::optional<QUrl> resolve(const QString& email, const QString& account);
    // The same for views: an empty URL for none.
    Q_INVOKABLE QUrl photo(const QString& email, const QString& account) {
        return resolve(email, account).value_or(QUrl());
    }
    // Forgets the answers of these addresses and every account's missing-scope mark.
    Q_INVOKABLE void refresh(const QStringList& emails);
    // Clears the account's missing-scope mark (after it was connected again).
    Q_INVOKABLE void forget(const QString& account);
    // The account's domain directory as guests, sorted by name; empty without People scopes.
    QCoro::Task<QList<GuestPick>> directoryPeople(QString account);

    // Forgets everything in memory (answers, directories, marks, loads and
    // fetches under way, the log's memory) and the image loader's images; the
    // two files are the local store's to delete. For a reset of local data
    // and a sign-in as another user.
    void clear();

    const QHash<QString, AvatarEntry>& entries() const { return m_entries; }
    const QSet<QString>& accountsWithoutPeopleScope() const { return m_accountsWithoutPeopleScope; }
    bool isFetching(const QString& email) const { return m_inFlight.contains(email.toLower()); }
    // Whether the account's directory is known (loaded or read from disk).
    bool hasDirectory(const QString& account) const { return m_directories.contains(account); }
    qint64 version() const { return m_version; }

signals:
    void versionChanged();

private:
    struct SavedDirectory {
        QDateTime fetchedAt;
        Directory people;
        static SavedDirectory decode(json::ObjectReader& r);
        void encode(json::ObjectWriter& w) const;
    };
    struct CacheFile {
        int version = kCacheVersion;
        QHash<QString, AvatarEntry> entries;
        static CacheFile decode(json::ObjectReader& r);
        void encode(json::ObjectWriter& w) const;
    };

    static QCoro::Task<> fetch(QPointer<AvatarStore> self, QString key, QString account, quint64 generation);
    static QCoro::Task<std::optional<Directory>> loadDirectory(QPointer<AvatarStore> self, QString account);
    static QCoro::Task<QList<GuestPick>> directoryPeopleImpl(QPointer<AvatarStore> self, QString account);
    void saveDirectory(const QString& account);
    void saveEntries();
    bool isFresh(const AvatarEntry& entry) const;
    void changed();

    Services m_services;
    QHash<QString, AvatarEntry> m_entries;
    QSet<QString> m_inFlight;
    QSet<QString> m_warmed;
    QHash<QString, Directory> m_directories;
    async::KeyedSharedOperations<Directory> m_directoryLoads;
    QSet<QString> m_accountsWithoutPeopleScope;
    // Addresses whose "resolve" line was written in this run.
    QSet<QString> m_logged;
    quint64 m_generation = 0;
    qint64 m_version = 0;
};
