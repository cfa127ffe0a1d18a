/*
 * Pulls dates, times of day, lengths and title matches out of free English text, and turns such
 * values back into short English phrases. The readers are built on mentions() or on
 * case-insensitive patterns, and those that may find nothing return an empty optional rather than
 * a default. The functions keep no state between calls beyond constant tables and compiled
 * patterns. The current day and the time zone are passed in by the caller, so results depend only
 * on the arguments.
 */
#include "AssistantWords.h"

#include <QHash>
#include <QLocale>

#include <algorithm>

namespace devserver::words {

namespace {

QString wu(const char* s) { return QString::fromUtf8(s); }

// The position in the list is the value: numberOf() returns the index, so the order must stay and
// no entry may be skipped.
const QStringList& smallNumbers() {
    static const QStringList numbers{wu("zero"), wu("one"),    wu("two"),   wu("three"), wu("four"),
                                     wu("five"), wu("six"),    wu("seven"), wu("eight"), wu("nine"),
                                     wu("ten"),  wu("eleven"), wu("twelve")};
    return numbers;
}

// "2", "1.5", "two", "a", "an", "a couple of" as a number.
std::optional<double> numberOf(QString word) {
    word = word.simplified().toLower();
    if (word == wu("a") || word == wu("an")) return 1;
    if (word.contains(wu("couple"))) return 2;
    if (const qsizetype at = smallNumbers().indexOf(word); at > 0) return double(at);
    bool ok = false;
    const double n = word.toDouble(&ok);
    return ok ? std::optional(n) : std::nullopt;
}

// Words a title shares with every other one, which name no meeting.
bool tellingWord(const QString& word) {
    static const QStringList common{wu("the"),   wu("and"),  wu("with"),    wu("for"),  wu("our"),
                                    wu("your"),  wu("my"),   wu("meeting"), wu("call"), wu("from"),
                                    wu("about"), wu("into"), wu("this"),    wu("that")};
    if (common.contains(word)) return false;
    const bool digit = std::any_of(word.cbegin(), word.cend(), [](QChar c) { return c.isDigit(); });
    // A digit lets short words through: "q3" counts, while "hr" is dropped.
    return digit || word.size() >= 3;
}

}  // namespace

QRegularExpression pattern(const char* utf8) {
    return QRegularExpression(QString::fromUtf8(utf8), QRegularExpression::CaseInsensitiveOption |
                                                           QRegularExpression::UseUnicodePropertiesOption);
}

// The phrase is escaped, so its characters match literally, including spaces: two spaces in the
// text do not match one in the phrase.
bool mentions(const QString& text, const QString& phrase) {
    // Word edges that also hold beside a sign ("1:1", "stand-up", "c++").
    const QRegularExpression re(
        wu("(?<![\\w])") + QRegularExpression::escape(phrase) + wu("(?![\\w])"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    return re.match(text).hasMatch();
}

bool mentionsAny(const QString& text, std::initializer_list<const char*> phrases) {
    return std::any_of(phrases.begin(), phrases.end(), [&](const char* p) { return mentions(text, wu(p)); });
}

std::optional<QDate> namedDay(const QString& text, const QDate& today) {
    if (mentions(text, wu("tomorrow"))) return today.addDays(1);
    if (mentions(text, wu("yesterday"))) return today.addDays(-1);
    if (mentionsAny(text, {"today", "tonight"})) return today;
    // Monday comes first to agree with QDate::dayOfWeek(), where Monday is 1. With two weekdays in
    // the text, the earlier one in this list wins, not the earlier one in the text.
    static const char* const names[] = {"monday", "tuesday", "wednesday", "thursday", "friday", "saturday", "sunday"};
    for (int i = 0; i < 7; ++i)
        if (mentions(text, wu(names[i]))) {
            // The + 7 keeps the left side of % from going negative. On a Wednesday (3), "monday"
            // gives (0 + 1 - 3 + 7) % 7 = 5 days ahead. The weekday of today itself gives 0, which
            // becomes a full week.
            int ahead = (i + 1 - today.dayOfWeek() + 7) % 7;
            if (ahead == 0) ahead = 7;
            return today.addDays(ahead);
        }
    return std::nullopt;
}

// Returns the start and end hour on the 24-hour clock; morning wins if both are named.
std::optional<std::pair<int, int>> partOfDay(const QString& text) {
    if (mentions(text, wu("morning"))) return std::make_pair(9, 12);
    if (mentions(text, wu("afternoon"))) return std::make_pair(12, 18);
    return std::nullopt;
}

// Result is in minutes. The checks run from the most specific wording to the plainest, because the
// hours pattern would also match inside the longer phrases.
std::optional<int> length(const QString& text) {
    // The outer parentheses are group 1 in both patterns built from this, which captured(1) below
    // relies on. Groups inside it must stay non-capturing.
    static const QString number =
        wu(R"((\d+(?:\.\d+)?|an?|one|two|three|four|five|six|seven|eight|nine|ten|eleven|twelve|a\s+couple\s+of))");
    static const QRegularExpression andAHalf =
        pattern((wu(R"(\b)") + number + wu(R"(\s+and\s+a\s+half\s+hours?\b)")).toUtf8().constData());
    static const QRegularExpression hours =
        pattern((wu(R"(\b)") + number + wu(R"(\s*(?:h|hrs?|hours?)\b)")).toUtf8().constData());
    static const QRegularExpression minutes = pattern(
        R"(\b(\d{1,3}|five|ten|fifteen|twenty|thirty|forty|forty[- ]five|fifty|sixty|ninety)\s*(?:mins?|minutes?)\b)");
    static const QHash<QString, int> minuteWords{{wu("five"), 5},        {wu("ten"), 10},        {wu("fifteen"), 15},
                                                 {wu("twenty"), 20},     {wu("thirty"), 30},     {wu("forty"), 40},
                                                 {wu("forty-five"), 45}, {wu("forty five"), 45}, {wu("fifty"), 50},
                                                 {wu("sixty"), 60},      {wu("ninety"), 90}};
    // "two and a half hours" gives 2 * 60 + 30 = 150.
    if (const auto m = andAHalf.match(text); m.hasMatch())
        if (const auto n = numberOf(m.captured(1))) return int(*n * 60) + 30;
    // This and the next check must precede the hours pattern, which would find "an hour" in "an
    // hour and a half" or "half an hour" and answer 60.
    if (mentions(text, wu("hour and a half"))) return 90;
    if (mentionsAny(text, {"half an hour", "half hour", "half-hour"})) return 30;
    std::optional<int> total;
    qsizetype hoursEnd = -1;
    if (const auto m = hours.match(text); m.hasMatch())
        if (const auto n = numberOf(m.captured(1))) {
            // Fractions work too: "1.5 hours" gives 90. Any part of a minute is cut off.
            total = int(*n * 60);
            hoursEnd = m.capturedEnd(0);
        }
    if (const auto m = minutes.match(text); m.hasMatch()) {
        const QString word = m.captured(1).toLower();
        const int n = minuteWords.contains(word) ? minuteWords.value(word) : word.toInt();
        // "1 hour 30 minutes" adds up; minutes named apart from the hours stand alone.
        if (total && m.capturedStart(0) >= hoursEnd && m.capturedStart(0) - hoursEnd <= 6) return *total + n;
        if (!total) return n;
    }
    return total;
}

// Returns minutes since midnight: "at 3pm" gives 15 * 60 = 900 and "my 14:30" gives 870. A bare
// number is not enough; it needs minutes or am/pm.
std::optional<int> namedTime(const QString& text) {
    static const QRegularExpression re = pattern(R"(\b(?:my|the|at)\s+(\d{1,2})(?::(\d{2}))?\s*(am|pm)?(?!\w))");
    const auto m = re.match(text);
    if (!m.hasMatch()) return std::nullopt;
    int hour = m.captured(1).toInt();
    const int minute = m.captured(2).isEmpty() ? 0 : m.captured(2).toInt();
    const QString half = m.captured(3).toLower();
    if (m.captured(2).isEmpty() && half.isEmpty()) return std::nullopt;  // "my 2 tasks"
    // Checked before the am/pm shift, while the hour is still as written, so "13pm" and "0am" are
    // refused.
    if (hour > 23 || minute > 59 || (!half.isEmpty() && (hour < 1 || hour > 12))) return std::nullopt;
    if (half == wu("pm") && hour < 12) hour += 12;
    // 12 am is hour 0, while 12 pm is left at 12 by the line above.
    if (half == wu("am") && hour == 12) hour = 0;
    return hour * 60 + minute;
}

// The full title scores 100; otherwise each distinct telling word found in the text adds 1. For
// the title "Weekly sync with Ana", the text "move the sync with Ana" scores 2, since "with" is
// not counted.
int titleScore(const QString& text, const QString& title) {
    const QString whole = title.simplified();
    if (whole.isEmpty()) return 0;
    if (mentions(text, whole)) return 100;
    int score = 0;
    static const QRegularExpression edges(wu(R"(^[^\w]+|[^\w]+$)"), QRegularExpression::UseUnicodePropertiesOption);
    QStringList seen;
    for (QString word : whole.toLower().split(u' ', Qt::SkipEmptyParts)) {
        // Strips punctuation from the ends only, so "(1:1)" becomes "1:1" and keeps its colon.
        word.remove(edges);
        if (word.isEmpty() || seen.contains(word) || !tellingWord(word)) continue;
        seen.append(word);
        if (mentions(text, word)) ++score;
    }
    return score;
}

// Cuts at the first space, then at the first dot: "Dana.Smith" gives "dana".
QString firstName(const QString& name) { return name.trimmed().section(u' ', 0, 0).section(u'.', 0, 0).toLower(); }

QString spokenClock(const QTime& time) {
    // Hours 0 and 12 both read as 12: 00:05 becomes "12:05 am" and 15:00 becomes "3 pm".
    const int hour12 = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
    const QString suffix = time.hour() < 12 ? wu("am") : wu("pm");
    return time.minute() == 0 ? QString::number(hour12) + u' ' + suffix
                              : QString::number(hour12) + u':' +
                                    QString::number(time.minute()).rightJustified(2, u'0') + u' ' + suffix;
}

QString dayWords(const QDate& date, const QDate& today) {
    if (date == today) return wu("today");
    if (date == today.addDays(1)) return wu("tomorrow");
    if (date == today.addDays(-1)) return wu("yesterday");
    // The C locale keeps the day name English whatever the system language is.
    return QLocale::c().dayName(date.dayOfWeek(), QLocale::LongFormat);
}

QString hm(const QDateTime& t, const QTimeZone& zone) { return t.toTimeZone(zone).toString(wu("HH:mm")); }

QString dayHm(const QDateTime& t, const QTimeZone& zone) {
    return QLocale::c().toString(t.toTimeZone(zone), wu("ddd HH:mm"));
}

QString span(const QDateTime& start, const QDateTime& end, const QTimeZone& zone) {
    // Days are compared after conversion to the zone, since the same two instants can share a day
    // in one zone and not in another. A shared day is written once, "Mon 09:00–10:00"; otherwise
    // both are, "Mon 23:00 – Tue 01:00".
    if (start.toTimeZone(zone).date() == end.toTimeZone(zone).date() || end == start)
        return dayHm(start, zone) + wu("–") + hm(end, zone);
    return dayHm(start, zone) + wu(" – ") + dayHm(end, zone);
}

// Compact form: 45 gives "45 min", 120 gives "2 h" and 90 gives "1 h 30 min".
QString duration(qint64 minutes) {
    if (minutes < 60) return QString::number(minutes) + wu(" min");
    const QString hours = QString::number(minutes / 60) + wu(" h");
    return minutes % 60 == 0 ? hours : hours + u' ' + QString::number(minutes % 60) + wu(" min");
}

QString lengthWords(int minutes) {
    const int h = minutes / 60, m = minutes % 60;
    const QString hours = h == 1 ? wu("1 hour") : QString::number(h) + wu(" hours");
    // Exactly 60 reads "an hour", but 90 reads "1 hour 30 minutes".
    if (m == 0) return h == 1 ? wu("an hour") : hours;
    const QString mins = QString::number(m) + wu(" minutes");
    return h == 0 ? mins : hours + u' ' + mins;
}

QString list(const QStringList& items) {
    // value(0) returns an empty string for an empty list, where first() would be invalid.
    if (items.size() <= 1) return items.value(0);
    return QStringList(items.mid(0, items.size() - 1)).join(wu(", ")) + wu(" and ") + items.last();
}

QString quoted(const QString& text, int max) {
    QString s = text.simplified();
    // One character is given up for the ellipsis, so the text stays within max; the quotation
    // marks come on top of that.
    if (s.size() > max) s = s.left(max - 1).trimmed() + wu("…");
    return wu("“") + s + wu("”");
}

}  // namespace devserver::words
