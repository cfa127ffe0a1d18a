/*
 * Presents the avatar cache as a people directory, answers empty once the cache object is gone,
 * and converts the entries again only after the cache's version has moved.
 */
#include "Store/Avatars/AvatarPeople.h"

#include "Store/Avatars/AvatarStore.h"

AvatarPeople::AvatarPeople(AvatarStore* avatars) : m_avatars(avatars) {}

QHash<QString, ports::PeopleDirectory::Entry> AvatarPeople::avatarEntries() const {
    if (!m_avatars) return {};
    // The first call converts whatever the cache holds: m_version starts at -1, while the cache
    // counts up from 0.
    if (m_version != m_avatars->version()) {
        m_entries.clear();
        const auto& entries = m_avatars->entries();
        m_entries.reserve(entries.size());
        for (auto it = entries.cbegin(); it != entries.cend(); ++it)
            m_entries.insert(it.key(), Entry{it->url, it->name});
        m_version = m_avatars->version();
    }
    return m_entries;
}

QCoro::Task<QList<GuestPick>> AvatarPeople::directoryPeople(QString account) {
    if (!m_avatars) co_return QList<GuestPick>();
    co_return co_await m_avatars->directoryPeople(std::move(account));
}

std::optional<qint64> AvatarPeople::entriesVersion() const {
    if (!m_avatars) return std::nullopt;
    return m_avatars->version();
}

void AvatarPeople::forgetAccount(const QString& account) {
    if (m_avatars) m_avatars->forget(account);
}
