#pragma once

// The time texts of the calendar grid and the small conversions between a
// position in a day column and a minute of the day.

#include <QDateTime>
#include <QString>

namespace gridtext {

// "9:00 – 10:30": both times on the 12-hour clock, no day period.
QString gridRange(const QDateTime& start, const QDateTime& end);
// "9 – 10:30": a time on the hour as the hour alone.
// In both, a time the clocks show twice that night says which it is: "2:30 CEST – 2:30 CET".
QString compactGridRange(const QDateTime& start, const QDateTime& end);
// The hour gutter's label of an hour of the day, in the one clock form: "9 AM", "12 PM".
QString gutterHourLabel(int hour);

// Whether the gutter's now badge, at `nowMinute` of the day, covers the label
// of `hour` in a grid of `hourHeight` points an hour, or comes within 2 points
// of it: the badge (17 points tall) and the label (14 points) are both centred
// on their times.
bool hourLabelCovered(int hour, int nowMinute, double hourHeight);
// The same for a label centred at labelY and a badge centred at badgeY.
bool labelCovered(double labelY, double badgeY);

// The scroll anchor of an hour row: "hour-9".
QString hourID(int hour);
// The row the grid opens at: the hour before the current one, hour 0 before 01:00.
QString startHourID(const QDateTime& now);
// The hour row a reveal of `date` scrolls to: three hours earlier, 0 at least.
int revealHour(const QDateTime& date);

// The quarter-hour minute under a y position of a day column (0 at the day's
// start): truncated to a whole minute and to a multiple of 15, kept within 0
// and the day's last quarter hour, 1425 on a day of 1440 minutes.
// An undefined quotient (NaN) gives 0; an infinite one is clamped like any other.
int snappedMinute(double y, double hourHeight, double dayMinutes = 1440);
// The last quarter hour a slot of a day that long can start at: 1425 on most days.
int lastStartMinute(double dayMinutes);

}  // namespace gridtext
