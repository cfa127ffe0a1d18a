/*
 * Derives a user's initials and carries the session to and from JSON and into a hash. Decoding and
 * encoding use the same keys, so a new field has to be added to both, and to the hash if equal
 * sessions are to be told apart by it.
 */
#include "Models/UserSession.h"
#include "Support/Characters.h"

#include "Models/RecordHash.h"

#include <QStringList>
#include <QTextBoundaryFinder>

using namespace Qt::StringLiterals;

QString UserSession::initials() const {
    // A name of spaces only is not empty: it is split like any other and gives "?".
    const QString& source = name.isEmpty() ? email : name;
    // Skipping empty parts keeps doubled or outer spaces from yielding blank words: " ann marie
    // lee " gives ann, marie, lee and so "AL". An e-mail without spaces is one word and gives one
    // letter.
    const QStringList words = source.split(u' ', Qt::SkipEmptyParts);
    if (words.isEmpty()) return u"?"_s;
    QString out = Characters::first(words.first());
    if (words.size() >= 2) out += Characters::first(words.last());
    return out.toUpper();
}

UserSession UserSession::decode(json::ObjectReader& r) {
    UserSession s;
    s.sub = r.required<QString>("sub"_L1);
    s.email = r.value<QString>("email"_L1, QString());
    s.name = r.value<QString>("name"_L1, QString());
    s.pictureURL = r.optional<QUrl>("pictureURL"_L1);
    s.signedInAt = r.valueOr<QDateTime>("signedInAt"_L1, [&r] { return r.decoder().now(); });
    s.provider = r.value<SignInProvider>("provider"_L1, SignInProvider::password);
    return s;
}

void UserSession::encode(json::ObjectWriter& w) const {
    w.put("sub"_L1, sub);
    w.put("email"_L1, email);
    w.put("name"_L1, name);
    w.put("pictureURL"_L1, pictureURL);
    w.put("signedInAt"_L1, signedInAt);
    w.put("provider"_L1, provider);
}

size_t qHash(const UserSession& s, size_t seed) {
    return recordhash::combine(seed, s.sub, s.email, s.name, s.pictureURL, s.signedInAt, s.provider);
}
