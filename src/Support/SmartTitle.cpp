/*
 * Reduces an event title to the other people in it. clean() collapses white space, lets the
 * boilerplate patterns capture the people part, splits that or the whole title at the separators,
 * and drops the pieces isOwn() matches against the keys from selfNames(). Names and pieces both go
 * through normalised(), so they compare alike. The patterns and separators are function statics,
 * built on first use and only read afterwards.
 */
#include "Support/SmartTitle.h"
#include "Support/Characters.h"

#include <QRegularExpression>
#include <QSet>
#include <QTextBoundaryFinder>

#include <array>
#include <optional>
#include <utility>

namespace SmartTitle {

namespace {

// Each has one capture group: the people part of the title.
const std::array<QRegularExpression, 2>& boilerplate() {
    // The first pattern needs a leading duration, and its lazy middle stops at the first "with" or
    // "between": "30 min chat with Ann and Bob" captures "Ann and Bob". The second needs one of
    // its words right before "with" or "between", as in "Call with Ann".
    static const std::array<QRegularExpression, 2> expressions = [] {
        const auto options = QRegularExpression::UseUnicodePropertiesOption;
        std::array<QRegularExpression, 2> list{
            QRegularExpression(
                QStringLiteral(
                    R"((?i)^\d+\s*(?:min|mins|minute|minutes|hr|hrs|hour|hours)\b.*?\b(?:between|with)\s+(.+)$)"),
                options),
            QRegularExpression(
                QStringLiteral(
                    R"((?i)^(?:meeting|call|chat|appointment|video call|phone call|zoom)\s+(?:between|with)\s+(.+)$)"),
                options),
        };
        // Compile now so that concurrent first matches share a finished pattern.
        for (auto& re : list) re.optimize();
        return list;
    }();
    return expressions;
}

const QRegularExpression& trailingDetail() {
    static const QRegularExpression re = [] {
        QRegularExpression r(QStringLiteral(R"(\s*\(.*\)$)"), QRegularExpression::UseUnicodePropertiesOption);
        r.optimize();
        return r;
    }();
    return re;
}

// Tried in this order, literally and case-sensitively.
const QStringList& separators() {
    static const QStringList list{QStringLiteral(" <> "), QStringLiteral(" <-> "), QStringLiteral(" / "),
                                  QStringLiteral(" | "),  QStringLiteral(" x "),   QStringLiteral(" X "),
                                  QStringLiteral(" & "),  QStringLiteral(" and "), QStringLiteral(", ")};
    return list;
}

QString collapseWhiteSpace(const QString& s) {
    QStringList pieces;
    QString current;
    for (const QChar c : s) {
        if (c.isSpace()) {
            if (!current.isEmpty()) pieces.push_back(std::exchange(current, {}));
        } else {
            current += c;
        }
    }
    if (!current.isEmpty()) pieces.push_back(current);
    return pieces.join(u' ');
}

// Lower case, ".", "_" and "-" as spaces, single spaces.
QString normalised(const QString& s) {
    QString t = s.toLower();
    t.replace(u'.', u' ').replace(u'_', u' ').replace(u'-', u' ');
    return t.split(u' ', Qt::SkipEmptyParts).join(u' ');
}

// An e-mail address counts by what precedes its "@", so "ann.lee" there gives the keys "ann lee"
// and "ann". A one-character first word gets no key of its own: "a.lee" gives just "a lee".
QSet<QString> selfNames(const QStringList& me) {
    QSet<QString> names;
    for (const QString& text : me) {
        const QStringList pieces = text.split(u'@', Qt::SkipEmptyParts);
        const QString key = normalised(pieces.isEmpty() ? text : pieces.first());
        if (key.isEmpty()) continue;
        names.insert(key);
        const QString first = key.section(u' ', 0, 0);
        if (Characters::count(first) >= 2) names.insert(first);
    }
    return names;
}

// Each separator cuts the pieces the earlier ones left, so mixed titles come fully apart: "Ann <>
// Bob, Cy" gives "Ann", "Bob" and "Cy". Blank pieces are dropped.
QStringList split(const QString& text) {
    QStringList parts{text};
    for (const QString& separator : separators()) {
        QStringList next;
        for (const QString& part : std::as_const(parts)) next += part.split(separator);
        parts = std::move(next);
    }
    QStringList out;
    for (const QString& part : std::as_const(parts)) {
        qsizetype b = 0;
        qsizetype e = part.size();
        while (b < e && (part[b] == u' ' || part[b] == u'\t')) ++b;
        while (e > b && (part[e - 1] == u' ' || part[e - 1] == u'\t')) --e;
        if (e > b) out.push_back(part.mid(b, e - b));
    }
    return out;
}

// With the keys "ann lee" and "ann", "Ann Lee (Sales)" loses its bracket and matches whole, "Ann
// L." matches as "ann" plus an initial, and "Ann Li" does not match.
bool isOwn(const QString& part, const QSet<QString>& names) {
    QString withoutDetail = part;
    withoutDetail.replace(trailingDetail(), QString());
    const QString key = normalised(withoutDetail);
    if (names.contains(key)) return true;
    // A first name followed by an initial.
    const QStringList words = key.split(u' ');
    return words.size() == 2 && Characters::count(words[1]) == 1 && names.contains(words[0]);
}

}  // namespace

QString clean(const QString& title, const QStringList& me) {
    const QString collapsed = collapseWhiteSpace(title);
    if (collapsed.isEmpty()) return title;
    const QSet<QString> names = selfNames(me);

    std::optional<QString> captured;
    for (const QRegularExpression& re : boilerplate()) {
        if (!re.isValid()) continue;
        const QRegularExpressionMatch m = re.match(collapsed);
        if (m.hasMatch()) {
            captured = m.captured(1);
            break;
        }
    }

    const QStringList parts = split(captured ? *captured : collapsed);
    if (!captured && parts.size() < 2) return collapsed;

    QStringList kept;
    for (const QString& part : parts)
        if (!isOwn(part, names)) kept.push_back(part);

    if (!captured) {
        // Joining would turn other separators into commas, so it happens only when a name was
        // dropped and someone is left: for Ann, "Ann <> Bob" becomes "Bob", while "Bob <> Cy"
        // stays as written.
        if (kept.size() == parts.size() || kept.isEmpty()) return collapsed;
        return kept.join(QStringLiteral(", "));
    }
    // The boilerplate goes even when the user alone is named: for Ann, "Call with Ann" becomes
    // "Ann", never an empty title.
    if (kept.isEmpty()) return *captured;
    return kept.join(QStringLiteral(", "));
}

}  // namespace SmartTitle
