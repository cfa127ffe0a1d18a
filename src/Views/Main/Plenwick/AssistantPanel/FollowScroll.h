#pragma once

// The chat column's follow-scroll rule (FollowScroll): while the assistant
// streams, the newest content stays in view; a user who scrolls back more than
// 60 points to read is left where they are until they come back near the end
// or send a new message.
//
// The user's own scrolling: a drag, a flick, or the user's input (a wheel turn,
// a key that moved the column) within the last 150 ms. Nothing the column does
// itself counts: its animated scrolls, its content growing or its origin moving
// leave the follow as it is. Each trigger answers whether to scroll to the end,
// and with the settle pass 0.4 s later; either runs only if, when its turn
// comes, the column still follows and the user is not moving it, so a scroll
// asked for just before a gesture never takes the column from the user.

#include <QtGlobal>

#include <optional>

namespace pw {

class FollowScroll {
public:
    // A scroll to the end: `settle` asks for the second pass.
    struct Scroll {
        bool settle = false;
        bool operator==(const Scroll&) const = default;
    };

    static constexpr double kNearEnd = 60;
    static constexpr qint64 kInputWindowMs = 150;

    static bool isNearEnd(double offsetY, double visibleHeight, double contentHeight);
    // A key that moves the column: Tab and Shift+Tab bring the next control into
    // view, the navigation keys scroll; others (a button's Space, Ctrl+Z) only
    // change what the column shows.
    static bool isScrollKey(int key);

    bool following() const { return m_following; }
    bool userScrolling() const { return m_userScrolling; }
    bool nearEnd() const { return m_nearEnd; }

    // The user's input that scrolls the column (a wheel turn, a key) at `nowMs`.
    void noteInput(qint64 nowMs) { m_lastInputMs = nowMs; }
    // The user's gesture state at `nowMs`, from the view's drag and flick and the recent input.
    void setUserScrolling(bool dragging, bool flicking, qint64 nowMs);
    // The distance to the end changed: following resumes near the end and stops
    // when the user takes the column away from it.
    void setNearEnd(bool nearEnd);

    std::optional<Scroll> shown();
    std::optional<Scroll> contentHeightChanged(double from, double to);
    // The column got shorter (the composer under it grew): the end stays in view while following.
    std::optional<Scroll> visibleHeightChanged(double from, double to);
    std::optional<Scroll> streamTick();
    std::optional<Scroll> statusChanged();
    std::optional<Scroll> countChanged(int from, int to, bool sending);
    // A scroll asked for earlier (or the settle pass) is due at `nowMs`.
    bool scrollStillWanted(qint64 nowMs) const;

private:
    std::optional<Scroll> ifFollowing(bool settle) const;

    bool m_following = true;
    bool m_userScrolling = false;
    bool m_dragging = false;
    bool m_flicking = false;
    bool m_nearEnd = true;
    qint64 m_lastInputMs = -1'000'000;
};

}  // namespace pw
