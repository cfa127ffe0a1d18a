/*
 * Derives short display and spoken texts from names, addresses, help texts and minutes. The
 * functions are pure: each builds its result from its arguments and keeps nothing between calls.
 * Initials are cut by whole graphemes, and the variant for people adds the fallbacks on top of the
 * plain one.
 */
#include "Support/Kit/KitText.h"

#include "Support/Kit/Palettes.h"

#include <QTextBoundaryFinder>

using namespace Qt::Literals::StringLiterals;

namespace kit::KitText {

namespace {
// The first user-perceived character of a non-empty text.
QString firstGrapheme(QStringView text) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.toString());
    // Whole graphemes keep a letter and its combining accent together; cutting one UTF-16 unit
    // would split them.
    const qsizetype end = finder.toNextBoundary();
    return text.left(end > 0 ? end : 1).toString();
}
}  // namespace

QString initials(QStringView name) {
    QString out;
    int parts = 0;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= name.size() && parts < 2; ++i) {
        const bool boundary = i == name.size() || name[i] == u' ' || name[i] == u'.' || name[i] == u'@';
        if (!boundary) continue;
        // Separators in a row or at the start leave an empty part, which is not counted.
        if (i > start) {
            out += firstGrapheme(name.mid(start, i - start));
            ++parts;
        }
        start = i + 1;
    }
    return out.toUpper();
}

QString personInitials(QStringView name, QStringView email) {
    // A name of blanks is not empty, so it is used, yields no initials and ends as "?" even when
    // there is an address.
    const QString out = initials(name.isEmpty() ? email : name);
    return out.isEmpty() ? u"?"_s : out;
}

int hueIndex(QStringView email) {
    const QByteArray bytes = email.toString().toLower().toUtf8();
    return int(AvatarPalette::hash(bytes) % 4u);
}

QString iconButtonLabel(QStringView symbolName, QStringView help) {
    if (help.isEmpty()) return symbolName.toString();
    // The first " (" cuts the text: "Undo (Ctrl+Z)" becomes "Undo".
    const qsizetype hint = help.indexOf(u" ("_s);
    return (hint < 0 ? help : help.left(hint)).toString();
}

// 59 gives "59m", 120 gives "2h" and 125 gives "2h 5m", without a leading zero.
QString shortDuration(int minutes) {
    if (minutes < 60) return QString::number(minutes) + u'm';
    const int hours = minutes / 60, rest = minutes % 60;
    if (rest == 0) return QString::number(hours) + u'h';
    return u"%1h %2m"_s.arg(hours).arg(rest);
}

QString spokenParts(const QStringList& parts) {
    QStringList kept;
    for (const QString& part : parts)
        if (const QString text = part.trimmed(); !text.isEmpty()) kept << text;
    return kept.join(u", "_s);
}

}  // namespace kit::KitText
