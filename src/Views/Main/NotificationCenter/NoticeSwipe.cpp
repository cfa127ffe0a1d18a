/*
 * Turns scroll events into row movement and decides on release whether a notice is deleted,
 * opened, toggled or left alone. QtScrollPhases first gives each Qt event a phase, adding begins
 * and ends where the platform sends none; Machine::handle() then passes it to began(), moved() or
 * ended(). One SwipeState holds the row, its offset and the gesture's direction, and set() tells
 * the host of changes to it.
 */
#include "Views/Main/NotificationCenter/NoticeSwipe.h"

#include "Views/Calendar/CalendarView/SwipeScroll.h"

#include <cmath>

namespace noticeswipe {

// A raw travel of 468 gives 368 + 100 * 0.25 = 393; the sign is put back at the end.
double rubberBanded(double raw) {
    if (std::abs(raw) <= kFreeTravel) return raw;
    const double beyond = kFreeTravel + (std::abs(raw) - kFreeTravel) * kRubberBand;
    return raw > 0 ? beyond : -beyond;
}

bool Machine::handle(const Scroll& scroll, const std::optional<QUuid>& hovered) {
    // A mouse wheel always scrolls the list.
    if (!scroll.precise) return false;
    // Momentum never moves a row; after a swipe it is swallowed.
    if (scroll.momentum) return m_state.horizontal == true;
    // Brings both scroll settings to one sign, fingers to the right positive. The vertical delta
    // needs none of this, since only its size is used.
    const double dx = scroll.inverted ? scroll.deltaX : -scroll.deltaX;
    const double dy = scroll.deltaY;
    switch (scroll.phase) {
    case Phase::began: return began(dx, dy, hovered);
    case Phase::changed: return moved(dx, dy);
    case Phase::ended:
    case Phase::cancelled: return ended();
    case Phase::none:
    case Phase::other: break;
    }
    return m_state.horizontal == true;
}

bool Machine::began(double dx, double dy, const std::optional<QUuid>& hovered) {
    // With no row under the pointer, the row already in the record is taken, so an open row can
    // still be moved.
    const std::optional<QUuid> target = hovered ? hovered : m_state.id;
    if (!target) return false;
    // An open row goes on from where it stands, -148, instead of jumping to 0.
    const double start = m_state.id == target ? m_state.offset : 0;
    // A gesture over another row shuts the open one.
    if (m_state.id != target && m_state.offset != 0) close();
    set(SwipeState{target, start, start, std::nullopt, dx, dy}, Motion::follow);
    return true;
}

bool Machine::moved(double dx, double dy) {
    if (!m_state.id) return false;
    SwipeState next = m_state;
    next.accumX += dx;
    next.accumY += dy;
    // Tests whether a direction is set at all, not whether it is horizontal, so a decision holds
    // for the whole gesture. Totals of 5 and 3 pass the 6 points, and 5 > 1.2 * 3 makes it
    // horizontal; 5 and 4.5 make it vertical.
    if (!next.horizontal && std::abs(next.accumX) + std::abs(next.accumY) > kLockDistance)
        next.horizontal = std::abs(next.accumX) > kHorizontalRatio * std::abs(next.accumY);
    if (next.horizontal == true) next.offset = rubberBanded(next.base + next.accumX);
    set(next, Motion::follow);
    // Held back while undecided; a vertical gesture scrolls the list.
    return next.horizontal != false;
}

bool Machine::ended() {
    if (!m_state.id) return false;
    if (m_state.horizontal == true) {
        settle();
        // The momentum that follows stays swallowed.
        SwipeState next = m_state;
        // Set again because settle() may have let the host reset the record. The state is written
        // directly, since nothing visible changes and the host needs no call.
        next.horizontal = true;
        m_state = next;
        return true;
    }
    if (m_state.base == 0) {
        set(SwipeState{}, Motion::follow);
    } else {
        // A row that stood open stays open.
        SwipeState next = m_state;
        next.horizontal.reset();
        set(next, Motion::follow);
    }
    return false;
}

void Machine::settle() {
    if (!m_state.id || !m_host.exists(*m_state.id)) {
        close();
        return;
    }
    // Counts every release of a row that exists, also one that just springs back.
    m_host.countGesture();
    // A copy, because Host::remove() resets the machine and with it the id in the record.
    const QUuid id = *m_state.id;
    const double o = m_state.offset;
    // The furthest threshold goes first, as -230 also lies below -60. An offset of -230 deletes,
    // -100 opens, 130 toggles, and -60 exactly or 50 closes.
    if (o < kDeleteThreshold) {
        m_host.remove(id);
    } else if (o < kRevealThreshold) {
        SwipeState next = m_state;
        next.offset = kOpenOffset;
        set(next, Motion::open);
    } else if (o > kToggleThreshold) {
        m_host.levelChange();
        m_host.toggleRead(id);
        close();
    } else {
        close();
    }
}

void Machine::close() {
    // Keeps the id, so the record still names the row while it springs back.
    SwipeState next = m_state;
    next.offset = 0;
    set(next, Motion::close);
    m_host.scheduleReset();
}

void Machine::resetIfClosed() {
    if (m_state.offset == 0 && m_state != SwipeState{}) set(SwipeState{}, Motion::follow);
}

void Machine::reset() { set(SwipeState{}, Motion::follow); }

void Machine::set(SwipeState state, Motion motion) {
    // Compared before the move, and stored before the host is told, so the host reads the new
    // state.
    const bool same = state == m_state;
    m_state = std::move(state);
    if (!same) m_host.changed(motion);
}

QtScrollPhases::Read QtScrollPhases::read(Qt::ScrollPhase phase, bool precise, double deltaX, double deltaY,
                                          bool inverted, qint64 atMs) {
    const bool afterPause = !m_lastMs || atMs - *m_lastMs > swipe::Tracker::kIdleGapMs;
    m_lastMs = atMs;
    Read read;
    read.scroll = Scroll{precise, false, Phase::none, deltaX, deltaY, inverted};
    const auto closePhaseless = [&] {
        if (!m_phaselessOpen) return;
        m_phaselessOpen = false;
        // Carries no deltas, only the scroll direction of the gesture it ends.
        read.endedBefore = Scroll{true, false, Phase::ended, 0, 0, m_inverted};
    };
    switch (phase) {
    case Qt::ScrollBegin:
        closePhaseless();
        m_inMomentum = false;
        read.scroll.phase = Phase::began;
        break;
    case Qt::ScrollUpdate:
        // Fingers that come back during momentum also start a new gesture.
        closePhaseless();
        // An update after a pause with no begin starts a gesture of its own.
        read.scroll.phase = m_inMomentum || afterPause ? Phase::began : Phase::changed;
        m_inMomentum = false;
        break;
    case Qt::ScrollMomentum:
        m_inMomentum = true;
        read.scroll.momentum = true;
        break;
    case Qt::ScrollEnd:
        // An end after momentum closes the coasting; read as a lift of the fingers, it would
        // settle the swipe twice.
        if (m_inMomentum) read.scroll.momentum = true;
        else read.scroll.phase = Phase::ended;
        m_inMomentum = false;
        break;
    case Qt::NoScrollPhase:
        // A mouse wheel: nothing to group.
        if (!precise) break;
        // Clears the open flag after a pause, so the next line reads this event as a begin.
        if (afterPause) closePhaseless();
        read.scroll.phase = m_phaselessOpen ? Phase::changed : Phase::began;
        m_phaselessOpen = true;
        m_inverted = inverted;
        break;
    }
    return read;
}

std::optional<Scroll> QtScrollPhases::idle(qint64 atMs) {
    // A pause of exactly the gap is enough here. Clearing the flag below makes a second call
    // return none.
    if (!m_phaselessOpen || !m_lastMs || atMs - *m_lastMs < swipe::Tracker::kIdleGapMs) return std::nullopt;
    m_phaselessOpen = false;
    return Scroll{true, false, Phase::ended, 0, 0, m_inverted};
}

}  // namespace noticeswipe
