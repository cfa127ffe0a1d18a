/*
 * Adds a guest to matching events in the scene's store and moves its manual clock. meetMaya()
 * keeps the earlier event list in m_events, and release() writes it back, also at destruction;
 * time already advanced stays advanced.
 */
#include "QuickCreateShots.h"
#include "SceneStore.h"

#include "Support/AsyncClock.h"

#include <chrono>

using namespace Qt::StringLiterals;

QuickCreateShots::~QuickCreateShots() { release(); }

void QuickCreateShots::meetMaya() {
    AppStore* s = sceneStore();
    if (!s) return;
    // Every call starts from the kept list, so repeating it does not add her twice.
    if (!m_events) m_events = s->events();
    QList<CalendarEvent> events = *m_events;
    Attendee maya;
    maya.email = u"maya.chen@example.com"_s;
    maya.name = u"Maya Chen"_s;
    maya.responseStatus = u"accepted"_s;
    for (CalendarEvent& e : events)
        if (e.title == u"Design review"_s) e.attendees.append(maya);
    s->setEvents(events);
}

void QuickCreateShots::advance(int ms) {
    AppStore* s = sceneStore();
    if (auto* clock = s ? dynamic_cast<async::ManualClock*>(&s->clock()) : nullptr)
        clock->advance(std::chrono::milliseconds(ms));
}

void QuickCreateShots::release() {
    if (AppStore* s = sceneStore(); s && m_events) s->setEvents(*m_events);
    m_events.reset();
}
