/*
 * Setters change one field of the draft and emit the signal for its group (draft, time or guests);
 * the readers work their answers out afresh from the draft and the store at each call. Because
 * nothing derived is cached, a signal is all that keeps the screen right, so a new field or store
 * input needs one wired here. Creation passes the draft to the store's events part and reports
 * success through a signal. Without a store the readers fall back to empty or default answers.
 */
#include "Views/Main/NewEventSheet/NewEventSheetModel.h"

#include "Store/AppStore.h"
#include "Store/Events/CalendarEvents.h"
#include "Store/Selection/Selection.h"
#include "Support/AsyncDetach.h"
#include "Support/Calendar.h"
#include "Support/Fmt.h"
#include "Support/Logging.h"
#include "Views/Calendar/QuickCreate/QuickCreateCardRules.h"
#include "Views/Main/NewEventSheet/ComposerRules.h"

using namespace Qt::StringLiterals;

namespace {

// Rows keep the order and count of the options, so an index from composer::nearestOption over the
// same options points at the right row. A missing note becomes an empty string.
QVariantList sheetTimeRows(const QList<composer::TimeOption>& options, const QDateTime& selected) {
    const Calendar calendar = Calendar::current();
    QVariantList rows;
    rows.reserve(options.size());
    for (const composer::TimeOption& o : options)
        rows << QVariant::fromValue(SheetTimeOption{o.date, composer::optionText(o.date, calendar),
                                                    o.note.value_or(QString()), composer::marked(o.date, selected)});
    return rows;
}

}  // namespace

// Signal-to-signal links: a listener to shownChanged hears of draft, time and guest edits without
// watching each one.
NewEventSheetModel::NewEventSheetModel(QObject* parent) : QObject(parent) {
    // What the summary and the button read of the draft moves them too.
    connect(this, &NewEventSheetModel::draftChanged, this, &NewEventSheetModel::shownChanged);
    connect(this, &NewEventSheetModel::timeChanged, this, &NewEventSheetModel::shownChanged);
    connect(this, &NewEventSheetModel::guestsChanged, this, &NewEventSheetModel::shownChanged);
}

AppStore* NewEventSheetModel::store() const { return m_store; }

void NewEventSheetModel::setStore(AppStore* store) {
    if (store == m_store) return;
    // The old store's connections go first; otherwise it would keep moving a sheet that now reads
    // from another store.
    for (const QMetaObject::Connection& c : std::as_const(m_watch)) disconnect(c);
    m_watch.clear();
    m_store = store;
    if (store) {
        // The today signal is passed on as timeChanged because the day label is worded relative to
        // the store's current time, even when the draft's start stays put.
        m_watch << connect(store, &AppStore::calendarsChanged, this, &NewEventSheetModel::shownChanged)
                << connect(store, &AppStore::accountsChanged, this, &NewEventSheetModel::shownChanged)
                << connect(store, &AppStore::lastErrorChanged, this, &NewEventSheetModel::errorChanged)
                << connect(store, &AppStore::todayChanged, this, &NewEventSheetModel::timeChanged)
                << connect(store->eventsPart(), &CalendarEvents::isCreatingEventChanged, this,
                           &NewEventSheetModel::creatingChanged);
        // Loads before storeChanged goes out, so its listeners already find the draft filled in.
        load();
    }
    // These go out for a null store too, since the calendar, error and creating readers change
    // their answers when the store goes away.
    emit storeChanged();
    emit shownChanged();
    emit errorChanged();
    emit creatingChanged();
}

// With no composer draft in the store, m_loaded stays false and a later setStore with another
// store can still load. Once loaded, changing the store leaves the draft alone.
void NewEventSheetModel::load() {
    // The store's draft is read once: later edits stay in the sheet.
    if (m_loaded || !m_store) return;
    const std::optional<EventDraft>& draft = m_store->selectionPart()->composer();
    if (!draft) return;
    m_draft = *draft;
    // Set before the signals, as loaded is itself read on draftChanged.
    m_loaded = true;
    emit draftChanged();
    emit timeChanged();
    emit guestsChanged();
}

// ---- the draft ----------------------------------------------------------------------------------

void NewEventSheetModel::setTitle(const QString& title) {
    // Equal values return early here and in the setters below, so a field that writes back what it
    // was just given starts no signal loop.
    if (title == m_draft.title) return;
    m_draft.title = title;
    emit draftChanged();
}

void NewEventSheetModel::setStart(const QDateTime& start) {
    // The draft stores a start and a length, so moving the start carries the end along: 10:00 with
    // 45 minutes ends at 10:45, and a start of 14:00 makes that 14:45.
    if (start == m_draft.start) return;
    m_draft.start = start;
    emit timeChanged();
}

void NewEventSheetModel::setDuration(qint64 minutes) {
    if (minutes == m_draft.durationMinutes) return;
    m_draft.durationMinutes = minutes;
    emit timeChanged();
}

void NewEventSheetModel::setAddMeet(bool addMeet) {
    if (addMeet == m_draft.addMeet) return;
    m_draft.addMeet = addMeet;
    emit draftChanged();
}

void NewEventSheetModel::setLocation(const QString& location) {
    if (location == m_draft.location) return;
    m_draft.location = location;
    emit draftChanged();
}

void NewEventSheetModel::setNotes(const QString& notes) {
    if (notes == m_draft.notes) return;
    m_draft.notes = notes;
    emit draftChanged();
}

void NewEventSheetModel::setGuests(const QList<GuestPick>& guests) {
    // The list comparison counts order, so the same guests in another order are a change.
    if (guests == m_draft.guests) return;
    m_draft.guests = guests;
    emit guestsChanged();
}

void NewEventSheetModel::chooseCalendar(const QString& key) {
    // The key is stored as given; calendar() looks it up in the store's list at each read.
    if (key == m_draft.calendarKey) return;
    m_draft.calendarKey = key;
    emit draftChanged();
}

// ---- the calendar -------------------------------------------------------------------------------

std::optional<GCalendar> NewEventSheetModel::calendar() const {
    // Looked up on each call, so a calendar that is renamed or removed shows at the next read
    // after calendarsChanged.
    if (!m_store) return std::nullopt;
    return composer::calendar(m_store->calendars(), m_draft.calendarKey);
}

QString NewEventSheetModel::calendarName() const { return composer::calendarName(calendar()); }

QString NewEventSheetModel::accountLine() const {
    return composer::accountLine(calendar(), m_store ? m_store->accounts().size() : 0);
}

QString NewEventSheetModel::calendarColor() const { return composer::calendarColor(calendar()); }

QString NewEventSheetModel::accountEmail() const {
    const auto c = calendar();
    return c ? c->accountEmail : QString();
}

QVariantList NewEventSheetModel::calendarGroups() const {
    QVariantList out;
    if (!m_store) return out;
    // Counts all the store's accounts, not the groups: with two accounts, a heading shows even if
    // just one of them has writable calendars.
    const bool titled = m_store->accounts().size() >= 2;
    for (const composer::CalendarGroup& group :
         composer::groupedCalendars(m_store->eventsPart()->writableCalendars())) {
        QVariantList calendars;
        for (const GCalendar& c : group.calendars)
            calendars << QVariant::fromValue(CalendarChoice{c.key(), c.summary, composer::calendarColor(c)});
        out << QVariant::fromValue(CalendarChoiceGroup{titled ? group.account : QString(), calendars});
    }
    return out;
}

QString NewEventSheetModel::meetingName() const { return qcrules::meetingName(calendar()).value_or(QString()); }

QString NewEventSheetModel::meetHint() const { return composer::meetHint(m_draft.addMeet); }

QString NewEventSheetModel::summary() const {
    return composer::summary(m_draft.durationMinutes, m_draft.guests.size(), m_draft.addMeet,
                             qcrules::meetingName(calendar()));
}

QString NewEventSheetModel::createLabel() const { return composer::createLabel(m_draft.guests.size()); }

QVariant NewEventSheetModel::errorText() const {
    // An invalid QVariant reaches QML as undefined, which keeps "no error" apart from an error
    // with empty text.
    if (!m_store) return QVariant();
    const auto error = composer::createError(m_store->lastError());
    return error ? QVariant(*error) : QVariant();
}

bool NewEventSheetModel::creating() const { return m_store && m_store->eventsPart()->isCreatingEvent(); }

// ---- the when card ------------------------------------------------------------------------------

QString NewEventSheetModel::dayLabel() const {
    // The store's clock decides what today is; the system clock stands in only while there is no
    // store.
    const QDateTime now = m_store ? m_store->now() : QDateTime::currentDateTimeUtc();
    return composer::dayLabel(m_draft.start, now, Calendar::current());
}

// As the lists' rows: a time the clocks show twice that night says which pass it is.
QString NewEventSheetModel::startLabel() const { return composer::optionText(m_draft.start, Calendar::current()); }

QString NewEventSheetModel::endLabel() const { return composer::optionText(end(), Calendar::current()); }

QVariantList NewEventSheetModel::presets() const {
    QVariantList out;
    // The chip is on only for an exact match, so a length outside the presets leaves them all off.
    for (int minutes : composer::durationPresets())
        out << QVariant::fromValue(
            SheetPreset{minutes, composer::shortDuration(minutes), m_draft.durationMinutes == minutes});
    return out;
}

QVariantList NewEventSheetModel::startOptions() const {
    return sheetTimeRows(composer::startOptions(m_draft.start, Calendar::current()), m_draft.start);
}

QVariantList NewEventSheetModel::endOptions() const {
    return sheetTimeRows(composer::endOptions(m_draft.start), end());
}

int NewEventSheetModel::startCentre() const {
    // Must build its list with the same arguments as startOptions, or the index would point into a
    // different list. endCentre and endOptions are paired in the same way.
    return composer::nearestOption(composer::startOptions(m_draft.start, Calendar::current()), m_draft.start);
}

int NewEventSheetModel::endCentre() const {
    return composer::nearestOption(composer::endOptions(m_draft.start), end());
}

QString NewEventSheetModel::monthTitle(int year, int month) const {
    const QDate first(year, month, 1);
    // An impossible month, such as 13, gives an invalid date and so an empty heading.
    return first.isValid() ? Fmt::monthYearFull().string(Calendar::current().startOfDay(first)) : QString();
}

void NewEventSheetModel::pickDay(const QDateTime& day) {
    // Going through setStart keeps the length, and picking the day already chosen emits nothing if
    // the resulting start is equal.
    setStart(composer::pickedDay(day, m_draft.start, Calendar::current()));
}

// The end is never stored: the pick becomes a length from the current start, and end() adds it
// back.
void NewEventSheetModel::pickEnd(const QDateTime& end) { setDuration(composer::durationTo(m_draft.start, end)); }

// ---- creating -----------------------------------------------------------------------------------

void NewEventSheetModel::create() { async::detach(createNow(), lcStore, u"Creating an event"_s); }

QCoro::Task<bool> NewEventSheetModel::createNow() {
    // Checked here as well as in the button's canCreate, so a direct call during a running create
    // returns false instead of making a second event.
    if (!m_store || m_store->eventsPart()->isCreatingEvent()) co_return false;
    // The sheet may be destroyed while the create is awaited. After the co_await only locals and
    // this guarded pointer are used; touching a member directly there could read freed memory.
    QPointer self(this);
    auto made = m_store->eventsPart()->createEvent(m_draft, false);
    const bool ok = co_await std::move(made);
    // A failed create emits nothing here; its error reaches the sheet through the store's
    // lastErrorChanged, and the draft stays for another try.
    if (ok && self) emit self->created();
    co_return ok;
}

void NewEventSheetModel::close() {
    // Edits are not written back to the store's draft on the way out.
    if (m_store) m_store->selectionPart()->closeInspector();
}
