/*
 * Builds the report in two stages: lists() sorts the day's events and tasks into lists, then
 * stats() and blocks() word those lists for either the morning or the evening. Both take the same
 * Lists, so a number in the strip agrees with the rows below it. The rows carry the event's or
 * task's id as their key, which lets a click find its way back to the item.
 */
#include "Views/Main/DayReport/DayReportRules.h"

#include "Support/Fmt.h"
#include "Support/Kit/KitText.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace dayreport {

namespace {

const QString kMiddleDot = u" \u00B7 "_s;

// Zero takes the plural, as in "0 meetings".
QString plural(qsizetype n, const QString& one, const QString& many) { return n == 1 ? one : many; }

QString lowerTime(const std::optional<QDateTime>& t) { return t ? Fmt::time().string(*t).toLower() : QString(); }

Row meetingRow(const CalendarEvent& event, const QString& detail, const QString& trailing) {
    Row row;
    row.key = event.id;
    row.isEvent = true;
    row.title = event.title;
    row.detail = detail;
    row.trailing = trailing;
    return row;
}

Row taskRow(const TaskItem& task, const QString& icon, Tint tint, const QString& detail) {
    Row row;
    // The key reaches the selection's reveal() unchanged when the row is clicked, so its form
    // without braces matters there.
    row.key = task.id.toString(QUuid::WithoutBraces);
    row.icon = icon;
    row.tint = tint;
    row.title = task.title;
    row.detail = detail;
    return row;
}

// T cannot be deduced from a lambda passed as a std::function, so callers name it, as in
// rowsOf<TaskItem>.
template <typename T>
QList<Row> rowsOf(const QList<T>& items, const std::function<Row(const T&)>& make) {
    QList<Row> rows;
    rows.reserve(items.size());
    for (const T& item : items) rows.append(make(item));
    return rows;
}

}  // namespace

Lists lists(const Notice& notice, const QList<CalendarEvent>& myTimedEvents, const QList<TaskItem>& tasks,
            const Calendar& calendar) {
    Lists out;
    // An unset time counts as not on the day, so callers need no check of their own.
    const auto onDay = [&](const std::optional<QDateTime>& t) { return t && calendar.isSameDay(*t, notice.date); };
    const QDateTime dayStart = calendar.startOfDay(notice.date);

    for (const CalendarEvent& e : myTimedEvents) {
        if (e.isAllDay || e.myResponse == u"declined"_s) continue;
        out.meetings.append(e);
        // The notice's date serves as both day and moment: for a notice at 17:00, a meeting ending
        // at 17:00 is attended, while one ending at 17:30 stays in meetings alone.
        if (e.end <= notice.date) out.attended.append(e);
    }
    for (const TaskItem& t : tasks) {
        if (t.deletedAt) continue;
        // A completed task goes no further, so it can't also be booked, due or overdue; one
        // completed on another day appears in no list.
        if (t.isCompleted) {
            if (onDay(t.completedAt)) out.finished.append(t);
            continue;
        }
        // Booked and due exclude each other through the scheduled start, but the overdue test is
        // separate, so one task can be in overdue and in another list too.
        if (onDay(t.scheduledStart)) out.booked.append(t);
        if (!t.scheduledStart && onDay(t.deadline())) out.due.append(t);
        if (t.isOverdue(dayStart, calendar.timeZone())) out.overdue.append(t);
    }
    // The sort may dereference the times because onDay() admitted only tasks that have one. Equal
    // times keep the order of the input, as do the unsorted due and overdue lists.
    std::stable_sort(out.booked.begin(), out.booked.end(),
                     [](const TaskItem& a, const TaskItem& b) { return *a.scheduledStart < *b.scheduledStart; });
    std::stable_sort(out.finished.begin(), out.finished.end(),
                     [](const TaskItem& a, const TaskItem& b) { return *a.completedAt < *b.completedAt; });
    return out;
}

// For example, 09:00:00 to 09:30:59 is 1859 seconds, which gives 30 minutes.
int meetingMinutes(const CalendarEvent& event) { return int(event.start.secsTo(event.end) / 60); }

int totalMinutes(const QList<CalendarEvent>& events) {
    int total = 0;
    // Seconds are cut per meeting before adding: two meetings of 90 seconds total 2 minutes, not
    // 3.
    for (const CalendarEvent& e : events) total += meetingMinutes(e);
    return total;
}

bool isMorning(const Notice& notice) { return notice.kind == Notice::Kind::morning; }

QList<Stat> stats(const Notice& notice, const Lists& l) {
    using kit::KitText::shortDuration;
    // Booked and due share no task, so their sizes can be added without counting one twice: 3
    // booked and 2 due give 5.
    if (isMorning(notice)) {
        return {{QString::number(l.meetings.size()), plural(l.meetings.size(), u"meeting"_s, u"meetings"_s)},
                {shortDuration(totalMinutes(l.meetings)), u"in meetings"_s},
                {QString::number(l.booked.size() + l.due.size()), u"tasks"_s},
                {QString::number(l.overdue.size()), u"overdue"_s}};
    }
    // The carried-over number is the size of the booked list, the same tasks that blocks() puts
    // under "Still open".
    return {{QString::number(l.finished.size()), plural(l.finished.size(), u"task done"_s, u"tasks done"_s)},
            {QString::number(l.attended.size()), plural(l.attended.size(), u"meeting"_s, u"meetings"_s)},
            {shortDuration(totalMinutes(l.attended)), u"in meetings"_s},
            {QString::number(l.booked.size()), u"carried over"_s}};
}

QList<Block> blocks(const Notice& notice, const Lists& l) {
    using kit::KitText::shortDuration;
    QList<Block> out;
    // The first two blocks of either report are always present and bring a text for when they are
    // empty. The later ones are left out when they have no rows, so they need no such text.
    if (isMorning(notice)) {
        out.append({u"Meetings"_s, int(l.meetings.size()), u"No meetings."_s, Tint::tertiary,
                    rowsOf<CalendarEvent>(l.meetings, [](const CalendarEvent& e) {
                        return meetingRow(e, Fmt::range(e.start, e.end), e.meetingURL ? u"video"_s : QString());
                    })});
        out.append({u"Booked"_s, int(l.booked.size()), u"Nothing booked on the calendar."_s, Tint::tertiary,
                    rowsOf<TaskItem>(l.booked, [](const TaskItem& t) {
                        return taskRow(t, u"clock"_s, Tint::secondary, lowerTime(t.scheduledStart));
                    })});
        if (!l.due.isEmpty())
            out.append({u"Due today"_s, int(l.due.size()), QString(), Tint::tertiary,
                        rowsOf<TaskItem>(l.due, [](const TaskItem& t) {
                            // Null when the task's source has no Linear reference; the row then
                            // has no second line.
                            const LinearRef* linear = t.source.linearRef();
                            return taskRow(t, u"flag"_s, Tint::secondary, linear ? linear->identifier : QString());
                        })});
        if (!l.overdue.isEmpty())
            out.append({u"Overdue"_s, int(l.overdue.size()), QString(), Tint::danger,
                        rowsOf<TaskItem>(l.overdue, [](const TaskItem& t) {
                            // The deadline is optional, so a task that is overdue without one gets
                            // no "due" line.
                            const auto deadline = t.deadline();
                            return taskRow(t, u"circle-exclamation-point"_s, Tint::danger,
                                           deadline ? u"due "_s + Fmt::fullDay().string(*deadline) : QString());
                        })});
        return out;
    }
    out.append({u"Finished"_s, int(l.finished.size()), u"Nothing checked off."_s, Tint::ok,
                rowsOf<TaskItem>(l.finished, [](const TaskItem& t) {
                    Row row = taskRow(t, u"circle-check"_s, Tint::ok, lowerTime(t.completedAt));
                    row.filledIcon = true;
                    return row;
                })});
    out.append({u"Meetings"_s, int(l.attended.size()), u"No meetings."_s, Tint::tertiary,
                rowsOf<CalendarEvent>(l.attended, [](const CalendarEvent& e) {
                    // The duration uses the same whole minutes that the strip adds up, so the rows
                    // and the "in meetings" total agree.
                    return meetingRow(e, Fmt::range(e.start, e.end) + kMiddleDot + shortDuration(meetingMinutes(e)),
                                      QString());
                })});
    if (!l.booked.isEmpty())
        out.append({u"Still open"_s, int(l.booked.size()), QString(), Tint::tertiary,
                    rowsOf<TaskItem>(l.booked, [](const TaskItem& t) {
                        return taskRow(t, u"corner-down-right"_s, Tint::secondary,
                                       u"booked "_s + lowerTime(t.scheduledStart));
                    })});
    return out;
}

// Covers kinds beyond morning and end of day, since blocks() gives any other kind the evening
// review as well.
QString kindIcon(Notice::Kind kind) {
    switch (kind) {
    case Notice::Kind::morning: return u"sun"_s;
    case Notice::Kind::eod: return u"moon"_s;
    case Notice::Kind::invite: return u"mail-dot"_s;
    case Notice::Kind::newTask: return u"circle-check"_s;
    case Notice::Kind::reauth: return u"triangle-alert"_s;
    }
    return u"moon"_s;
}

}  // namespace dayreport
