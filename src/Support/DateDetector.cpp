/*
 * Finds the first phrase in a text that names a day, a time or both, and gives its place, length
 * and instant. firstMatch() goes through the spots where a phrase can begin and tries
 * Scanner::matchAt() at each. The readers below it take an index and return what they read with
 * the index just past it, or nothing, so another reading can be tried from the same index. Day and
 * time are read separately, joined in dayAtMinute() and turned into instants by Calendar.
 */
#include "Support/DateDetector.h"

#include "Support/Calendar.h"

#include <QDate>
#include <QTime>

#include <algorithm>
#include <array>
#include <string_view>

namespace DateDetector {
namespace {

// Also the time of a day phrase that brings none, when the caller gives no dayMinute.
constexpr int kNoonMinutes = 12 * 60;
constexpr int kTonightMinutes = 20 * 60;
// Times before this belong to the night that follows the evening, not to its morning.
constexpr int kSmallHoursEnd = 6 * 60;

// Letters of any script count, so a phrase word with an accented letter stuck to it is not a whole
// word.
bool isWordChar(QChar c) { return c.isLetterOrNumber(); }
// A line break is not a blank, so a phrase does not run over one: "fri" at the end of a line is
// matched without the "1pm" on the next.
bool isBlank(QChar c) { return c == u' ' || c == u'\t' || c == QChar(0x00A0); }
// ASCII digits only. Digits of other scripts pass the isDigit() test in firstMatch(), but nothing
// is read from them here.
int digitValue(QChar c) { return (c >= u'0' && c <= u'9') ? c.unicode() - u'0' : -1; }

// The day a phrase names, with the time of day it brings when it brings one.
struct DayPart {
    // Index just past the phrase; a match's length is this less its start.
    qsizetype end = 0;
    QDate day;
    std::optional<int> minute;       // "tonight"
    std::optional<QDateTime> exact;  // "in 2 days": an instant of its own
    bool weekday = false;            // "fri", "this fri": next week's once its time has passed
    // Lets dayAtMinute() move small hours to the following date.
    bool tonight = false;
};

// A clock time, in minutes of the day; 1440 is the midnight that ends the day.
struct TimePart {
    qsizetype end = 0;
    int minute = 0;
};

// State of one scan over one text. It refers to the caller's now, calendar, locale and characters,
// so it must not outlive the call that made it. firstMatch() fills it by position, so the order of
// the first fields matters.
struct Scanner {
    QStringView text;
    const QDateTime& now;
    const Calendar& calendar;
    const QLocale& locale;
    std::optional<int> dayMinute;
    // The date of now in the calendar's zone, which need not be the UTC date.
    QDate today;
    // This and twelveHour stay empty until a slash date or a time without am or pm first needs the
    // locale's format; the answer is then kept for the scan.
    std::optional<bool> dayFirst;
    std::optional<bool> twelveHour;

    // Past the end this is a null QChar, which equals no letter, digit or sign looked for, so
    // readers can look ahead, as meridiem() does up to i + 3, without a length check.
    QChar at(qsizetype i) const { return i < text.size() ? text[i] : QChar(); }
    QChar lowerAt(qsizetype i) const { return at(i).toLower(); }
    bool edgeAt(qsizetype i) const { return i >= text.size() || !isWordChar(text[i]); }

    qsizetype skipBlanks(qsizetype i) const {
        while (i < text.size() && isBlank(text[i])) ++i;
        return i;
    }
    // The end of `word` at i, as a whole word (case ignored), or -1.
    qsizetype word(qsizetype i, std::u16string_view w) const {
        if (i + qsizetype(w.size()) > text.size()) return -1;
        for (size_t k = 0; k < w.size(); ++k)
            if (lowerAt(i + qsizetype(k)) != QChar(w[k])) return -1;
        const qsizetype end = i + qsizetype(w.size());
        // Without the edge test "at" would be found in "atlas" and "on" in "only".
        return edgeAt(end) ? end : -1;
    }
    // The end of the run of letters at i.
    qsizetype letters(qsizetype i) const {
        while (i < text.size() && text[i].isLetter()) ++i;
        return i;
    }
    // Whether the range is exactly w. Only the text is folded, so w must be written in lower case.
    // The edges of the range are the caller's to check.
    bool same(qsizetype from, qsizetype to, std::u16string_view w) const {
        if (to - from != qsizetype(w.size())) return false;
        for (size_t k = 0; k < w.size(); ++k)
            if (lowerAt(from + qsizetype(k)) != QChar(w[k])) return false;
        return true;
    }
    // 1 … `most` ASCII digits at i (no more follow): their value and end.
    std::optional<std::pair<int, qsizetype>> number(qsizetype i, int most) const {
        int value = 0;
        qsizetype j = i;
        while (j < text.size() && digitValue(text[j]) >= 0) {
            // A longer run is refused whole, not cut: with most = 2, "145" gives nothing rather
            // than 14.
            if (j - i == most) return std::nullopt;
            value = value * 10 + digitValue(text[j]);
            ++j;
        }
        if (j == i) return std::nullopt;
        return std::pair{value, j};
    }

    bool localeDayFirst() {
        if (!dayFirst) {
            const QString f = locale.dateFormat(QLocale::ShortFormat);
            const qsizetype d = f.indexOf(u'd');
            const qsizetype m = f.indexOf(u'M');
            // "dd/MM/yyyy" has d at 0 and M at 3, so the day is first. "M/d/yy" and "yyyy-MM-dd"
            // put the month first, as does a format that lacks either letter.
            dayFirst = d >= 0 && m >= 0 && d < m;
        }
        return *dayFirst;
    }
    bool localeTwelveHour() {
        if (!twelveHour) {
            const QString f = locale.timeFormat(QLocale::ShortFormat);
            // The h is matched by case because Qt writes a 24-hour clock with H; an "a" in either
            // case is the AM/PM mark. "h:mm AP" is twelve-hour, "HH:mm" is not.
            twelveHour = f.contains(u'h') || f.contains(u'a', Qt::CaseInsensitive);
        }
        return *twelveHour;
    }

    // ---- words ------------------------------------------------------------------------------

    // 1 … 7 (Monday … Sunday) for the weekday word from..to.
    int weekdayOf(qsizetype from, qsizetype to) const {
        struct W {
            std::u16string_view name;
            int day;
        };
        // The numbers are those of QDate::dayOfWeek(), as dayAt() subtracts one from the other. A
        // word not listed gives 0, which dayAt() takes as no weekday.
        static constexpr std::array<W, 18> kWords{{
            {u"monday", 1},
            {u"mon", 1},
            {u"tuesday", 2},
            {u"tue", 2},
            {u"tues", 2},
            {u"wednesday", 3},
            {u"wed", 3},
            {u"thursday", 4},
            {u"thu", 4},
            {u"thur", 4},
            {u"thurs", 4},
            {u"friday", 5},
            {u"fri", 5},
            {u"saturday", 6},
            {u"sat", 6},
            {u"sunday", 7},
            {u"sun", 7},
            {u"weds", 3},
        }};
        for (const W& w : kWords)
            if (same(from, to, w.name)) return w.day;
        return 0;
    }
    // 1 … 12 for the month word from..to.
    int monthOf(qsizetype from, qsizetype to) const {
        static constexpr std::array<std::u16string_view, 12> kFull{u"january",   u"february", u"march",    u"april",
                                                                   u"may",       u"june",     u"july",     u"august",
                                                                   u"september", u"october",  u"november", u"december"};
        static constexpr std::array<std::u16string_view, 12> kShort{u"jan", u"feb", u"mar", u"apr", u"may", u"jun",
                                                                    u"jul", u"aug", u"sep", u"oct", u"nov", u"dec"};
        for (int m = 0; m < 12; ++m)
            if (same(from, to, kFull[size_t(m)]) || same(from, to, kShort[size_t(m)])) return m + 1;
        if (same(from, to, u"sept")) return 9;
        return 0;
    }
    // A count: digits, "a", "an", one … twelve.
    std::optional<std::pair<int, qsizetype>> count(qsizetype i) const {
        if (digitValue(at(i)) >= 0) {
            // Four digits at most, so the product in relativeDays() stays well inside an int: 9999
            // weeks are 69993 days.
            const auto n = number(i, 4);
            if (!n || !edgeAt(n->second)) return std::nullopt;
            return n;
        }
        const qsizetype end = letters(i);
        if (end == i || !edgeAt(end)) return std::nullopt;
        static constexpr std::array<std::u16string_view, 14> kWords{u"a",    u"an",   u"one",    u"two",   u"three",
                                                                    u"four", u"five", u"six",    u"seven", u"eight",
                                                                    u"nine", u"ten",  u"eleven", u"twelve"};
        // "a" and "an" sit at 0 and 1 and both mean 1. From "one" at 2 the value is the index less
        // one, so "twelve" at 13 is 12; the order of the list must be kept.
        for (size_t k = 0; k < kWords.size(); ++k)
            if (same(i, end, kWords[k])) return std::pair{k < 2 ? 1 : int(k) - 1, end};
        return std::nullopt;
    }

    // ---- days -------------------------------------------------------------------------------

    // A day number with an optional ordinal ending: "3", "3rd", "21st".
    std::optional<std::pair<int, qsizetype>> dayNumber(qsizetype i) const {
        const auto n = number(i, 2);
        if (!n) return std::nullopt;
        qsizetype end = n->second;
        // Letters stuck to the digits must be an ordinal ending, so the 3 of "3pm" is not taken
        // for a day. Which ending goes with which number is not checked.
        if (!edgeAt(end)) {
            const qsizetype after = letters(end);
            if (!(same(end, after, u"st") || same(end, after, u"nd") || same(end, after, u"rd") ||
                  same(end, after, u"th")))
                return std::nullopt;
            end = after;
            if (!edgeAt(end)) return std::nullopt;
        }
        return std::pair{n->first, end};
    }
    // ", 2027" or " 2027" after a month and day.
    std::optional<std::pair<int, qsizetype>> yearAfter(qsizetype i) const {
        qsizetype j = i;
        if (at(j) == u',') ++j;
        const qsizetype k = skipBlanks(j);
        if (k == j && j == i) return std::nullopt;
        const auto y = number(k, 4);
        // Exactly four digits: in "march 3, 2pm" the 2 is no year and is left for matchAt() to
        // read as a time.
        if (!y || y->second - k != 4 || !edgeAt(y->second)) return std::nullopt;
        return y;
    }
    // A day of the month without a year: this year's, next year's once passed.
    QDate upcoming(int month, int day) const {
        QDate d(today.year(), month, day);
        // Today itself has not passed. On 10 March 2027 "march 3" is 2028-03-03, while "march 10"
        // is that same day.
        if (d.isValid() && d < today) d = QDate(today.year() + 1, month, day);
        if (!d.isValid()) d = QDate(today.year() + 1, month, day);  // 29 February
        return d;
    }
    std::optional<DayPart> dated(qsizetype end, int year, int month, int day) const {
        // Year 0 means that the phrase gave none.
        QDate d = year ? QDate(year, month, day) : upcoming(month, day);
        // A date that does not exist, such as 31 April, is turned down here for all the month and
        // day forms.
        if (!d.isValid()) return std::nullopt;
        return DayPart{end, d, {}, {}};
    }

    // Reads a day phrase by its first character: a letter leads to the named days, weekdays, "in
    // ..." and month-first dates, a digit to the numeric forms and day-first dates.
    std::optional<DayPart> dayAt(qsizetype i) {
        const QChar c = at(i);
        if (c.isLetter()) {
            const qsizetype end = letters(i);
            // A word that runs into digits, as in "fri2", is not read.
            if (!edgeAt(end)) return std::nullopt;
            if (same(i, end, u"today")) return DayPart{end, today, {}, {}};
            if (same(i, end, u"tonight")) return DayPart{end, today, kTonightMinutes, {}, false, true};
            if (same(i, end, u"tomorrow") || same(i, end, u"tmrw")) return DayPart{end, today.addDays(1), {}, {}};
            // Read so that a caller can say it has gone, rather than take its time alone.
            if (same(i, end, u"yesterday")) return DayPart{end, today.addDays(-1), {}, {}};
            bool next = false;
            qsizetype w = i;
            qsizetype wEnd = end;
            if (same(i, end, u"this") || same(i, end, u"next")) {
                next = same(i, end, u"next");
                w = skipBlanks(end);
                if (w == end) return std::nullopt;
                wEnd = letters(w);
                if (wEnd == w || !edgeAt(wEnd)) return std::nullopt;
            }
            if (const int wd = weekdayOf(w, wEnd)) {
                // 0 to 6 days ahead, so today's own weekday is today, and "next" adds a week to
                // that. On a Wednesday "mon" is (1 - 3 + 7) % 7 = 5 days ahead and "next mon" 12.
                int ahead = (wd - today.dayOfWeek() + 7) % 7;
                if (next) ahead += 7;
                return DayPart{wEnd, today.addDays(ahead), {}, {}, !next, false};
            }
            // "this" and "next" are read only before a weekday.
            if (w != i) return std::nullopt;
            // For "in 3 hours" this gives nothing, and matchAt() goes on to relativeTime().
            if (same(i, end, u"in")) return relativeDays(end);
            if (const int month = monthOf(i, end)) {
                const qsizetype k = skipBlanks(end);
                if (k == end) return std::nullopt;
                const auto day = dayNumber(k);
                if (!day) return std::nullopt;
                // Optional: when no year can be read, the phrase ends after the day number.
                const auto year = yearAfter(day->second);
                return dated(year ? year->second : day->second, year ? year->first : 0, month, day->first);
            }
            return std::nullopt;
        }
        // An "@" ends here, which leaves it to matchAt() to read as the lead of a time.
        if (digitValue(c) < 0) return std::nullopt;
        // 2027-03-14
        if (const auto y = number(i, 4); y && y->second - i == 4 && at(y->second) == u'-') {
            const auto m = number(y->second + 1, 2);
            if (!m || at(m->second) != u'-') return std::nullopt;
            const auto d = number(m->second + 1, 2);
            if (!d || !edgeAt(d->second)) return std::nullopt;
            return dated(d->second, y->first, m->first, d->first);
        }
        // 3/14, 3/14/2027
        if (const auto a = number(i, 2); a && at(a->second) == u'/') {
            const auto b = number(a->second + 1, 2);
            if (!b) return std::nullopt;
            qsizetype end = b->second;
            int year = 0;
            if (at(end) == u'/') {
                const auto y = number(end + 1, 4);
                if (!y || (y->second - end - 1 != 2 && y->second - end - 1 != 4)) return std::nullopt;
                // Two digits are a year of this century: 27 is 2027.
                year = y->second - end - 1 == 2 ? 2000 + y->first : y->first;
                end = y->second;
            }
            // A letter or a further slash means that the digits belong to something longer, such
            // as "3/14/2027/5".
            if (!edgeAt(end) || at(end) == u'/') return std::nullopt;
            const bool dayFirstOrder = localeDayFirst();
            // "3/14" is 14 March where the month comes first. Where the day does, it asks for
            // month 14 and dated() refuses it; the order is not swapped to make it fit.
            return dated(end, year, dayFirstOrder ? b->first : a->first, dayFirstOrder ? a->first : b->first);
        }
        // 3 march, 3rd of march
        const auto day = dayNumber(i);
        if (!day) return std::nullopt;
        qsizetype k = skipBlanks(day->second);
        if (k == day->second) return std::nullopt;
        // "3rd of march" and "3rd march" read alike, but "of" needs a blank after it.
        if (const qsizetype of = word(k, u"of"); of >= 0) {
            k = skipBlanks(of);
            if (k == of) return std::nullopt;
        }
        const qsizetype mEnd = letters(k);
        if (mEnd == k || !edgeAt(mEnd)) return std::nullopt;
        const int month = monthOf(k, mEnd);
        if (!month) return std::nullopt;
        const auto year = yearAfter(mEnd);
        return dated(year ? year->second : mEnd, year ? year->first : 0, month, day->first);
    }

    // After "in": "2 days", "a week".
    std::optional<DayPart> relativeDays(qsizetype afterIn) const {
        const auto n = relativeCount(afterIn);
        if (!n) return std::nullopt;
        const auto [amount, unitStart, unitEnd] = *n;
        int days = 0;
        if (same(unitStart, unitEnd, u"day") || same(unitStart, unitEnd, u"days")) days = amount;
        else if (same(unitStart, unitEnd, u"week") || same(unitStart, unitEnd, u"weeks")) days = amount * 7;
        else return std::nullopt;
        // Counted in calendar days, not seconds, so the wall time is kept over a clock change: at
        // 10:15 "in 2 days" is 10:15 two dates on. The date is returned as well, for a time that
        // follows, as in "in 2 days at 9am".
        const QDateTime exact = calendar.addingDays(days, now);
        return DayPart{unitEnd, calendar.day(exact), {}, exact};
    }
    // Reads a blank, a count, a blank and a word, and gives the count with the word's range.
    // relativeDays() and relativeTime() each compare that word with their own units.
    std::optional<std::tuple<int, qsizetype, qsizetype>> relativeCount(qsizetype afterIn) const {
        const qsizetype k = skipBlanks(afterIn);
        if (k == afterIn) return std::nullopt;
        const auto n = count(k);
        if (!n) return std::nullopt;
        const qsizetype u = skipBlanks(n->second);
        if (u == n->second) return std::nullopt;
        const qsizetype uEnd = letters(u);
        if (uEnd == u || !edgeAt(uEnd)) return std::nullopt;
        return std::tuple{n->first, u, uEnd};
    }
    // "in 3 hours", "in 20 min": an instant from now.
    std::optional<std::pair<qsizetype, QDateTime>> relativeTime(qsizetype i) const {
        const qsizetype inEnd = word(i, u"in");
        if (inEnd < 0) return std::nullopt;
        const auto n = relativeCount(inEnd);
        if (!n) return std::nullopt;
        const auto [amount, u, uEnd] = *n;
        qint64 seconds = 0;
        if (same(u, uEnd, u"minute") || same(u, uEnd, u"minutes") || same(u, uEnd, u"min") || same(u, uEnd, u"mins"))
            seconds = qint64(amount) * 60;
        else if (same(u, uEnd, u"hour") || same(u, uEnd, u"hours") || same(u, uEnd, u"hr") || same(u, uEnd, u"hrs"))
            seconds = qint64(amount) * 3600;
        else return std::nullopt;
        // Real time, unlike the days above: over a clock change "in 3 hours" is still 3 × 3600
        // seconds away.
        return std::pair{uEnd, now.addSecs(seconds).toUTC()};
    }

    // ---- times ------------------------------------------------------------------------------

    // am or pm at i ("am", "a.m.", "pm", "p.m."): true for pm, with its end.
    std::optional<std::pair<bool, qsizetype>> meridiem(qsizetype i) const {
        const QChar c = lowerAt(i);
        if (c != u'a' && c != u'p') return std::nullopt;
        const bool pm = c == u'p';
        // The edge test keeps "3 among" from being read as 3 am. The dotted form needs its last
        // dot instead.
        if (lowerAt(i + 1) == u'm' && edgeAt(i + 2)) return std::pair{pm, i + 2};
        if (at(i + 1) == u'.' && lowerAt(i + 2) == u'm' && at(i + 3) == u'.') return std::pair{pm, i + 4};
        return std::nullopt;
    }

    // Reads noon, midnight or a clock time. A bare number is not enough: without a colon or am/pm,
    // as in "at 5", there is no time.
    std::optional<TimePart> timeAt(qsizetype i) {
        if (at(i).isLetter()) {
            if (const qsizetype e = word(i, u"noon"); e >= 0) return TimePart{e, kNoonMinutes};
            // Midnight closes the day it is said of: "fri midnight" is the start of Saturday.
            if (const qsizetype e = word(i, u"midnight"); e >= 0) return TimePart{e, 1440};
            return std::nullopt;
        }
        const auto h = number(i, 2);
        if (!h) return std::nullopt;
        int hour = h->first;
        int minute = 0;
        qsizetype j = h->second;
        bool colon = false;
        if (at(j) == u':') {
            const auto m = number(j + 1, 2);
            // Minutes need two digits, so "9:5" is refused.
            if (!m || m->second - j - 1 != 2 || m->first > 59) return std::nullopt;
            minute = m->first;
            j = m->second;
            colon = true;
        }
        const qsizetype k = skipBlanks(j);
        if (const auto mer = meridiem(k)) {
            if (hour < 1 || hour > 12) return std::nullopt;
            // 12 % 12 is 0, so 12am is minute 0 and 12pm minute 720; 3pm is 3 + 12 = 15 hours.
            hour = hour % 12 + (mer->first ? 12 : 0);
            return TimePart{mer->second, hour * 60 + minute};
        }
        if (!colon || !edgeAt(j) || hour > 23) return std::nullopt;
        // Without am or pm, 1:00 to 6:59 is taken for the afternoon in a twelve-hour locale:
        // "5:30" is 17:30, while "7:30" stays in the morning.
        if (localeTwelveHour() && hour >= 1 && hour <= 6) hour += 12;
        return TimePart{j, hour * 60 + minute};
    }
    // A time, led by "at" or "@" or not.
    std::optional<TimePart> ledTimeAt(qsizetype i) {
        qsizetype lead = -1;
        if (at(i) == u'@') lead = i + 1;
        else if (const qsizetype e = word(i, u"at"); e >= 0) lead = e;
        if (lead >= 0) {
            const qsizetype k = skipBlanks(lead);
            // "at" needs a blank before the time; "@" may touch it, as in "@3pm".
            if (k == lead && at(i) != u'@') return std::nullopt;
            return timeAt(k);
        }
        return timeAt(i);
    }

    QDateTime instant(QDate day, int minute) const {
        // QTime has no 24:00, so the end of the day is made as the start of the next.
        if (minute >= 1440) return calendar.startOfDay(day.addDays(1));
        return calendar.date(day, QTime(minute / 60, minute % 60));
    }
    // A time no more than kLateSeconds ago still counts as not passed, so it is not moved on a day
    // or a week.
    bool passed(const QDateTime& t) const { return t < now.addSecs(-kLateSeconds); }
    // A day phrase at a time of day: tonight's small hours are after midnight
    // (unless the night is already under way), and a weekday whose time has
    // passed today is next week's.
    QDateTime dayAtMinute(const DayPart& part, int minute) const {
        QDate day = part.day;
        // At 20:00 "tonight 1am" is 01:00 tomorrow. At 00:30 the night is under way, so it is
        // 01:00 today.
        if (part.tonight && minute < kSmallHoursEnd && calendar.minutesSinceMidnight(now) >= kSmallHoursEnd)
            day = day.addDays(1);
        const QDateTime t = instant(day, minute);
        // A weekday lies 0 to 6 days ahead, so only one that falls today can have passed.
        return part.weekday && passed(t) ? instant(day.addDays(7), minute) : t;
    }

    // ---- phrases ----------------------------------------------------------------------------

    std::optional<Match> matchAt(qsizetype i) {
        // Days come before times because both can begin with a number. "3pm tomorrow" fails as a
        // day at the 3 and reaches the time reading below.
        if (auto day = dayAt(i)) {
            // A time after it: "fri 1pm", "tomorrow at 9am", "march 3, 2pm".
            qsizetype k = skipBlanks(day->end);
            if (at(k) == u',') k = skipBlanks(k + 1);
            // A blank or a comma must part day and time; otherwise the day is matched alone.
            if (k > day->end) {
                if (auto time = ledTimeAt(k)) return Match{i, time->end - i, dayAtMinute(*day, time->minute)};
            }
            QDateTime date;
            // An instant of the phrase's own comes first, then the caller's dayMinute, then the
            // phrase's own time or noon. A given dayMinute thus replaces the 20:00 of "tonight".
            if (day->exact) date = *day->exact;
            else if (dayMinute) date = dayAtMinute(*day, *dayMinute);
            else date = instant(day->day, day->minute.value_or(kNoonMinutes));
            return Match{i, day->end - i, date};
        }
        if (auto rel = relativeTime(i)) return Match{i, rel->first - i, rel->second};
        if (auto time = ledTimeAt(i)) {
            // A day after it: "9am on friday", "3pm tomorrow".
            const qsizetype k = skipBlanks(time->end);
            if (k > time->end) {
                qsizetype d = k;
                if (const qsizetype on = word(k, u"on"); on >= 0) {
                    d = skipBlanks(on);
                    // Gives up the day but keeps the time already read.
                    if (d == on) d = -1;
                }
                if (d >= 0) {
                    if (auto day = dayAt(d); day && !day->exact)
                        return Match{i, day->end - i, dayAtMinute(*day, time->minute)};
                }
            }
            // A time alone is the next one: "12:30am" at 23:00 is tonight's.
            const QDateTime at = instant(today, time->minute);
            // "midnight" is the end of today here, so it still lies ahead of now.
            return Match{i, time->end - i, passed(at) ? instant(today.addDays(1), time->minute) : at};
        }
        return std::nullopt;
    }
};

}  // namespace

std::optional<Match> firstMatch(QStringView text, const QDateTime& now, const Calendar& calendar, const QLocale& locale,
                                std::optional<int> dayMinute) {
    // Today and the passed-time tests come from now, so nothing is read without a valid one.
    if (!now.isValid()) return std::nullopt;
    // Kept below 1440, so it names a time on the day itself and not the next midnight.
    if (dayMinute) dayMinute = std::clamp(*dayMinute, 0, 1439);
    Scanner scanner{text, now, calendar, locale, dayMinute, calendar.day(now), {}, {}};
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        // A letter or digit counts only at the start of its word, so no "sun" is found in
        // "unsung"; "@" may follow anything.
        const bool starts = c == u'@' || (isWordChar(c) && (i == 0 || !isWordChar(text[i - 1])));
        if (!starts) continue;
        // Only digits and the letters a phrase can begin with are worth a look.
        if (c != u'@' && !c.isDigit()) {
            const QChar l = c.toLower();
            // A word added to the readers that can open a phrase needs its first letter here, or
            // it is never tried.
            if (!(l == u't' || l == u'm' || l == u'w' || l == u'f' || l == u's' || l == u'n' || l == u'j' ||
                  l == u'a' || l == u'o' || l == u'd' || l == u'i' || l == u'y'))
                continue;
        }
        // The leftmost phrase wins, even when a later one says more.
        if (auto match = scanner.matchAt(i)) return match;
    }
    return std::nullopt;
}

}  // namespace DateDetector
