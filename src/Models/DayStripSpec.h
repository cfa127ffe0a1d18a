#pragma once

// A horizontal window of day (or month) columns: which columns exist, which
// one sits at the left edge, how many are in view and how far the window is
// scrolled past them.

#include <QDateTime>
#include <QList>
#include <QtQmlIntegration/qqmlintegration.h>

struct DayStripSpec {
    Q_GADGET
    QML_VALUE_TYPE(dayStripSpec)
    Q_PROPERTY(QList<QDateTime> days MEMBER days CONSTANT)
    Q_PROPERTY(int lead MEMBER lead CONSTANT)
    Q_PROPERTY(int visible MEMBER visible CONSTANT)
    Q_PROPERTY(double offset MEMBER offset CONSTANT)
    Q_PROPERTY(double cover MEMBER cover CONSTANT)
    Q_PROPERTY(QList<QDateTime> visibleDays READ visibleDays CONSTANT)

public:
    // The columns in order: starts of days, or starts of months.
    QList<QDateTime> days;
    // The column at the left edge while `offset` is 0.
    int lead = 0;
    // Whole columns in view.
    int visible = 1;
    // Columns scrolled past `lead`, 0 up to (not including) 1.
    double offset = 0;
    // Points of the strip's width its columns do not get.
    double cover = 0;

    // The columns in view: from `lead`, `visible` of them, one more while scrolled.
    QList<QDateTime> visibleDays() const;

    bool operator==(const DayStripSpec&) const = default;
};
