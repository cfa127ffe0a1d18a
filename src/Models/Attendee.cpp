/*
 * Derives a guest's shown name and colour from the stored fields and carries the guest to and from
 * JSON. Both derived values are worked out afresh on each call; nothing is cached. decode and
 * encode use the same seven keys, and qHash covers the fields that equality compares, so a new
 * field has to be added in all three places.
 */
#include "Models/Attendee.h"

#include "Models/RecordHash.h"

#include <QRegularExpression>
#include <QStringList>

#include <cstdint>

using namespace Qt::StringLiterals;

namespace {

// First letter of each word upper case, the rest lower case; words are
// separated by white space.
QString capitalized(const QString& text) {
    QString out;
    out.reserve(text.size());
    bool atWordStart = true;
    // Whole code points are used so that a letter stored as two UTF-16 units is not split before
    // its case changes.
    const QList<uint> codePoints = text.toUcs4();
    for (uint cp : codePoints) {
        const QString ch = QString::fromUcs4(reinterpret_cast<const char32_t*>(&cp), 1);
        if (QChar::isSpace(char32_t(cp))) {
            out += ch;
            atWordStart = true;
            continue;
        }
        // The first character of a word takes the upper case even if it is a digit, so "3RD"
        // becomes "3rd".
        out += atWordStart ? ch.toUpper() : ch.toLower();
        atWordStart = false;
    }
    return out;
}

}  // namespace

QString Attendee::displayName() const {
    if (name && !name->isEmpty()) return *name;
    // Empty pieces are dropped, so "@x.com" yields "x.com"; the whole e-mail stands in only when
    // no piece is left.
    const QStringList atPieces = email.split(u'@', Qt::SkipEmptyParts);
    const QString local = atPieces.isEmpty() ? email : atPieces.first();
    static const QRegularExpression separators(u"[._-]"_s);
    const QStringList words = local.split(separators, Qt::SkipEmptyParts);
    QStringList shown;
    shown.reserve(words.size());
    for (const QString& word : words) shown.append(capitalized(word));
    return shown.join(u' ');
}

QColor Attendee::avatarColor() const {
    // 32-bit FNV-1a over the lower-cased address's UTF-8 bytes.
    uint32_t hash = 2166136261u;
    for (const char byte : email.toLower().toUtf8()) {
        // The XOR comes before the multiplication, which wraps at 32 bits; changing either the
        // order or the constants would give existing guests new colours.
        hash ^= uint8_t(byte);
        hash *= 16777619u;
    }
    // The remainder keeps the hue below 1: a remainder of 270 gives 0.75. Saturation and value are
    // fixed, so guests differ in hue alone.
    const double hue = double(hash % 360) / 360.0;
    return QColor::fromHsvF(float(hue), 0.45f, 0.72f, 1.0f);
}

Attendee Attendee::decode(json::ObjectReader& r) {
    Attendee a;
    // The same guests and answers come back on event after event.
    a.email = r.requiredShared("email"_L1);
    a.name = r.optionalShared("name"_L1);
    a.responseStatus = r.requiredShared("responseStatus"_L1);
    a.isSelf = r.required<bool>("isSelf"_L1);
    a.isOrganizer = r.required<bool>("isOrganizer"_L1);
    a.isOptional = r.required<bool>("isOptional"_L1);
    a.isResource = r.required<bool>("isResource"_L1);
    return a;
}

void Attendee::encode(json::ObjectWriter& w) const {
    w.put("email"_L1, email);
    w.put("name"_L1, name);
    w.put("responseStatus"_L1, responseStatus);
    w.put("isSelf"_L1, isSelf);
    w.put("isOrganizer"_L1, isOrganizer);
    w.put("isOptional"_L1, isOptional);
    w.put("isResource"_L1, isResource);
}

size_t qHash(const Attendee& a, size_t seed) {
    return recordhash::combine(seed, a.email, a.name, a.responseStatus, a.isSelf, a.isOrganizer, a.isOptional,
                               a.isResource);
}
