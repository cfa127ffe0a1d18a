/*
 * Turns pointer positions over one day column into decisions (prompt here, clear the selection,
 * sweep a range, stretch a card) and returns them as small values for the caller to carry out.
 * Sweeps and resizes each hold a pending state that the update call replaces and the commit call
 * clears; displayed() draws a card from the pending resize. CardPress is a state machine of its
 * own: press, then moves, then release or cancel.
 */
#include "DayColumnGestures.h"

#include "DayAxis.h"
#include "Support/GridTexts.h"

#include <QLineF>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Now minus this is infinite, so no double-click interval reaches back to it and the first click
// cannot pair up.
constexpr double kDistantPast = -std::numeric_limits<double>::infinity();

// Whole minutes from a to b, toward zero, 15 at least.
qint64 lengthMinutes(const QDateTime& a, const QDateTime& b) { return std::max<qint64>(a.secsTo(b) / 60, 15); }

}  // namespace

DayColumnGestures::DayColumnGestures(const QDateTime& day, double hourHeight)
    : m_day(day), m_hourHeight(hourHeight), m_lastTapTime(kDistantPast), m_lastDoubleTime(kDistantPast) {}

int DayColumnGestures::snappedMinute(double y) const { return gridtext::snappedMinute(y, m_hourHeight, m_dayMinutes); }

DayColumnGestures::Tap DayColumnGestures::tap(QPointF p, double now, double interval, PromptState prompt) {
    // With an interval of 0.4 s and no prompt open, clicks at 10.0, 10.2 and 10.3 on one spot give
    // clearSelection, openPrompt and none.
    const bool isDouble = now - m_lastTapTime < interval && QLineF(m_lastTapPoint, p).length() < kDoubleClickDistance;
    m_lastTapTime = now;
    m_lastTapPoint = p;
    const int minute = snappedMinute(p.y());
    if (isDouble) {
        // A third click cannot pair with the second.
        m_lastTapTime = kDistantPast;
        m_lastDoubleTime = now;
        return {TapAction::openPrompt, minute, false};
    }
    // A click right after a double click must not undo it.
    if (now - m_lastDoubleTime < interval) return {};
    if (prompt.open && prompt.schedulesTask) return {TapAction::movePrompt, minute, false};
    return {TapAction::clearSelection, minute, prompt.open && !prompt.typed};
}

DayColumnGestures::SweepStep DayColumnGestures::updateSweep(double y0, double y1, PromptState prompt) {
    if ((prompt.open && prompt.schedulesTask) || prompt.typed) return {};
    const int a = snappedMinute(y0);
    // The end follows the pointer taken half a slot lower, so it moves on once
    // the pointer passes a slot's middle.
    const int b = snappedMinute(y1 + m_hourHeight * 0.125);
    // Downward the range covers at least the slot it began in; upward the end may equal the
    // anchor. At 60 points an hour, a sweep from y 70 to 100 gives a = 60 and b = 105 (from
    // 107.5); from 70 up to 55 both are 60, which commitSweep() makes 15 minutes.
    const int cur = y0 <= y1 ? std::max(a + 15, b) : std::min(a, b);

    SweepStep step;
    // Compared before m_sweep is replaced below; the first step begins the sweep and does not
    // tick.
    step.tick = m_sweep && m_sweep->current != cur;
    if (!m_sweep) {
        step.began = true;
        step.closePrompt = prompt.open;
    }
    if (!m_sweep || m_sweep->anchor != a || m_sweep->current != cur) m_sweep = Sweep{a, cur};
    return step;
}

std::optional<DayColumnGestures::SweepCommit> DayColumnGestures::commitSweep() {
    if (!m_sweep) return std::nullopt;
    const int lo = std::min(m_sweep->anchor, m_sweep->current);
    const int hi = std::max(m_sweep->anchor, m_sweep->current);
    m_sweep.reset();
    return SweepCommit{lo, std::max(hi - lo, 15)};
}

bool DayColumnGestures::canResize(const GridBlock& block, const std::optional<GCalendar>& calendar,
                                  const Calendar& cal) const {
    return canResize(block, calendar, CalendarDay(cal, m_day));
}

bool DayColumnGestures::canResize(const GridBlock& block, const std::optional<GCalendar>& calendar,
                                  const CalendarDay& day) const {
    const CalendarEvent* event = block.event();
    if (!event) return true;
    if (!event->isOrganizedByMe()) return false;
    // An event whose calendar is not known passes here; a known calendar needs a role that may
    // write.
    if (calendar && calendar->accessRole != u"owner" && calendar->accessRole != u"writer") return false;
    if (event->isAllDay) return false;
    if (!day.contains(event->start)) return false;
    // Past the last representable day the day's own instant bounds it.
    return event->end <= (day.end().isValid() ? day.end() : m_day);
}

QDateTime DayColumnGestures::resizeEnd(const GridBlock& block, double y, const Calendar& cal) const {
    const gridgeo::DayAxis axis(cal, m_day, m_hourHeight);
    const QDateTime end = block.end();
    const double m = y / m_hourHeight * 60;
    // An end off the quarter hours stays put until the pointer clearly leaves it: with an end at
    // minute 610, 615 keeps 610 and 618 goes to 615.
    if (std::abs(m - axis.minutes(end)) < 7.5) return end;
    const double s = std::round(m / 15) * 15;  // halves away from zero
    const double earliest = std::ceil(axis.minutes(block.start())) + 15;
    // The day's end wins over the least length: a start at minute 1430 of a 1440-minute day gives
    // 1440, not 1445.
    return axis.at(std::min(std::max(s, earliest), axis.lengthMinutes()));
}

DayColumnGestures::ResizeStep DayColumnGestures::updateResize(const GridBlock& block, double dy, const Calendar& cal) {
    const gridgeo::DayAxis axis(cal, m_day, m_hourHeight);
    // dy is the whole travel since the press, added to the stored end; a block already carrying
    // the pending end would count the travel twice.
    const double y = dy + axis.y(block.end());
    const QDateTime newEnd = resizeEnd(block, y, cal);
    const QString id = block.id();
    const bool same = m_resize && m_resize->id == id;

    ResizeStep step;
    step.tick = same && m_resize->end != newEnd;
    step.began = !same;
    const double lowest = axis.yOfMinute(axis.minutes(block.start()) + 15);
    // The drawn edge follows the pointer point by point while newEnd moves by quarter hours.
    const double edgeY = std::min(std::max(y, lowest), axis.height());
    m_resize = BlockResize{id, newEnd, edgeY};
    return step;
}

DayColumnGestures::ResizeCommit DayColumnGestures::commitResize(const QList<PositionedBlock>& blocks) {
    if (!m_resize) return {};
    const BlockResize resize = *m_resize;
    // Cleared before the look-up, so the resize ends even when its block is gone.
    m_resize.reset();
    const auto it = std::find_if(blocks.cbegin(), blocks.cend(),
                                 [&](const PositionedBlock& p) { return p.block.id() == resize.id; });
    // The block left the day meanwhile: nothing to change.
    if (it == blocks.cend()) return {};

    ResizeCommit commit;
    if (const CalendarEvent* event = it->block.event()) {
        if (std::abs(event->end.msecsTo(resize.end)) > 1000) {
            commit.event = *event;
            commit.end = resize.end;
        }
        return commit;
    }
    const TaskItem& task = *it->block.task();
    if (!task.scheduledStart) return commit;
    const qint64 minutes = lengthMinutes(*task.scheduledStart, resize.end);
    if (minutes != task.durationMinutes) {
        TaskItem changed = task;
        changed.durationMinutes = minutes;
        commit.task = changed;
        commit.end = resize.end;
    }
    return commit;
}

GridBlock DayColumnGestures::displayed(const GridBlock& block) const {
    if (!m_resize || m_resize->id != block.id()) return block;
    if (const CalendarEvent* event = block.event()) {
        CalendarEvent drawn = *event;
        drawn.end = m_resize->end;
        return GridBlock(drawn);
    }
    TaskItem drawn = *block.task();
    // Without a start the length runs from the pending end to itself, which comes out as the
    // 15-minute minimum.
    drawn.durationMinutes = lengthMinutes(drawn.scheduledStart.value_or(m_resize->end), m_resize->end);
    return GridBlock(drawn);
}

// ---- a press on a card ----------------------------------------------------------------------

void CardPress::press(QPointF at, bool secondary) {
    m_press = at;
    m_down = true;
    m_secondary = secondary;
    m_travelled = false;
    m_carrying = false;
}

CardPress::Step CardPress::move(QPointF at, bool draggable) {
    if (!m_down) return Step::none;
    if (m_carrying) return Step::drag;
    // Past the threshold without a drag: the press stays inert until its release, even if the
    // pointer comes back.
    if (m_travelled) return Step::none;
    if (std::hypot(at.x() - m_press.x(), at.y() - m_press.y()) < kDragThreshold) return Step::none;
    m_travelled = true;
    // Only the primary button moves cards; a card that cannot move keeps still.
    if (m_secondary || !draggable) return Step::none;
    m_carrying = true;
    return Step::beginDrag;
}

CardPress::Outcome CardPress::release() {
    if (!m_down) return Outcome::none;
    m_down = false;
    if (m_carrying) {
        m_carrying = false;
        return Outcome::endDrag;
    }
    if (m_travelled) return Outcome::none;
    return m_secondary ? Outcome::menu : Outcome::click;
}

bool CardPress::cancel() {
    const bool wasCarrying = m_carrying;
    // m_travelled keeps its value; nothing reads it again until press() has reset it.
    m_down = false;
    m_carrying = false;
    return wasCarrying;
}
