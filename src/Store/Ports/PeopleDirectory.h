#pragma once

#include "Models/GuestPick.h"

#include <QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace ports {

// Names and photos of people as the avatar cache knows them, and the company
// directory of an account.
class PeopleDirectory {
public:
    struct Entry {
        std::optional<QString> url;
        std::optional<QString> name;
    };
    virtual ~PeopleDirectory() = default;
    // By lower-cased address.
    virtual QHash<QString, Entry> avatarEntries() const = 0;
    // The account's directory, possibly empty; never throws.
    virtual QCoro::Task<QList<GuestPick>> directoryPeople(QString account) = 0;
    // Moves whenever avatarEntries() may answer differently; none when it cannot tell.
    virtual std::optional<qint64> entriesVersion() const { return std::nullopt; }
    // Drops what is kept of the account's people (a sign-in replaced its grant).
    virtual void forgetAccount(const QString& /*account*/) {}
};

}  // namespace ports
