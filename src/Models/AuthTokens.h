#pragma once

#include "Models/JsonCodec.h"

#include <QDateTime>
#include <QString>

// The product account's tokens. Kept in the Keychain as JSON with the default
// date form (seconds since 2001-01-01); never logged.
struct AuthTokens {
    QString accessToken;
    QString refreshToken;
    // When the access token expires.
    QDateTime expiresAt;

    bool operator==(const AuthTokens&) const = default;

    static AuthTokens decode(json::ObjectReader& r);
    void encode(json::ObjectWriter& w) const;
};
