#pragma once

#include <QHashFunctions>
#include <QString>
#include <QUrl>

#include <optional>

// A person offered or chosen as a guest. Not stored.
struct GuestPick {
    QString email;  // as found
    std::optional<QString> name;
    std::optional<QUrl> photoURL;

    // Identity in lists: the e-mail lower-cased. Equality compares the e-mail
    // exactly, so two picks differing only in letter case are unequal values.
    QString id() const { return email.toLower(); }
    // The name, or one made from the e-mail as for an event guest without a name.
    QString displayName() const;

    bool operator==(const GuestPick&) const = default;
};

size_t qHash(const GuestPick& pick, size_t seed = 0);
