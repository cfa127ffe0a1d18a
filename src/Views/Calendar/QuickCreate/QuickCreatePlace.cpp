#include "Views/Calendar/QuickCreate/QuickCreatePlace.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace qcrules {
namespace {

const QRegularExpression& placePattern() {
    static const QRegularExpression re(
        u"\\s+(?:at|@)\\s+(?!\\d)([^,]+?)\\s*$"_s,
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    return re;
}

// Blanks, line breaks and punctuation.
QString rulesTrimPlace(const QString& s) {
    auto trimmed = [](QChar c) { return c.isSpace() || c.isPunct(); };
    qsizetype from = 0;
    qsizetype to = s.size();
    while (from < to && trimmed(s[from])) ++from;
    while (to > from && trimmed(s[to - 1])) --to;
    return s.mid(from, to - from);
}

}  // namespace

QString trimBlanks(const QString& text) {
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && blank(text[from])) ++from;
    while (to > from && blank(text[to - 1])) --to;
    return text.mid(from, to - from);
}

PlaceSplit splitPlace(const QString& text) {
    // Neither the place nor the "at" before it holds a comma, so the search
    // starts after the last one: the same match, without trying every "at"
    // before it against the rest of the line (seconds on a long pasted line).
    const qsizetype from = text.lastIndexOf(u',') + 1;
    const QRegularExpressionMatch m = placePattern().match(text, from);
    if (!m.hasMatch()) return {text, std::nullopt};
    const QString place = rulesTrimPlace(m.captured(1));
    if (place.isEmpty()) return {text, std::nullopt};
    QString rest = text;
    rest.remove(m.capturedStart(0), m.capturedLength(0));
    return {trimBlanks(rest), place};
}

}  // namespace qcrules
