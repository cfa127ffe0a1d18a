// The calendar operations the assistant's action executor carries out: pick a
// calendar from an action's loose naming, create, move, edit, cancel and
// delete. They reuse the user's changes but report what really happened to
// the executor: a refusal, a change left waiting for the user's answer and a
// failed write all end in an error.

#include "Store/Events/CalendarEvents.h"

#include "Store/AppStore.h"
#include "Store/Errors/PlenwickExecutionError.h"
#include "Store/Ports/EventSelection.h"
#include "Support/AsyncDetach.h"
#include "Support/Logging.h"

#include <cstdlib>

using namespace Qt::StringLiterals;

namespace {

// Lower bound in minutes for a new event's length, applied in plenwickCreateEvent when the given
// end is too close to the start or before it.
constexpr qint64 kShortestCreateMinutes = 5;

}  // namespace

// Narrows the choice step by step, so a wrong or missing name still gives a calendar: the exact id
// within the account, the account's primary, any calendar of the account, any primary, then the
// first candidate. The result is empty only when no calendar is writable at all.
std::optional<GCalendar> CalendarEvents::plenwickCalendar(const std::optional<QString>& accountEmail,
                                                          const std::optional<QString>& calendarId) const {
    const QList<GCalendar> writable = writableCalendars();
    const QSet<QString>& disabled = m_store.settings().disabledCalendarKeys;
    QList<GCalendar> candidates;
    for (const GCalendar& calendar : writable)
        if (!disabled.contains(calendar.key())) candidates.append(calendar);
    // With every writable calendar switched off, any of them will do.
    if (candidates.isEmpty()) candidates = writable;

    // Returns the first match in candidate order, so that order decides between several calendars
    // that fit equally well.
    const auto first = [&](auto&& matches) -> std::optional<GCalendar> {
        for (const GCalendar& calendar : std::as_const(candidates))
            if (matches(calendar)) return calendar;
        return std::nullopt;
    };
    // The calendar id counts only together with an account; given alone it is ignored. An account
    // that matches no candidate falls through to the choices below instead of failing.
    if (accountEmail) {
        const QString& email = *accountEmail;
        if (calendarId) {
            if (auto named = first([&](const GCalendar& c) { return c.accountEmail == email && c.id == *calendarId; }))
                return named;
        }
        if (auto primary = first([&](const GCalendar& c) { return c.accountEmail == email && c.isPrimary; }))
            return primary;
        if (auto any = first([&](const GCalendar& c) { return c.accountEmail == email; })) return any;
    }
    if (auto primary = first([](const GCalendar& c) { return c.isPrimary; })) return primary;
    if (!candidates.isEmpty()) return candidates.first();
    return std::nullopt;
}

QCoro::Task<CalendarEvent> CalendarEvents::plenwickCreateEvent(QString title, QDateTime start, QDateTime end,
                                                               QStringList guests, std::optional<QString> accountEmail,
                                                               std::optional<QString> calendarId,
                                                               std::optional<QString> location,
                                                               std::optional<QString> notes, bool addMeet) {
    const std::optional<GCalendar> calendar = plenwickCalendar(accountEmail, calendarId);
    if (!calendar) throw PlenwickExecutionError::noCalendar();
    EventDraft draft;
    draft.id = QUuid::createUuid();
    draft.title = title;
    draft.calendarKey = calendar->key();
    draft.start = start;
    // Whole minutes, rounded down, then raised to the minimum: 30 minutes is 1800 / 60 = 30, while
    // 200 seconds gives 3 and becomes 5. An end before the start gives a negative number and also
    // becomes 5.
    draft.durationMinutes = std::max(start.secsTo(end) / 60, kShortestCreateMinutes);
    // A meeting link is for meeting with someone.
    draft.addMeet = addMeet && !guests.isEmpty();
    for (const QString& email : std::as_const(guests))
        draft.guests.append(GuestPick{email, std::nullopt, std::nullopt});
    draft.location = location.value_or(QString());
    draft.notes = notes.value_or(QString());

    // Taken before the wait, because this object may be destroyed or the session may change while
    // the write is under way. After it, members are reached only through self, and only once both
    // checks pass.
    QPointer self(this);
    const quint64 epoch = m_store.sessionEpoch();
    CalendarEvent created;
    {
        // The writer has to outlive the awaited write, so it is held in this block and released as
        // soon as the result is in.
        const std::unique_ptr<CalendarWriter> api = writer(calendar->accountEmail);
        auto write = api->createEvent(draft, *calendar);
        created = co_await std::move(write);
    }
    // The event exists at the provider by now, so it is still returned to the caller; only the
    // store is left untouched. A failed write throws at the await and never gets this far.
    if (!self || !self->sameSession(epoch)) co_return created;
    // Noted as pending before the list is published, the same order plenwickDeleteEvent keeps for
    // its removal.
    self->m_pendingCreates.insert(created.id, {created, self->overlayNow()});
    QList<CalendarEvent> events = self->m_store.events();
    events.append(created);
    self->m_store.setEvents(events);
    // Detached, so the executor gets its result without waiting for the calendar to be read again.
    async::detach(self->pollAndPull(calendar->accountEmail, QStringList(calendar->id)), lcStore,
                  u"Reading "_s + calendar->accountEmail + u" after the assistant's create"_s);
    co_return created;
}

// ---- changes to existing events -------------------------------------------------------------------

CalendarEvents::GuestNotice CalendarEvents::assistantNotice(const CalendarEvent& event, bool notifyGuests) {
    // Settles the notice without ever leaving a question open, unlike noticeWithoutAsking, so an
    // edit or cancel by the assistant goes straight to applyAndWait.
    if (event.otherGuests().isEmpty()) return GuestNotice::none;
    if (notifyGuests) return GuestNotice::all;
    // Outlook tells a meeting's guests of every change anyway.
    return event.calendarProvider == u"microsoft"_s ? GuestNotice::all : GuestNotice::none;
}

QCoro::Task<> CalendarEvents::applyAndWait(PendingEventChange change, GuestNotice notify) {
    QPointer self(this);
    // Registered before apply, because apply itself hands the change to sending or to the undo
    // window before it returns.
    m_awaitedChanges.insert(change.id);
    // An event gone meanwhile: nothing to change, nothing to report.
    if (!apply(change, notify)) {
        m_awaitedChanges.remove(change.id);
        co_return;
    }
    // A true result from apply means only that the store has changed and the change was handed on.
    // How it ended is known after this wait.
    auto outcome = settled(self, change.id);
    co_await std::move(outcome);
}

// Throws unless the user has agreed or the event has nobody else on it, both in the copy handed in
// and in the store's current one. With no guests listed, an attendeeCount of 1 passes and 2 is
// refused.
void CalendarEvents::refuseGuestsWithoutOK(const CalendarEvent& event, bool userOK) const {
    if (userOK) return;
    // Read again too: the copy handed in may be older than what the feed brought since.
    const std::optional<qsizetype> index = indexOfEvent(event.id);
    const CalendarEvent current = index ? m_store.events().at(*index) : event;
    // A count of guests without their list still means people.
    const auto alone = [](const CalendarEvent& e) { return e.otherGuests().isEmpty() && e.attendeeCount <= 1; };
    if (alone(event) && alone(current)) return;
    throw PlenwickExecutionError::unsupported(u"changing a meeting with guests without your OK"_s);
}

QCoro::Task<> CalendarEvents::plenwickMoveEvent(CalendarEvent event, QDateTime start, QDateTime end, bool userOK) {
    if (!mayChange(event)) throw PlenwickExecutionError::unsupported(u"moving an event someone else organises"_s);
    // Both ends must lie within a second for the move to count as none: the same start with an end
    // 30 minutes later still goes on. Tested before the guest check, so a move that changes
    // nothing succeeds instead of being refused.
    if (std::llabs(start.msecsTo(event.start)) <= 1000 && std::llabs(end.msecsTo(event.end)) <= 1000) co_return;
    refuseGuestsWithoutOK(event, userOK);
    const PendingEventChange change{QUuid::createUuid(), event, PendingEventChange::Move{start, end}};
    // The user's OK covers the change itself, not whether guests are told, so a meeting with
    // guests can still end in the question below.
    const std::optional<GuestNotice> notice = noticeWithoutAsking(change);
    if (!notice) {
        // The user is asked as for a drag of their own; the action has not happened.
        askAboutGuests(change);
        // The change stays pending after this error. If the user answers,
        // resolvePendingEventChange applies it, with no executor waiting for the outcome.
        throw PlenwickExecutionError::unsupported(
            u"moving a meeting with guests until you choose whether to tell them"_s);
    }
    auto applied = applyAndWait(change, *notice);
    co_await std::move(applied);
}

QCoro::Task<> CalendarEvents::plenwickEditEvent(CalendarEvent event, EventEdits edits, bool notifyGuests, bool userOK) {
    if (!mayChange(event)) throw PlenwickExecutionError::unsupported(u"changing an event someone else organises"_s);
    EventEdits normalised = edits;
    normalised.title = normalised.title.trimmed();
    if (normalised.title.isEmpty()) normalised.title = event.title;
    // An end at or before the start keeps the old length: a 09:00 to 10:00 event edited to start
    // at 14:00 and end at 13:00 ends at 15:00.
    if (!(normalised.end > normalised.start))
        normalised.end = normalised.start.addMSecs(event.start.msecsTo(event.end));
    // Compared after normalising, so a title that differs only by surrounding spaces is no change
    // here, whereas saveEventEdits would save it.
    if (!normalised.changed(event)) co_return;
    refuseGuestsWithoutOK(event, userOK);
    const PendingEventChange change{QUuid::createUuid(), event, normalised};
    auto applied = applyAndWait(change, assistantNotice(event, notifyGuests));
    co_await std::move(applied);
}

QCoro::Task<> CalendarEvents::plenwickCancelEvent(CalendarEvent event, bool notifyGuests, bool userOK) {
    if (!mayChange(event)) throw PlenwickExecutionError::unsupported(u"deleting an event someone else organises"_s);
    refuseGuestsWithoutOK(event, userOK);
    // For a cancel, apply drops the same occurrence from every calendar that holds it, and without
    // other guests it opens the undo window instead of sending at once.
    const PendingEventChange change{QUuid::createUuid(), event, PendingEventChange::Cancel{}};
    auto applied = applyAndWait(change, assistantNotice(event, notifyGuests));
    co_await std::move(applied);
}

QCoro::Task<> CalendarEvents::plenwickReread(QString key) {
    const std::optional<qsizetype> index = indexOfEvent(key);
    if (!index) co_return;
    // Copied out of the list, since the store may replace its events while the read is awaited.
    const CalendarEvent found = m_store.events().at(*index);
    auto reread = pollAndPull(found.accountEmail, QStringList(found.calendarId));
    co_await std::move(reread);
}

// Takes the event out of the store first and then awaits the delete directly, without apply and
// its undo window. A failure puts the event back and reaches the caller; an unknown key ends
// quietly.
QCoro::Task<> CalendarEvents::plenwickDeleteEvent(QString key, GuestNotice notify) {
    const std::optional<qsizetype> index = indexOfEvent(key);
    if (!index) co_return;
    const CalendarEvent found = m_store.events().at(*index);
    const QString removal = removalKey(found);
    m_pendingRemovals.insert(removal, overlayNow());
    QList<CalendarEvent> events = m_store.events();
    events.removeIf([&](const CalendarEvent& e) { return e.id == key; });
    m_store.setEvents(events);
    if (ports::EventSelection* selection = m_store.ports().eventSelection) selection->closeDetails(key);

    QPointer self(this);
    const quint64 epoch = m_store.sessionEpoch();
    // Kept so that the store can be put right before the error is passed on, and so that it is
    // passed on even when this object or the session is gone.
    std::exception_ptr failure;
    try {
        const std::unique_ptr<CalendarWriter> api = writer(found.accountEmail);
        auto write = api->deleteEvent(found, notify);
        co_await std::move(write);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure) co_return;
    if (self && self->sameSession(epoch)) {
        // The removal mark goes before the event returns, so the two never contradict each other.
        // After a successful delete the mark stays.
        self->m_pendingRemovals.remove(removal);
        // The selection closed for it stays closed.
        if (!self->indexOfEvent(found.id)) {
            // Added only if nothing brought the event back during the wait, which would otherwise
            // list it twice. It returns at the end of the list, not at its old place.
            QList<CalendarEvent> restored = self->m_store.events();
            restored.append(found);
            self->m_store.setEvents(restored);
        }
    }
    std::rethrow_exception(failure);
}
