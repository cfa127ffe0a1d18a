// Where a task fits on the calendar: the next free slot inside the working
// hours, and the tasks placed on each day.

#include "Store/Tasks/TaskStore.h"

#include "Models/QmlValue.h"
#include "Store/AppStore.h"
#include "Store/Ports/TaskCalendar.h"
#include "Support/Calendar.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

constexpr int kSlotStepSeconds = 900;
constexpr int kMinimumSlotMinutes = 15;
// Counts calendar days, days off included: the day asked for and the 14 after it.
constexpr int kDaysSearched = 15;

struct Busy {
    QDateTime start;
    QDateTime end;
};

// 1 = Sunday … 7 = Saturday, as the working days are numbered.
qint64 weekdayNumber(const Calendar& calendar, const QDateTime& day) { return calendar.day(day).dayOfWeek() % 7 + 1; }

}  // namespace

QList<TaskItem> TaskStore::scheduledTasks(const QDateTime& day) {
    const Calendar calendar = Calendar::current();
    // All days are grouped in one pass and kept until the task version changes, so nextFreeSlot
    // can ask for many days cheaply. Completed tasks are included; trashed ones are not.
    if (m_scheduledVersion != m_store.tasksVersion()) {
        QHash<qint64, QList<TaskItem>> days;
        const QList<TaskItem> allTasks = m_store.tasks();
        for (const TaskItem& task : allTasks)
            if (!task.deletedAt && task.scheduledStart)
                days[calendar.startOfDay(*task.scheduledStart).toMSecsSinceEpoch()].append(task);
        m_scheduledDays = std::move(days);
        m_scheduledVersion = m_store.tasksVersion();
    }
    return m_scheduledDays.value(calendar.startOfDay(day).toMSecsSinceEpoch());
}

QDateTime TaskStore::nextFreeSlot(const QDateTime& day, int durationMinutes, std::optional<QUuid> ignoring) {
    const Calendar calendar = Calendar::current();
    const AppSettings settings = m_store.settings();
    // Requests under 15 minutes search for a full 15, so 5 minutes needs 900 seconds.
    const qint64 needed = qint64(std::max(durationMinutes, kMinimumSlotMinutes)) * 60;
    const QDateTime now = m_store.now();
    ports::TaskCalendar* events = m_store.ports().taskCalendar;

    QDateTime fallback;
    QDateTime current = calendar.startOfDay(day);
    for (int i = 0; i < kDaysSearched; ++i) {
        if (i > 0) {
            const QDateTime next = calendar.addingDays(1, current);
            current = next.isValid() ? next : current.addSecs(86400);
            // The first day is searched whatever its weekday.
            if (!settings.workDays.isEmpty() && !settings.workDays.contains(weekdayNumber(calendar, current))) continue;
        }
        QDateTime windowStart = settings.workStart(current, calendar.timeZone());
        const QDateTime windowEnd = settings.workEnd(current, calendar.timeZone());
        if (calendar.isSameDay(current, now)) {
            // From the next quarter hour of now's own pass of a repeated hour.
            const int minutes = calendar.minutesSinceMidnight(now);
            // Rounds up to the quarter: 9:07 is minute 547, and 561 / 15 * 15 gives 555, which is
            // 9:15. A time already on a quarter keeps it.
            const QDateTime fromNow = calendar.dateAtMinuteNear((minutes + 14) / 15 * 15, now);
            // The start only ever moves later. If that takes it past the end of the working hours,
            // no candidate fits and the search goes on to the next day.
            if (fromNow >= windowStart) windowStart = fromNow;
        }
        // Returned when no day has room, even if something already occupies that time.
        if (i == 0) fallback = windowStart;

        QList<Busy> busy;
        if (events)
            for (const CalendarEvent& e : events->myTimedEvents(current))
                if (e.myResponse != u"declined"_s && e.status != u"cancelled"_s) busy.append({e.start, e.end});
        for (const TaskItem& t : scheduledTasks(current)) {
            // Completed tasks free their time, and the ignored task must not block its own move.
            if ((ignoring && t.id == *ignoring) || t.isCompleted || !t.scheduledStart) continue;
            busy.append({*t.scheduledStart, t.scheduledStart->addSecs(t.durationMinutes * 60)});
        }

        // The whole duration has to fit: with hours ending at 17:00, a 60-minute task can start at
        // 16:00 at the latest.
        for (QDateTime candidate = windowStart; candidate.addSecs(needed) <= windowEnd;
             candidate = candidate.addSecs(kSlotStepSeconds)) {
            const QDateTime candidateEnd = candidate.addSecs(needed);
            // Intervals that only touch do not clash.
            const bool clash = std::any_of(busy.cbegin(), busy.cend(),
                                           [&](const Busy& b) { return b.start < candidateEnd && b.end > candidate; });
            if (!clash) return candidate;
        }
    }
    return fallback;
}

QDateTime TaskStore::nextFreeSlot(const QDateTime& day, int durationMinutes) {
    return nextFreeSlot(day, durationMinutes, std::nullopt);
}

QVariantList TaskStore::scheduledTasksOn(const QDateTime& day) { return qmlvalue::list(scheduledTasks(day)); }
