/*
 * Answers palette, title and calendar for one event by asking the source on the first read and
 * keeping the answer. A new event, a new source or a change of its derived version empties all
 * three caches before lookChanged goes out, so a binding that reads again gets fresh values.
 */
#include "Store/Events/EventLook.h"

#include "Store/Events/CalendarEvents.h"

EventLook::EventLook(QObject* parent) : QObject(parent) {}

CalendarEvents* EventLook::source() const { return m_source; }

void EventLook::setSource(CalendarEvents* source) {
    if (m_source == source) return;
    if (m_source) disconnect(m_source, nullptr, this, nullptr);
    m_source = source;
    if (m_source) connect(m_source, &CalendarEvents::derivedVersionChanged, this, &EventLook::invalidate);
    emit sourceChanged();
    invalidate();
}

void EventLook::setEvent(const QVariant& event) {
    if (m_event == event) return;
    m_event = event;
    emit eventChanged();
    invalidate();
}

std::optional<CalendarEvent> EventLook::record() const {
    // The variant must hold exactly a CalendarEvent; nothing is converted, and other content leads
    // to the empty answers.
    if (!m_source || m_event.metaType() != QMetaType::fromType<CalendarEvent>()) return std::nullopt;
    return m_event.value<CalendarEvent>();
}

QVariant EventLook::palette() const {
    if (!m_palette) {
        const std::optional<CalendarEvent> e = record();
        // An empty answer is cached too: the optional tells whether it was looked up.
        m_palette = e ? m_source->paletteForEvent(*e) : QVariant();
    }
    return *m_palette;
}

QString EventLook::title() const {
    if (!m_title) {
        const std::optional<CalendarEvent> e = record();
        m_title = e ? m_source->displayTitle(*e) : QString();
    }
    return *m_title;
}

QVariant EventLook::calendar() const {
    if (!m_calendar) {
        const std::optional<CalendarEvent> e = record();
        m_calendar = e ? m_source->calendarFor(*e) : QVariant();
    }
    return *m_calendar;
}

void EventLook::invalidate() {
    m_palette.reset();
    m_title.reset();
    m_calendar.reset();
    emit lookChanged();
}
