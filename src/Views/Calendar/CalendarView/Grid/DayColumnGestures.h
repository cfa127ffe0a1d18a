#pragma once

// The mouse rules of one day column: a click on empty grid, a double click
// that opens the create prompt, a sweep that marks out a range, and the
// stretching of a card by its bottom edge. It keeps the column's short-lived
// gesture state and answers what the store should be told; it calls nothing.

#include "Models/GCalendar.h"
#include "Models/GridBlock.h"
#include "Support/Calendar.h"

#include <QDateTime>
#include <QList>
#include <QPointF>

#include <optional>

// A press on a card's bottom edge: once the pointer has travelled past the
// threshold it stretches the card by that travel, and its release ends the
// stretch. Positions are the pointer's in scene points.
class EdgeStretch {
public:
    void press(qreal y) {
        m_pressed = true;
        m_stretching = false;
        m_startY = y;
    }
    // The travel to report, or nothing (not pressed, or still within the threshold).
    std::optional<qreal> move(qreal y, qreal threshold) {
        if (!m_pressed) return std::nullopt;
        const qreal dy = y - m_startY;
        if (!m_stretching && (dy < 0 ? -dy : dy) < threshold) return std::nullopt;
        m_stretching = true;
        return dy;
    }
    // Ends the press; whether it had stretched.
    bool release() {
        const bool stretched = m_pressed && m_stretching;
        m_pressed = false;
        m_stretching = false;
        return stretched;
    }
    bool pressed() const { return m_pressed; }
    bool stretching() const { return m_stretching; }

private:
    qreal m_startY = 0;
    bool m_pressed = false;
    bool m_stretching = false;
};

// A press on a card of the column: released in place it is the card's click
// (its menu for the secondary button); once the pointer travels past the drag
// threshold it carries a card that can be moved and is no click any more.
class CardPress {
public:
    // Points the pointer travels before a press becomes a drag.
    static constexpr double kDragThreshold = 4;

    enum class Step { none, beginDrag, drag };
    enum class Outcome { none, click, menu, endDrag };

    void press(QPointF at, bool secondary);
    Step move(QPointF at, bool draggable);
    Outcome release();
    // The press was taken away (by the window or a grab): true when a drag was on.
    bool cancel();
    bool carrying() const { return m_carrying; }

private:
    QPointF m_press;
    bool m_down = false;
    bool m_secondary = false;
    bool m_travelled = false;
    bool m_carrying = false;
};

class DayColumnGestures {
public:
    // The range being swept, as two minutes of the day in the order they were made.
    struct Sweep {
        int anchor = 0;
        int current = 0;
        bool operator==(const Sweep&) const = default;
    };
    // The store's open slot prompt, as far as the gestures care.
    struct PromptState {
        bool open = false;
        bool schedulesTask = false;  // it has a task id
        bool typed = false;          // a create prompt with text typed
    };

    enum class TapAction {
        none,            // a click right after a double click
        openPrompt,      // clear the task selection, then prompt at `minute`
        movePrompt,      // move the open schedule prompt to `minute`
        clearSelection,  // clear the selection; close the prompt when `closePrompt`
    };
    struct Tap {
        TapAction action = TapAction::none;
        int minute = 0;
        bool closePrompt = false;
        bool operator==(const Tap&) const = default;
    };

    struct SweepStep {
        bool tick = false;         // the range's end moved to another quarter hour
        bool began = false;        // first change: clear the selection
        bool closePrompt = false;  // first change with a prompt open: close it
        bool operator==(const SweepStep&) const = default;
    };
    struct SweepCommit {
        int startMinute = 0;
        int durationMinutes = 15;
        bool operator==(const SweepCommit&) const = default;
    };

    struct ResizeStep {
        bool tick = false;   // the new end moved to another quarter hour
        bool began = false;  // first change of this card's drag: watch for the release
    };
    // What a finished resize changes: an event's end, or a task's length.
    struct ResizeCommit {
        std::optional<CalendarEvent> event;
        QDateTime end;
        std::optional<TaskItem> task;  // the task with its new length
    };

    // Clicks this close (points) and within the double-click interval pair up.
    static constexpr double kDoubleClickDistance = 12;

    DayColumnGestures(const QDateTime& day, double hourHeight);

    const QDateTime& day() const { return m_day; }
    void setDay(const QDateTime& day) { m_day = day; }
    double hourHeight() const { return m_hourHeight; }
    void setHourHeight(double hourHeight) { m_hourHeight = hourHeight; }
    // How long the day lasts (1440 minutes unless the clocks change on it):
    // taps and sweeps keep their slots within it.
    double dayMinutes() const { return m_dayMinutes; }
    void setDayMinutes(double minutes) { m_dayMinutes = minutes; }

    // The quarter-hour minute under a y of the column: real minutes from the
    // day's start, as the column's axis counts them.
    int snappedMinute(double y) const;

    // A click on empty grid at `p` at `nowSeconds` (any monotonic seconds).
    Tap tap(QPointF p, double nowSeconds, double doubleClickInterval, PromptState prompt);

    // A drag on empty grid from y0 to y1.
    SweepStep updateSweep(double y0, double y1, PromptState prompt);
    const std::optional<Sweep>& sweep() const { return m_sweep; }
    // The drag ended: prompt at the range's start for its length (15 minutes at least).
    std::optional<SweepCommit> commitSweep();

    // Tasks always; events the user organises and may write, timed, starting on
    // this day and ending by its midnight.
    bool canResize(const GridBlock& block, const std::optional<GCalendar>& calendar, const Calendar& cal) const;
    // The same with the column's day found once, for a whole column.
    bool canResize(const GridBlock& block, const std::optional<GCalendar>& calendar, const CalendarDay& day) const;
    // The bottom edge of `block` (as stored) moved by dy points.
    ResizeStep updateResize(const GridBlock& block, double dy, const Calendar& cal);
    // The end for an edge at y: unchanged within half a slot of the current end,
    // else the nearest quarter hour, 15 minutes after the start at least, the
    // day's end at most. Minutes are real ones, as the column's axis counts them.
    QDateTime resizeEnd(const GridBlock& block, double y, const Calendar& cal) const;
    const std::optional<BlockResize>& resize() const { return m_resize; }
    // Ends the resize against the column's current blocks.
    ResizeCommit commitResize(const QList<PositionedBlock>& blocks);
    // The block as drawn: with the pending end while it is being resized.
    GridBlock displayed(const GridBlock& block) const;

private:
    QDateTime m_day;
    double m_hourHeight;
    double m_dayMinutes = 1440;
    double m_lastTapTime;
    double m_lastDoubleTime;
    QPointF m_lastTapPoint;
    std::optional<Sweep> m_sweep;
    std::optional<BlockResize> m_resize;
};
