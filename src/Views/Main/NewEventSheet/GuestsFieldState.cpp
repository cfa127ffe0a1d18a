/*
 * Connects the guests field to the sheet model, which holds the guest list and the times, while
 * the typed text, suggestions, colleagues and answers are kept here. Changes to these inputs lead
 * to inputsMoved, which signals the views, compares the inputs with the last ones seen and starts
 * free/busy and slot requests as needed. Contact search, free/busy, slots and colleagues each run
 * as a coroutine with its own cancel token; a new request cancels the old token and takes a fresh
 * one. After waiting, a coroutine must check that the object still exists and its token is live
 * before it uses members.
 */
#include "Views/Main/NewEventSheet/GuestsFieldState.h"

#include "Models/Attendee.h"
#include "Store/AppStore.h"
#include "Store/Events/CalendarEvents.h"
#include "Support/AsyncClock.h"
#include "Support/AsyncDetach.h"
#include "Support/Calendar.h"
#include "Support/Logging.h"
#include "Views/Main/NewEventSheet/GuestAvailability.h"
#include "Views/Main/NewEventSheet/GuestsFieldRules.h"
#include "Views/Main/NewEventSheet/NewEventSheetModel.h"
#include "Views/Main/NewEventSheet/SlotFinder.h"

using namespace Qt::StringLiterals;

namespace {

// Ids rather than whole people go into the comparison in inputsMoved, so a changed name or letter
// case does not trigger a new free/busy request.
QStringList fieldLowerAddresses(const QList<GuestPick>& people) {
    QStringList out;
    for (const GuestPick& p : people) out << p.id();
    return out;
}

// The Attendee exists only to obtain the avatar colour from the address and name. A person without
// a name gets the address as avatarName, while hasName lets the view tell a missing name from an
// empty one. The state is passed as an int for comparison with the GuestAvailability enum in QML.
QVariantList fieldPersonRows(const QList<GuestPick>& people,
                             const QHash<QString, calendarwriter::Availability>& availability) {
    QVariantList rows;
    for (const GuestPick& p : people) {
        Attendee attendee;
        attendee.email = p.email;
        attendee.name = p.name;
        rows << QVariantMap{{u"key"_s, p.id()},
                            {u"email"_s, p.email},
                            {u"displayName"_s, p.displayName()},
                            {u"name"_s, p.name.value_or(QString())},
                            {u"hasName"_s, p.name.has_value()},
                            {u"avatarName"_s, p.name.value_or(p.email)},
                            {u"color"_s, attendee.avatarColor()},
                            {u"photo"_s, p.photoURL ? p.photoURL->toString() : QString()},
                            {u"availability"_s, int(GuestAvailability::of(availability, p.email))}};
    }
    return rows;
}

}  // namespace

GuestsFieldState::GuestsFieldState(QObject* parent) : QObject(parent) {}

// The coroutines can outlast this object. Cancelling their tokens tells them to stop, and the
// QPointer each one holds turns null, so a late answer is dropped.
GuestsFieldState::~GuestsFieldState() {
    m_life.cancel();
    m_searchTask.cancel();
    m_availabilityTask.cancel();
    m_colleaguesTask.cancel();
    m_slotsTask.cancel();
}

NewEventSheetModel* GuestsFieldState::sheet() const { return m_sheet; }

void GuestsFieldState::setSheet(NewEventSheetModel* sheet) {
    if (sheet == m_sheet) return;
    // Without this the previous sheet's signals would still drive this field.
    for (const QMetaObject::Connection& c : std::as_const(m_sheetWatch)) disconnect(c);
    m_sheetWatch.clear();
    m_sheet = sheet;
    // Forgetting the last inputs makes the next inputsMoved record the new sheet's values as a
    // baseline instead of taking the change of sheet for a move that needs a free/busy request.
    m_seen.reset();
    if (sheet) {
        m_sheetWatch << connect(sheet, &NewEventSheetModel::timeChanged, this, &GuestsFieldState::inputsMoved)
                     << connect(sheet, &NewEventSheetModel::guestsChanged, this, &GuestsFieldState::inputsMoved)
                     // The calendar decides the account: its colleagues and its searches.
                     << connect(sheet, &NewEventSheetModel::shownChanged, this, &GuestsFieldState::loadColleagues);
        // m_sheet must be set by now, since the store and the account are both read through it.
        loadColleagues();
    }
    // Also runs for a null sheet: the views empty their rows and updateSlotSearch stops a search
    // that is still under way.
    inputsMoved();
    emit sheetChanged();
}

AppStore* GuestsFieldState::store() const { return m_sheet ? m_sheet->store() : nullptr; }

QString GuestsFieldState::accountEmail() const { return m_sheet ? m_sheet->accountEmail() : QString(); }

QList<GuestPick> GuestsFieldState::guests() const { return m_sheet ? m_sheet->guests() : QList<GuestPick>(); }

// The list is kept only in the sheet; its guestsChanged signal leads back to inputsMoved. Without
// a sheet the call does nothing.
void GuestsFieldState::setGuests(const QList<GuestPick>& guests) {
    if (m_sheet) m_sheet->setGuests(guests);
}

QList<GuestPick> GuestsFieldState::visible() const {
    return guestfield::visible(m_query, m_suggestions, m_colleagues, guests(), m_showAllColleagues);
}

void GuestsFieldState::setHighlighted(int index) {
    if (index == m_highlighted) return;
    m_highlighted = index;
    emit highlightedChanged();
}

// ---- the text box -------------------------------------------------------------------------------

void GuestsFieldState::setQuery(const QString& query) {
    // Setting the same text again starts no new search, so add cannot rely on this call alone to
    // clear the suggestions.
    if (query == m_query) return;
    m_query = query;
    emit queryChanged();
    search(query);
}

void GuestsFieldState::setFocused(bool focused) {
    if (focused == m_focused) return;
    m_focused = focused;
    emit focusedChanged();
    // Gaining the keyboard asks again; losing it does not.
    if (focused) refreshAvailability();
}

void GuestsFieldState::toggleShowAll() {
    m_showAllColleagues = !m_showAllColleagues;
    emit rowsChanged();
    inputsMoved();
}

void GuestsFieldState::search(const QString& text) {
    // Cancelled before anything else, so that a slower answer for the earlier text cannot replace
    // the rows of this one, even when the new text is empty.
    m_searchTask.cancel();
    const QString q = guestfield::trimmed(text);
    // The rows are about to change, so the highlight returns to the first one; an old index could
    // point at another person.
    setHighlighted(0);
    if (q.isEmpty() || !store()) {
        m_suggestions.clear();
        emit rowsChanged();
        inputsMoved();
        return;
    }
    const QList<GuestPick> local =
        guestfield::localMatches(q, store()->eventsPart()->knownPeople(accountEmail()), guests());
    // Known people are shown at once; remoteSearch later replaces this list with the merged one.
    m_suggestions = local;
    emit rowsChanged();
    inputsMoved();
    m_searchTask = async::CancelToken();
    async::detach(remoteSearch(q, local, m_searchTask), lcStore, u"Searching contacts"_s);
}

// The text and the list are taken by value because the coroutine goes on after search has
// returned.
QCoro::Task<> GuestsFieldState::remoteSearch(QString q, QList<GuestPick> local, async::CancelToken token) {
    QPointer self(this);
    AppStore* owner = store();
    if (!owner) co_return;
    try {
        // The pause gathers quick typing into one request: each further change of text cancels the
        // token before the contact service is asked. A cancelled sleep is caught and then ends at
        // the token check below.
        co_await async::sleep(kSearchPause, token, owner->clock());
    } catch (const async::Cancelled&) {
    }
    // A single character gets the local matches only. `self` is tested first, as nothing else here
    // may be used once the object is gone.
    if (!self || token.isCancelled() || q.size() < 2) co_return;
    QList<GuestPick> remote;
    try {
        const PeopleAPI people(accountEmail(), m_peopleSetup);
        auto found = people.suggest(q);
        remote = co_await std::move(found);
    } catch (...) {
        // The known people stand alone.
    }
    if (!self || token.isCancelled()) co_return;
    m_suggestions = guestfield::merged(local, remote, guests());
    emit rowsChanged();
    inputsMoved();
}

// ---- keys and picks -----------------------------------------------------------------------------

void GuestsFieldState::moveHighlight(int delta) {
    setHighlighted(guestfield::movedHighlight(m_highlighted, delta, visible().size()));
}

void GuestsFieldState::hoverRow(int index) { setHighlighted(index); }

// False tells the caller that there were no rows and the key was not used. With rows the result is
// true even if commit finds nobody to add.
bool GuestsFieldState::tab() {
    if (visible().isEmpty()) return false;
    commitHighlighted();
    return true;
}

void GuestsFieldState::commitHighlighted() {
    if (const auto person = guestfield::commit(m_highlighted, visible(), m_query)) add(*person);
}

void GuestsFieldState::addRow(int index) {
    const QList<GuestPick> rows = visible();
    // The index comes from the view and may belong to a list that has since become shorter, so it
    // is checked against the current rows.
    if (index >= 0 && index < rows.size()) add(rows.at(index));
}

void GuestsFieldState::add(const GuestPick& person) {
    // An existing guest, in any letter case, is not added twice; the text is still cleared, but
    // focus is not requested.
    if (guestfield::isGuest(guests(), person.email)) {
        setQuery(QString());
        return;
    }
    // The guests are set before the text is cleared, so the colleague rows that come back already
    // leave this person out.
    setGuests(guests() << person);
    setQuery(QString());
    // When a colleague is picked with no text typed, setQuery returns early, so the clearing and
    // the signals are repeated here.
    m_suggestions.clear();
    emit rowsChanged();
    inputsMoved();
    emit focusRequested();
}

void GuestsFieldState::removeGuest(const QString& email) { setGuests(guestfield::without(guests(), email)); }

void GuestsFieldState::pickSlot(const QDateTime& start) {
    if (m_sheet) m_sheet->setStart(start);
}

// ---- free/busy ----------------------------------------------------------------------------------

void GuestsFieldState::inputsMoved() {
    emit chipsChanged();
    emit summaryChanged();
    emit rowsChanged();
    // Start, length, guests and rows are all that decide a free/busy request. The answers are not
    // among them, so an arriving answer cannot set off another request.
    Seen now;
    if (m_sheet) {
        now.start = m_sheet->start();
        now.duration = m_sheet->durationMinutes();
    }
    now.guests = fieldLowerAddresses(guests());
    now.rows = fieldLowerAddresses(visible());
    // The first call after a change of sheet finds m_seen empty and only records. Later, adding a
    // guest or typing text that alters the rows counts as a move.
    const bool moved = m_seen && (m_seen->start != now.start || m_seen->duration != now.duration ||
                                  m_seen->guests != now.guests || m_seen->rows != now.rows);
    m_seen = now;
    if (moved) refreshAvailability();
    updateSlotSearch();
}

void GuestsFieldState::refreshAvailability() {
    // Cancelled even if there turns out to be nobody to ask, so that a pending request for earlier
    // inputs does not report back.
    m_availabilityTask.cancel();
    const QStringList emails = guestfield::freeBusyAddresses(guests(), visible());
    if (emails.isEmpty() || !m_sheet) return;
    m_availabilityTask = async::CancelToken();
    async::detach(fetchAvailability(emails, m_sheet->start(), m_sheet->end(), m_availabilityTask), lcStore,
                  u"Asking for free/busy"_s);
}

// Addresses and times are fixed when the request is made; a later move cancels this token and
// starts another request. A failed request leaves the earlier answers in place.
QCoro::Task<> GuestsFieldState::fetchAvailability(QStringList emails, QDateTime from, QDateTime to,
                                                  async::CancelToken token) {
    QPointer self(this);
    AppStore* owner = store();
    if (!owner) co_return;
    try {
        co_await async::sleep(kAvailabilityPause, token, owner->clock());
    } catch (const async::Cancelled&) {
        co_return;
    }
    if (!self || token.isCancelled() || !store()) co_return;
    calendarwriter::AvailabilityMap answer;
    try {
        // The writer is held in the coroutine's frame, so it stays alive until the answer has
        // arrived.
        const std::unique_ptr<CalendarWriter> writer = store()->eventsPart()->calendarAPI(accountEmail());
        if (!writer) co_return;
        auto asked = writer->freeBusy(emails, from, to);
        answer = co_await std::move(asked);
    } catch (...) {
        co_return;
    }
    if (!self || token.isCancelled()) co_return;
    // Answers are added to those already held, so people who are not in this answer keep the state
    // they had.
    for (auto it = answer.cbegin(); it != answer.cend(); ++it) m_availability.insert(it.key(), it.value());
    emit chipsChanged();
    emit rowsChanged();
    emit summaryChanged();
    updateSlotSearch();
}

// ---- suggested times ----------------------------------------------------------------------------

void GuestsFieldState::updateSlotSearch() {
    if (!showsSlots() || !m_sheet) {
        // Dropping the key along with the task makes the same search run again when the slots are
        // next shown.
        if (m_slotsKey) {
            m_slotsTask.cancel();
            m_slotsKey.reset();
        }
        return;
    }
    const QString key = guestfield::slotQuery(accountEmail(), guests(), m_sheet->durationMinutes(),
                                              Calendar::current().startOfDay(m_sheet->start()));
    // An equal key means this search is running or has already run. Moving the start from 10:00 to
    // 14:00 on the same day keeps the key, since only the start of the day is part of it; a new
    // length or guest changes it.
    if (m_slotsKey == key) return;
    m_slotsTask.cancel();
    m_slotsTask = async::CancelToken();
    m_slotsKey = key;
    async::detach(findSlots(m_slotsTask), lcStore, u"Looking for free times"_s);
}

QCoro::Task<> GuestsFieldState::findSlots(async::CancelToken token) {
    QPointer self(this);
    AppStore* owner = store();
    if (!owner || !m_sheet) co_return;
    const QString account = accountEmail();
    const QStringList addresses = guestfield::slotAddresses(account, guests());
    const Calendar calendar = Calendar::current();
    const QDateTime dayStart = calendar.startOfDay(m_sheet->start());
    // Times already past are not offered: for a draft today at 15:20 the range begins at 15:20,
    // for one tomorrow at the start of that day. The end is counted from the draft's day, not from
    // now.
    const QDateTime from = std::max(owner->now(), dayStart);
    const QDateTime to = calendar.addingDays(kSlotDays, dayStart);
    // Leaves before m_findingSlots is set, so there is no flag to clear.
    if (!to.isValid()) co_return;
    // Only the search under way says whether one is under way.
    const auto finish = [self, token] {
        // A replaced search finds a different token in m_slotsTask and leaves the flag to its
        // successor. One that was cancelled without a replacement still matches and clears it.
        // From here on, each exit must call finish, or the field would go on showing a search.
        if (self && self->m_slotsTask == token && self->m_findingSlots) {
            self->m_findingSlots = false;
            emit self->slotsChanged();
        }
    };
    m_findingSlots = true;
    emit slotsChanged();
    try {
        co_await async::sleep(kSlotsPause, token, owner->clock());
    } catch (const async::Cancelled&) {
        finish();
        co_return;
    }
    if (!self || token.isCancelled() || !store()) {
        finish();
        co_return;
    }
    calendarwriter::BusyMap answer;
    try {
        const std::unique_ptr<CalendarWriter> writer = store()->eventsPart()->calendarAPI(account);
        // Thrown so that a missing writer ends in the same handler as a failed request, keeping
        // the slots found before.
        if (!writer) throw std::runtime_error("no writer");
        auto asked = writer->busyIntervals(addresses, from, to);
        answer = co_await std::move(asked);
    } catch (...) {
        finish();
        co_return;
    }
    if (!self || token.isCancelled() || !m_sheet) {
        finish();
        co_return;
    }
    // Calendars without an answer add no busy time below, so they are counted here for the "not
    // shared" text.
    m_slotsIgnoring = guestfield::unanswered(answer, account);
    QList<calendarwriter::BusyInterval> busy;
    for (const auto& intervals : std::as_const(answer))
        if (intervals) busy.append(*intervals);
    // The user's own events count wherever they are: the account asked answers only for its own calendar.
    for (QDateTime day = calendar.startOfDay(from); day.isValid() && day < to; day = calendar.addingDays(1, day)) {
        for (const CalendarEvent& e : store()->eventsPart()->myTimedEvents(day)) {
            // Declined, cancelled and zero-length events do not occupy the user, so they must not
            // block a slot.
            if (e.myResponse && *e.myResponse == u"declined") continue;
            if (e.status == u"cancelled" || !(e.end > e.start)) continue;
            busy.append({e.start, e.end});
        }
    }
    // The length goes in as seconds, so 30 minutes become 1800. The start is read again here
    // because it may have moved within the day while the search ran.
    m_freeSlots = SlotFinder::suggest(busy, double(m_sheet->durationMinutes()) * 60, m_sheet->start(), from, to,
                                      guestfield::kSlotLimit);
    emit slotsChanged();
    finish();
}

// ---- colleagues ---------------------------------------------------------------------------------

void GuestsFieldState::loadColleagues() {
    // Returns without marking anything as loaded, so a later call can still load once there is a
    // store.
    if (!store()) return;
    const QString account = accountEmail();
    // The flag tells an empty account that has been loaded from one never loaded. It is set when
    // loading starts, so repeated shownChanged signals do not restart a load for the same account.
    if (m_colleaguesLoaded && account == m_colleaguesAccount) return;
    m_colleaguesTask.cancel();
    m_colleaguesTask = async::CancelToken();
    m_colleaguesAccount = account;
    m_colleaguesLoaded = true;
    async::detach(colleaguesOf(account, m_colleaguesTask), lcStore, u"Loading colleagues"_s);
}

QCoro::Task<> GuestsFieldState::colleaguesOf(QString account, async::CancelToken token) {
    QPointer self(this);
    AppStore* owner = store();
    if (!owner) co_return;
    auto load = owner->eventsPart()->workspacePeople(account);
    const QList<GuestPick> people = co_await std::move(load);
    if (!self || token.isCancelled()) co_return;
    // The previous list stays until this point. The new rows then pass through inputsMoved, which
    // asks for the free/busy of the people now shown.
    m_colleagues = people;
    emit rowsChanged();
    inputsMoved();
}

// ---- for QML ------------------------------------------------------------------------------------

QString GuestsFieldState::placeholder() const { return guestfield::placeholder(guests().size()); }

QVariantList GuestsFieldState::chips() const { return fieldPersonRows(guests(), m_availability); }

QVariantList GuestsFieldState::rows() const { return fieldPersonRows(visible(), m_availability); }

// Uses the same blank test as guestfield::visible, so the header appears exactly when the rows are
// colleagues.
bool GuestsFieldState::showsHeader() const { return guestfield::trimmed(m_query).isEmpty(); }

QString GuestsFieldState::showAllLabel() const {
    return guestfield::showAllLabel(guestfield::colleaguesLeft(m_colleagues, guests()), m_showAllColleagues);
}

namespace {

// Worked out anew for each property read, so tone, texts and guest count come from the same inputs
// with no cached copy to keep up to date. Without a sheet the result is the default: checking,
// with empty texts.
guestfield::Summary fieldSummaryOf(const GuestsFieldState& field, const NewEventSheetModel* sheet) {
    if (!sheet) return {};
    return guestfield::summary(sheet->guests(), field.availability(), sheet->start(), sheet->durationMinutes());
}

}  // namespace

GuestsFieldState::Tone GuestsFieldState::summaryTone() const {
    switch (fieldSummaryOf(*this, m_sheet).tone) {
    case guestfield::SummaryTone::everyone: return Everyone;
    case guestfield::SummaryTone::checking: return Checking;
    case guestfield::SummaryTone::busy: return Busy;
    }
    return Checking;
}

QString GuestsFieldState::summaryText() const { return fieldSummaryOf(*this, m_sheet).text; }

QString GuestsFieldState::summaryUnknown() const { return fieldSummaryOf(*this, m_sheet).unknownText; }

QString GuestsFieldState::guestCountText() const { return fieldSummaryOf(*this, m_sheet).guestCount; }

int GuestsFieldState::busyCount() const { return guestfield::counts(guests(), m_availability).busy; }

QString GuestsFieldState::slotsTitle() const { return guestfield::slotsTitle(m_freeSlots.isEmpty(), m_findingSlots); }

QString GuestsFieldState::notSharedText() const { return guestfield::notSharedText(m_slotsIgnoring); }

QVariantList GuestsFieldState::slotChips() const {
    QVariantList out;
    if (!m_sheet) return out;
    // Without a store the system clock stands in, so "Today" and "Tomorrow" can still be decided.
    const QDateTime now = store() ? store()->now() : QDateTime::currentDateTimeUtc();
    const Calendar calendar = Calendar::current();
    // Labels are relative to the sheet's current start, so the same slot changes from a bare time
    // to a weekday and time when the draft moves to another day. The key is the start in
    // milliseconds, which identifies a chip whatever its label.
    for (const QDateTime& slot : m_freeSlots)
        out << QVariantMap{{u"key"_s, QString::number(slot.toMSecsSinceEpoch())},
                           {u"date"_s, slot},
                           {u"label"_s, guestfield::slotLabel(slot, m_sheet->start(), now, calendar)},
                           {u"help"_s, guestfield::slotHelp(slot, m_sheet->durationMinutes())}};
    return out;
}
