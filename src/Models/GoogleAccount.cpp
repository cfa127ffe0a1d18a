/*
 * Stores a connected calendar account as JSON, restores it and hashes it. Decoding supplies
 * defaults for all but the e-mail and the picture, and encoding writes the same seven keys.
 */
#include "Models/GoogleAccount.h"

#include "Models/RecordHash.h"

using namespace Qt::StringLiterals;

GoogleAccount GoogleAccount::decode(json::ObjectReader& r) {
    GoogleAccount a;
    a.email = r.required<QString>("email"_L1);
    a.name = r.value<QString>("name"_L1, QString());
    a.pictureURL = r.optional<QUrl>("pictureURL"_L1);
    a.isEnabled = r.value<bool>("isEnabled"_L1, true);
    // The fallback is a callable, so the clock is not read just to pass an argument, and the time
    // comes from the decoder.
    a.addedAt = r.valueOr<QDateTime>("addedAt"_L1, [&r] { return r.decoder().now(); });
    a.needsReauth = r.value<bool>("needsReauth"_L1, false);
    // An entry without a provider is taken as a Google account.
    a.provider = r.value<CalendarProvider>("provider"_L1, CalendarProvider::google);
    return a;
}

void GoogleAccount::encode(json::ObjectWriter& w) const {
    w.put("email"_L1, email);
    w.put("name"_L1, name);
    w.put("pictureURL"_L1, pictureURL);
    w.put("isEnabled"_L1, isEnabled);
    w.put("addedAt"_L1, addedAt);
    w.put("needsReauth"_L1, needsReauth);
    w.put("provider"_L1, provider);
}

size_t qHash(const GoogleAccount& a, size_t seed) {
    return recordhash::combine(seed, a.email, a.name, a.pictureURL, a.isEnabled, a.addedAt, a.needsReauth, a.provider);
}
