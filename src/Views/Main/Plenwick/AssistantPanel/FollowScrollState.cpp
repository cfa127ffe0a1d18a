/*
 * Feeds the view's reports and input events to the rule and turns its answers into signals. Wheel
 * turns and keys arrive through event filters, the rest through the invokable methods. Wheel turns
 * count as input at once, while a key is only remembered until geometry() sees the column move.
 * Scrolls pass through request(), which asks the rule again when they are due.
 */
#include "Views/Main/Plenwick/AssistantPanel/FollowScrollState.h"

#include <QEvent>
#include <QKeyEvent>

FollowScrollState::FollowScrollState(QObject* parent) : QObject(parent) {
    m_clock.start();
    m_settle.setSingleShot(true);
    m_settle.setInterval(400);
    connect(&m_settle, &QTimer::timeout, this, [this] {
        if (m_rule.scrollStillWanted(m_clock.elapsed())) emit scrollToEnd();
    });
}

void FollowScrollState::geometry(double contentY, double originY, double height, double contentHeight, bool dragging,
                                 bool flicking) {
    const bool wasFollowing = m_rule.following();
    const bool wasUser = m_rule.userScrolling();
    const qint64 now = m_clock.elapsed();
    // The first report has no earlier position to compare with, so it never counts as a move. This
    // must come before setUserScrolling, which reads the input time noted here.
    if (m_seen && contentY != m_contentY && !m_animating && !m_placing && keysInView(now)) m_rule.noteInput(now);
    m_rule.setUserScrolling(dragging, flicking, now);
    m_rule.setNearEnd(pw::FollowScroll::isNearEnd(contentY - originY, height, contentHeight));
    const double before = m_contentHeight;
    const double heightBefore = m_height;
    m_contentY = contentY;
    m_contentHeight = contentHeight;
    m_height = height;
    const bool seen = m_seen;
    m_seen = true;
    // The new geometry is stored before this signal, so a slot that calls geometry() again
    // compares against this report and not the one before.
    if (wasFollowing != m_rule.following() || wasUser != m_rule.userScrolling()) emit followingChanged();
    if (!seen) return;
    if (contentHeight != before) request(m_rule.contentHeightChanged(before, contentHeight));
    else if (height != heightBefore) request(m_rule.visibleHeightChanged(heightBefore, height));
}

void FollowScrollState::setView(QQuickItem* view) {
    if (view == m_view) return;
    if (m_view) {
        m_view->removeEventFilter(this);
        disconnect(m_view, &QQuickItem::windowChanged, this, &FollowScrollState::watchWindow);
    }
    m_view = view;
    if (m_view) {
        m_view->installEventFilter(this);
        connect(m_view, &QQuickItem::windowChanged, this, &FollowScrollState::watchWindow);
    }
    // The item may already be in a window or change windows later, so the window is taken now and
    // again on windowChanged.
    watchWindow(m_view ? m_view->window() : nullptr);
    emit viewChanged();
}

void FollowScrollState::watchWindow(QQuickWindow* window) {
    if (window == m_window) return;
    if (m_window) m_window->removeEventFilter(this);
    m_window = window;
    if (m_window) m_window->installEventFilter(this);
}

// Keys are watched on the whole window, so one pressed while the focus is outside the view must
// not count as scrolling the column.
bool FollowScrollState::keysInView(qint64 nowMs) const {
    if (nowMs - m_lastKeyMs >= pw::FollowScroll::kInputWindowMs || !m_window || !m_view) return false;
    QQuickItem* focus = m_window->activeFocusItem();
    return focus && (focus == m_view || m_view->isAncestorOf(focus));
}

bool FollowScrollState::eventFilter(QObject* watched, QEvent* event) {
    // Both are seen before anything handles them, so the movement that follows is the user's.
    if (watched == m_view && event->type() == QEvent::Wheel) {
        m_rule.noteInput(m_clock.elapsed());
        emit userWheel();
    } else if (watched == m_window && event->type() == QEvent::KeyPress &&
               pw::FollowScroll::isScrollKey(static_cast<QKeyEvent*>(event)->key())) {
        m_lastKeyMs = m_clock.elapsed();
    }
    // The filter only observes; returning true would keep the wheel and keys from the controls.
    return false;
}

void FollowScrollState::shown() { request(m_rule.shown()); }

void FollowScrollState::placeAtEnd() {
    // Slots connected directly run inside the emit, so a geometry() call they cause sees m_placing
    // set and does not take the jump for the user's key.
    m_placing = true;
    emit placeAtEndNow();
    m_placing = false;
}

void FollowScrollState::streamTick() { request(m_rule.streamTick()); }

void FollowScrollState::statusChanged() { request(m_rule.statusChanged()); }

void FollowScrollState::countChanged(int count, bool sending) {
    const int before = m_count;
    m_count = count;
    const bool wasFollowing = m_rule.following();
    const std::optional<pw::FollowScroll::Scroll> scroll = m_rule.countChanged(before, count, sending);
    if (wasFollowing != m_rule.following()) emit followingChanged();
    request(scroll);
}

void FollowScrollState::request(const std::optional<pw::FollowScroll::Scroll>& scroll) {
    if (!scroll) return;
    // Never inside the change that asked for it, and not if the user took the column meanwhile.
    QTimer::singleShot(0, this, [this] {
        if (m_rule.scrollStillWanted(m_clock.elapsed())) emit scrollToEnd();
    });
    // Starting a running single-shot timer restarts it, so messages in quick succession share one
    // settle pass, 400 ms after the last.
    if (scroll->settle) m_settle.start();
}
