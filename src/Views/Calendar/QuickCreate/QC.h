#pragma once

// The rules of the quick-create pieces: the compact time range, the label of a
// free-time chip, the rows of the start and end time lists, the day picker's
// month and shortcuts, and the slot preview's height, title and stretch.

#include "Models/QuickCreateLook.h"
#include "Support/Fmt.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class Calendar;

namespace QC {

// "EEE, MMM d": Tue, Mar 3.
const Fmt::DateFormatter& dayFormat();

// "9:00 – 9:30 AM" when both ends lie in the same half of one day, else
// "11:30 AM – 12:15 PM".
QString range(const QDateTime& start, const QDateTime& end);

// What a screen reader calls the when line's fields ("day", "start", "end")
// for a slot from `start` to `end`: "Day, Tue, Mar 3", "Starts 9:00 AM",
// "Ends 9:30 AM"; a time the clocks show twice that night names its zone.
QString whenFieldName(QStringView field, const QDateTime& start, const QDateTime& end);

// A free-time chip's label: "3pm" or "2:30pm"; on another day than the
// reference, the short weekday first ("Wed 9am").
QString freeLabel(const QDateTime& time, const QDateTime& relativeTo);

// Where a field's popover goes across, from the field's leading edge: centred
// under a field that starts `fieldLeft` into an area `areaWidth` wide, but kept
// `inset` inside the area's edges (at its leading inset when it is too wide).
double popoverX(double fieldLeft, double fieldWidth, double popoverWidth, double areaWidth, double inset);

// ---- time lists ----------------------------------------------------------------------------------

// The times a list offers, ascending and each once: the day's quarter hours
// (without `after`), or those after `after` up to the midnight that closes the
// day; `selected` always among them. A clock time the day skips gives the next
// existing one; one the clocks go back over is listed for both passes.
QList<QDateTime> listTimes(const QDateTime& day, const QDateTime& selected, const std::optional<QDateTime>& after,
                           const Calendar& calendar);

struct TimeRow {
    QDateTime time;
    QString text;                     // "9:15 AM"; "1:30 AM PST" in a repeated hour
    std::optional<QString> duration;  // from `after`, whole minutes cut toward zero: "1 hr 30 min"
    bool marked = false;              // the selected time
    bool zoned = false;               // its text names the zone
    bool operator==(const TimeRow&) const = default;
};
QList<TimeRow> timeRows(const QDateTime& day, const QDateTime& selected, const std::optional<QDateTime>& after,
                        const Calendar& calendar);
// A list's width in points: 128, or 168 with durations; wider by the zone's
// room when a row names it.
double timeListWidth(const QList<TimeRow>& rows, bool withDurations);

// ---- day picker ----------------------------------------------------------------------------------

struct PickerDay {
    QDateTime day;   // the day's first instant
    QString number;  // its day of the month
    QString label;   // "Tue, Mar 3"
    bool inMonth = false;
    bool chosen = false;  // the selected day
    bool today = false;
    bool operator==(const PickerDay&) const = default;
};
// The 42 days of the month grid holding `month`, from the calendar's first weekday.
QList<PickerDay> pickerDays(const QDateTime& month, const QDateTime& selected, const QDateTime& today,
                            const Calendar& calendar);

struct Shortcut {
    QString title;
    QDateTime day;    // keeps the time of day of what it comes from
    bool on = false;  // the selected day
    bool operator==(const Shortcut&) const = default;
};
// "Today" (`today`), "Tomorrow" (a day after `today`), "Next week" (seven days after `selected`).
QList<Shortcut> shortcuts(const QDateTime& today, const QDateTime& selected, const Calendar& calendar);

// The first instant of the month `step` months from `month`'s.
QDateTime monthStep(const QDateTime& month, int step, const Calendar& calendar);

// ---- slot preview --------------------------------------------------------------------------------

// 3 points shorter than the slot, 20 at least.
double previewHeight(double durationMinutes, double hourHeight);
// The typed title; without one "New task" for a task and "New event" otherwise.
QString previewTitle(const std::optional<QuickCreateLook>& look);

// The duration a stretch of dy points from the drag's start gives, in whole
// 15-minute steps from `base` (halves away from zero): no later than the end
// of `day`, 15 minutes at least.
qint64 stretchedDuration(qint64 base, double dy, double hourHeight, const QDateTime& start, const QDateTime& day,
                         const Calendar& calendar);

}  // namespace QC
