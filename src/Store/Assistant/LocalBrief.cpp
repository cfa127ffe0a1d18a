/*
 * Computes a day's totals and its strip of working hours from the inputs alone, reading no clock
 * and keeping no state. Cancelled and declined meetings are dropped first, then the rest are
 * merged with the open scheduled tasks and sorted by start. One pass moves a cursor from the start
 * of work to its end, adding gaps and items as segments and summing focus time on the way. Meeting
 * minutes and the task count come from separate loops that working hours don't limit.
 */
#include "Store/Assistant/LocalBrief.h"

#include <algorithm>
#include <array>

using namespace Qt::StringLiterals;

namespace {

// Part minutes are dropped, so a gap of 44 minutes 59 seconds counts as 44 and stays below the
// focus limit.
qint64 wholeMinutes(const QDateTime& from, const QDateTime& to) { return from.secsTo(to) / 60; }

struct Item {
    QDateTime start;
    QDateTime end;
    bool isTask = false;
};

const std::array<QString, 3> kMeetingColors{u"teal"_s, u"blue"_s, u"pink"_s};

}  // namespace

LocalBrief LocalBrief::compute(const Inputs& in) {
    LocalBrief out;
    const QDate today = in.now.toLocalTime().date();
    const QDate day = in.dayStart.toLocalTime().date();
    // Time before this cannot count as focus any more.
    const QDateTime countFrom = day == today           ? std::max(in.now, in.workStart)
                                : in.dayStart < in.now ? in.workEnd
                                                       : in.workStart;
    // Minutes of a span that still lie ahead. With now at 10:30 today, 10:00 to 12:00 gives 90; on
    // a past day countFrom is the end of work, so spans within working hours give 0.
    const auto usable = [&](const QDateTime& s, const QDateTime& e) -> qint64 {
        const QDateTime f = std::max(s, countFrom);
        return e > f ? wholeMinutes(f, e) : 0;
    };

    QList<CalendarEvent> meetings;
    for (const CalendarEvent& e : in.meetings) {
        if (e.status == "cancelled"_L1) continue;
        if (e.myResponse && *e.myResponse == "declined"_L1) continue;
        meetings.append(e);
    }
    QList<Item> items;
    for (const CalendarEvent& e : meetings) items.append({e.start, e.end, false});
    for (const TaskItem& t : in.scheduled) {
        if (t.isCompleted || !t.scheduledStart) continue;
        items.append({*t.scheduledStart, t.scheduledStart->addSecs(t.durationMinutes * 60), true});
    }
    // Stability matters on equal starts: meetings were appended first, so a meeting takes its
    // place on the strip before a task does.
    std::stable_sort(items.begin(), items.end(), [](const Item& l, const Item& r) { return l.start < r.start; });

    for (const CalendarEvent& e : meetings) {
        const QDateTime from = std::max(e.start, in.dayStart);
        // Clipped to the day: a meeting from 23:00 to 01:00 adds 60 minutes. Overlapping meetings
        // each add their full length.
        const QDateTime to = std::min(e.end, in.nextDayStart.isValid() ? in.nextDayStart : e.end);
        if (to > from) out.meetingMinutes += wholeMinutes(from, to);
    }
    out.meetingCount = meetings.size();

    const auto gap = [&](const QDateTime& from, const QDateTime& to) {
        const bool focus = wholeMinutes(from, to) >= kFocusGapMinutes;
        out.segments.append({from, to, focus ? u"focus"_s : u"free"_s, u"grid"_s});
    };
    QDateTime cursor = in.workStart;
    int colour = 0;
    for (const Item& item : items) {
        const QDateTime a = std::max(in.workStart, item.start);
        const QDateTime b = std::min(in.workEnd, item.end);
        if (b <= a) continue;
        if (a > cursor) {
            gap(cursor, a);
            // The segment shows the whole gap, but focus counts only what is left of it. At 9:30,
            // a gap from 9:00 to 10:00 is drawn as focus yet adds nothing, as 30 is under 45.
            if (const qint64 m = usable(cursor, a); m >= kFocusGapMinutes) out.focusMinutes += m;
        }
        // An item overlapping earlier ones gets only the remainder: after a meeting from 9:00 to
        // 10:00, one from 9:30 to 10:30 is drawn from 10:00. One that is wholly covered is
        // skipped.
        const QDateTime from = std::max(cursor, a);
        if (b <= from) continue;
        if (item.isTask) {
            out.segments.append({from, b, u"task"_s, u"accent"_s});
            // Task time counts as focus at any length; the 45-minute minimum applies to gaps only.
            out.focusMinutes += usable(from, b);
        } else {
            out.segments.append({from, b, u"meeting"_s, kMeetingColors[size_t(colour % 3)]});
            ++colour;
        }
        cursor = b;
    }
    if (in.workEnd > cursor) {
        gap(cursor, in.workEnd);
        if (const qint64 m = usable(cursor, in.workEnd); m >= kFocusGapMinutes) out.focusMinutes += m;
    }

    for (const TaskItem& t : in.tasks) {
        if (t.isCompleted || t.deletedAt) continue;
        const auto onDay = [&](const std::optional<QDateTime>& when) {
            return when && when->toLocalTime().date() == day;
        };
        // A task both scheduled and due on the day counts once.
        if (onDay(t.scheduledStart) || onDay(t.dueDate)) ++out.taskCount;
    }
    return out;
}
