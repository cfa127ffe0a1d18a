#pragma once

// Finds the earliest day or time phrase in a line of English text and the
// instant it names, counted from a given "now" in one calendar (time zone) and
// locale. Case is ignored; a phrase starts and ends at word edges.
//
// What it understands:
//   Days
//     today · tonight (20:00) · tomorrow · tmrw · yesterday
//     monday … sunday, mon tue tues wed thu thur thurs fri sat sun:
//       the next such day, today included while its time of day is still
//       ahead (so "mon 7pm" typed on a Monday evening is next Monday);
//       "this friday" the same; "next friday" a week after that (so on a
//       Friday, the Friday a week on)
//     a month and a day: "march 3", "mar 3rd", "3 march", "3rd of march",
//       each with an optional year ("march 3, 2027", "3 mar 2027");
//       months in full or as jan feb mar apr may jun jul aug sep sept oct nov dec
//     numbers: "3/14", "3/14/2027", "3/14/27" in the locale's order of month and
//       day (14/3 where the day comes first), and "2027-03-14"
//     a date without a year is this year's, or next year's once it has passed
//     "in N days", "in N weeks" (N in digits, "a"/"an", or one … twelve): that
//       many days on, at now's time of day
//   Times
//     "3pm", "3 pm", "3:30pm", "3:30 p.m.", "15:30", "noon", "midnight" (the
//     midnight that ends the day); "at 3pm" and "@ 3pm" take the word in
//     a bare "h:mm" is read as written, except in a locale of the 12-hour
//       clock, where 1:00 to 6:59 are afternoon times ("lunch 1:30" is 13:30)
//     "in N minutes", "in N hours" (min, mins, hr, hrs too): from now
//   Together
//     a day then a time, with "at", "@", a comma or nothing between
//       ("fri 1pm", "tomorrow at 9am", "march 3, 2:30pm")
//     a time then a day, with "on" or nothing between ("9am on friday", "3pm tomorrow")
//     "tonight" with a time before 6:00 is the small hours after this
//       evening ("tonight 1am" is tomorrow's 1:00), unless now is itself in
//       the small hours
//   A day alone is at 12:00 of that day, or at the time of day asked for; a
//   time alone is its next occurrence: today while it is still ahead, else
//   tomorrow ("12:30am" typed at 23:00 is in an hour and a half).
// "Still ahead" allows a time up to kLateSeconds ago.

#include <QDateTime>
#include <QLocale>
#include <QString>

#include <optional>

class Calendar;

namespace DateDetector {

// A time this many seconds ago still counts as now.
constexpr qint64 kLateSeconds = 60;

struct Match {
    qsizetype start = 0;   // UTF-16 offset of the phrase
    qsizetype length = 0;  // its length in UTF-16 code units
    QDateTime date;        // the instant it names (UTC)
    bool operator==(const Match&) const = default;
};

// The earliest phrase of `text`; none when the text holds no phrase above.
// With `dayMinute` (0 … 1439), a day named without a time takes that time of
// day instead of 12:00 (and "tonight" instead of 20:00), and a weekday whose
// time that is has passed today is next week's.
std::optional<Match> firstMatch(QStringView text, const QDateTime& now, const Calendar& calendar, const QLocale& locale,
                                std::optional<int> dayMinute = std::nullopt);

}  // namespace DateDetector
