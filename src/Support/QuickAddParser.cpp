/*
 * Takes the first date phrase that DateDetector finds in the line, checks that it is not past, and
 * cuts it out to leave the title. A phrase that is past, or whose removal leaves no title, is
 * given back in `unused` with the text unchanged. The overload without a calendar fills in the
 * current calendar and locale and calls the other.
 */
#include "Support/QuickAddParser.h"

#include "Support/Calendar.h"
#include "Support/DateDetector.h"
#include "Support/Fmt.h"

#include <QRegularExpression>
#include <QStringList>

namespace QuickAddParser {
namespace {

// Whether a date phrase names a time of day.
const QRegularExpression& timeWords() {
    // A bare hour does not count: "at 5" has neither am/pm nor minutes, so it leaves hasTime
    // false.
    static const QRegularExpression re(
        QStringLiteral(R"(\d{1,2}(:\d{2})?\s*(am|pm|a\.m\.|p\.m\.)|\d{1,2}:\d{2}|\bnoon\b|\bmidnight\b)"),
        QRegularExpression::CaseInsensitiveOption);
    return re;
}

// Words left hanging at the end once the phrase is cut out: "Call Bob at".
bool isDangler(const QString& word) {
    const QString w = word.toLower();
    return w == u"at" || w == u"on" || w == u"by" || w == u"for" || w == u"due" || w == u"@";
}

// Punctuation (Pc Pd Ps Pe Pi Pf Po), space separators and tabs.
bool isTrimmed(QChar c) { return c.isPunct() || c.category() == QChar::Separator_Space || c == u'\t'; }

QString trimmedTitle(const QString& text) {
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && isTrimmed(text[from])) ++from;
    while (to > from && isTrimmed(text[to - 1])) --to;
    return text.mid(from, to - from);
}

}  // namespace

Result parse(const QString& text, const QDateTime& now, std::optional<int> dayMinute) {
    return parse(text, now, Calendar::current(), Fmt::locale(), dayMinute);
}

Result parse(const QString& text, const QDateTime& now, const Calendar& calendar, const QLocale& locale,
             std::optional<int> dayMinute) {
    Result plain{text, std::nullopt, false, std::nullopt};
    const auto match = DateDetector::firstMatch(text, now, calendar, locale, dayMinute);
    if (!match || !match->date.isValid()) return plain;

    const QStringView phrase = QStringView(text).mid(match->start, match->length);
    const bool hasTime = timeWords().isValid() && timeWords().match(phrase).hasMatch();
    const auto leftInTitle = [&](Unused::Why why) {
        Result left = plain;
        left.unused = Unused{phrase.toString(), why};
        return left;
    };

    // Timed dates are compared as instants, with kLateSeconds of grace. Without a time whole days
    // are compared, so today passes at any hour.
    if (hasTime || dayMinute) {
        if (match->date < now.addSecs(-DateDetector::kLateSeconds)) return leftInTitle(Unused::Why::passed);
    } else if (calendar.startOfDay(match->date) < calendar.startOfDay(now)) {
        return leftInTitle(Unused::Why::passed);
    }

    QString cut = text;
    // The space keeps the words on both sides apart. When "5pm" is cut from "Call Bob at 5pm", the
    // words are Call, Bob and at; the loop below drops "at" and the title is "Call Bob".
    cut.replace(match->start, match->length, QStringLiteral(" "));
    QStringList words;
    qsizetype start = -1;
    // The step at i == size() closes a word that runs to the end.
    for (qsizetype i = 0; i <= cut.size(); ++i) {
        const bool space = i == cut.size() || cut[i].isSpace();
        if (space && start >= 0) {
            words.append(cut.mid(start, i - start));
            start = -1;
        } else if (!space && start < 0) {
            start = i;
        }
    }
    while (!words.isEmpty() && isDangler(words.last())) words.removeLast();

    const QString title = trimmedTitle(words.join(u' '));
    if (title.isEmpty()) return leftInTitle(Unused::Why::alone);
    return Result{title, match->date, hasTime, std::nullopt};
}

}  // namespace QuickAddParser
