#pragma once

// Horizontal swipes over the calendar as column scrolling: the axis of a
// gesture is decided on its first moving event and held through its momentum;
// horizontal movement becomes a signed fraction of a column.
//
// Platforms differ in what a wheel event carries. Where the event has phases
// (Wayland, macOS) they mark the gesture; where a touchpad's events come
// without phases (X11), a pause longer than kIdleGapMs between them ends the
// gesture; a mouse wheel's events are each a gesture of their own.

#include "Models/CalendarMode.h"

#include <QPoint>
#include <QtGlobal>
#include <qnamespace.h>

#include <optional>

namespace swipe {

enum class Axis { horizontal, vertical };
// A gesture's phase, or its momentum's.
enum class Phase { none, mayBegin, began, changed, ended, cancelled };

// One scroll event as the navigator sees it.
struct Event {
    double dx = 0;  // points; positive when the content moves right (fingers right)
    double dy = 0;
    Phase phase = Phase::none;
    Phase momentumPhase = Phase::none;
    // Pixel-precise deltas (a touchpad), not wheel steps.
    bool precise = true;
    // The pointer lies inside the navigator and left of its excluded trailing strip.
    bool inArea = true;
};

// What one event did.
struct Result {
    bool consumed = false;
    // Columns to scroll, positive towards later dates; absent when nothing scrolls.
    std::optional<double> columns;
};

class Tracker {
public:
    // Without phases, a touchpad gesture ends after this long without events.
    static constexpr qint64 kIdleGapMs = 150;
    // A wheel step stands for this many points.
    static constexpr double kWheelStep = 12;

    // `width`: the view's width; `gutter`: the part of it without columns;
    // `columns`: how many columns the rest holds.
    Result handle(const Event& event, double width, double gutter, int columns);

    // An event as Qt reports it, at `atMs`. Qt marks momentum with its own
    // phase and ends it with a plain end; events without phases from a precise
    // device, and update events after a pause of more than kIdleGapMs, start a
    // new gesture.
    Result handleQt(Qt::ScrollPhase phase, double dx, double dy, bool precise, bool inArea, qint64 atMs, double width,
                    double gutter, int columns);

    std::optional<Axis> axis() const { return m_axis; }

private:
    std::optional<Axis> m_axis;
    std::optional<qint64> m_lastMs;
    bool m_inMomentum = false;
};

// A wheel event's movement in points. Pixel deltas are precise (a touchpad);
// a touchpad that reports only angle deltas (X11) is precise too, its steps
// counted as Tracker::kWheelStep points; a mouse wheel's are steps.
struct WheelDeltas {
    double dx = 0;
    double dy = 0;
    bool precise = false;
};
WheelDeltas wheelDeltas(QPoint pixelDelta, QPoint angleDelta, bool touchpad);

// The calendar page's measures for the navigator. The header rows leave the
// first 16 pt of a side panel's cover to their own trailing padding.
double headerCover(double panelCover);
// Columns the uncovered width holds: 7 in a week (5 without weekends), else 1.
int fluidColumns(CalendarMode mode, bool hideWeekends);
// Room without columns: the month pages' side padding, or the grid's hour
// gutter, trailing padding and the covered part.
double gutter(CalendarMode mode, double headerCover);

}  // namespace swipe
