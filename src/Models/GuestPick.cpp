#include "Models/GuestPick.h"

#include "Models/RecordHash.h"

#include <QRegularExpression>

namespace {

// First character of each blank-separated word upper case, the rest lower case.
QString capitalized(const QString& text) {
    QString out;
    out.reserve(text.size());
    bool wordStart = true;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype len = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString ch = text.mid(i, len);
        if (ch.at(0).isSpace()) {
            out += ch;
            wordStart = true;
        } else {
            out += wordStart ? ch.toUpper() : ch.toLower();
            wordStart = false;
        }
        i += len;
    }
    return out;
}

}  // namespace

QString displayNameFromEmail(const QString& email) {
    const QStringList atPieces = email.split(u'@', Qt::SkipEmptyParts);
    const QString local = atPieces.isEmpty() ? email : atPieces.first();
    static const QRegularExpression separators(QStringLiteral("[._-]"));
    QStringList words = local.split(separators, Qt::SkipEmptyParts);
    for (QString& w : words) w = capitalized(w);
    return words.join(u' ');
}

QString GuestPick::displayName() const {
    if (name && !name->isEmpty()) return *name;
    return displayNameFromEmail(email);
}

size_t qHash(const GuestPick& p, size_t seed) {
    return qHashMulti(seed, p.email, qHashOptional(p.name), qHashOptional(p.photoURL));
}
