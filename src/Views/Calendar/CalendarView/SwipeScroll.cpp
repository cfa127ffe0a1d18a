/*
 * Turns scroll events into fractions of a column. handleQt() translates Qt's phases and pauses
 * into an Event, and handle() fixes the gesture's axis and scales its movement. The tracker keeps
 * state between events, so they must arrive in order.
 */
#include "Views/Calendar/CalendarView/SwipeScroll.h"

#include <algorithm>
#include <cmath>

namespace swipe {

Result Tracker::handle(const Event& e, double width, double gutter, int columns) {
    const auto finish = [&](Result result) {
        // A plain end keeps the axis, so momentum that follows stays on it.
        if (e.momentumPhase == Phase::ended || e.momentumPhase == Phase::cancelled) m_axis.reset();
        return result;
    };
    if (e.phase == Phase::began || e.phase == Phase::mayBegin ||
        (e.phase == Phase::none && e.momentumPhase == Phase::none))
        m_axis.reset();
    if (!m_axis) {
        // Momentum of a gesture that was not taken.
        if (e.momentumPhase != Phase::none) return finish({});
        if (!e.inArea) return {};
        if (e.dx == 0 && e.dy == 0) return {};
        // Leans towards vertical: 14 across and 10 down is vertical, as 15 >= 14; 16 across is
        // horizontal.
        m_axis = std::abs(e.dy) * 1.5 >= std::abs(e.dx) ? Axis::vertical : Axis::horizontal;
    }
    if (*m_axis == Axis::vertical) return finish({});
    const double w = width - gutter;
    if (w <= 0 || columns <= 0) return finish({true, std::nullopt});
    const double d = e.precise ? e.dx : e.dx * kWheelStep;
    // With 700 points for 7 columns, a dx of 50 gives -0.5.
    return finish({true, -d / (w / columns)});
}

Result Tracker::handleQt(Qt::ScrollPhase phase, double dx, double dy, bool precise, bool inArea, qint64 atMs,
                         double width, double gutter, int columns) {
    // The first event ever counts as coming after a pause.
    const bool afterPause = !m_lastMs || atMs - *m_lastMs > kIdleGapMs;
    m_lastMs = atMs;
    Event e{dx, dy, Phase::none, Phase::none, precise, inArea};
    switch (phase) {
    case Qt::ScrollBegin:
        m_inMomentum = false;
        e.phase = Phase::began;
        break;
    case Qt::ScrollUpdate:
        m_inMomentum = false;
        e.phase = afterPause ? Phase::began : Phase::changed;
        break;
    case Qt::ScrollMomentum:
        m_inMomentum = true;
        e.momentumPhase = Phase::changed;
        break;
    case Qt::ScrollEnd:
        // Qt's end does not say what ended; the flag from the last event does.
        if (m_inMomentum) e.momentumPhase = Phase::ended;
        else e.phase = Phase::ended;
        m_inMomentum = false;
        break;
    case Qt::NoScrollPhase:
        // A touchpad that reports no phases: its events are grouped by time.
        if (precise) e.phase = afterPause ? Phase::began : Phase::changed;
        break;
    }
    return handle(e, width, gutter, columns);
}

WheelDeltas wheelDeltas(QPoint pixelDelta, QPoint angleDelta, bool touchpad) {
    // Qt's angle deltas count 120 per wheel step.
    constexpr double kAnglePerStep = 120.0;
    if (!pixelDelta.isNull()) return {double(pixelDelta.x()), double(pixelDelta.y()), true};
    const double scale = touchpad ? Tracker::kWheelStep : 1.0;
    // An angle of 60 is half a step: 6 points from a touchpad, 0.5 from a wheel, which handle()
    // scales later.
    return {angleDelta.x() / kAnglePerStep * scale, angleDelta.y() / kAnglePerStep * scale, touchpad};
}

double headerCover(double panelCover) { return std::max(panelCover - 16, 0.0); }

int fluidColumns(CalendarMode mode, bool hideWeekends) {
    if (mode == CalendarMode::week) return hideWeekends ? 5 : 7;
    return 1;
}

double gutter(CalendarMode mode, double headerCover) { return mode == CalendarMode::month ? 32 : headerCover + 80; }

}  // namespace swipe
