#pragma once

// What the Today page shows, from plain inputs: the date line and the
// greeting; the schedule's entries (today's meetings and scheduled tasks in
// time order, the now marker and the closing evening line); and what each row
// says and offers at a moment (running, about to start, over; its meta line,
// the time-left chip, the join button's tooltip, the prepare message).

#include "Models/CalendarEvent.h"
#include "Models/TaskItem.h"
#include "Support/Calendar.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <QUuid>

#include <optional>
#include <variant>

namespace today {

// ---- header ----------------------------------------------------------------------------------

// "Tuesday, January 14": the full weekday, month and day of `now`.
QString dateLine(const QDateTime& now);
// "Good morning" before 12:00, "Good afternoon" until 18:00, "Good evening"
// after; then ", " and the first word of the session's name (split at spaces
// only) when there is one; then ".".
QString greeting(const QDateTime& now, const std::optional<QString>& sessionName, const Calendar& calendar);

// ---- the schedule ----------------------------------------------------------------------------

// The marker at the current time.
struct NowMarker {
    QDateTime at;
};
// The line that closes the list: the latest end of the day's items when it is
// on the current day; none for a day without items, or one whose items run
// past midnight.
struct EveningLine {
    std::optional<QDateTime> freeAfter;
    bool runsPastMidnight = false;
};

struct Entry {
    std::variant<CalendarEvent, TaskItem, NowMarker, EveningLine> value;
    // The assistant holds the event, or placed the task.
    bool held = false;

    const CalendarEvent* event() const { return std::get_if<CalendarEvent>(&value); }
    const TaskItem* task() const { return std::get_if<TaskItem>(&value); }
    const NowMarker* now() const { return std::get_if<NowMarker>(&value); }
    const EveningLine* evening() const { return std::get_if<EveningLine>(&value); }
    // "event-" and the event's key, "task-" and the task's id in upper case, "now" or "evening".
    QString id() const;
};

struct ScheduleInput {
    QDateTime now;
    // The user's own timed events of now's day, in the store's order.
    QList<CalendarEvent> events;
    // The tasks scheduled on now's day, completed ones too, in the store's order.
    QList<TaskItem> tasks;
    QSet<QString> heldEventKeys;
    QSet<QUuid> heldTaskIDs;
};

// The meetings less the declined and cancelled ones, and the tasks, sorted by
// start and then by end (a stable sort: an event before a task of the same
// span, store order within each kind); the now marker before the first item
// that starts after now, else after the last item while the day's items end
// today (none when they run past midnight); the evening line last. A task
// whose block event the assistant holds is left out while that event is
// listed, which then shows it; otherwise the task stays, marked held.
QList<Entry> entries(const ScheduleInput& input, const Calendar& calendar);

// "5 PM", "5:30 PM": the time of day without minutes on the hour.
QString hour(const QDateTime& time);
// "Free after 5 PM", "Nothing on the calendar today" or "Runs past midnight".
QString eveningText(const EveningLine& line);
// The now marker's spoken name: "Now, 10:12 AM".
QString nowLabel(const QDateTime& now);

// ---- rows ------------------------------------------------------------------------------------

enum class RowState {
    upcoming,
    // Starts within ten minutes.
    soon,
    // Has started and not ended.
    live,
    past,
};
RowState eventState(const CalendarEvent& event, const QDateTime& now);
// The two lines of an event row's time column, "h:mm": its start over its end;
// for an event begun on an earlier day, "Until" over its end on the day it
// ends, "All day" alone on a day it runs through.
struct TimeColumn {
    QString start;
    QString end;
    bool operator==(const TimeColumn&) const = default;
};
TimeColumn timeColumn(const CalendarEvent& event, const QDateTime& now, const Calendar& calendar);
// The Join button shows: a meeting link, from ten minutes before the start to the end.
bool showsJoin(const CalendarEvent& event, const QDateTime& now);
// Minutes until `end`, rounded up.
int minutesLeft(const QDateTime& end, const QDateTime& now);
// "45 min left", "1 hr 0 min left".
QString timeLeftText(int minutes);
// "Held by Plenwick"; else the video service or the place, then the guests:
// "Google Meet · Sam, Lee, +1", "Room 4", "5 people".
QString eventMeta(const CalendarEvent& event, bool held);
// "Join on Google Meet" for a link of a known service, "Join" for another
// link; nothing without a link.
std::optional<QString> joinTooltip(const CalendarEvent& event);
// The chat message that asks the assistant to prepare the user for the event.
QString prepMessage(const CalendarEvent& event);

// A task row's span and look: from its scheduled start (now without one) for
// its duration; past once completed or ended.
struct TaskSpan {
    QDateTime start;
    QDateTime end;
    bool past = false;
};
TaskSpan taskSpan(const TaskItem& task, const QDateTime& now);
// "Held by Plenwick", "Done" or "Task", then the tool's reference or name: "Task · PLN-142".
QString taskMeta(const TaskItem& task, bool held);

}  // namespace today
