#pragma once

// What the calendar page shows of one day, or of the strip's days, as values
// that notify when the store's events or tasks change:
//   DayContent { store: Store; day: cell.day; cellHeight: cell.height }
// `monthCell` follows the events and tasks, `allDayPlan` (of `day`) and
// `allDayCounts` (over `days`) the events, `showsLoading` (over `days`) the
// events, the tasks and the store's loading and syncing. Each is made on its
// first read after what it reads changed, so a view reads only what it shows.

#include "Views/Calendar/CalendarView/CalendarShell.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQmlIntegration/qqmlintegration.h>

#include <optional>

class AppStore;

class DayContent : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppStore* store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(QDateTime day READ day WRITE setDay NOTIFY dayChanged)
    // The month cell's height on screen (0: room for all its rows).
    Q_PROPERTY(qreal cellHeight READ cellHeight WRITE setCellHeight NOTIFY cellHeightChanged)
    // The days allDayCounts and showsLoading look at.
    Q_PROPERTY(QVariantList days READ days WRITE setDays NOTIFY daysChanged)
    Q_PROPERTY(MonthCellContent monthCell READ monthCell NOTIFY monthCellChanged)
    Q_PROPERTY(AllDayPlan allDayPlan READ allDayPlan NOTIFY allDayPlanChanged)
    Q_PROPERTY(AllDayCounts allDayCounts READ allDayCounts NOTIFY allDayCountsChanged)
    // The time grid's veil: the days are empty while data is still on its way.
    Q_PROPERTY(bool showsLoading READ showsLoading NOTIFY showsLoadingChanged)

public:
    explicit DayContent(QObject* parent = nullptr);

    AppStore* store() const;
    void setStore(AppStore* store);
    QDateTime day() const { return m_day; }
    void setDay(const QDateTime& day);
    qreal cellHeight() const { return m_cellHeight; }
    void setCellHeight(qreal height);
    QVariantList days() const { return m_days; }
    void setDays(const QVariantList& days);

    MonthCellContent monthCell() const;
    AllDayPlan allDayPlan() const;
    AllDayCounts allDayCounts() const;
    bool showsLoading() const;

signals:
    void storeChanged();
    void dayChanged();
    void cellHeightChanged();
    void daysChanged();
    void monthCellChanged();
    void allDayPlanChanged();
    void allDayCountsChanged();
    void showsLoadingChanged();

private:
    void eventsChanged();
    void tasksChanged();
    void dropMonthCell();
    void dropAllDayPlan();
    void dropAllDayCounts();
    void dropShowsLoading();

    QPointer<AppStore> m_store;
    QDateTime m_day;
    qreal m_cellHeight = 0;
    QVariantList m_days;
    CalendarShell m_rules;
    mutable std::optional<MonthCellContent> m_monthCell;
    mutable std::optional<AllDayPlan> m_allDayPlan;
    mutable std::optional<AllDayCounts> m_allDayCounts;
    mutable std::optional<bool> m_showsLoading;
};
