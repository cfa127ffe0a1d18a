/*
 * Keeps four values worked out from a store and the days given to it, each in an optional that is
 * empty until someone asks. Property setters and store signals end in the drop methods, which
 * empty a cache and announce it; the getters fill it again through CalendarShell or TimeGrid.
 * Which drops a change calls must match what each value reads, or a view goes on showing an old
 * one.
 */
#include "Views/Calendar/CalendarView/DayContent.h"

#include "Store/AppStore.h"
#include "Store/Events/CalendarEvents.h"
#include "Views/Calendar/CalendarView/Grid/TimeGrid.h"

DayContent::DayContent(QObject* parent) : QObject(parent) {}

AppStore* DayContent::store() const { return m_store; }

// The events part sends its own signals, so it is disconnected separately from the store. All four
// values read the store, hence the full drop at the end, which also runs when the store becomes
// null.
void DayContent::setStore(AppStore* store) {
    if (m_store == store) return;
    if (m_store) {
        disconnect(m_store, nullptr, this, nullptr);
        disconnect(m_store->eventsPart(), nullptr, this, nullptr);
    }
    m_store = store;
    if (m_store) {
        connect(m_store->eventsPart(), &CalendarEvents::derivedVersionChanged, this, &DayContent::eventsChanged);
        connect(m_store, &AppStore::tasksVersionChanged, this, &DayContent::tasksChanged);
        for (auto signal : {&AppStore::isRefreshingChanged, &AppStore::syncStatusChanged, &AppStore::hasLoadedChanged})
            connect(m_store, signal, this, &DayContent::dropShowsLoading);
    }
    emit storeChanged();
    eventsChanged();
}

// The counts and the loading state read the list of days instead, so they stay cached.
void DayContent::setDay(const QDateTime& day) {
    if (m_day == day) return;
    m_day = day;
    emit dayChanged();
    dropMonthCell();
    dropAllDayPlan();
}

void DayContent::setCellHeight(qreal height) {
    if (m_cellHeight == height) return;
    m_cellHeight = height;
    emit cellHeightChanged();
    dropMonthCell();
}

void DayContent::setDays(const QVariantList& days) {
    if (m_days == days) return;
    m_days = days;
    emit daysChanged();
    dropAllDayCounts();
    dropShowsLoading();
}

MonthCellContent DayContent::monthCell() const {
    if (!m_monthCell) m_monthCell = m_rules.monthCell(m_store, m_day, m_cellHeight);
    return *m_monthCell;
}

AllDayPlan DayContent::allDayPlan() const {
    if (!m_allDayPlan) m_allDayPlan = m_rules.allDayDay(m_store, m_day);
    return *m_allDayPlan;
}

AllDayCounts DayContent::allDayCounts() const {
    if (!m_allDayCounts) m_allDayCounts = m_rules.allDayCounts(m_store, m_days);
    return *m_allDayCounts;
}

bool DayContent::showsLoading() const {
    // Tests whether an answer is cached, not whether it is true: a cached false is returned
    // without asking TimeGrid again.
    if (!m_showsLoading) {
        QList<QDateTime> days;
        days.reserve(m_days.size());
        for (const QVariant& day : m_days) days.append(day.toDateTime());
        m_showsLoading = m_store && TimeGrid::showLoading(*m_store, days);
    }
    return *m_showsLoading;
}

void DayContent::eventsChanged() {
    dropMonthCell();
    dropAllDayPlan();
    dropAllDayCounts();
    dropShowsLoading();
}

void DayContent::tasksChanged() {
    dropMonthCell();
    dropShowsLoading();
}

void DayContent::dropMonthCell() {
    // Emptied before the signal, because a directly connected slot may read the getter at once and
    // would otherwise get the old value.
    m_monthCell.reset();
    emit monthCellChanged();
}

void DayContent::dropAllDayPlan() {
    m_allDayPlan.reset();
    emit allDayPlanChanged();
}

void DayContent::dropAllDayCounts() {
    m_allDayCounts.reset();
    emit allDayCountsChanged();
}

void DayContent::dropShowsLoading() {
    m_showsLoading.reset();
    emit showsLoadingChanged();
}
