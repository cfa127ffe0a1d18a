/*
 * Computes the texts, lists and sizes of the quick-create pieces in free functions that keep no
 * state but one shared formatter. timeRows() dresses the instants that listTimes() gives, and
 * timeListWidth() reads the zone flag of those rows. The label functions take Calendar::current()
 * themselves, while the list, picker and stretch functions are handed a calendar. The end of a day
 * comes from the next date's start, because a day with a clock change is not 24 hours long; 86,400
 * seconds is only the fallback.
 */
#include "Views/Calendar/QuickCreate/QC.h"

#include "Support/Calendar.h"
#include "Views/Calendar/CalendarView/Month/MonthMatrix.h"

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString kDash = u" – "_s;

// The instant of minute m (0…1439) of `date`, or `origin` plus m minutes when the calendar gives none.
QDateTime atMinute(const Calendar& cal, QDate date, const QDateTime& origin, int m) {
    // Minute 615 is 10:15. The fallback counts elapsed time, so on a day with a clock change it
    // can differ from the wall clock.
    const QDateTime t = cal.date(date, QTime(m / 60, m % 60));
    return t.isValid() ? t : origin.addSecs(qint64(m) * 60);
}

}  // namespace

namespace QC {

const Fmt::DateFormatter& dayFormat() {
    static const Fmt::DateFormatter f(u"EEE, MMM d");
    return f;
}

QString range(const QDateTime& start, const QDateTime& end) {
    const Calendar cal = Calendar::current();
    const bool startMorning = cal.wallTime(start).hour() < 12;
    const bool endMorning = cal.wallTime(end).hour() < 12;
    // A time the clocks show twice that night says which of the two it is,
    // after its day period.
    const QString startZone = Fmt::zoneSuffix(start, cal.timeZone());
    const QString endZone = Fmt::zoneSuffix(end, cal.timeZone());
    // The day check matters for 9:00 AM to 10:00 AM of the next day: both are mornings, yet the
    // start keeps its day period. A start that names its zone needs the long form too, as the zone
    // follows the day period.
    const bool compact = startMorning == endMorning && cal.isSameDay(start, end) && startZone.isEmpty();
    const QString head = (compact ? Fmt::shortTime().string(start) : Fmt::time().string(start)) + startZone;
    return head + kDash + Fmt::time().string(end) + endZone;
}

QString whenFieldName(QStringView field, const QDateTime& start, const QDateTime& end) {
    if (field == u"day") return u"Day, "_s + dayFormat().string(start);
    const QTimeZone zone = Calendar::current().timeZone();
    if (field == u"start") return u"Starts "_s + Fmt::time().string(start) + Fmt::zoneSuffix(start, zone);
    // Any field other than "day" and "start" ends up here.
    return u"Ends "_s + Fmt::time().string(end) + Fmt::zoneSuffix(end, zone);
}

double popoverX(double fieldLeft, double fieldWidth, double popoverWidth, double areaWidth, double inset) {
    const double centred = fieldLeft + (fieldWidth - popoverWidth) / 2;
    // A field at 100, 80 wide, with a popover of 200 in an area of 400 and an inset of 10: centred
    // is 40, the right limit 190, so left is 40 and the result −60. The leading inset is applied
    // last and so wins when both edges cannot be kept.
    const double left = std::max(inset, std::min(centred, areaWidth - inset - popoverWidth));
    return std::round(left - fieldLeft);
}

QString freeLabel(const QDateTime& time, const QDateTime& relativeTo) {
    const Calendar cal = Calendar::current();
    const QTime wall = cal.wallTime(time);
    // Its own formatter each call; the day period is always "am" or "pm".
    const Fmt::DateFormatter clock(wall.minute() == 0 ? u"h" : u"h:mm");
    // Hour 12 counts as pm and hour 0 as am, so noon reads "12pm" and midnight "12am".
    const QString label = clock.string(time) + (wall.hour() < 12 ? u"am"_s : u"pm"_s);
    if (cal.isSameDay(time, relativeTo)) return label;
    return Fmt::weekday().string(time) + u' ' + label;
}

// ---- time lists ----------------------------------------------------------------------------------

QList<QDateTime> listTimes(const QDateTime& day, const QDateTime& selected, const std::optional<QDateTime>& after,
                           const Calendar& cal) {
    const QDate date = cal.day(day);
    const QDateTime origin = cal.startOfDay(date);
    // Each quarter hour of the day; one the clocks go back over is there twice,
    // once for each pass, so the later one can be chosen.
    QList<QDateTime> grid;
    // 96 quarter hours and a few more: a clock change of one hour repeats four of them.
    grid.reserve(101);
    for (int m = 0; m < 1440; m += 15) {
        const QDateTime t = atMinute(cal, date, origin, m);
        grid.append(t);
        // Only a later twin is added. The passes interleave here (1:00, 1:00 again, 1:15), so the
        // grid is not ascending until the sort below.
        if (const std::optional<QDateTime> second = cal.twin(t); second && *second > t) grid.append(*second);
    }
    QList<QDateTime> times;
    times.reserve(102);
    if (!after) {
        times = grid;
    } else {
        // On the listed day, strictly later instants (both passes of a repeated
        // hour are told apart); an `after` on another day counts by its clock minute.
        const bool sameDay = cal.day(*after) == date;
        const int a = cal.minutesSinceMidnight(*after);
        for (const QDateTime& t : grid)
            if (sameDay ? t > *after : cal.minutesSinceMidnight(t) > a) times.append(t);
        // The grid stops at 23:45, so the closing midnight is added by hand. It also keeps the
        // list from being empty when `after` is later than that.
        const QDateTime closing = cal.startOfDay(date.addDays(1));
        times.append(closing.isValid() ? closing : origin.addSecs(86'400));
    }
    // It may lie off the quarter hours, such as 9:10, or before `after`; it is listed all the
    // same.
    if (selected.isValid()) times.append(selected);
    // Clock times that resolve to one instant (the hour a clock change skips) show once.
    std::sort(times.begin(), times.end());
    // std::unique drops only neighbours, so it relies on the sort. It also removes `selected` when
    // the grid already holds it.
    times.erase(std::unique(times.begin(), times.end()), times.end());
    return times;
}

QList<TimeRow> timeRows(const QDateTime& day, const QDateTime& selected, const std::optional<QDateTime>& after,
                        const Calendar& cal) {
    QList<TimeRow> rows;
    const QList<QDateTime> times = listTimes(day, selected, after, cal);
    rows.reserve(times.size());
    for (const QDateTime& t : times) {
        // A time the clocks show twice that night names its pass by the zone.
        const QString zone = Fmt::zoneSuffix(t, cal.timeZone());
        // The mark compares instants, so in a repeated hour only the chosen pass gets it.
        TimeRow row{t, Fmt::time().string(t) + zone, std::nullopt, t == selected, !zone.isEmpty()};
        // This is elapsed time, not the difference of the clock readings: 12:30 to 3:30 AM over a
        // one-hour spring change is 120 minutes.
        if (after) row.duration = Fmt::duration(int(after->secsTo(t) / 60));
        rows.append(row);
    }
    return rows;
}

double timeListWidth(const QList<TimeRow>& rows, bool withDurations) {
    const bool zoned = std::any_of(rows.cbegin(), rows.cend(), [](const TimeRow& r) { return r.zoned; });
    // One zoned row widens the whole list, up to 208 with durations.
    return (withDurations ? 168 : 128) + (zoned ? 40 : 0);
}

// ---- day picker ----------------------------------------------------------------------------------

QList<PickerDay> pickerDays(const QDateTime& month, const QDateTime& selected, const QDateTime& today,
                            const Calendar& cal) {
    const QDateTime first = cal.startOfMonth(month);
    const QDateTime next = monthStep(month, 1, cal);
    QList<PickerDay> out;
    for (const QDateTime& d : month::gridDays(month, cal, false)) {
        PickerDay day;
        day.day = d;
        day.number = Fmt::dayNumber().string(d);
        day.label = dayFormat().string(d);
        // The range is half open: for March, March 1 is in and April 1 is out. The grid's days
        // from the neighbouring months come out false.
        day.inMonth = first.isValid() && next.isValid() && d >= first && d < next;
        day.chosen = cal.isSameDay(d, selected);
        day.today = cal.isSameDay(d, today);
        out.append(day);
    }
    return out;
}

QList<Shortcut> shortcuts(const QDateTime& today, const QDateTime& selected, const Calendar& cal) {
    const auto shortcut = [&](const QString& title, const QDateTime& wanted, const QDateTime& fallback) {
        const QDateTime day = wanted.isValid() ? wanted : fallback;
        return Shortcut{title, day, cal.isSameDay(day, selected)};
    };
    // "Next week" moves with the selection: with March 10 selected it is March 17, and once that
    // is chosen, March 24. A fallback day equal to the selected one shows as on.
    return {shortcut(u"Today"_s, today, today), shortcut(u"Tomorrow"_s, cal.addingDays(1, today), today),
            shortcut(u"Next week"_s, cal.addingDays(7, selected), selected)};
}

QDateTime monthStep(const QDateTime& month, int step, const Calendar& cal) {
    const QDate d = cal.day(month);
    if (!d.isValid()) return month;
    // Starting from day 1 turns January 31 plus one step into February 1; a negative step crosses
    // the year in the same way.
    const QDateTime start = cal.startOfDay(QDate(d.year(), d.month(), 1).addMonths(step));
    return start.isValid() ? start : month;
}

// ---- slot preview --------------------------------------------------------------------------------

double previewHeight(double durationMinutes, double hourHeight) {
    // At 48 points an hour, 30 minutes give 21 and 15 minutes give 9, raised to 20.
    return std::max(20.0, durationMinutes / 60 * hourHeight - 3);
}

QString previewTitle(const std::optional<QuickCreateLook>& look) {
    if (look && !look->title.isEmpty()) return look->title;
    if (look && look->kind == QuickCreateKind::task) return u"New task"_s;
    return u"New event"_s;
}

qint64 stretchedDuration(qint64 base, double dy, double hourHeight, const QDateTime& start, const QDateTime& day,
                         const Calendar& cal) {
    // Without a valid start or day the limit stays at `base`, so the stretch can only shorten.
    qint64 limit = base;
    const QDateTime dayStart = cal.startOfDay(day);
    if (start.isValid() && dayStart.isValid()) {
        QDateTime end = cal.startOfDay(cal.day(dayStart).addDays(1));
        if (!end.isValid()) end = dayStart.addSecs(86'400);
        limit = start.secsTo(end) / 60;
    }
    // With base 60, dy 40 and 48 points an hour, the drag is 50 minutes, or 3.33 steps, rounded to
    // 3: 105 minutes. An hour height of 0 would divide by zero, so it counts as no steps.
    const double steps = hourHeight > 0 ? std::round(dy / hourHeight * 60 / 15) : 0;
    const qint64 stretched = base + 15 * qint64(steps);
    // The floor is applied last and wins over the limit: a start at 23:50 leaves 10 minutes, yet
    // the result is 15.
    return std::max<qint64>(15, std::min(stretched, limit));
}

}  // namespace QC
