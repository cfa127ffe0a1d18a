#pragma once

// The drag-to-trash pill's decisions: which look and words it shows for the
// drag in progress, whether a dropped event is acknowledged, and where the
// crumbs of its swallow burst fly.

#include "Models/CalendarEvent.h"
#include "Models/GCalendar.h"

#include <QPointF>
#include <QString>

#include <optional>

namespace trash {

enum class Look {
    confirmed,       // the confirmation text after a drop
    targetedEvent,   // "Release to cancel"
    targetedTask,    // "Release to delete"
    recurringEvent,  // "Cancel this one"
    event,           // "Cancel event"
    idle,            // "Move to Trash": a task, or holding after a drop
};

Look look(bool confirmed, bool targeted, bool eventDragged, bool taskDragged, bool recurring);
QString label(Look look, const QString& confirmedText);
// The symbol's name ("trash", "trash.fill", "checkmark.circle.fill").
QString symbol(Look look);
// Filled looks draw a solid border; the resting ones a dashed one.
bool filled(Look look);

// An event dropped on the pill disappears at once (and is acknowledged) only
// when the user may cancel it and nobody else is invited.
bool acknowledgesCancel(const CalendarEvent& event, const std::optional<GCalendar>& calendar);

// One crumb of the burst.
struct Crumb {
    double x;  // fraction of the pill's width
    double vx;
    double vy;
    double size;
    double delay;  // seconds
};
constexpr int kCrumbCount = 7;
const Crumb& crumb(int index);
// The crumb's centre at burst progress t in a pill of `width` × `height`.
QPointF crumbCentre(int index, double t, double width, double height);
double crumbOpacity(double t);
// Degrees.
double crumbRotation(int index, double t);

}  // namespace trash
