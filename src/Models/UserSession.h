#pragma once

// The user signed in to the product's server.

#include "Models/JsonCodec.h"
#include "Models/SignInProvider.h"

#include <QDateTime>
#include <QString>
#include <QUrl>

#include <cstddef>
#include <optional>

struct UserSession {
    // The account's identifier on the server.
    QString sub;
    QString email;
    // The display name.
    QString name;
    std::optional<QUrl> pictureURL;
    QDateTime signedInAt;
    SignInProvider provider = SignInProvider::password;

    // The letters shown in place of a missing profile photo: the first letters
    // of the first and last words of the name (or e-mail), upper-cased; "?"
    // when there is no word.
    QString initials() const;

    bool operator==(const UserSession&) const = default;

    // Only "sub" is required; a missing "signedInAt" becomes the moment of decoding.
    static UserSession decode(json::ObjectReader& r);
    void encode(json::ObjectWriter& w) const;
};

size_t qHash(const UserSession& session, size_t seed = 0);
