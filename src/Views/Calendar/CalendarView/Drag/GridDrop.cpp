/*
 * Turns a pointer position over a day column into the start a dropped item would take, and
 * describes the ghost to show there. The grab offset is taken off the pointer first, so the card's
 * top and not the pointer picks the slot. The resulting minute becomes an instant only through the
 * axis of that day.
 */
#include "GridDrop.h"

#include "Support/GridTexts.h"
#include "Views/Calendar/CalendarView/Grid/DayAxis.h"

#include <algorithm>

namespace griddrop {

double grabMinutes(double pointerMinute, double anchorWallMinutes, double durationMinutes) {
    return std::min(durationMinutes, std::max(pointerMinute - anchorWallMinutes, 0.0));
}

int startMinute(double y, double hourHeight, std::optional<double> grab, double dayMinutes) {
    const double pointer = y / hourHeight * 60;
    // With 50 points an hour, y = 525 is minute 630; a grab of 30 puts the top at minute 600, y =
    // 500. The hour height divides, so it must not be 0.
    const double top = std::max(0.0, hourHeight * ((pointer - grab.value_or(0)) / 60));
    return gridtext::snappedMinute(top, hourHeight, dayMinutes);
}

QDateTime startDate(double y, double hourHeight, std::optional<double> grab, const QDateTime& day,
                    const Calendar& cal) {
    const gridgeo::DayAxis axis(cal, day, hourHeight);
    // The axis gives the day's real length, so a day with a clock change is not cut at 1440
    // minutes.
    return axis.at(startMinute(y, hourHeight, grab, axis.lengthMinutes()));
}

double draggedDuration(const std::optional<TaskItem>& task, const std::optional<CalendarEvent>& event) {
    // Taken from milliseconds to keep the fraction: 90 seconds give 1.5 minutes.
    if (event) return double(event->start.msecsTo(event->end)) / 60000.0;
    if (task) return double(task->durationMinutes);
    return 0;
}

std::optional<QDateTime> draggedAnchor(const std::optional<TaskItem>& task, const std::optional<CalendarEvent>& event) {
    if (event) return event->start;
    if (task) return task->scheduledStart;
    return std::nullopt;
}

std::optional<DropPreview> preview(const QDateTime& day, const QDateTime& start, const std::optional<TaskItem>& task,
                                   const std::optional<CalendarEvent>& event) {
    if (task) return DropPreview{day, start, task->durationMinutes, task->title};
    if (event) {
        // Whole minutes, rounded down: 20 min 30 s gives 20, and 5 minutes are raised to 15.
        const qint64 minutes = std::max<qint64>(event->start.secsTo(event->end) / 60, 15);
        return DropPreview{day, start, minutes, event->title};
    }
    return std::nullopt;
}

}  // namespace griddrop
