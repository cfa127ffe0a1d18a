/*
 * Turns dates into short texts by counting the calendar days from `now` and choosing a fixed word
 * or one of a shared set of formatters. Without a valid day count the texts fall back to a plain
 * date format.
 */
#include "Views/Main/Shell/CommandPalette/PaletteFormat.h"

#include "Support/Calendar.h"
#include "Support/Fmt.h"
#include "Views/Calendar/QuickCreate/QC.h"

#include <cstdlib>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

const Fmt::DateFormatter& formatter(int which) {
    // Built on the first call and then shared. The order has to match the enum below, whose values
    // index the array unchecked.
    static const Fmt::DateFormatter formats[] = {
        Fmt::DateFormatter(u"h:mm"), Fmt::DateFormatter(u"a"),     Fmt::DateFormatter(u"EEE"),
        Fmt::DateFormatter(u"EEEE"), Fmt::DateFormatter(u"MMM d"), Fmt::DateFormatter(u"EEE d"),
    };
    return formats[which];
}
enum { kClock, kMeridiem, kWeekday, kWeekdayLong, kMonthDay, kWeekdayDay };

// Whole days from the start of `now`'s day to the start of `date`'s; none for invalid dates.
std::optional<qint64> paletteDayDistance(const QDateTime& date, const QDateTime& now, const Calendar& calendar) {
    if (!date.isValid() || !now.isValid()) return std::nullopt;
    const QDate from = calendar.day(now);
    const QDate to = calendar.day(date);
    if (!from.isValid() || !to.isValid()) return std::nullopt;
    // Calendar days, not spans of 24 hours: from 23:50 to 00:10 the next morning is 1.
    return from.daysTo(to);
}

}  // namespace

namespace PaletteFormat {

QString clock(const QDateTime& date) { return formatter(kClock).string(date); }

QString meridiem(const QDateTime& date) { return formatter(kMeridiem).string(date); }

QString weekdayWord(const QDateTime& date, const QDateTime& now) {
    const Calendar calendar = Calendar::current();
    const std::optional<qint64> d = paletteDayDistance(date, now, calendar);
    if (d == 0) return u"today"_s;
    if (d == 1) return u"tomorrow"_s;
    // Only 2 to 6 get this far, as 0 and 1 have returned. Seven days on would repeat today's
    // weekday name, so it takes the month and day.
    if (d && *d >= 0 && *d <= 6) return formatter(kWeekdayLong).string(date);
    return formatter(kMonthDay).string(date);
}

QString dayWord(const QDateTime& date, const QDateTime& now) {
    const Calendar calendar = Calendar::current();
    const std::optional<qint64> d = paletteDayDistance(date, now, calendar);
    if (d == 0) return u"Today"_s;
    if (d == 1) return u"Tomorrow"_s;
    if (d == -1) return u"Yesterday"_s;
    // Covers -6 to -2 and 2 to 6. An empty distance equals none of the numbers above and fails
    // here too, so it ends at the month and day.
    if (d && std::llabs(*d) <= 6) return formatter(kWeekday).string(date);
    return formatter(kMonthDay).string(date);
}

QString dayLabel(const QDateTime& date, const QDateTime& now) {
    const Calendar calendar = Calendar::current();
    if (paletteDayDistance(date, now, calendar) == 0) return u"Today, "_s + formatter(kWeekdayDay).string(date);
    return QC::dayFormat().string(date);
}

}  // namespace PaletteFormat
