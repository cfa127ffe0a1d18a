#include "Views/Calendar/CalendarToolbar/CalendarToolbarModel.h"

#include "Store/AppStore.h"
#include "Store/Events/CalendarEvents.h"
#include "Store/Navigation/CalendarNavigation.h"
#include "Support/Calendar.h"
#include "Support/Fmt.h"

#include <QSet>

CalendarToolbarModel::CalendarToolbarModel(QObject* parent) : QObject(parent) {}

QObject* CalendarToolbarModel::store() const { return m_store; }

void CalendarToolbarModel::setStore(QObject* object) {
    AppStore* store = qobject_cast<AppStore*>(object);
    if (store == m_store) return;
    if (m_store) {
        disconnect(m_store, nullptr, this, nullptr);
        disconnect(m_store->navigationPart(), nullptr, this, nullptr);
        disconnect(m_store->eventsPart(), nullptr, this, nullptr);
    }
    m_store = store;
    if (store) {
        CalendarNavigation* nav = store->navigationPart();
        for (auto signal : {&CalendarNavigation::calendarModeChanged, &CalendarNavigation::selectedDateChanged,
                            &CalendarNavigation::weekAnchorChanged})
            connect(nav, signal, this, &CalendarToolbarModel::refresh);
        connect(store->eventsPart(), &CalendarEvents::derivedVersionChanged, this, &CalendarToolbarModel::refresh);
        connect(store, &AppStore::settingsChanged, this, &CalendarToolbarModel::refresh);
        connect(store, &AppStore::todayChanged, this, &CalendarToolbarModel::refresh);
    }
    emit storeChanged();
    refresh();
}

void CalendarToolbarModel::setHeldEventKeys(const QStringList& keys) {
    if (keys == m_held) return;
    m_held = keys;
    emit heldEventKeysChanged();
    refresh();
}

void CalendarToolbarModel::refresh() {
    toolbar::TitleParts title;
    QString summary;
    if (m_store) {
        CalendarNavigation* nav = m_store->navigationPart();
        const CalendarMode mode = nav->calendarMode();
        const Calendar calendar = Calendar::current();
        QList<QDateTime> displayed;
        if (mode == CalendarMode::week)
            displayed = nav->gridDays(nav->weekAnchor(), 0, m_store->settings().hideWeekends ? 5 : 7);
        else if (mode == CalendarMode::day)
            displayed = {nav->selectedDate()};
        title = toolbar::titleParts(mode, nav->selectedDate(), displayed, calendar, Fmt::locale());
        QList<QList<CalendarEvent>> byDay;
        if (mode != CalendarMode::month)
            for (const QDateTime& day : displayed) byDay.append(m_store->eventsPart()->myTimedEvents(day));
        summary = toolbar::summaryText(mode, byDay, QSet<QString>(m_held.begin(), m_held.end()));
    }
    const bool densityMayMove = summary.isEmpty() != m_summary.isEmpty();
    if (title == m_title && summary == m_summary) return;
    m_title = title;
    m_summary = summary;
    emit textsChanged();
    if (densityMayMove) emit densityChanged();
}

void CalendarToolbarModel::setWidth(double width) {
    if (qFuzzyCompare(width, m_width)) return;
    m_width = width;
    emit densityChanged();
}

void CalendarToolbarModel::setMeasured(double& field, double width) {
    if (qFuzzyCompare(width + 1, field + 1)) return;
    field = width;
    emit densityChanged();
}

int CalendarToolbarModel::density() const { return int(toolbar::density(m_widths, m_width, m_summary.isEmpty())); }
