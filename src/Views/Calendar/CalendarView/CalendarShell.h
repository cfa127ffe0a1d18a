#pragma once

// The calendar page's rules and store calls as QML reaches them (the
// singleton CalendarShell): each invokable reads the store it is given, runs
// the rule of AllDayPlan, MonthMatrix or the texts, and hands back plain
// values. The views read the store's readers through DayContent, whose
// properties notify when what the rules read has changed.

#include "Models/AllDayRowMode.h"
#include "Models/CalendarMode.h"

#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QtQmlIntegration/qqmlintegration.h>

#include "Models/DayStripSpec.h"

class AppStore;

// One day of the all-day lane: its events split into normal and out of
// office (calendarEvent lists), and the compact plan's chips, out chip and
// count of the rest.
struct AllDayPlan {
    Q_GADGET
    QML_VALUE_TYPE(allDayPlan)
    Q_PROPERTY(QVariantList normal MEMBER normal CONSTANT)
    Q_PROPERTY(QVariantList ooo MEMBER ooo CONSTANT)
    Q_PROPERTY(QVariantList chips MEMBER chips CONSTANT)
    Q_PROPERTY(bool showsOut MEMBER showsOut CONSTANT)
    Q_PROPERTY(int more MEMBER more CONSTANT)

public:
    QVariantList normal;
    QVariantList ooo;
    QVariantList chips;
    bool showsOut = false;
    int more = 0;

    bool operator==(const AllDayPlan&) const = default;
};

// Over the lane's visible days: the all-day events and those the pills hide.
struct AllDayCounts {
    Q_GADGET
    QML_VALUE_TYPE(allDayCounts)
    Q_PROPERTY(int total MEMBER total CONSTANT)
    Q_PROPERTY(int hidden MEMBER hidden CONSTANT)

public:
    int total = 0;
    int hidden = 0;

    bool operator==(const AllDayCounts&) const = default;
};

// An item of a month cell: an event or a task, the other undefined.
struct MonthCellItem {
    Q_GADGET
    QML_VALUE_TYPE(monthCellItem)
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    // What screen readers say for the row.
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(bool isEvent MEMBER isEvent CONSTANT)
    Q_PROPERTY(QVariant event MEMBER event CONSTANT)
    Q_PROPERTY(QVariant task MEMBER task CONSTANT)
    // A timed event's time at the end of its row, and its time line in the
    // day popover, as they read on the cell's day.
    Q_PROPERTY(QString time MEMBER time CONSTANT)
    Q_PROPERTY(QString timeLine MEMBER timeLine CONSTANT)

public:
    QString id;
    QString name;
    bool isEvent = false;
    QVariant event;
    QVariant task;
    QString time;
    QString timeLine;

    bool operator==(const MonthCellItem&) const = default;
};

// A month day cell: all its items in order, how many rows show, the overflow
// button's count and the day's title.
struct MonthCellContent {
    Q_GADGET
    QML_VALUE_TYPE(monthCellContent)
    Q_PROPERTY(QVariantList items MEMBER items CONSTANT)
    Q_PROPERTY(int shown MEMBER shown CONSTANT)
    Q_PROPERTY(int overflow MEMBER overflow CONSTANT)
    Q_PROPERTY(QString count MEMBER count CONSTANT)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString spoken MEMBER spoken CONSTANT)

public:
    // MonthCellItem values.
    QVariantList items;
    int shown = 0;
    int overflow = 0;
    QString count;
    QString title;
    // The day and what it holds, as a screen reader says the cell.
    QString spoken;

    bool operator==(const MonthCellContent&) const = default;
};

// Where a popover opens: below its button or above it, how tall, and its x in window coordinates.
struct PopoverPlacement {
    Q_GADGET
    QML_VALUE_TYPE(popoverPlacement)
    Q_PROPERTY(bool below MEMBER below CONSTANT)
    Q_PROPERTY(double height MEMBER height CONSTANT)
    Q_PROPERTY(double x MEMBER x CONSTANT)

public:
    bool below = true;
    double height = 0;
    double x = 0;

    bool operator==(const PopoverPlacement&) const = default;
};

class CalendarShell : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit CalendarShell(QObject* parent = nullptr);

    // ---- the all-day lane ----

    // One day of the lane.
    Q_INVOKABLE AllDayPlan allDayDay(QObject* store, const QDateTime& day) const;
    // Over the days given (the strip's visible days).
    Q_INVOKABLE AllDayCounts allDayCounts(QObject* store, const QVariantList& days) const;
    Q_INVOKABLE double laneHeight(AllDayMode::Mode mode, double contentHeight) const;
    Q_INVOKABLE QString moreLabel(int more) const;
    Q_INVOKABLE QString showTooltip(int total) const;
    // An event appearance's anchor: the prefix and the day (see allday::anchor).
    Q_INVOKABLE QString anchor(const QString& prefix, const QVariant& day) const;
    Q_INVOKABLE QString outOfOfficeName(const QVariant& event) const;
    Q_INVOKABLE QString outOfOfficePerson(const QVariant& event) const;
    Q_INVOKABLE bool needsMyReply(const QVariant& event) const;
    Q_INVOKABLE bool isDeclined(const QVariant& event) const;
    // An all-day chip as a screen reader says it: "Team offsite, All day"
    // (`title` is the event's display title).
    Q_INVOKABLE QString allDaySpoken(const QString& title, const QVariant& event) const;

    // ---- strips of columns ----

    // A column's width in a strip `width` wide: the width less the cover, shared by the visible columns.
    Q_INVOKABLE double stripColumnWidth(double width, double cover, double visible) const;
    // Where the column at `index` starts: before `lead` left of the edge, scrolled by `offset` columns.
    Q_INVOKABLE double stripColumnX(double width, double cover, double visible, int index, double lead,
                                    double offset) const;

    // The strip with another cover.
    Q_INVOKABLE DayStripSpec stripWithCover(const DayStripSpec& strip, double cover) const;
    // The page's measures.
    Q_INVOKABLE double headerCover(double panelCover) const;
    Q_INVOKABLE int swipeColumns(CalendarModes::Mode mode, bool hideWeekends) const;
    Q_INVOKABLE double swipeGutter(CalendarModes::Mode mode, double headerCover) const;

    // ---- the month pages ----

    Q_INVOKABLE QVariantList monthDays(const QDateTime& anchor, bool hideWeekends) const;
    Q_INVOKABLE QStringList weekdaySymbols(bool hideWeekends) const;
    Q_INVOKABLE int monthColumns(bool hideWeekends) const;
    // A day cell. `cellHeight` is the cell's height on screen; a short cell
    // shows fewer rows (0: room for all four).
    Q_INVOKABLE MonthCellContent monthCell(QObject* store, const QDateTime& day, qreal cellHeight = 0) const;
    Q_INVOKABLE QString dayLabel(const QDateTime& day) const;
    Q_INVOKABLE bool isToday(const QDateTime& day, const QDateTime& now) const;
    Q_INVOKABLE bool sameMonth(const QDateTime& a, const QDateTime& b) const;
    // Less than 0.8 s have passed on the store's clock since `changedAt`, when
    // the calendar mode last changed (Store.navigation.modeChangedAt).
    Q_INVOKABLE bool modeJustChanged(QObject* store, const QDateTime& changedAt) const;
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
    // the button `anchor`, inside `page` (both in window coordinates).
    Q_INVOKABLE PopoverPlacement popoverPlacement(const QRectF& anchor, const QRectF& page, double width,
                                                  double wanted) const;
    // The top-left corner, in window coordinates, of a popover `width` by
    // `height` opened beside the block `anchor`, inside `page`.
    Q_INVOKABLE QPointF popoverBeside(const QRectF& anchor, const QRectF& page, double width, double height) const;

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
    Q_INVOKABLE void setAllDayRow(QObject* store, AllDayMode::Mode mode) const;
};
