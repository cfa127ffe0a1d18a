/*
 * Merges flickable movement and a restartable wheel timer into one moving state, signalled only
 * when the combined result changes.
 */
#include "Views/Main/TaskListView/ScrollTracker.h"

ScrollTracker::ScrollTracker(QObject* parent) : QObject(parent) {
    m_wheelTimer.setSingleShot(true);
    m_wheelTimer.setInterval(kWheelQuietMs);
    connect(&m_wheelTimer, &QTimer::timeout, this, [this] {
        // While a flick is still running the list keeps moving, so setFlickMoving() announces the
        // end instead.
        if (!m_flickMoving) emit movingChanged();
    });
}

void ScrollTracker::setMetrics(double offset, double content, double visible) {
    if (offset == m_offset && content == m_content && visible == m_visible) return;
    m_offset = offset;
    m_content = content;
    m_visible = visible;
    emit metricsChanged();
}

void ScrollTracker::setFlickMoving(bool moving) {
    if (moving == m_flickMoving) return;
    const bool was = this->moving();
    m_flickMoving = moving;
    emit flickMovingChanged();
    if (this->moving() != was) emit movingChanged();
}

void ScrollTracker::wheel() {
    const bool was = moving();
    // Each step restarts the quiet time: steps at 0 and 100 ms end the movement at 250 ms.
    m_wheelTimer.start();
    if (!was) emit movingChanged();
}
