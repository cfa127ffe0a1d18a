#pragma once

// The calendar page's rules and store calls as QML reaches them (the
// singleton CalendarShell): each invokable reads the store it is given, runs
// the rule of AllDayPlan, MonthMatrix or the texts, and hands back plain
// values. Bindings that call the readers also read Store.events.derivedVersion
// or Store.tasksVersion, so they re-run when what the rules read has changed.

#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QObject>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <QtQmlIntegration/qqmlintegration.h>

#include "Models/DayStripSpec.h"

class AppStore;

class CalendarShell : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit CalendarShell(QObject* parent = nullptr);

    // ---- the all-day lane ----

    // One day of the lane: normal and ooo (the split), chips, showsOut and more (the compact plan).
    Q_INVOKABLE QVariantMap allDayDay(QObject* store, const QDateTime& day) const;
    // Over the days given (the strip's visible days): total (all-day events) and hidden (sum of the pills).
    Q_INVOKABLE QVariantMap allDayCounts(QObject* store, const QVariantList& days) const;
    // mode: "compact", "expanded" or "hidden".
    Q_INVOKABLE double laneHeight(const QString& mode, double contentHeight) const;
    Q_INVOKABLE QString moreLabel(int more) const;
    Q_INVOKABLE QString showTooltip(int total) const;
    // An event appearance's anchor: the prefix and the day (see allday::anchor).
    Q_INVOKABLE QString anchor(const QString& prefix, const QVariant& day) const;
    Q_INVOKABLE QString outOfOfficeName(const QVariant& event) const;
    Q_INVOKABLE QString outOfOfficePerson(const QVariant& event) const;
    Q_INVOKABLE bool needsMyReply(const QVariant& event) const;
    Q_INVOKABLE bool isDeclined(const QVariant& event) const;

    // ---- strips of columns ----

    // A column's width in a strip `width` wide: the width less the cover, shared by the visible columns.
    Q_INVOKABLE double stripColumnWidth(double width, double cover, double visible) const;
    // Where the column at `index` starts: before `lead` left of the edge, scrolled by `offset` columns.
    Q_INVOKABLE double stripColumnX(double width, double cover, double visible, int index, double lead,
                                    double offset) const;

    // The strip with another cover.
    Q_INVOKABLE DayStripSpec stripWithCover(const DayStripSpec& strip, double cover) const;
    // The page's measures (mode: "day", "week" or "month").
    Q_INVOKABLE double headerCover(double panelCover) const;
    Q_INVOKABLE int swipeColumns(const QString& mode, bool hideWeekends) const;
    Q_INVOKABLE double swipeGutter(const QString& mode, double headerCover) const;

    // ---- the month pages ----

    Q_INVOKABLE QVariantList monthDays(const QDateTime& anchor, bool hideWeekends) const;
    Q_INVOKABLE QStringList weekdaySymbols(bool hideWeekends) const;
    Q_INVOKABLE int monthColumns(bool hideWeekends) const;
    // A day cell: items (all, in order: {id, name, isEvent, event, task}; name is what screen readers
    // say), shown (rows), overflow (button count), title.
    // `cellHeight` is the cell's height on screen; a short cell shows fewer rows (0: room for all four).
    Q_INVOKABLE QVariantMap monthCell(QObject* store, const QDateTime& day, qreal cellHeight = 0) const;
    Q_INVOKABLE QString dayLabel(const QDateTime& day) const;
    Q_INVOKABLE bool isToday(const QDateTime& day, const QDateTime& now) const;
    Q_INVOKABLE bool sameMonth(const QDateTime& a, const QDateTime& b) const;
    // Less than 0.8 s have passed on the store's clock since the calendar mode last changed.
    Q_INVOKABLE bool modeJustChanged(QObject* store) const;
    // The faint wash of days outside the shown month.
    Q_INVOKABLE QColor outOfMonthWash(bool dark) const;

    // ---- texts ----

    // "9:30"
    Q_INVOKABLE QString shortTime(const QDateTime& time) const;
    // "9:30 AM – 10 AM" (Fmt::clockRange)
    Q_INVOKABLE QString timeRange(const QDateTime& start, const QDateTime& end) const;
    // "Tuesday, March 3"
    Q_INVOKABLE QString fullDay(const QDateTime& day) const;
    // The join button's word for the event's meeting link; "" for a link without a host.
    Q_INVOKABLE QString joinWord(const QVariant& event) const;
    // The join button shows: a meeting link and an end after `now`.
    Q_INVOKABLE bool canJoin(const QVariant& event, const QDateTime& now) const;
    Q_INVOKABLE QString sourceReference(const QVariant& task) const;
    Q_INVOKABLE QDateTime taskEnd(const QVariant& task) const;
    Q_INVOKABLE QString taskDragPayload(const QVariant& task) const;

    // Where a popover `width` wide and of natural height `wanted` opens beside
    // the button `anchor`, inside `page` (both in window coordinates):
    // {below, height, x}, x in window coordinates.
    Q_INVOKABLE QVariantMap popoverPlacement(const QRectF& anchor, const QRectF& page, double width,
                                             double wanted) const;

    // ---- fonts ----

    // The font struck through, or not.
    Q_INVOKABLE QFont struck(const QFont& font, bool struck) const;
    // The font with extra space between letters (points; negative tightens).
    Q_INVOKABLE QFont tracked(const QFont& font, double spacing) const;
    // The monospaced card font: `size` × the card text scale.
    Q_INVOKABLE QFont cardMono(double size, double scale, int weight) const;

    // ---- actions ----

    // Selects the event and opens its details popover at `anchor`.
    Q_INVOKABLE void showPopover(QObject* store, const QVariant& event, const QString& anchor) const;
    // Selects the event and shows it in the inspector.
    Q_INVOKABLE void select(QObject* store, const QVariant& event) const;
    Q_INVOKABLE void join(QObject* store, const QVariant& event) const;
    // A task dropped on a month cell: to that day at its own time of day (09:00
    // without one). False for a payload that is not a task; the drag state is cleared.
    Q_INVOKABLE bool dropOnMonthDay(QObject* store, const QString& payload, const QDateTime& day) const;
    // A task dropped on the all-day lane: at the day's next free slot. False for
    // a payload that is not a task, or while the store cannot find free slots.
    Q_INVOKABLE bool dropOnAllDay(QObject* store, const QString& payload, const QDateTime& day) const;

    // ---- view options (settings writes through the store) ----

    Q_INVOKABLE void setHideWeekends(QObject* store, bool hide) const;
    Q_INVOKABLE void setShowDeclinedEvents(QObject* store, bool show) const;
    Q_INVOKABLE void setAllDayRow(QObject* store, const QString& mode) const;
};
