/*
 * Finds a photo and a name for an email address and remembers the answer in memory and on disk.
 * resolve() answers from m_entries and, when an answer is missing or too old, queues fetch(),
 * which checks the account's scopes, reads its directory through loadDirectory(), falls back to a
 * single look-up, stores the result and moves the version. Both coroutines are static and hold the
 * store by QPointer, together with the m_generation they began in; clear() raises that number, so
 * work begun before it ends without writing. Entries are keyed by lower-cased address, directories
 * by account.
 */
#include "Store/Avatars/AvatarStore.h"

#include "Models/Orderings.h"
#include "Services/Google/GoogleAuth.h"
#include "Services/Sync/Persistence.h"
#include "Store/Avatars/ImageLoader.h"
#include "Support/AsyncDetach.h"
#include "Support/DebugLog.h"
#include "Support/LogPrivacy.h"
#include "Support/Logging.h"

#include <QTimer>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

const QString kAvatarsKey = Persistence::Key::avatars;
const QString kDirectoriesKey = Persistence::Key::peopleDirectories;

}  // namespace

// ---- records -------------------------------------------------------------------------------

AvatarEntry AvatarEntry::decode(json::ObjectReader& r) {
    // Filled by position, so the order must stay that of the struct: url, name, fetchedAt. The
    // first two may be missing; without its time an entry could not be judged for age, so
    // fetchedAt is required.
    return {r.optional<QString>("url"_L1), r.optional<QString>("name"_L1), r.required<QDateTime>("fetchedAt"_L1)};
}

void AvatarEntry::encode(json::ObjectWriter& w) const {
    w.put("url"_L1, url);
    w.put("name"_L1, name);
    w.put("fetchedAt"_L1, fetchedAt);
}

AvatarStore::SavedDirectory AvatarStore::SavedDirectory::decode(json::ObjectReader& r) {
    return {r.required<QDateTime>("fetchedAt"_L1), r.required<Directory>("people"_L1)};
}

void AvatarStore::SavedDirectory::encode(json::ObjectWriter& w) const {
    w.put("fetchedAt"_L1, fetchedAt);
    w.put("people"_L1, people);
}

AvatarStore::CacheFile AvatarStore::CacheFile::decode(json::ObjectReader& r) {
    return {r.required<int>("version"_L1), r.required<QHash<QString, AvatarEntry>>("entries"_L1)};
}

void AvatarStore::CacheFile::encode(json::ObjectWriter& w) const {
    w.put("version"_L1, version);
    w.put("entries"_L1, entries);
}

// ---- set-up ----------------------------------------------------------------------------------

AvatarStore::Services AvatarStore::programServices() {
    Services s;
    s.directory = [](QString account) { return PeopleAPI(account).directory(); };
    s.warmUp = [](QString account) { return PeopleAPI(account).warmUp(); };
    s.lookup = [](QString account, QString email) { return PeopleAPI(account).lookup(email); };
    s.grantedScopes = [](QString account) { return GoogleAuth::shared().grantedScopes(account); };
    s.images = &ImageLoader::shared();
    s.clock = &async::Clock::system();
    return s;
}

AvatarStore::AvatarStore(Services services, QObject* parent) : QObject(parent), m_services(std::move(services)) {
    if (!m_services.clock) m_services.clock = &async::Clock::system();
    if (const std::optional<CacheFile> file = Persistence::load<CacheFile>(kAvatarsKey)) {
        if (file->version == kCacheVersion) {
            m_entries = file->entries;
        } else {
            // Negative answers of another format are looked up again; photos survive.
            for (auto it = file->entries.cbegin(); it != file->entries.cend(); ++it)
                if (it->url) m_entries.insert(it.key(), *it);
        }
    }
    const QDateTime now = m_services.clock->now();
    // Without a saved file there is no end to compare with, so the loop tests saved first. A
    // directory saved 23 hours ago (82800 s) is under the limit of 86400 s and is taken; one saved
    // exactly a day ago is left out.
    const auto saved = Persistence::load<QHash<QString, SavedDirectory>>(kDirectoriesKey);
    for (auto it = saved ? saved->cbegin() : QHash<QString, SavedDirectory>::const_iterator();
         saved && it != saved->cend(); ++it)
        if (it->fetchedAt.secsTo(now) < kDirectoryLifetime) m_directories.insert(it.key(), it->people);
}

AvatarStore::~AvatarStore() = default;

void AvatarStore::changed() {
    ++m_version;
    emit versionChanged();
}

bool AvatarStore::isFresh(const AvatarEntry& entry) const {
    // An answer two hours old (7200 s) is stale without a url, where the limit is 3600 s, and
    // fresh with one, where it is 604800 s.
    const qint64 age = entry.fetchedAt.secsTo(m_services.clock->now());
    return age < (entry.url ? kPhotoLifetime : kNegativeLifetime);
}

// ---- resolving --------------------------------------------------------------------------------

std::optional<QUrl> AvatarStore::resolve(const QString& email, const QString& account) {
    const QString key = email.toLower();
    const auto it = m_entries.constFind(key);
    const bool blocked = m_accountsWithoutPeopleScope.contains(account);
    if (it == m_entries.cend() && !m_inFlight.contains(key) && !m_logged.contains(key)) {
        // Once per address and run: views ask on every redraw.
        m_logged.insert(key);
        DebugLog::log(u"avatars: resolve "_s + logprivacy::address(key) + u" via "_s + account + u" (scopeBlocked="_s +
                      (blocked ? u"true"_s : u"false"_s) + u")"_s);
    }
    const auto photoOf = [](const AvatarEntry& entry) -> std::optional<QUrl> {
        if (!entry.url) return std::nullopt;
        const QUrl url(*entry.url, QUrl::StrictMode);
        if (!url.isValid() || url.isEmpty()) return std::nullopt;
        return url;
    };
    // A fresh negative answer ends here too, with nothing to show and no new look-up until its
    // hour is over.
    if (it != m_entries.cend() && isFresh(*it)) return photoOf(*it);
    if (m_inFlight.contains(key) || blocked) return std::nullopt;

    // Marked now rather than when the timer fires, so a second resolve() of the address in the
    // same turn queues no second fetch.
    m_inFlight.insert(key);
    // On the next turn of the event loop: a view asking while it draws never
    // sees the store change under it.
    const QPointer<AvatarStore> self(this);
    const quint64 generation = m_generation;
    // The generation is captured when the view asks, so a clear() before the timer fires makes
    // fetch() end at once. With the store as context, the timer is dropped if the store goes
    // first.
    QTimer::singleShot(0, this, [self, key, account, generation] {
        async::detach(fetch(self, key, account, generation), lcStore, u"Avatar look-up"_s);
    });
    if (it != m_entries.cend()) return photoOf(*it);
    return std::nullopt;
}

QCoro::Task<std::optional<AvatarStore::Directory>> AvatarStore::loadDirectory(QPointer<AvatarStore> self,
                                                                              QString account) {
    if (!self) co_return std::nullopt;
    if (const auto it = self->m_directories.constFind(account); it != self->m_directories.cend()) {
        // A copy: GCC 12 moves from the operand of co_return, even from the stored directory.
        Directory known = *it;
        co_return known;
    }
    // Every caller of this account waits for the one listing.
    const std::function<QCoro::Task<Directory>(QString)> list = self->m_services.directory;
    async::KeyedSharedOperations<Directory>::Start start = [list, account] { return list(account); };
    const quint64 generation = self->m_generation;
    auto task = self->m_directoryLoads.run(account, std::move(start));
    Directory directory = co_await std::move(task);
    // After a clear() the listing belongs to the old state, and storing it would bring forgotten
    // people back.
    if (!self || self->m_generation != generation) co_return std::nullopt;
    // Several callers can wake from the same listing; the first stores and saves it, the rest find
    // it there.
    if (!self->m_directories.contains(account)) {
        self->m_directories.insert(account, directory);
        self->saveDirectory(account);
    }
    co_return directory;
}

QCoro::Task<> AvatarStore::fetch(QPointer<AvatarStore> self, QString key, QString account, quint64 generation) {
    // Whatever way this ends, the address is free for the next look-up.
    struct Release {
        QPointer<AvatarStore> self;
        QString key;
        quint64 generation;
        ~Release() {
            // The mark goes only if the generation still matches: after a clear() the same address
            // may be in flight again for a newer fetch, whose mark must stay. Views are told
            // because isFetching() has changed.
            if (self && self->m_generation == generation && self->m_inFlight.remove(key)) self->changed();
        }
    } release{self, key, generation};
    const auto current = [&] { return self && self->m_generation == generation; };
    if (!current()) co_return;

    auto scopesTask = self->m_services.grantedScopes(account);
    const QSet<QString> granted = co_await std::move(scopesTask);
    if (!current()) co_return;
    // No entry is written on this way out, so the address stays unanswered; the account's mark is
    // what stops resolve() from asking again until it is lifted.
    if (!granted.intersects(GoogleAuth::photoScopes())) {
        QStringList sorted(granted.cbegin(), granted.cend());
        std::sort(sorted.begin(), sorted.end());
        DebugLog::log(u"avatars: "_s + account + u" lacks People scopes; granted: "_s + sorted.join(u' '));
        self->m_accountsWithoutPeopleScope.insert(account);
        self->changed();
        co_return;
    }

    auto directoryTask = loadDirectory(self, account);
    const std::optional<Directory> directory = co_await std::move(directoryTask);
    if (!current() || !directory) co_return;
    std::optional<PeopleAPI::Match> candidate;
    if (const auto it = directory->constFind(key); it != directory->cend()) candidate = *it;

    // A directory match without a photo still gets a look-up. A hit there replaces the match whole
    // and a miss leaves it, so a name from the directory is kept with the negative answer.
    if (!candidate || !candidate->photoURL) {
        if (!self->m_warmed.contains(account)) {
            // Marked before the wait, so other fetches of the account running meanwhile send no
            // second warm-up.
            self->m_warmed.insert(account);
            auto warm = self->m_services.warmUp(account);
            co_await std::move(warm);
            if (!current()) co_return;
        }
        auto lookupTask = self->m_services.lookup(account, key);
        const std::optional<PeopleAPI::Match> found = co_await std::move(lookupTask);
        if (!current()) co_return;
        if (found) candidate = found;
    }

    const std::optional<QUrl> photo = candidate ? candidate->photoURL : std::nullopt;
    const std::optional<QString> name = candidate ? candidate->name : std::nullopt;
    DebugLog::log(u"avatars: "_s + logprivacy::address(key) + u" via "_s + account + u" → photo="_s +
                  (photo ? logprivacy::link(*photo) : u"none"_s) + u" name="_s + (name ? u"yes"_s : u"-"_s));
    // Stored also when nothing was found: an entry without a url is what keeps the address from
    // being looked up again for an hour.
    AvatarEntry entry;
    if (photo) entry.url = photo->toString(QUrl::FullyEncoded);
    entry.name = name;
    entry.fetchedAt = self->m_services.clock->now();
    self->m_entries.insert(key, entry);
    self->saveEntries();
    self->changed();
}

// ---- the other operations ----------------------------------------------------------------------

void AvatarStore::refresh(const QStringList& emails) {
    // Look-ups under way are not stopped and still store their answers. The removed addresses are
    // looked up when next asked for, which the signal at the end prompts views to do.
    for (const QString& e : emails) m_entries.remove(e.toLower());
    m_accountsWithoutPeopleScope.clear();
    saveEntries();
    changed();
}

void AvatarStore::forget(const QString& account) {
    if (m_accountsWithoutPeopleScope.remove(account)) changed();
}

QCoro::Task<QList<GuestPick>> AvatarStore::directoryPeople(QString account) {
    // Handed to a static coroutine with a QPointer, because a member coroutine would go on using
    // this after a wait even if the store were gone.
    return directoryPeopleImpl(QPointer<AvatarStore>(this), std::move(account));
}

QCoro::Task<QList<GuestPick>> AvatarStore::directoryPeopleImpl(QPointer<AvatarStore> self, QString account) {
    QList<GuestPick> people;
    if (!self) co_return people;
    // A directory already known needs no scope check. Without the scopes the list is empty and the
    // account is not marked, unlike in fetch().
    if (!self->m_directories.contains(account)) {
        auto scopesTask = self->m_services.grantedScopes(account);
        const QSet<QString> granted = co_await std::move(scopesTask);
        if (!self || !granted.intersects(GoogleAuth::photoScopes())) co_return people;
    }
    auto directoryTask = loadDirectory(self, account);
    const std::optional<Directory> directory = co_await std::move(directoryTask);
    if (!directory) co_return people;
    for (auto it = directory->cbegin(); it != directory->cend(); ++it)
        people.append(GuestPick{it.key(), it->name, it->photoURL});
    const Orderings::NameOrder names;
    std::stable_sort(people.begin(), people.end(), [&](const GuestPick& a, const GuestPick& b) {
        return names.less(a.displayName(), b.displayName());
    });
    co_return people;
}

void AvatarStore::clear() {
    // fetch() and loadDirectory() compare this number after their waits, and so does the release
    // of an in-flight mark. The sets emptied below can therefore fill again at once without old
    // work disturbing them.
    ++m_generation;
    m_entries.clear();
    m_inFlight.clear();
    m_warmed.clear();
    m_directories.clear();
    m_accountsWithoutPeopleScope.clear();
    m_logged.clear();
    // A listing under way still ends, but nobody waits for it and its answer is dropped.
    for (const QString& account : m_directoryLoads.keys()) m_directoryLoads.forget(account);
    if (m_services.images) m_services.images->clear();
    changed();
}

// ---- saving ---------------------------------------------------------------------------------------

void AvatarStore::saveEntries() {
    CacheFile file;
    file.entries = m_entries;
    Persistence::save(file, kAvatarsKey);
}

void AvatarStore::saveDirectory(const QString& account) {
    // Merged into the file rather than rewritten from memory: m_directories holds no ages, so
    // writing the other accounts from it would make their copies look newly fetched.
    QHash<QString, SavedDirectory> saved =
        Persistence::load<QHash<QString, SavedDirectory>>(kDirectoriesKey).value_or(QHash<QString, SavedDirectory>{});
    const QDateTime now = m_services.clock->now();
    // An empty directory is not saved: it counts as known for this run, and the next run lists it
    // again.
    if (const auto it = m_directories.constFind(account); it != m_directories.cend() && !it->isEmpty())
        saved.insert(account, SavedDirectory{now, *it});
    saved.removeIf([&](const auto& entry) { return entry.value().fetchedAt.secsTo(now) >= kDirectoryLifetime; });
    Persistence::save(saved, kDirectoriesKey);
}
