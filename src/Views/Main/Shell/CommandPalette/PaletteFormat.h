#pragma once

// The command palette's day words and date texts, in the user's calendar,
// locale and time zone. "Today" and "tomorrow" are relative to `now`, the
// store's current time.

#include <QDateTime>
#include <QString>

namespace PaletteFormat {

// "9:05" and "AM": a person's next meeting and a scheduled task, as "h:mm a" in two parts.
QString clock(const QDateTime& date);
QString meridiem(const QDateTime& date);

// "today", "tomorrow", the full weekday within the coming six days ("Friday"),
// else the month and day ("Mar 14"), also for a day before today.
QString weekdayWord(const QDateTime& date, const QDateTime& now);
// "Today", "Tomorrow", "Yesterday", the short weekday within six days either
// way ("Fri"), else the month and day.
QString dayWord(const QDateTime& date, const QDateTime& now);
// "Today, Fri 14" on the day of `now`, else "Fri, Mar 14".
QString dayLabel(const QDateTime& date, const QDateTime& now);

}  // namespace PaletteFormat
