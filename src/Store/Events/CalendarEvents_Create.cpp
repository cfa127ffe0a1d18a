// New events: the calendars the user may create in, the composer's new draft,
// and the create itself.

#include "Store/Events/CalendarEvents.h"

#include "Store/AppStore.h"
#include "Store/Ports/EventSelection.h"
#include "Support/AsyncDetach.h"
#include "Support/Calendar.h"
#include "Support/DecimalText.h"
#include "Support/Logging.h"
#include "Support/NotifyingField.h"
#include "Support/ServiceError.h"

using namespace Qt::StringLiterals;

namespace {

// Seconds from 1970 to 2001-01-01 00:00 UTC, where the grid's block anchors count from.
constexpr double kReferenceDateOffset = 978307200.0;

// The match is exact and case-sensitive, so any other role, an empty one included, keeps its
// calendar out of writableCalendars.
bool isWritableRole(const QString& role) { return role == u"owner"_s || role == u"writer"_s; }

// The name the grid's block of the event registers its popover anchor under, on the event's first day.
QString blockAnchor(const CalendarEvent& event) {
    // Only the day of the start counts, not the hour. An event at 09:00 on a day whose midnight is
    // 2001-01-02 00:00 UTC gives 978393600 - 978307200 = 86400 after the prefix.
    const QDateTime day = Calendar::current().startOfDay(event.start);
    return u"block-"_s + DecimalText::shortest(double(day.toMSecsSinceEpoch()) / 1000.0 - kReferenceDateOffset);
}

}  // namespace

// The result keeps the store's calendar order, which decides the default in composeEvent when
// several calendars are primary or none is.
QList<GCalendar> CalendarEvents::writableCalendars() const {
    const QList<GoogleAccount>& accounts = m_store.accounts();
    QList<GCalendar> out;
    for (const GCalendar& calendar : m_store.calendars()) {
        if (!isWritableRole(calendar.accessRole)) continue;
        // Exactly this e-mail: the account must be connected and switched on.
        const auto owner = std::find_if(accounts.cbegin(), accounts.cend(),
                                        [&](const GoogleAccount& a) { return a.email == calendar.accountEmail; });
        if (owner == accounts.cend() || !owner->isEnabled) continue;
        out.append(calendar);
    }
    return out;
}

void CalendarEvents::setIsCreatingEvent(bool creating) {
    notifying::assign(*this, m_isCreatingEvent, creating, &CalendarEvents::isCreatingEventChanged);
}

void CalendarEvents::composeEvent(const QDateTime& start, const std::function<void(EventDraft&)>& fill) {
    ports::EventSelection* selection = m_store.ports().eventSelection;
    // Cleared before the calendars are checked, so the slot is gone even when no draft can be
    // opened.
    if (selection) selection->setComposerSlot(std::nullopt);
    const QList<GCalendar> calendars = writableCalendars();
    const auto primary =
        std::find_if(calendars.cbegin(), calendars.cend(), [](const GCalendar& c) { return c.isPrimary; });
    if (calendars.isEmpty()) {
        m_store.setLastError(u"No writable calendar connected."_s, AppStore::ErrorKind::eventCreate);
        return;
    }
    // The first primary calendar wins, or else the first writable one. The reference points into
    // the local list, which lives until the end of this method.
    const GCalendar& calendar = primary != calendars.cend() ? *primary : calendars.first();
    EventDraft draft;
    draft.id = QUuid::createUuid();
    draft.calendarKey = calendar.key();
    draft.start = start;
    draft.durationMinutes = m_store.settings().defaultTaskDuration;
    draft.addMeet = true;
    // A failed create's message belongs to the draft it failed for.
    if (const auto& error = m_store.lastError(); error && error->startsWith(u"Couldn't create event"_s))
        m_store.setLastError(std::nullopt);
    // Runs after the defaults are set, so the caller may replace any of them, the calendar
    // included, and before setComposer, so the composer receives the finished draft.
    if (fill) fill(draft);
    if (selection) selection->setComposer(draft);
}

// The draft is taken by value because the coroutine still reads it after the await, when the
// caller's own copy may be gone.
QCoro::Task<bool> CalendarEvents::createEvent(EventDraft draft, bool onGrid) {
    const QList<GCalendar>& calendars = m_store.calendars();
    const auto found = std::find_if(calendars.cbegin(), calendars.cend(),
                                    [&](const GCalendar& c) { return c.key() == draft.calendarKey; });
    // An unknown calendar key ends the call before the busy flag is raised, so there is nothing to
    // lower again.
    if (found == calendars.cend()) co_return false;
    // Copied, since the store's list may be replaced while the write is awaited and would leave
    // the iterator dangling.
    const GCalendar calendar = *found;
    QPointer self(this);
    // Remembered before the await, to tell afterwards whether the answer still belongs to the
    // session that asked.
    const quint64 epoch = m_store.sessionEpoch();
    setIsCreatingEvent(true);

    std::optional<CalendarEvent> made;
    std::exception_ptr failure;
    try {
        // The writer is held in this scope until the awaited write has finished. An exception from
        // getting the writer is caught here too.
        const std::unique_ptr<CalendarWriter> api = writer(calendar.accountEmail);
        auto write = api->createEvent(draft, calendar);
        made = co_await std::move(write);
    } catch (...) {
        // Only stored here; the error is handled below, once it is known that this object still
        // exists.
        failure = std::current_exception();
    }
    // This must come before any use of a member. The caller still learns whether the event was
    // made.
    if (!self) co_return !failure;
    if (failure) {
        // The composer, if open, keeps its draft for another try.
        m_store.setLastError(u"Couldn't create event: "_s + describeFailure(failure).text,
                             AppStore::ErrorKind::eventCreate);
        setIsCreatingEvent(false);
        co_return false;
    }
    m_store.clearLastError(AppStore::ErrorKind::eventCreate);
    if (!sameSession(epoch)) {
        // Made, but for a session that has ended: the feed brings it to whoever signs in.
        setIsCreatingEvent(false);
        co_return true;
    }
    // Without a failure the await has filled the optional, so it can be read here.
    const CalendarEvent created = *made;
    // Recorded before the selection is touched, so the store already holds the event when it is
    // selected or its popover is shown.
    recordCreated(created);

    ports::EventSelection* selection = m_store.ports().eventSelection;
    bool pointed = false;
    if (!onGrid && selection) {
        // Read while the composer still holds its draft, because the next two lines clear it.
        const bool floating = selection->isComposerFloating();
        selection->setComposer(std::nullopt);
        selection->setComposerSlot(std::nullopt);
        if (!floating) {
            selection->select(created);
            pointed = true;
        }
    }
    // Reached after a create on the grid, or from a floating composer. A composer that was not
    // floating has already selected the event and gets no popover.
    if (!pointed) {
        if (selection) selection->showPopover(created, blockAnchor(created));
        if (onGrid) {
            // A title of Lunch without guests reads: Created “Lunch”. With guests and no title it
            // reads: Sent invite for event.
            const QString name = draft.title.isEmpty() ? u"event"_s : u"\u201C"_s + draft.title + u"\u201D"_s;
            offerUndoCreate(created.id, (draft.guests.isEmpty() ? u"Created "_s : u"Sent invite for "_s) + name,
                            !draft.guests.isEmpty());
        }
    }
    // Started after the event is recorded and not awaited, so the busy flag falls without waiting
    // for the reread.
    rereadAfterCreate(calendar);
    setIsCreatingEvent(false);
    co_return true;
}

// Unlike createEvent, this leaves the composer, the busy flag and the last error alone. A failed
// write throws through to whoever awaits the task, and an empty result means the session or this
// object has gone.
QCoro::Task<std::optional<CalendarEvent>> CalendarEvents::createOnCalendar(EventDraft draft, GCalendar calendar) {
    QPointer self(this);
    const quint64 epoch = m_store.sessionEpoch();
    const std::unique_ptr<CalendarWriter> api = writer(calendar.accountEmail);
    auto write = api->createEvent(draft, calendar);
    const CalendarEvent created = co_await std::move(write);
    // An answer for a session that has ended is not this user's to show.
    if (!self || !self->sameSession(epoch)) co_return std::nullopt;
    self->recordCreated(created);
    self->rereadAfterCreate(calendar);
    co_return created;
}

void CalendarEvents::recordCreated(const CalendarEvent& created) {
    // Entered as pending before setEvents, so whatever reacts to the new list already finds the
    // entry.
    m_pendingCreates.insert(created.id, {created, overlayNow()});
    QList<CalendarEvent> events = m_store.events();
    events.append(created);
    m_store.setEvents(events);
}

// Reads again only the one calendar written to, detached from the caller. Both create paths call
// it after recordCreated.
void CalendarEvents::rereadAfterCreate(const GCalendar& calendar) {
    async::detach(pollAndPull(calendar.accountEmail, QStringList(calendar.id)), lcStore,
                  u"Reading "_s + calendar.accountEmail + u" after a create"_s);
}
