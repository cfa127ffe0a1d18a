#pragma once

// The arithmetic of dropping on the time grid: where the grabbed card's top
// lands, and the preview ghost an item would leave at a slot.

#include "Models/CalendarEvent.h"
#include "Models/DropPreview.h"
#include "Models/TaskItem.h"
#include "Support/Calendar.h"

#include <QDateTime>

#include <optional>

namespace griddrop {

// Minutes between the card's start and the pointer, kept within 0 and the card's length.
double grabMinutes(double pointerMinute, double anchorWallMinutes, double durationMinutes);
// The quarter-hour minute where a card held `grab` minutes below its top lands
// with the pointer at y: the top clamped at the day's start, the start at the
// day's last quarter hour at most (23:45 on a day of 1440 minutes).
int startMinute(double y, double hourHeight, std::optional<double> grab, double dayMinutes = 1440);
// The same minute as an instant of the column's day, counted in real time
// from its start as the column's axis counts it.
QDateTime startDate(double y, double hourHeight, std::optional<double> grab, const QDateTime& day, const Calendar& cal);
// The dragged item's length in minutes (fractional for an event), 0 without an item.
double draggedDuration(const std::optional<TaskItem>& task, const std::optional<CalendarEvent>& event);
// The dragged item's own start: an event's, a task's scheduled start.
std::optional<QDateTime> draggedAnchor(const std::optional<TaskItem>& task, const std::optional<CalendarEvent>& event);
// The ghost at `start` on `day`: a task (which wins) with its own length and
// title, an event with its length but 15 minutes at least; none without an item.
std::optional<DropPreview> preview(const QDateTime& day, const QDateTime& start, const std::optional<TaskItem>& task,
                                   const std::optional<CalendarEvent>& event);

}  // namespace griddrop
