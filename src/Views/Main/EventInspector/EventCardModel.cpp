/*
 * Holds a copy of the event named by eventID, looked up again when the store's events change, and
 * derives the card's values from it as they are read. One changed() signal therefore makes a view
 * read them afresh, while guests and rooms are stored and have a signal of their own. Editing
 * works beside the event: beginEditing() takes the values and a baseline, the setters change the
 * values, and save() hands the store what remains to be saved. The other actions pass the held
 * event to the store, and a reply runs as a coroutine that can outlast the model.
 */
#include "Views/Main/EventInspector/EventCardModel.h"

#include "Store/AppStore.h"
#include "Store/Assistant/AssistantStore.h"
#include "Store/Avatars/AvatarStore.h"
#include "Store/Connections/Connections.h"
#include "Store/Events/CalendarEvents.h"
#include "Store/Selection/Selection.h"
#include "Support/AppInfo.h"
#include "Support/AsyncDetach.h"
#include "Support/Calendar.h"
#include "Support/Fmt.h"
#include "Support/Logging.h"
#include "Views/Calendar/CalendarView/Cards/CardRules.h"
#include "Views/Calendar/CalendarView/Haptics.h"
#include "Views/Calendar/QuickCreate/QC.h"
#include "Views/Main/EventInspector/EventCardRules.h"
#include "Views/Main/Shell/ShellState.h"
#include "Views/Main/Shell/StoreShellAssistant.h"

#include <QClipboard>
#include <QGuiApplication>

using namespace Qt::StringLiterals;

namespace {

// Where "Open in Maps" searches when the build names no map search of its own.
const QString kDefaultMapSearchURL = u"https://maps.google.com/"_s;

}  // namespace

EventCardModel::EventCardModel(QObject* parent) : QObject(parent) {}

EventCardModel::~EventCardModel() = default;

void EventCardModel::setStore(AppStore* store) {
    if (store == m_store) return;
    m_store = store;
    watchStore();
    emit storeChanged();
    refresh();
}

void EventCardModel::setEventID(const QString& id) {
    if (id == m_eventID) return;
    m_eventID = id;
    emit eventIDChanged();
    refresh();
}

void EventCardModel::watchStore() {
    for (const QMetaObject::Connection& c : std::as_const(m_watches)) disconnect(c);
    m_watches.clear();
    if (!m_store) return;
    // These signals leave the event as it is but change what getters return, such as the status
    // with nowChanged or the note with briefChanged. So they only notify, without searching the
    // events again.
    const auto again = [this] { emit changed(); };
    m_watches << connect(m_store, &AppStore::eventsChanged, this, &EventCardModel::refresh);
    for (auto signal : {&AppStore::calendarsChanged, &AppStore::accountsChanged, &AppStore::nowChanged,
                        &AppStore::derivedVersionChanged, &AppStore::isSigningInChanged})
        m_watches << connect(m_store, signal, this, again);
    m_watches << connect(m_store->assistantPart(), &AssistantStore::briefChanged, this, again);
    m_watches << connect(m_store->connectionsPart(), &Connections::accountsNeedingPhotoReauthChanged, this, again);
}

void EventCardModel::refresh() {
    std::optional<CalendarEvent> found;
    if (m_store && !m_eventID.isEmpty())
        for (const CalendarEvent& e : m_store->events())
            if (e.id == m_eventID) {
                // A copy, so nothing here points into the store's list when that list is replaced.
                // The first event with the id wins.
                found = e;
                break;
            }
    // With no match, or an empty id, this clears the event, and the getters fall back to their
    // empty values.
    m_event = std::move(found);
    // Runs before changed() so that a handler of that signal finds guests and rooms of the new
    // event, not of the one before.
    refreshGuests();
    emit changed();
}

void EventCardModel::refreshGuests() {
    const QList<Attendee> guests = m_event ? eventcard::guests(*m_event) : QList<Attendee>();
    const QList<Attendee> rooms = m_event ? eventcard::rooms(*m_event) : QList<Attendee>();
    // eventsChanged also arrives when other events change. Stopping here keeps a view from
    // rebuilding its guest rows for that.
    if (guests == m_guests && rooms == m_rooms) return;
    m_guests = guests;
    m_rooms = rooms;
    emit guestsChanged();
}

// ---- reading -----------------------------------------------------------------------------------------

QVariant EventCardModel::qmlEvent() const { return m_event ? QVariant::fromValue(*m_event) : QVariant(); }

QString EventCardModel::calendarName() const {
    if (!m_event || !m_store) return {};
    const QString key = m_event->calendarKey();
    for (const GCalendar& calendar : m_store->calendars())
        if (calendar.key() == key) return calendar.summary;
    // No calendar in the store has this key, so the raw id stands in for the name.
    return m_event->calendarId;
}

bool EventCardModel::mayEdit() const {
    return m_event && m_store && cards::mayChange(*m_event, m_store->eventsPart()->calendar(*m_event));
}

QString EventCardModel::openInText() const { return m_event ? cards::openInText(*m_event) : QString(); }
bool EventCardModel::hasMeetingURL() const { return m_event && m_event->meetingURL; }

QString EventCardModel::displayTitle() const {
    if (!m_event) return {};
    return m_store ? m_store->eventsPart()->displayTitle(*m_event) : m_event->title;
}

QString EventCardModel::storedTitle() const {
    if (!m_event) return {};
    return displayTitle() == m_event->title ? QString() : m_event->title;
}

bool EventCardModel::declined() const { return m_event && m_event->myResponse == u"declined"_s; }

QString EventCardModel::whenText() const {
    return m_event ? eventcard::whenText(*m_event, Calendar::current()) : QString();
}

QString EventCardModel::statusText() const {
    if (!m_event || !m_store) return {};
    const std::optional<eventcard::Status> status = eventcard::status(*m_event, m_store->now());
    return status ? status->text : QString();
}

bool EventCardModel::statusLive() const { return m_event && m_store && eventcard::isLive(*m_event, m_store->now()); }

QString EventCardModel::ownAnswer() const {
    return m_event ? eventcard::ownAnswerBadge(*m_event).value_or(QString()) : QString();
}

bool EventCardModel::showsJoin() const { return m_event && m_store && eventcard::showsJoin(*m_event, m_store->now()); }
QString EventCardModel::joinLabel() const { return m_event ? eventcard::joinLabel(*m_event) : QString(); }
QString EventCardModel::opensAs() const { return m_event ? eventcard::opensAs(*m_event) : QString(); }

QString EventCardModel::note() const {
    if (!m_event || !m_store) return {};
    const std::optional<PlenwickBrief>& brief = m_store->assistantPart()->brief();
    // No brief and a brief without an entry for this event both give an empty string.
    return brief ? brief->eventNotes.value(m_event->id) : QString();
}

QVariantList EventCardModel::qmlGuests() const { return qmlvalue::list(m_guests); }

QVariantList EventCardModel::qmlFaces() const {
    // QList::first() requires a count no larger than the list, so the shown part must never exceed
    // the number of guests.
    return qmlvalue::list(m_guests.first(eventcard::faces(m_guests.size()).shown));
}

QVariantList EventCardModel::qmlRooms() const { return qmlvalue::list(m_rooms); }
// Uses the same split of the same count as qmlFaces(), so the faces drawn and the number left over
// agree.
int EventCardModel::extraFaces() const { return int(eventcard::faces(m_guests.size()).extra); }
QString EventCardModel::guestCountText() const { return eventcard::guestCountText(m_guests.size()); }
QString EventCardModel::rsvpSummary() const { return eventcard::rsvpSummary(m_guests); }

bool EventCardModel::showsReconnect() const {
    return m_event && m_store &&
           m_store->connectionsPart()->accountsNeedingPhotoReauth().contains(m_event->accountEmail);
}

bool EventCardModel::reconnectEnabled() const { return m_store && !m_store->isSigningIn(); }

QString EventCardModel::place() const { return m_event ? eventcard::place(*m_event).value_or(QString()) : QString(); }

QString EventCardModel::notes() const {
    if (!m_event) return {};
    const std::optional<QString> source =
        m_event->descriptionText ? std::optional(*m_event->descriptionText) : std::nullopt;
    // changed() comes often, with nowChanged for one, and each time the notes may be read again,
    // so the conversion is kept until the source text differs. An event without notes has an empty
    // source, just like m_notesSource at the start, so the flag is what tells a finished
    // conversion from none.
    if (!m_notesConverted || source != m_notesSource) {
        m_notesConverted = true;
        m_notesSource = source;
        m_notesShown = eventcard::descriptionText(source).value_or(QString());
    }
    return m_notesShown;
}

bool EventCardModel::footReplies() const { return m_event && eventcard::footReplies(*m_event); }
QString EventCardModel::currentAnswer() const { return m_event ? eventcard::currentAnswer(*m_event) : QString(); }
QString EventCardModel::replyHelp() const { return m_event ? eventcard::replyHelp(*m_event) : QString(); }

QString EventCardModel::calendarFootText() const {
    if (!m_event || !m_store) return eventcard::calendarFootText(std::nullopt, std::nullopt);
    std::optional<GoogleAccount> account;
    for (const GoogleAccount& a : m_store->accounts())
        if (a.email == m_event->accountEmail) {
            account = a;
            break;
        }
    return eventcard::calendarFootText(account, m_store->eventsPart()->calendar(*m_event));
}

// ---- the editor's values -----------------------------------------------------------------------------

EventEdits EventCardModel::fields() const {
    // Edits win over the event once there are any. Before that the values come from the event as
    // it is now, and without an event they are the defaults.
    if (m_edits) return *m_edits;
    return m_event ? EventEdits::of(*m_event) : EventEdits{};
}

QDateTime EventCardModel::endsShown() const { return eventcard::endsShown(fields().end, isAllDay()); }
bool EventCardModel::isAllDay() const { return m_event && m_event->isAllDay; }
bool EventCardModel::canSave() const { return m_event && eventcard::canSave(m_edits, m_baseline, *m_event); }

bool EventCardModel::timeError() const {
    const EventEdits f = fields();
    // An end equal to the start is an error too: 9:00 to 9:00 gives true, 9:00 to 9:01 gives
    // false.
    return !(f.end > f.start);
}

bool EventCardModel::isOccurrence() const { return m_event && m_event->recurringSeriesId(); }

QString EventCardModel::guestChangeNote() const {
    return m_event ? eventcard::guestChangeNote(m_event->otherGuests().size()).value_or(QString()) : QString();
}

double EventCardModel::bodyHeight(double contentHeight, double maxHeight) const {
    return eventcard::bodyHeight(contentHeight, maxHeight);
}

QString EventCardModel::dayText(const QDateTime& day) const { return QC::dayFormat().string(day); }

ClockParts EventCardModel::clockParts(const QDateTime& time) const {
    const QTime wall = Calendar::current().wallTime(time);
    // Hours 0 and 12 both leave remainder 0 and are shown as 12. So 00:05 becomes "12", "05" and
    // not pm, 12:05 becomes "12", "05" and pm, and 13:05 becomes "1", "05" and pm.
    const int hour = wall.hour() % 12 == 0 ? 12 : wall.hour() % 12;
    return {.hour = QString::number(hour),
            .minute = QStringLiteral("%1").arg(wall.minute(), 2, 10, QLatin1Char('0')),
            .pm = wall.hour() >= 12};
}

QString EventCardModel::monthTitle(int year, int month) const {
    const QDate first(year, month, 1);
    // A month outside 1 to 12, such as 0 or 13, makes an invalid date and gives an empty title.
    if (!first.isValid()) return {};
    return Fmt::monthYearFull().string(Calendar::current().startOfDay(first));
}

// ---- what the card does ------------------------------------------------------------------------------

void EventCardModel::close() {
    if (m_store) m_store->selectionPart()->closeEventDetails();
}

void EventCardModel::join() {
    if (m_store && m_event) m_store->join(*m_event);
}

void EventCardModel::openInCalendar() {
    if (m_store && m_event) m_store->selectionPart()->openInGoogleCalendar(*m_event);
}

void EventCardModel::copyMeetingLink() {
    if (!m_event || !m_event->meetingURL) return;
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    // The encoded form keeps escapes such as %20, so the pasted link has no bare spaces that would
    // cut it short.
    clipboard->setText(m_event->meetingURL->url().toString(QUrl::FullyEncoded));
    Haptics::shared().perform(u"alignment"_s);
}

void EventCardModel::refreshGuestPhotos() {
    if (!m_store || !m_event) return;
    QStringList emails;
    for (const Attendee& a : m_event->attendees) emails << a.email;
    m_store->avatarsPart()->refresh(emails);
}

void EventCardModel::cancelEvent() {
    if (m_store && m_event) m_store->eventsPart()->cancelEvent(*m_event);
}

void EventCardModel::openPlace() {
    if (!m_store || !m_event) return;
    const std::optional<QString> where = eventcard::place(*m_event);
    if (!where) return;
    const QUrl base(AppInfo::value(AppInfo::kMapsSearchURL).value_or(kDefaultMapSearchURL));
    // A place that yields no link opens nothing.
    if (const std::optional<QUrl> link = eventcard::mapLink(*where, base)) m_store->openLink(*link);
}

void EventCardModel::prepMe(ShellState* shell) {
    if (!m_store || !m_event || !shell) return;
    // Built before closing, because both texts are read from the event this model holds.
    const QString prompt = eventcard::prepPrompt(displayTitle(), whenText());
    // A local pointer, since m_store is a member and would go together with the model.
    QPointer<AppStore> store = m_store;
    // Closing may end this card: nothing of it is used after.
    store->selectionPart()->closeEventDetails();
    StoreShellAssistant assistant(store);
    shell->ask(prompt, assistant);
}

void EventCardModel::reply(const QString& status) {
    if (!m_store || !m_event) return;
    const std::optional<QString> send = eventcard::replyToSend(status, *m_event, m_replying);
    if (!send) return;
    Haptics::shared().perform(u"alignment"_s);
    // Set before the coroutine is called. A QCoro task starts running at the call, so an answer
    // that finished at once would otherwise clear the mark first and leave it on for good. While
    // it is set, replyToSend() is told that a reply is running.
    m_replying = true;
    emit changed();
    async::detach(sendReply(*m_event, *send), lcStore, u"Answering an invitation"_s);
}

// The event and the status are taken by value because they must last across the wait. A reference
// to m_event would see it replaced by refresh(), or be left dangling when the card closes.
QCoro::Task<void> EventCardModel::sendReply(CalendarEvent event, QString status) {
    // Taken before the wait, since afterwards the model may be gone and no member may be touched
    // until this has been checked. If the store has gone, the call is skipped and the mark is
    // still cleared.
    QPointer self(this);
    QPointer<AppStore> store = m_store;
    if (store) co_await store->eventsPart()->respond(std::move(event), std::move(status));
    // A card closed meanwhile has nothing left to show.
    if (!self) co_return;
    // Only the mark is cleared. The answer shown is read from m_event, so it changes when the
    // store publishes the event with the new answer.
    m_replying = false;
    emit changed();
}

void EventCardModel::reconnect() {
    if (!m_store || !m_event || m_store->isSigningIn()) return;
    // Only an account the store still lists is signed in again. An event whose account is not
    // among them does nothing.
    for (const GoogleAccount& account : m_store->accounts())
        if (account.email == m_event->accountEmail) {
            m_store->startGoogleReconnect(account.email);
            return;
        }
}

// ---- the editor ---------------------------------------------------------------------------------------

void EventCardModel::beginEditing() {
    if (!m_event) return;
    m_edits = EventEdits::of(*m_event);
    // The baseline stays as it was when editing began, while refresh() may replace m_event during
    // the edit. canSave() and save() pass the edits, the baseline and the current event, so a
    // change by the user can be told from one that arrived meanwhile.
    m_baseline = m_edits;
    m_editing = true;
    emit changed();
}

void EventCardModel::cancelEditing() {
    // Goes back to the event as it is now, not to the baseline, so an update that arrived during
    // the edit is shown. If the event has gone, the edits stay as they are.
    if (m_event) m_edits = EventEdits::of(*m_event);
    m_editing = false;
    emit changed();
}

void EventCardModel::save() {
    // savedEdits() gives nothing when there is nothing to hand over, and then the store is not
    // called.
    if (m_store && m_event)
        if (const std::optional<EventEdits> value = eventcard::savedEdits(m_edits, m_baseline, *m_event))
            m_store->eventsPart()->saveEventEdits(*m_event, *value);
    // Editing ends whether or not anything was handed over. m_edits is kept, so fields() goes on
    // returning the edited values.
    m_editing = false;
    emit changed();
}

// The way in for the field setters: it changes a copy of the current values and stores that as the
// edits. It does not look at m_editing, so a setter called outside an edit creates edits as well.
void EventCardModel::editFields(const std::function<void(EventEdits&)>& edit) {
    EventEdits next = fields();
    edit(next);
    // Once there are edits, an unchanged result ends here, so a field that writes back the text it
    // was just given sets off no further changed(). The first call is stored even if it equals the
    // event's values.
    if (m_edits && *m_edits == next) return;
    m_edits = next;
    emit changed();
}

void EventCardModel::setEditTitle(const QString& title) {
    editFields([&](EventEdits& e) { e.title = title; });
}

void EventCardModel::setEditLocation(const QString& location) {
    editFields([&](EventEdits& e) { e.location = location; });
}

void EventCardModel::setEditNotes(const QString& notes) {
    editFields([&](EventEdits& e) { e.notes = notes; });
}

// An invalid time is ignored and the last good one stays. The end does not move along: with 9:00
// to 10:00, a start of 11:00 is stored as it is, and timeError() then returns true because 10:00
// is not after 11:00.
void EventCardModel::setEditStart(const QDateTime& start) {
    if (start.isValid()) editFields([&](EventEdits& e) { e.start = start; });
}

void EventCardModel::setEditEnd(const QDateTime& end) {
    if (end.isValid()) editFields([&](EventEdits& e) { e.end = end; });
}

void EventCardModel::pickStartDay(const QDateTime& day) {
    if (!day.isValid()) return;
    // The same calendar reads the picked day and puts it on the start, so both steps agree on
    // where a day begins.
    const Calendar calendar = Calendar::current();
    setEditStart(eventcard::withDay(fields().start, calendar.day(day), calendar));
}

void EventCardModel::pickEndDay(const QDateTime& day) {
    if (!day.isValid()) return;
    const Calendar calendar = Calendar::current();
    // The day is put on the end as shown, and endPicked() then turns the shown value into the one
    // to store. Without that second step an all-day event's last day would be stored as if it were
    // the end itself.
    const QDateTime picked = eventcard::withDay(endsShown(), calendar.day(day), calendar);
    setEditEnd(eventcard::endPicked(picked, isAllDay(), calendar));
}

bool EventCardModel::typeStartTime(const QString& hour, const QString& minute, bool pm) {
    const std::optional<QDateTime> start = eventcard::withClock(fields().start, hour, minute, pm, Calendar::current());
    if (start) setEditStart(*start);
    return start.has_value();
}

bool EventCardModel::typeEndTime(const QString& hour, const QString& minute, bool pm) {
    // Works on the stored end, not on endsShown() as pickEndDay() does. The order of the times is
    // not checked here: with a start of 9:00, typing 8:30 for the same day returns true, and
    // timeError() reports it.
    const std::optional<QDateTime> end = eventcard::withClock(fields().end, hour, minute, pm, Calendar::current());
    if (end) setEditEnd(*end);
    return end.has_value();
}
