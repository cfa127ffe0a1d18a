// The local changes the feed does not show yet, laid over its events each time
// the store publishes them.

#include "Store/Events/CalendarEvents.h"

#include "Models/EventDays.h"
#include "Models/Orderings.h"
#include "Services/Persistence.h"
#include "Services/ServerFeed.h"
#include "Store/AppStore.h"
#include "Support/Calendar.h"
#include "Support/DecimalText.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Drops the entries recorded `window` or longer ago; returns whether any went.
template <class Map, class At>
bool dropOlderThan(Map& map, const QDateTime& cutoff, At at) {
    const qsizetype before = map.size();
    // Only entries strictly newer than the cutoff stay; one recorded exactly at it goes too.
    map.removeIf([&](typename Map::iterator it) { return !(at(it.value()) > cutoff); });
    return map.size() != before;
}

QDateTime cutoff(const QDateTime& now, std::chrono::seconds window) { return now.addSecs(-window.count()); }

}  // namespace

// Account and calendar are part of the key, so the same meeting in two connected accounts keeps
// two separate answers. An event outside a series falls back to its own event id.
QString CalendarEvents::replyKey(const CalendarEvent& event) {
    // Every occurrence of a series shares the series' answer.
    return event.accountEmail + u'|' + event.calendarId + u'|' + event.recurringSeriesId().value_or(event.eventId);
}

// The key is made of what the event shows. If the feed delivers it with another title or time, the
// key no longer matches, the removal lapses and the event is visible again. Account and calendar
// take no part, so one removal hides every copy with the same event id, title and times.
QString CalendarEvents::removalKey(const CalendarEvent& event) {
    return event.eventId + u'|' + event.title + u'|' + DecimalText::secondsSince1970(event.start) + u'|' +
           DecimalText::secondsSince1970(event.end);
}

QHash<QString, CalendarEvents::PendingReply>& CalendarEvents::pendingReplies() { return m_store.pendingReplies(); }

void CalendarEvents::savePendingReplies() {
    Persistence::save(m_store.pendingReplies(), QString(Persistence::Key::pendingReplies));
}

// Stamps and cutoffs have to come from the same clock: answer() stamps its reply with this, and
// each window below is measured back from it.
QDateTime CalendarEvents::overlayNow() const { return m_store.clock().now(); }

// Entries past their window still count here until the matching apply method drops them.
bool CalendarEvents::hasPendingOverlays() const {
    return !m_store.pendingReplies().isEmpty() || !m_pendingEdits.isEmpty() || !m_pendingCreates.isEmpty() ||
           !m_pendingRemovals.isEmpty();
}

// Expects the feed's own answers in `events`. A list this overlay was already laid over would look
// confirmed, and the reply would be dropped too early. A reply with no event in the list is kept
// until its window runs out.
void CalendarEvents::applyPendingReplies(QList<CalendarEvent>& events) {
    QHash<QString, PendingReply>& replies = m_store.pendingReplies();
    if (replies.isEmpty()) return;
    if (dropOlderThan(replies, cutoff(overlayNow(), kReplyWindow), [](const PendingReply& r) { return r.at; }))
        savePendingReplies();

    // Keys the list holds, and those of them on an event that does not show the answer yet.
    QSet<QString> present;
    // If two of three occurrences show "accepted" and the third does not, the shared key lands
    // here: the reply stays pending and the third is overwritten below.
    QSet<QString> unconfirmed;
    for (const CalendarEvent& event : std::as_const(events)) {
        const QString key = replyKey(event);
        const auto reply = replies.constFind(key);
        if (reply == replies.cend()) continue;
        present.insert(key);
        if (event.myResponse != reply->status) unconfirmed.insert(key);
    }
    // Shown on every occurrence the feed delivers: the feed has the answer.
    for (const QString& key : std::as_const(present)) {
        if (unconfirmed.contains(key)) continue;
        replies.remove(key);
        savePendingReplies();
    }
    if (unconfirmed.isEmpty()) return;
    // Reads go through at(), and events[i] is taken only for an event that changes, so a shared
    // list is not copied for nothing.
    for (qsizetype i = 0; i < events.size(); ++i) {
        const auto reply = replies.constFind(replyKey(events.at(i)));
        if (reply == replies.cend() || events.at(i).myResponse == reply->status) continue;
        CalendarEvent& event = events[i];
        event.myResponse = reply->status;
        for (Attendee& attendee : event.attendees)
            if (attendee.isSelf) attendee.responseStatus = reply->status;
    }
}

void CalendarEvents::applyPendingEdits(QList<CalendarEvent>& events) {
    if (m_pendingEdits.isEmpty()) return;
    dropOlderThan(m_pendingEdits, cutoff(overlayNow(), kEditWindow), [](const PendingEdit& e) { return e.at; });
    for (qsizetype i = 0; i < events.size() && !m_pendingEdits.isEmpty(); ++i) {
        const auto edit = m_pendingEdits.constFind(events.at(i).id);
        if (edit == m_pendingEdits.cend()) continue;
        // Copied out, so the values do not depend on the iterator into m_pendingEdits.
        const EventEdits fields = edit->fields;
        const CalendarEvent& seen = events.at(i);
        // Title and times as edited: the feed has the edit (place and notes take no part).
        if (seen.title == fields.title && seen.start == fields.start && seen.end == fields.end) {
            m_pendingEdits.erase(edit);
            continue;
        }
        // This access can detach the list and leave `seen` referring to the old storage, so `seen`
        // is not used from here on.
        CalendarEvent& event = events[i];
        event.title = fields.title;
        // An emptied place or note becomes no value at all, so clearing the field in an edit also
        // clears it on screen.
        event.location = fields.location.isEmpty() ? std::nullopt : std::optional(fields.location);
        event.descriptionText = fields.notes.isEmpty() ? std::nullopt : std::optional(fields.notes);
        event.start = fields.start;
        event.end = fields.end;
    }
}

// A create whose key is in `hidden` is not shown but stays pending, so it can appear in a later
// pass.
void CalendarEvents::applyPendingCreates(QList<CalendarEvent>& events, const QSet<QString>& hidden) {
    if (m_pendingCreates.isEmpty()) return;
    QSet<QString> delivered;
    delivered.reserve(events.size());
    for (const CalendarEvent& event : std::as_const(events)) delivered.insert(event.id);
    const QDateTime oldest = cutoff(overlayNow(), kCreateWindow);
    // Once the feed delivers the created event under its key, the feed's copy replaces it.
    m_pendingCreates.removeIf(
        [&](QHash<QString, PendingCreate>::iterator it) { return !(it->at > oldest) || delivered.contains(it.key()); });
    if (m_pendingCreates.isEmpty()) return;
    for (auto it = m_pendingCreates.cbegin(); it != m_pendingCreates.cend(); ++it)
        if (!hidden.contains(it.key())) events.append(it->event);
    // The creates were appended at the end, so the list has to be put back in order. Events that
    // compare equal keep their relative places.
    std::stable_sort(events.begin(), events.end(), Orderings::eventKeyLess);
}

// Must run while the feed still holds the times that belong to `from`, because edits and removals
// are found through the feed's events. Creates carry their own event and need no such lookup.
void CalendarEvents::carryAllDay(const Calendar& from, const Calendar& to) {
    for (PendingCreate& create : m_pendingCreates) eventdays::carry(create.event, from, to);
    if (m_pendingEdits.isEmpty() && m_pendingRemovals.isEmpty()) return;
    for (const CalendarEvent& seen : m_store.feed().events().values()) {
        if (!seen.isAllDay) continue;
        CalendarEvent moved = seen;
        if (!eventdays::carry(moved, from, to)) continue;
        if (const auto edit = m_pendingEdits.find(seen.id); edit != m_pendingEdits.end()) {
            // carry() works on a whole event and an edit holds only fields, so the edited times
            // travel on a copy of the feed's event.
            CalendarEvent edited = seen;
            edited.start = edit->fields.start;
            edited.end = edit->fields.end;
            eventdays::carry(edited, from, to);
            edit->fields.start = edited.start;
            edit->fields.end = edited.end;
        }
        // A removal is known by its event's times.
        if (const auto removal = m_pendingRemovals.find(removalKey(seen)); removal != m_pendingRemovals.end()) {
            // Taken before the erase ends the iterator, and reused under the new key so that the
            // removal keeps its age and its window does not start over.
            const QDateTime at = *removal;
            m_pendingRemovals.erase(removal);
            m_pendingRemovals.insert(removalKey(moved), at);
        }
    }
}

void CalendarEvents::applyPendingRemovals(QList<CalendarEvent>& events) {
    if (m_pendingRemovals.isEmpty()) return;
    dropOlderThan(m_pendingRemovals, cutoff(overlayNow(), kRemovalWindow), [](const QDateTime& at) { return at; });
    // The keys come from the events as handed in, so titles or times changed beforehand by another
    // overlay would give other keys. With an empty list no key matches and all pending removals
    // end.
    QSet<QString> keys;
    keys.reserve(events.size());
    for (const CalendarEvent& event : std::as_const(events)) keys.insert(removalKey(event));
    // A removal whose event the feed no longer delivers has done its work.
    m_pendingRemovals.removeIf([&](QHash<QString, QDateTime>::iterator it) { return !keys.contains(it.key()); });
    if (m_pendingRemovals.isEmpty()) return;
    events.removeIf([this](const CalendarEvent& event) { return m_pendingRemovals.contains(removalKey(event)); });
}
