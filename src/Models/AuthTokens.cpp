/*
 * Maps the token record to and from JSON under three keys, all of them required on reading; the
 * reader or writer passed in settles the form of the date.
 */
#include "Models/AuthTokens.h"

using namespace Qt::StringLiterals;

AuthTokens AuthTokens::decode(json::ObjectReader& r) {
    AuthTokens t;
    t.accessToken = r.required<QString>("accessToken"_L1);
    t.refreshToken = r.required<QString>("refreshToken"_L1);
    t.expiresAt = r.required<QDateTime>("expiresAt"_L1);
    return t;
}

void AuthTokens::encode(json::ObjectWriter& w) const {
    w.put("accessToken"_L1, accessToken);
    w.put("refreshToken"_L1, refreshToken);
    w.put("expiresAt"_L1, expiresAt);
}
