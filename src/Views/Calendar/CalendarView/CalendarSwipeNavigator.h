#pragma once

// Sideways swipes and wheel turns over the calendar page as column scrolling.
// An invisible item: it watches every wheel event of its window (so a swipe
// that starts over any card is seen), takes the horizontal gestures that start
// inside it, left of its excluded trailing strip, and leaves vertical ones to
// the views underneath. `scrolled` reports signed columns, positive towards
// later dates.

#include "Views/Calendar/CalendarView/SwipeScroll.h"

#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQmlIntegration/qqmlintegration.h>

class QWheelEvent;

class CalendarSwipeNavigator : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    // Width along the trailing edge where gestures may not start.
    Q_PROPERTY(double trailingExclusion MEMBER m_trailingExclusion NOTIFY geometryInputsChanged)
    // Columns the uncovered width holds.
    Q_PROPERTY(int fluidColumns MEMBER m_fluidColumns NOTIFY geometryInputsChanged)
    // Width of the item that holds no column.
    Q_PROPERTY(double gutter MEMBER m_gutter NOTIFY geometryInputsChanged)

public:
    explicit CalendarSwipeNavigator(QQuickItem* parent = nullptr);
    ~CalendarSwipeNavigator() override;

    // Runs one wheel event through the navigator as if the window had
    // delivered it; true when it was taken.
    bool handleWheel(QWheelEvent* event);

signals:
    void scrolled(double columns);
    void geometryInputsChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    void watch(QQuickWindow* window);

    double m_trailingExclusion = 0;
    int m_fluidColumns = 7;
    double m_gutter = 52;
    swipe::Tracker m_tracker;
    QPointer<QQuickWindow> m_window;
};
