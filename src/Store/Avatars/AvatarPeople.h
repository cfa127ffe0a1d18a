#pragma once

// The store's people directory over its avatar cache: the names and photos the
// cache knows, and an account's company directory.

#include "Store/Ports/PeopleDirectory.h"

#include <QPointer>

class AvatarStore;

class AvatarPeople final : public ports::PeopleDirectory {
public:
    explicit AvatarPeople(AvatarStore* avatars);

    QHash<QString, Entry> avatarEntries() const override;
    QCoro::Task<QList<GuestPick>> directoryPeople(QString account) override;
    std::optional<qint64> entriesVersion() const override;
    void forgetAccount(const QString& account) override;

private:
    QPointer<AvatarStore> m_avatars;
    // The entries as last converted, with the cache's version then.
    mutable qint64 m_version = -1;
    mutable QHash<QString, Entry> m_entries;
};
