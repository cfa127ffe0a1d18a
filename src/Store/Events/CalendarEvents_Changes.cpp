// The user's changes to existing events: move, resize, edit and cancel, the
// notify-guests question, and the step that makes a change in the store and
// hands it to sending or to the cancel's undo window.

#include "Store/Events/CalendarEvents.h"

#include "Store/AppStore.h"
#include "Store/Ports/EventSelection.h"
#include "Support/NotifyingField.h"

#include <cstdlib>

using namespace Qt::StringLiterals;

namespace {

// Changes of a second or less are no changes: a drop lands where it started.
bool withinASecond(const QDateTime& a, const QDateTime& b) { return std::llabs(a.msecsTo(b)) <= 1000; }

}  // namespace

bool CalendarEvents::sameSession(quint64 epoch) const { return m_store.sessionEpoch() == epoch; }

std::optional<qsizetype> CalendarEvents::indexOfEvent(const QString& id) const {
    const QList<CalendarEvent>& events = m_store.events();
    for (qsizetype i = 0; i < events.size(); ++i)
        if (events.at(i).id == id) return i;
    return std::nullopt;
}

bool CalendarEvents::mayChange(const CalendarEvent& event) const {
    if (!event.isOrganizedByMe()) return false;
    // A calendar the store does not know yet does not stop its organiser.
    const std::optional<GCalendar> calendar = this->calendar(event);
    return !calendar || calendar->accessRole == u"owner"_s || calendar->accessRole == u"writer"_s;
}

bool CalendarEvents::permitted(const CalendarEvent& event, const QString& refusal) {
    if (mayChange(event)) return true;
    m_store.setLastError(refusal + event.title + u'.', AppStore::ErrorKind::eventChange);
    return false;
}

void CalendarEvents::setPendingEventChange(std::optional<PendingEventChange> change) {
    notifying::assign(*this, m_pendingEventChange, std::move(change), &CalendarEvents::pendingEventChangeChanged);
}

// ---- the four entry points --------------------------------------------------------------------

void CalendarEvents::saveEventEdits(const CalendarEvent& event, const EventEdits& edits) {
    if (!permitted(event, u"Only the organiser can change "_s)) return;
    // Compared before trimming: spaces around the title alone still save.
    if (!edits.changed(event)) return;
    EventEdits saved = edits;
    saved.title = saved.title.trimmed();
    if (saved.title.isEmpty()) saved.title = event.title;
    if (!(saved.end > saved.start)) saved.end = saved.start.addMSecs(event.start.msecsTo(event.end));
    askAboutGuests({QUuid::createUuid(), event, saved});
}

void CalendarEvents::moveEvent(const CalendarEvent& event, const QDateTime& start) {
    if (!permitted(event, u"Only the organiser can move "_s)) return;
    const QDateTime end = start.addMSecs(event.start.msecsTo(event.end));
    if (withinASecond(start, event.start)) return;
    const PendingEventChange change{QUuid::createUuid(), event, PendingEventChange::Move{start, end}};
    askAboutGuests(change);
    offerUndoMove(event, u"Moved"_s, change.id);
}

void CalendarEvents::resizeEvent(const CalendarEvent& event, const QDateTime& end) {
    if (!permitted(event, u"Only the organiser can change "_s)) return;
    if (!(end > event.start)) return;
    if (withinASecond(end, event.end)) return;
    const PendingEventChange change{QUuid::createUuid(), event, PendingEventChange::Move{event.start, end}};
    askAboutGuests(change);
    offerUndoMove(event, u"Resized"_s, change.id);
}

void CalendarEvents::cancelEvent(const CalendarEvent& event) {
    if (!permitted(event, u"Only the organiser can cancel "_s)) return;
    askAboutGuests({QUuid::createUuid(), event, PendingEventChange::Cancel{}});
}

// ---- the notify-guests question ---------------------------------------------------------------

std::optional<CalendarEvents::GuestNotice> CalendarEvents::noticeWithoutAsking(const PendingEventChange& change) {
    // Rooms and the user's own entry are nobody to tell.
    if (change.event.otherGuests().isEmpty()) return GuestNotice::none;
    // Outlook tells a meeting's guests of a new time or text whatever is asked;
    // only a cancellation leaves a choice there.
    if (change.event.calendarProvider == u"microsoft"_s && !change.isCancel()) return GuestNotice::all;
    return std::nullopt;
}

void CalendarEvents::askAboutGuests(const PendingEventChange& change) {
    if (const std::optional<GuestNotice> notice = noticeWithoutAsking(change)) {
        apply(change, *notice);
        return;
    }
    // At most one change waits; the one it replaces is dropped unsent.
    setPendingEventChange(change);
}

void CalendarEvents::resolvePendingEventChange(bool notify) {
    if (!m_pendingEventChange) return;
    const PendingEventChange change = *m_pendingEventChange;
    setPendingEventChange(std::nullopt);
    apply(change, notify ? GuestNotice::all : GuestNotice::none);
}

// ---- applying -----------------------------------------------------------------------------------

bool CalendarEvents::apply(const PendingEventChange& change, GuestNotice notify) {
    const std::optional<qsizetype> index = indexOfEvent(change.event.id);
    // Gone meanwhile (a republish while the question was open): nothing to change or send.
    if (!index) return false;
    QList<CalendarEvent> events = m_store.events();
    const QDateTime now = overlayNow();

    if (!change.isCancel()) {
        CalendarEvent& event = events[*index];
        if (const auto* move = std::get_if<PendingEventChange::Move>(&change.kind)) {
            event.start = move->start;
            event.end = move->end;
        } else {
            const EventEdits& edits = std::get<EventEdits>(change.kind);
            event.title = edits.title;
            event.location = edits.location.isEmpty() ? std::nullopt : std::optional(edits.location);
            event.descriptionText = edits.notes.isEmpty() ? std::nullopt : std::optional(edits.notes);
            event.start = edits.start;
            event.end = edits.end;
        }
        const CalendarEvent updated = event;
        m_store.setEvents(events);
        // Recorded before anything can republish, so the feed cannot put the old values back.
        m_pendingEdits.insert(updated.id, {EventEdits::of(updated), now, change.id});
        send(change, notify);
        return true;
    }

    const QString key = removalKey(change.event);
    m_pendingRemovals.insert(key, now);
    m_pendingEdits.remove(change.event.id);
    // The same occurrence in every calendar that holds it.
    QList<CalendarEvent> removed;
    for (const CalendarEvent& event : std::as_const(events))
        if (removalKey(event) == key) removed.append(event);
    events.removeIf([&](const CalendarEvent& event) { return removalKey(event) == key; });
    m_store.setEvents(events);
    if (ports::EventSelection* selection = m_store.ports().eventSelection) selection->closeDetails(change.event.id);

    // Without guests to tell, the cancel waits out its undo window before anything is sent.
    if (!change.event.otherGuests().isEmpty()) send(change, notify);
    else offerUndo(change, removed);
    return true;
}
