/*
 * Turns the source's events for one day into rows keyed by event id. A new source or day rebuilds
 * at once, while a change of the source's derived version goes through the once-per-turn request.
 */
#include "Store/Events/DayEventsModel.h"

#include "Store/Events/CalendarEvents.h"

#include <QMetaObject>

DayEventsModel::DayEventsModel(QObject* parent) : KeyedListModel(parent) {}

void DayEventsModel::setSource(CalendarEvents* source) {
    if (m_source == source) return;
    // Otherwise the source left behind would still trigger rebuilds here.
    if (m_source) disconnect(m_source, nullptr, this, nullptr);
    m_source = source;
    if (m_source) connect(m_source, &CalendarEvents::derivedVersionChanged, this, &DayEventsModel::refreshSoon);
    emit sourceChanged();
    refresh();
}

void DayEventsModel::setDay(const QDateTime& day) {
    if (m_day == day) return;
    m_day = day;
    emit dayChanged();
    refresh();
}

void DayEventsModel::refresh() {
    m_soon.done();
    QList<Row> rows;
    // Without a source or a valid day the list is emptied, not left with its old rows.
    if (m_source && m_day.isValid()) {
        const QList<CalendarEvent> events = m_source->events(m_day);
        rows.reserve(events.size());
        for (const CalendarEvent& event : events) rows.append({event.id, QVariant::fromValue(event)});
    }
    setRows(std::move(rows));
}

void DayEventsModel::refreshSoon() {
    // Several changes in one turn (calendars, then events) rebuild once.
    m_soon.request(this, [this] { refresh(); });
}
