/*
 * Keeps the follow state and answers each trigger with a scroll or nothing. It has no clock or
 * timer: callers pass in the time and carry out the scroll, asking scrollStillWanted again when it
 * is due. For each geometry report setUserScrolling must run before setNearEnd, which reads its
 * result.
 */
#include "Views/Main/Plenwick/AssistantPanel/FollowScroll.h"

namespace pw {

bool FollowScroll::isNearEnd(double offsetY, double visibleHeight, double contentHeight) {
    return offsetY + visibleHeight >= contentHeight - kNearEnd;
}

bool FollowScroll::isScrollKey(int key) {
    switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End: return true;
    default: return false;
    }
}

void FollowScroll::setUserScrolling(bool dragging, bool flicking, qint64 nowMs) {
    m_dragging = dragging;
    m_flicking = flicking;
    m_userScrolling = dragging || flicking || nowMs - m_lastInputMs < kInputWindowMs;
}

// Checks the input window afresh, since m_userScrolling holds only the answer from the last report
// and may be out of date by now.
bool FollowScroll::scrollStillWanted(qint64 nowMs) const {
    return m_following && !m_dragging && !m_flicking && nowMs - m_lastInputMs >= kInputWindowMs;
}

// Only a crossing of the threshold changes the follow. Leaving the end without user scrolling, as
// when content grows, keeps it on.
void FollowScroll::setNearEnd(bool nearEnd) {
    if (nearEnd == m_nearEnd) return;
    m_nearEnd = nearEnd;
    if (nearEnd) m_following = true;
    else if (m_userScrolling) m_following = false;
}

std::optional<FollowScroll::Scroll> FollowScroll::ifFollowing(bool settle) const {
    if (!m_following) return std::nullopt;
    return Scroll{settle};
}

std::optional<FollowScroll::Scroll> FollowScroll::shown() { return Scroll{false}; }

std::optional<FollowScroll::Scroll> FollowScroll::contentHeightChanged(double from, double to) {
    if (to <= from) return std::nullopt;
    return ifFollowing(false);
}

std::optional<FollowScroll::Scroll> FollowScroll::visibleHeightChanged(double from, double to) {
    if (to >= from) return std::nullopt;
    return ifFollowing(false);
}

std::optional<FollowScroll::Scroll> FollowScroll::streamTick() { return ifFollowing(false); }

std::optional<FollowScroll::Scroll> FollowScroll::statusChanged() { return ifFollowing(false); }

// Sending a message resumes the follow even for a user who had scrolled far back.
std::optional<FollowScroll::Scroll> FollowScroll::countChanged(int from, int to, bool sending) {
    if (to > from && sending) m_following = true;
    return ifFollowing(true);
}

}  // namespace pw
