/*
 * Turns one typed line into an event or a task. setTitle and setColleagues lead to reparse, which
 * pulls a time, a place and a guest out of the line, moves the calendar slot and publishes the
 * look that the rest of the calendar can read. The slot itself lives in the store's Selection, and
 * this object keeps the origin that the slot returns to when the line names no time. restartTasks
 * then compares keys and relaunches only the lookups whose inputs differ, and their answers feed
 * back into the same state. A store has to be set before appear, and nothing is looked up until
 * appear has run. Changes are announced through one signal, from which notifyLists derives the
 * narrower list signals.
 */
#include "Views/Calendar/QuickCreate/QuickCreateCardState.h"

#include "Models/EventDraft.h"
#include "Models/GCalendar.h"
#include "Models/SidebarItem.h"
#include "Services/Google/PeopleAPI.h"
#include "Store/AppStore.h"
#include "Store/Events/CalendarEvents.h"
#include "Store/Navigation/CalendarNavigation.h"
#include "Store/Selection/Selection.h"
#include "Store/Tasks/TaskStore.h"
#include "Support/AsyncClock.h"
#include "Support/AsyncDetach.h"
#include "Support/Calendar.h"
#include "Support/Kit/KitText.h"
#include "Support/Kit/Palettes.h"
#include "Support/Logging.h"
#include "Support/QuickAddParser.h"
#include "Views/Calendar/CalendarView/Haptics.h"
#include "Views/Calendar/QuickCreate/QuickCreateCardRules.h"
#include "Views/Kit/NewIntent.h"
#include "Views/Main/NewEventSheet/ComposerRules.h"
#include "Views/Main/NewEventSheet/SlotFinder.h"

#include <QTimer>

#include <algorithm>
#include <array>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// A guest is identified by address alone, ignoring case. The name plays no part, so a bare typed
// address and a directory entry for it count as one guest.
bool cardSameAddress(const GuestPick& a, const GuestPick& b) {
    return a.email.compare(b.email, Qt::CaseInsensitive) == 0;
}

}  // namespace

// Connecting here, before anyone outside can connect, makes notifyLists the first receiver of
// changed, so the narrower list signals go out before other handlers run.
QuickCreateCardState::QuickCreateCardState(QObject* parent) : QObject(parent), m_intent(&NewIntent::shared()) {
    connect(this, &QuickCreateCardState::changed, this, &QuickCreateCardState::notifyLists);
}

// The lookups run detached and can outlive this object. Cancelling ends the ones that are still
// sleeping, and those waiting for an answer check their QPointer before they touch a member again.
QuickCreateCardState::~QuickCreateCardState() {
    m_life.cancel();
    m_colleaguesTask.token.cancel();
    m_availabilityTask.token.cancel();
    m_freeTimesTask.token.cancel();
}

AppStore* QuickCreateCardState::store() const { return m_store; }

void QuickCreateCardState::setStore(AppStore* store) {
    if (m_store == store) return;
    // Only one Selection is watched at a time. Without this, slot changes in the previous store
    // would still reach promptMoved.
    disconnect(m_promptWatch);
    m_store = store;
    if (store)
        m_promptWatch =
            connect(store->selectionPart(), &Selection::slotPromptChanged, this, &QuickCreateCardState::promptMoved);
    emit changed();
}

void QuickCreateCardState::setDocked(bool docked) {
    if (m_docked == docked) return;
    m_docked = docked;
    emit changed();
}

// ---- life ------------------------------------------------------------------------------------------

void QuickCreateCardState::appear() {
    // Runs once per card. Without a store it returns before setting the flag, so a later call can
    // still succeed.
    if (!m_store || m_appeared) return;
    m_appeared = true;
    // The origin has to be known before reparse below, which moves the slot only when there is an
    // origin to fall back on.
    if (const auto& prompt = m_store->selectionPart()->slotPrompt()) m_origin = Origin{prompt->day, prompt->start};
    if (m_intent) {
        if (const auto intent = m_intent->take()) {
            m_kind = intent->kind;
            // A kind handed over by an intent counts as chosen, so a guest found in the
            // handed-over text will not turn a task into an event.
            m_kindChosen = true;
            if (intent->text) {
                m_title = qcrules::oneLine(*intent->text);
                reparse();
            }
        }
    }
    // Needed when no text was handed over. After a reparse the look is already current and this
    // call changes nothing.
    publishLook();
    restartTasks();
    emit changed();
    // Focus waits for the next pass of the event loop, after the handlers of changed have run. The
    // timer is dropped if the card is destroyed first.
    QTimer::singleShot(0, this, &QuickCreateCardState::focusTitle);
}

void QuickCreateCardState::disappear() {
    m_life.cancel();
    m_colleaguesTask.token.cancel();
    m_availabilityTask.token.cancel();
    m_freeTimesTask.token.cancel();
    if (!m_store) return;
    Selection& selection = *m_store->selectionPart();
    // The look is withdrawn only while it still equals what this card published. A look set by
    // someone else in the meantime stays.
    if (const auto& look = selection.quickCreateLook(); look && look->kind == m_kind && look->title == m_cleanTitle)
        selection.setQuickCreateLook(std::nullopt);
    const QString line = m_title.trimmed();
    // A line that was neither used nor cancelled is parked with its kind, so the text is not lost
    // when the card goes away. finish and moreOptions set m_made, cancel sets m_cancelled, and
    // each does so before closing.
    if (!m_made && !m_cancelled && !line.isEmpty() && m_intent) m_intent->park(line, m_kind);
}

// ---- the typed line --------------------------------------------------------------------------------

void QuickCreateCardState::setTitle(const QString& typed) {
    const QString title = qcrules::oneLine(typed);
    if (m_title == title) {
        // The field still shows what was pasted: it takes the cleaned line back.
        if (title != typed) emit changed();
        return;
    }
    m_title = title;
    // Comes before restartTasks because parsing can move the slot and add or drop a guest, and
    // both are part of the task keys.
    if (m_appeared) reparse();
    restartTasks();
    emit changed();
}

void QuickCreateCardState::choose(QuickCreateKind kind) {
    // Set even when the kind stays the same: picking the current kind by hand pins it against the
    // automatic switch in resolveWith.
    m_kindChosen = true;
    if (kind == m_kind) return;
    m_kind = kind;
    publishLook();
    restartTasks();
    emit changed();
}

void QuickCreateCardState::followNewKind(QuickCreateKind kind) {
    // The pending kind is consumed here, so it cannot be applied a second time.
    if (m_intent) m_intent->pendingKind.reset();
    choose(kind);
    emit focusTitle();
}

void QuickCreateCardState::reparse() {
    // Works from the whole line each time rather than from the last edit, so removing words undoes
    // what they had set.
    if (!m_store) return;
    const auto& prompt = m_store->selectionPart()->slotPrompt();
    // A slot that belongs to an existing task is not moved by typing.
    const bool movesSlot = prompt && !prompt->taskID && m_origin;
    const Calendar calendar = Calendar::current();
    // The line is read against the origin's start, not the slot's current one. Otherwise each
    // keystroke would build on the time that the previous keystroke had produced.
    const qcrules::SlotLine line =
        qcrules::slotLine(m_title, m_store->now(), movesSlot ? std::optional(m_origin->start) : std::nullopt, calendar);
    const QuickAddParser::Result& parsed = line.parsed;
    m_unused = parsed.unused;
    // The parser's shortened title is used only when it found a date. Without one, the place is
    // split from the full trimmed line.
    const qcrules::PlaceSplit split = qcrules::splitPlace(parsed.date ? parsed.title : qcrules::trimBlanks(m_title));
    m_place = split.place;
    m_cleanTitle = split.text;

    if (movesSlot) {
        // When the line no longer names a time, the slot goes back to the origin.
        const QDateTime target = line.target.value_or(m_origin->start);
        m_parsedStart = line.target;
        QDateTime apply = target;
        const bool shown =
            qcrules::onVisibleDay(m_store->navigationPart()->gridStrip().visibleDays(), target, calendar);
        // An undocked card stays with a slot on a visible day. With an origin of Monday 10:00 and
        // a line that means Tuesday 14:00 of a week not on screen, the slot stays at Monday 10:00
        // while m_offscreenStart holds Tuesday 14:00, which is what start() reports.
        if (!m_docked && !shown) {
            m_offscreenStart = target;
            apply = m_origin->start;
        } else {
            m_offscreenStart.reset();
        }
        if (apply != prompt->start) {
            // Must be set before movePrompt. promptMoved compares the new start with it, and would
            // otherwise take this move for one made by hand and overwrite the origin.
            m_titleSlot = apply;
            m_store->selectionPart()->movePrompt(calendar.startOfDay(apply), apply);
        }
    }
    // Publishing comes last because resolving the guest can still change the kind.
    resolveWith();
    publishLook();
}

// Keeps at most one guest that came from the line, in m_autoGuest, and mirrors that guest in
// m_guests. Guests added by hand sit in the same list.
void QuickCreateCardState::resolveWith() {
    const QString account = accountEmail();
    const QList<GuestPick> known = m_store ? m_store->eventsPart()->knownPeople(account) : QList<GuestPick>();
    // A typed address always wins over a name: "with sam@example.com" is never Sam Okafor.
    const std::optional<std::pair<QString, GuestPick>> found =
        qcrules::withGuest(m_title, m_colleagues, known, account);
    // The line names nobody now, or someone else, so the guest it had added leaves the list too.
    // The same person in different letter case is kept.
    if (m_autoGuest && (!found || !cardSameAddress(found->second, m_autoGuest->second))) {
        const GuestPick old = m_autoGuest->second;
        m_guests.removeIf([&](const GuestPick& g) { return cardSameAddress(g, old); });
        m_autoGuest.reset();
    }
    // Someone removed by hand is not added again while the name is still in the line. add() lifts
    // that block.
    if (found && !m_dismissed.contains(found->second.email.toLower())) {
        m_autoGuest = found;
        if (std::none_of(m_guests.cbegin(), m_guests.cend(),
                         [&](const GuestPick& g) { return cardSameAddress(g, found->second); }))
            m_guests.append(found->second);
        // A guest switches the meeting link on by default, but not after the user has used the
        // toggle.
        if (!m_meetTouched) m_addMeet = true;
        // Naming a guest turns a task into an event, unless the kind was picked explicitly.
        if (m_kind == QuickCreateKind::task && !m_kindChosen) m_kind = QuickCreateKind::event;
    }
}

void QuickCreateCardState::publishLook() {
    if (!m_store) return;
    Selection& selection = *m_store->selectionPart();
    const auto& look = selection.quickCreateLook();
    // Callers need not know whether anything differs: writing an equal look is skipped, so
    // Selection is not set again on each keystroke.
    if (look && look->kind == m_kind && look->title == m_cleanTitle) return;
    selection.setQuickCreateLook(QuickCreateLook{m_kind, m_cleanTitle});
}

void QuickCreateCardState::promptMoved() {
    if (!m_store || !m_appeared) return;
    const auto& prompt = m_store->selectionPart()->slotPrompt();
    // A start that is neither the title's nor the origin's was set from elsewhere and becomes the
    // new origin. Say the origin is 10:00 and the line moved the slot to 15:00: if the slot is
    // then moved to 11:00, the origin becomes 11:00, and deleting the time from the line leaves
    // the slot there.
    if (prompt && prompt->start.isValid() && (!m_titleSlot || prompt->start != *m_titleSlot) &&
        (!m_origin || prompt->start != m_origin->start))
        m_origin = Origin{prompt->day, prompt->start};
    // The slot's start and duration are part of the availability and free-time keys, so even a
    // move made by the title has to pass through here.
    restartTasks();
    emit changed();
}

// ---- derived ---------------------------------------------------------------------------------------

QDateTime QuickCreateCardState::start() const {
    // An off-screen target wins over the slot, which has been left at the origin in that case.
    if (m_offscreenStart) return *m_offscreenStart;
    if (m_store)
        if (const auto& prompt = m_store->selectionPart()->slotPrompt()) return prompt->start;
    return m_store ? m_store->now() : QDateTime::currentDateTimeUtc();
}

qint64 QuickCreateCardState::duration() const {
    // Minutes. The slot's own duration comes first, then the default task duration from the
    // settings, and 30 when there is no store.
    if (!m_store) return 30;
    if (const auto& prompt = m_store->selectionPart()->slotPrompt()) return prompt->duration;
    return m_store->settings().defaultTaskDuration;
}

bool QuickCreateCardState::isBlank() const { return qcrules::trimBlanks(m_title).isEmpty(); }

// Up to three open, unscheduled inbox tasks in store order. The list is rebuilt on each call, and
// the plan cursor, key handling and rows index into it, so an index has to be checked against a
// fresh list before use.
QList<TaskItem> QuickCreateCardState::planTasks() const {
    QList<TaskItem> out;
    if (!m_store) return out;
    for (const TaskItem& t : m_store->taskStorePart()->tasks(SidebarItem::inbox)) {
        if (t.scheduledStart || t.isCompleted) continue;
        out << t;
        if (out.size() == 3) break;
    }
    return out;
}

// Falls back in steps: the chosen calendar, then the first primary one, then the first writable
// one. A chosen key that is no longer among the writable calendars is passed over rather than
// treated as an error.
std::optional<GCalendar> QuickCreateCardState::calendar() const {
    if (!m_store) return std::nullopt;
    const QList<GCalendar> writable = m_store->eventsPart()->writableCalendars();
    if (m_calendarKey)
        for (const GCalendar& c : writable)
            if (c.accountEmail + u'|' + c.id == *m_calendarKey) return c;
    for (const GCalendar& c : writable)
        if (c.isPrimary) return c;
    if (!writable.isEmpty()) return writable.first();
    return std::nullopt;
}

// The account follows the calendar, so choosing another calendar can change whose contacts and
// availability are looked up. Without a writable calendar the first account is used, and with no
// account the result is empty.
QString QuickCreateCardState::accountEmail() const {
    if (const auto c = calendar()) return c->accountEmail;
    if (m_store && !m_store->accounts().isEmpty()) return m_store->accounts().first().email;
    return QString();
}

std::optional<QString> QuickCreateCardState::meetingName() const { return qcrules::meetingName(calendar()); }

bool QuickCreateCardState::meets() const {
    return qcrules::meets(meetingName(), m_meetTouched, m_addMeet, m_guests.size());
}

QString QuickCreateCardState::hint() const {
    if (!m_store) return QString();
    qcrules::HintInput in;
    in.kind = m_kind;
    in.unused = m_unused;
    in.parsedStart = m_parsedStart;
    // Without an origin both origin fields keep their defaults.
    if (m_origin) {
        in.originDay = m_origin->day;
        in.originStart = m_origin->start;
    }
    in.duration = duration();
    in.blockCalendarForTasks = m_store->settings().blockCalendarForTasks;
    in.autoGuest = m_autoGuest;
    in.guests = m_guests;
    in.availability = m_availability;
    in.place = m_place;
    return qcrules::hint(in, Calendar::current());
}

QStringList QuickCreateCardState::clashes() const {
    if (!m_store) return {};
    // Read once, so the day that is looked up and the time that is compared cannot differ. start()
    // may be an off-screen time.
    const QDateTime s = start();
    return qcrules::clashes(m_store->eventsPart()->myTimedEvents(s), m_store->taskStorePart()->scheduledTasks(s), s,
                            duration());
}

QList<GuestPick> QuickCreateCardState::busyGuests() const {
    return qcrules::busyGuests(m_kind, m_guests, m_availability);
}

QString QuickCreateCardState::conflictSentence() const { return qcrules::conflictSentence(clashes(), busyGuests()); }

// A snapshot of the card as an event. It is empty without a store, a writable calendar or a slot,
// so it has to be taken before close() clears the slot.
std::optional<EventDraft> QuickCreateCardState::draft() const {
    const auto cal = calendar();
    if (!cal || !m_store || !m_store->selectionPart()->slotPrompt()) return std::nullopt;
    EventDraft d;
    // When parsing leaves no title text, the trimmed line itself becomes the title, so the event
    // does not end up unnamed.
    d.title = m_cleanTitle.isEmpty() ? qcrules::trimBlanks(m_title) : m_cleanTitle;
    d.calendarKey = cal->accountEmail + u'|' + cal->id;
    // Start and duration can come from different places: the start may be the off-screen target,
    // while the duration is the slot's.
    d.start = start();
    d.durationMinutes = m_store->selectionPart()->slotPrompt()->duration;
    d.addMeet = meets();
    d.guests = m_guests;
    d.location = m_place.value_or(QString());
    d.notes = m_notes;
    return d;
}

QString QuickCreateCardState::primaryLabel() const {
    if (m_kind == QuickCreateKind::task) return u"Add task"_s;
    return primarySendsInvite() ? u"Send invite"_s : u"Create"_s;
}

// The whole phrase in one string. meetingTitle and meetingAccount return the same words in two
// pieces, so wording changed here has to be changed there as well.
QString QuickCreateCardState::meetingLine() const {
    const auto name = meetingName();
    if (!name) return QString();
    return meets() ? *name + u" at "_s + accountEmail() : u"Add "_s + *name;
}

QString QuickCreateCardState::meetingTitle() const {
    const auto name = meetingName();
    if (!name) return QString();
    return meets() ? *name : u"Add "_s + *name;
}

QString QuickCreateCardState::meetingAccount() const {
    return meetingName() && meets() ? u"at "_s + accountEmail() : QString();
}

QString QuickCreateCardState::calendarName() const {
    const auto c = calendar();
    return c ? c->summary : u"No calendar you can add to"_s;
}

QString QuickCreateCardState::calendarAccount() const {
    return composer::accountLine(calendar(), m_store ? m_store->accounts().size() : 0);
}

QString QuickCreateCardState::calendarSpoken() const {
    const auto c = calendar();
    const QString spoken = qcrules::spokenCalendar(c ? std::optional<QString>(c->summary) : std::nullopt);
    // The account too, where the row shows it.
    const QString account = calendarAccount();
    return account.isEmpty() ? spoken : spoken + u", "_s + account;
}

QString QuickCreateCardState::calendarColor() const {
    const auto c = calendar();
    return c ? kit::GoogleCalendarColors::current(c->colorHex) : QString();
}

QString QuickCreateCardState::calendarKey() const {
    const auto c = calendar();
    return c ? c->key() : QString();
}

QVariantList QuickCreateCardState::qmlCalendarGroups() const {
    QVariantList groups;
    if (!m_store) return groups;
    for (const composer::CalendarGroup& group :
         composer::groupedCalendars(m_store->eventsPart()->writableCalendars())) {
        QVariantList calendars;
        for (const GCalendar& c : group.calendars)
            calendars << QVariant::fromValue(
                CalendarChoice{c.key(), c.summary, kit::GoogleCalendarColors::current(c.colorHex)});
        groups << QVariant::fromValue(CalendarChoiceGroup{group.account, calendars});
    }
    return groups;
}

// ---- slot ------------------------------------------------------------------------------------------

void QuickCreateCardState::moveSlot(const QDateTime& date) {
    if (!m_store) return;
    const auto prompt = m_store->selectionPart()->slotPrompt();
    // As in reparse, the slot of an existing task stays where it is.
    if (!prompt || prompt->taskID) return;
    const Calendar calendar = Calendar::current();
    const QDateTime aligned = qcrules::alignedToFive(date, calendar);
    // A time picked by hand becomes the origin, so a line without a time keeps it on the next
    // parse.
    m_origin = Origin{calendar.startOfDay(aligned), aligned};
    // The typed time no longer applies, and the hint must not go on describing it.
    m_parsedStart.reset();
    const bool shown = qcrules::onVisibleDay(m_store->navigationPart()->gridStrip().visibleDays(), aligned, calendar);
    // The same rule as in reparse: an undocked card remembers a day that is not visible instead of
    // moving the slot there.
    if (!m_docked && !shown) {
        m_offscreenStart = aligned;
    } else {
        m_offscreenStart.reset();
        if (aligned != prompt->start) {
            // Set before the move for the same reason as in reparse. The origin has already been
            // updated above.
            m_titleSlot = aligned;
            m_store->selectionPart()->movePrompt(calendar.startOfDay(aligned), aligned);
        }
    }
    // A real move may already have come through promptMoved, but an off-screen target does not
    // touch the slot, so the lookups are restarted here in either case.
    restartTasks();
    emit changed();
}

void QuickCreateCardState::setDuration(qint64 minutes) {
    if (!m_store) return;
    const auto prompt = m_store->selectionPart()->slotPrompt();
    if (!prompt) return;
    // The limits depend on where the slot starts within its day, so the slot's own start and day
    // are passed along with the requested minutes.
    m_store->selectionPart()->setPromptDuration(
        qcrules::clampedDuration(minutes, prompt->start, prompt->day, Calendar::current()));
    restartTasks();
    emit changed();
}

void QuickCreateCardState::moveToDay(const QDateTime& day) {
    const Calendar calendar = Calendar::current();
    // Keeps the time of day and changes only the date: a start of 14:30 is minute 870, which is
    // then placed on the new day. Using start() makes this work from an off-screen time too.
    moveSlot(calendar.dateAtMinute(calendar.minutesSinceMidnight(start()), day));
}

// Whole minutes, with leftover seconds cut off: 10:00:00 to 10:45:30 gives 45. An end before the
// start gives a negative number, which setDuration passes to clampedDuration.
void QuickCreateCardState::setEnd(const QDateTime& end) { setDuration(start().secsTo(end) / 60); }

// ---- guests ----------------------------------------------------------------------------------------

void QuickCreateCardState::setPeopleQuery(const QString& query) {
    if (m_peopleQuery == query) return;
    m_peopleQuery = query;
    search(query);
}

void QuickCreateCardState::search(const QString& query) {
    // Shows local matches at once, then starts a remote search that may add to them.
    const QString q = qcrules::trimBlanks(query);
    // The list is about to be replaced, so an old highlight could point at a different person.
    m_highlighted = 0;
    if (q.isEmpty()) {
        m_suggestions.clear();
        emit changed();
        return;
    }
    QSet<QString> taken;
    for (const GuestPick& g : std::as_const(m_guests)) taken.insert(g.email.toLower());
    const QList<GuestPick> known = m_store ? m_store->eventsPart()->knownPeople(accountEmail()) : QList<GuestPick>();
    QSet<QString> seen;
    QList<GuestPick> list;
    // Colleagues come first, so they rank above other known people, and their entry is the one
    // used when an address is in both pools.
    const std::array<const QList<GuestPick>*, 2> pools{&m_colleagues, &known};
    for (const QList<GuestPick>* pool : pools) {
        for (const GuestPick& p : *pool) {
            const QString id = p.email.toLower();
            if (taken.contains(id) || seen.contains(id)) continue;
            // Marked before the text is matched, so an address found in both pools is judged by
            // its first entry alone.
            seen.insert(id);
            if (p.email.contains(q, Qt::CaseInsensitive) || p.name.value_or(QString()).contains(q, Qt::CaseInsensitive))
                list << p;
        }
    }
    // An address that nobody in the list has can still be invited: the typed text is offered as a
    // guest without a name.
    if (q.contains(u'@') && q.contains(u'.') && std::none_of(list.cbegin(), list.cend(), [&](const GuestPick& p) {
            return p.email.compare(q, Qt::CaseInsensitive) == 0;
        }))
        list << GuestPick{q, std::nullopt, std::nullopt};
    m_suggestions = list.mid(0, 4);
    emit changed();
    // The local list is already announced by now, so a slow or failed search costs nothing that is
    // on screen.
    async::detach(remoteSearch(q), lcStore, u"Searching people"_s);
}

QCoro::Task<> QuickCreateCardState::remoteSearch(QString q) {
    // The query is taken by value because the coroutine goes on after its caller has returned.
    QPointer self(this);
    const async::CancelToken life = m_life;
    try {
        // Each change of the query starts its own search, and the pause weeds out the outdated
        // ones. If "li" becomes "lin" within 220 ms, the first search wakes, sees a different
        // query and stops without a request.
        co_await async::sleep(220ms, life, m_store ? m_store->clock() : async::Clock::system());
    } catch (const async::Cancelled&) {
        co_return;
    }
    if (!self || qcrules::trimBlanks(m_peopleQuery) != q) co_return;
    QSet<QString> taken;
    for (const GuestPick& g : std::as_const(m_guests)) taken.insert(g.email.toLower());
    QList<GuestPick> remote;
    // A single character is not sent to the service. The local matches stand alone then.
    if (q.size() >= 2) {
        const QString account = accountEmail();
        try {
            const PeopleAPI people(account, m_peopleSetup);
            remote = co_await people.suggest(q);
        } catch (...) {
            // A failed search is dropped silently and leaves the local matches in place.
            co_return;
        }
        // Checked again because the card, its life or the query may have changed during the
        // request. Adding a guest clears the query, so an answer that arrives after that is
        // discarded here.
        if (!self || life.isCancelled() || qcrules::trimBlanks(m_peopleQuery) != q) co_return;
    }
    // Remote people are only appended, so the rows already shown keep their places and the
    // highlighted index still means the same person.
    QList<GuestPick> merged = m_suggestions;
    for (const GuestPick& p : std::as_const(remote)) {
        const QString id = p.email.toLower();
        if (taken.contains(id)) continue;
        if (std::any_of(merged.cbegin(), merged.cend(), [&](const GuestPick& m) { return m.email.toLower() == id; }))
            continue;
        merged << p;
    }
    m_suggestions = merged.mid(0, 4);
    emit changed();
}

// Adds the highlighted suggestion or, failing that, typed text that contains an at sign. False
// means there was nothing to add, which submitPeople uses to run the primary action instead.
bool QuickCreateCardState::commitSuggestion() {
    if (m_highlighted >= 0 && m_highlighted < m_suggestions.size()) {
        add(m_suggestions.at(m_highlighted));
        return true;
    }
    const QString q = qcrules::trimBlanks(m_peopleQuery);
    if (q.contains(u'@')) {
        add(GuestPick{q, std::nullopt, std::nullopt});
        return true;
    }
    return false;
}

void QuickCreateCardState::add(const GuestPick& guest) {
    if (std::none_of(m_guests.cbegin(), m_guests.cend(), [&](const GuestPick& g) { return cardSameAddress(g, guest); }))
        m_guests.append(guest);
    // Adding someone by hand cancels an earlier removal, so the line may bring this person in
    // again later.
    m_dismissed.remove(guest.email.toLower());
    m_peopleQuery.clear();
    // The guest argument can be a reference into this very list, as it is when it comes from
    // commitSuggestion or addSuggestion. It must not be read after this point.
    m_suggestions.clear();
    if (!m_meetTouched) m_addMeet = true;
    // The guest list is part of the lookup keys, so this fetches the new guest's availability.
    restartTasks();
    emit changed();
    emit focusPeople();
}

void QuickCreateCardState::remove(const GuestPick& guest) {
    m_guests.removeIf([&](const GuestPick& g) { return cardSameAddress(g, guest); });
    // Remembered so that the next parse does not put the person back while the line still names
    // them.
    m_dismissed.insert(guest.email.toLower());
    if (m_autoGuest && cardSameAddress(m_autoGuest->second, guest)) m_autoGuest.reset();
    restartTasks();
    emit changed();
}

// remove() compares addresses only, so a pick without a name is enough.
void QuickCreateCardState::removeGuest(const QString& email) { remove(GuestPick{email, std::nullopt, std::nullopt}); }

void QuickCreateCardState::submitPeople() {
    if (!commitSuggestion()) primary();
}

void QuickCreateCardState::addSuggestion(int index) {
    if (index >= 0 && index < m_suggestions.size()) add(m_suggestions.at(index));
}

void QuickCreateCardState::moveHighlight(int delta) {
    // Only the sign of delta counts, and the highlight stops at either end instead of wrapping.
    // With three suggestions, moving down from index 2 stays at 2, and an empty list gives 0.
    m_highlighted = delta > 0 ? std::min(m_highlighted + 1, std::max(int(m_suggestions.size()) - 1, 0))
                              : std::max(m_highlighted - 1, 0);
    emit changed();
}

void QuickCreateCardState::highlight(int index) {
    if (index < 0 || index >= m_suggestions.size() || index == m_highlighted) return;
    m_highlighted = index;
    emit changed();
}

void QuickCreateCardState::setColleagues(const QList<GuestPick>& colleagues) {
    m_colleagues = colleagues;
    // A name in the line that matched nobody before may match one of the new colleagues.
    reparse();
    restartTasks();
    emit changed();
}

void QuickCreateCardState::toggleMeet() {
    // Flips what is currently in effect, not the stored flag, since the two can differ until the
    // toggle is first used. It has to be read before m_meetTouched is set, because meets() depends
    // on that flag.
    m_addMeet = !meets();
    m_meetTouched = true;
    emit changed();
}

void QuickCreateCardState::setCalendarKey(const std::optional<QString>& key) {
    m_calendarKey = key;
    // Another calendar may belong to another account, and then colleagues, availability and free
    // times are all looked up again.
    restartTasks();
    emit changed();
}

// ---- fields ----------------------------------------------------------------------------------------

void QuickCreateCardState::setNotes(const QString& notes) {
    if (m_notes == notes) return;
    m_notes = notes;
    emit changed();
}

void QuickCreateCardState::setDue(const std::optional<QDateTime>& day) {
    // Only the day matters for a due date, so the time of day is dropped.
    m_due = day ? std::optional(Calendar::current().startOfDay(*day)) : std::nullopt;
    emit changed();
}

QString QuickCreateCardState::dueRelative() const {
    return m_due && m_store ? qcrules::relative(*m_due, m_store->now(), Calendar::current()) : QString();
}

bool QuickCreateCardState::privateBlock() const { return m_store && m_store->settings().blockCalendarForTasks; }

bool QuickCreateCardState::canBlock() const { return m_store && !m_store->eventsPart()->writableCalendars().isEmpty(); }

void QuickCreateCardState::togglePrivateBlock() {
    // Blocking time for tasks needs a calendar that can be written to.
    if (!canBlock()) return;
    // This is an application setting rather than a property of the card. The full settings are
    // copied, one value is flipped and the copy is stored, so the other settings stay as they are.
    AppSettings settings = m_store->settings();
    settings.blockCalendarForTasks = !settings.blockCalendarForTasks;
    m_store->setSettings(settings);
    emit changed();
}

// ---- free times and plan ----------------------------------------------------------------------------

QString QuickCreateCardState::freeChipTip(const QDateTime& time) const {
    return qcrules::freeChipTip(time, duration());
}

bool QuickCreateCardState::movePlan(int delta) {
    const auto cursor = qcrules::movedCursor(m_planCursor, delta, isBlank(), planTasks().size());
    if (!cursor) return false;
    // The keyboard takes over from the pointer: a row that is still hovered would otherwise go to
    // litPlan together with the new cursor.
    m_hoveredPlan.reset();
    m_planCursor = cursor;
    emit changed();
    return true;
}

void QuickCreateCardState::setHoveredPlan(const std::optional<QUuid>& id) {
    m_hoveredPlan = id;
    emit changed();
}

void QuickCreateCardState::hoverPlan(int index, bool hovered) {
    const QList<TaskItem> tasks = planTasks();
    if (index < 0 || index >= tasks.size()) return;
    // The hover is kept by id rather than by index, because the plan list can change while the
    // pointer rests on a row.
    const QUuid id = tasks[index].id;
    // Leaving clears the hover only while it is still this row's.
    if (hovered) setHoveredPlan(id);
    else if (m_hoveredPlan == id) setHoveredPlan(std::nullopt);
}

int QuickCreateCardState::litPlan() const {
    const QList<TaskItem> tasks = planTasks();
    std::optional<int> hovered;
    // Turns the hovered id back into a position. A task that has left the list is not found, which
    // leaves only the cursor.
    for (qsizetype i = 0; i < tasks.size(); ++i)
        if (m_hoveredPlan && tasks[i].id == *m_hoveredPlan) hovered = int(i);
    return qcrules::litPlan(hovered, m_planCursor, tasks.size());
}

void QuickCreateCardState::schedulePlanned(const TaskItem& task) {
    if (!m_store) return;
    // A copy, not a reference: finish() can clear the slot at once, and the docked flag is read
    // after that.
    const auto prompt = m_store->selectionPart()->slotPrompt();
    if (!prompt) return;
    const QDateTime at = start();
    // finish() can run the close callback, so what is needed afterwards is held in locals and no
    // member is used below it.
    QPointer<AppStore> store = m_store;
    finish();
    store->taskStorePart()->schedule(task, at, std::nullopt, false);
    if (!prompt->docked) store->selectionPart()->select(task, false, true);
    Haptics::shared().perform(u"alignment"_s);
    const QUuid id = task.id;
    // The undo action can run long after the card is gone. It therefore holds the store weakly and
    // finds the task again by id, and does nothing if either no longer exists.
    store->eventsPart()->offerUndoEdit(u"Scheduled “"_s + task.title + u"”"_s, [store, id] {
        if (!store) return;
        if (const auto t = store->taskStorePart()->task(id)) store->taskStorePart()->unschedule(*t);
    });
}

void QuickCreateCardState::schedulePlannedAt(int index) {
    const QList<TaskItem> tasks = planTasks();
    if (index >= 0 && index < tasks.size()) schedulePlanned(tasks.at(index));
}

// ---- keys and creating -----------------------------------------------------------------------------

bool QuickCreateCardState::handleKey(int key, const QString& text, int modifiers, bool textFieldFocused) {
    // Shift is left out on purpose of this test, since it is part of ordinary typing.
    const bool commandLike = modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const qcrules::KeyResult r =
        qcrules::cardKey({text, key, textFieldFocused, commandLike, isBlank(), planTasks().size(),
                          m_kind == QuickCreateKind::event && !m_guests.isEmpty()});
    switch (r.action) {
    // False hands the key back to the caller, while the other cases report it as used.
    case qcrules::KeyAction::none: return false;
    case qcrules::KeyAction::chooseTask: choose(QuickCreateKind::task); return true;
    case qcrules::KeyAction::chooseEvent: choose(QuickCreateKind::event); return true;
    case qcrules::KeyAction::toggleKind:
        choose(m_kind == QuickCreateKind::task ? QuickCreateKind::event : QuickCreateKind::task);
        return true;
    case qcrules::KeyAction::plan: schedulePlannedAt(r.planIndex); return true;
    case qcrules::KeyAction::primary: primary(); return true;
    case qcrules::KeyAction::close: cancel(); return true;
    }
    return false;
}

void QuickCreateCardState::primary() {
    // Event creation is asynchronous, and this stops a second press from creating the event twice.
    if (m_creating) return;
    if (!isBlank()) {
        if (m_kind == QuickCreateKind::event)
            async::detach(createEvent(), lcStore, u"Creating the quick-create event"_s);
        else createTask(true);
        return;
    }
    const QList<TaskItem> tasks = planTasks();
    // With a blank line, the primary action schedules the planned task under the cursor. The
    // cursor is checked again because the list may have become shorter since it was set.
    if (!tasks.isEmpty() && m_planCursor && *m_planCursor >= 0 && *m_planCursor < tasks.size())
        schedulePlanned(tasks.at(*m_planCursor));
}

QCoro::Task<> QuickCreateCardState::createEvent() {
    QPointer self(this);
    // Taken before the wait, so edits made while the request is running do not change what is
    // created.
    const auto d = draft();
    if (!d) {
        m_errorText = u"No calendar you can add to"_s;
        emit changed();
        co_return;
    }
    m_errorText.reset();
    m_creating = true;
    emit changed();
    QPointer<AppStore> store = m_store;
    if (!store) co_return;
    const bool ok = co_await store->eventsPart()->createEvent(*d, true);
    // The card may have been destroyed during the request. The event is still created in that
    // case, but there is no state left to update.
    if (!self) co_return;
    m_creating = false;
    if (ok) {
        Haptics::shared().perform(u"alignment"_s);
        finish();
    } else {
        // On failure the card stays open with its text, so the user can try again. The store's own
        // message is preferred when there is one.
        m_errorText = store && store->lastError() ? *store->lastError() : u"Couldn't create the event"_s;
    }
    emit changed();
}

void QuickCreateCardState::createTask(bool scheduled) {
    if (!m_store) return;
    const QString title = m_cleanTitle.isEmpty() ? m_title : m_cleanTitle;
    const auto prompt = m_store->selectionPart()->slotPrompt();
    if (!prompt) return;
    QPointer<AppStore> store = m_store;
    TaskStore& tasks = *store->taskStorePart();
    std::optional<TaskItem> task = tasks.addTask(title);
    // Nothing was added, so the card stays open with the line intact.
    if (!task) return;
    task->notes = m_notes;
    task->dueDate = m_due;
    task->durationMinutes = prompt->duration;
    // The task is first created with its title only. Notes, due date and duration are set on the
    // returned copy and reach the store through this update.
    tasks.update(*task);
    // Read before finish(), which can clear the slot that the time comes from.
    const QDateTime at = start();
    finish();
    if (scheduled) {
        tasks.schedule(*task, at, prompt->duration, false);
        store->selectionPart()->select(*task, false, true);
    }
    Haptics::shared().perform(u"alignment"_s);
    const QUuid id = task->id;
    store->eventsPart()->offerUndoEdit(
        u"Added “"_s + task->title + u"”"_s + (scheduled ? QString() : u" to your Inbox"_s), [store, id] {
            if (!store) return;
            // Looked up again by id, so a task that was already deleted is left alone.
            if (const auto t = store->taskStorePart()->task(id))
                store->taskStorePart()->deleteTask(*t, false, u"Deleted"_s);
        });
}

void QuickCreateCardState::finish() {
    // Set before anything can close the card, because disappear() parks the line unless this is
    // true.
    m_made = true;
    emit changed();
    // With reduced motion there is no collapse to wait for, so the slot can be gone by the time
    // finish() returns. Callers must have read it before.
    if (m_reduceMotion) {
        close();
        return;
    }
    emit collapse();
    QPointer self(this);
    // Leaves 150 ms for the collapse before the card closes. The timer is tied to this object and
    // does not fire after its destruction.
    QTimer::singleShot(150ms, this, [self] {
        if (self) self->close();
    });
}

void QuickCreateCardState::close() {
    // The ways to close are tried in order: the callback, then the signal for a docked card, then
    // clearing the slot. Just one of them runs, and no member is used after the callback returns.
    if (m_onClose) {
        m_onClose();
        return;
    }
    if (m_docked) {
        emit closeRequested();
        return;
    }
    if (m_store) m_store->selectionPart()->setSlotPrompt(std::nullopt);
}

void QuickCreateCardState::cancel() {
    // Set before closing so that disappear() does not park a line the user has dismissed.
    m_cancelled = true;
    close();
}

void QuickCreateCardState::moreOptions() {
    const auto d = draft();
    if (!d || !m_store) return;
    QPointer<AppStore> store = m_store;
    // The draft above is already a copy, so closing cannot affect it. Marking the card as made
    // keeps the line from being parked as well, now that the composer has it.
    m_made = true;
    close();
    if (!store) return;
    // Only the listed fields are overwritten. The composer keeps its own values for the rest, and
    // the start is given to it as an argument.
    store->eventsPart()->composeEvent(d->start, [&](EventDraft& composer) {
        composer.calendarKey = d->calendarKey;
        composer.title = d->title;
        composer.durationMinutes = d->durationMinutes;
        composer.guests = d->guests;
        composer.location = d->location;
        composer.addMeet = d->addMeet;
        composer.notes = d->notes;
    });
}

// ---- background ------------------------------------------------------------------------------------

void QuickCreateCardState::restartTasks() {
    // Can be called after any change: each lookup has a key made of its inputs, and an unchanged
    // key leaves the running or finished lookup alone. This also ends the cycle in which a lookup
    // calls back here when it is done.
    if (!m_store || !m_appeared) return;
    const QString account = accountEmail();
    if (m_colleaguesTask.key != account) {
        m_colleaguesTask.token.cancel();
        // QCoro tasks begin running as soon as they are created, so the key and token are stored
        // first. A lookup that finishes without suspending calls this method again and must find
        // its key in place.
        m_colleaguesTask = {account, async::CancelToken()};
        async::detach(loadColleagues(account, m_colleaguesTask.token), lcStore, u"Loading colleagues"_s);
    }
    const QString availabilityKey = qcrules::availabilityKey(account, m_guests, start(), duration());
    if (m_availabilityTask.key != availabilityKey) {
        m_availabilityTask.token.cancel();
        m_availabilityTask = {availabilityKey, async::CancelToken()};
        async::detach(refreshAvailability(m_availabilityTask.token), lcStore, u"Looking up availability"_s);
    }
    // Whether there is a conflict is part of the key, so suggestions are searched for when one
    // appears and cleared when it goes away, even if the slot itself has not moved.
    const bool conflict = !clashes().isEmpty() || !busyGuests().isEmpty();
    const QString freeKey = qcrules::freeTimesKey(conflict, m_kind, m_guests, start(), duration());
    if (m_freeTimesTask.key != freeKey) {
        m_freeTimesTask.token.cancel();
        m_freeTimesTask = {freeKey, async::CancelToken()};
        async::detach(findFreeTimes(m_freeTimesTask.token), lcStore, u"Finding free times"_s);
    }
}

QCoro::Task<> QuickCreateCardState::loadColleagues(QString account, async::CancelToken token) {
    if (account.isEmpty() || !m_store) co_return;
    QPointer self(this);
    const QList<GuestPick> people = co_await m_store->eventsPart()->workspacePeople(account);
    // A cancelled token means the account changed during the request, and these people belong to
    // the previous one.
    if (!self || token.isCancelled()) co_return;
    m_colleagues = people;
    // The line may name someone who is known only now. That can add a guest, which is why the
    // lookups are checked again afterwards.
    reparse();
    restartTasks();
    emit changed();
}

QCoro::Task<> QuickCreateCardState::refreshAvailability(async::CancelToken token) {
    QPointer self(this);
    const QString account = accountEmail();
    QStringList emails;
    for (const GuestPick& g : std::as_const(m_guests)) emails << g.email;
    if (emails.isEmpty() || account.isEmpty() || !m_store) co_return;
    try {
        // Lets quick changes settle before a request is made. Each new key cancels the previous
        // token, so of several changes within 250 ms only the last gets past this wait.
        co_await async::sleep(250ms, token, m_store->clock());
    } catch (const async::Cancelled&) {
        co_return;
    }
    if (!self || token.isCancelled() || !m_store) co_return;
    const QDateTime from = start();
    // The duration is in minutes and addSecs takes seconds: 30 becomes 1800.
    const QDateTime to = from.addSecs(duration() * 60);
    calendarwriter::AvailabilityMap answer;
    try {
        // A store without calendar writers has no one to ask.
        auto writer = m_store->eventsPart()->calendarAPI(account);
        if (!writer) co_return;
        answer = co_await writer->freeBusy(emails, from, to);
    } catch (...) {
        co_return;
    }
    if (!self || token.isCancelled()) co_return;
    // Keys are stored in lower case, so the spelling of an address does not matter. Answers are
    // merged in, which keeps those of people who were not part of this request.
    for (auto it = answer.cbegin(); it != answer.cend(); ++it) m_availability.insert(it.key().toLower(), it.value());
    // A guest who turns out to be busy creates a conflict, which changes the free-times key and
    // starts that search.
    restartTasks();
    emit changed();
}

QCoro::Task<> QuickCreateCardState::findFreeTimes(async::CancelToken token) {
    QPointer self(this);
    if (!m_store) co_return;
    // Suggestions are only offered when the current time does not work. Old ones are cleared, and
    // changed is emitted only if there were any.
    if (clashes().isEmpty() && busyGuests().isEmpty()) {
        if (!m_freeTimes.isEmpty()) {
            m_freeTimes.clear();
            emit changed();
        }
        co_return;
    }
    const Calendar calendar = Calendar::current();
    // Time and duration are fixed before the waits below, so the search and its result refer to
    // the same slot.
    const QDateTime s = start();
    const qint64 minutes = duration();
    const QDateTime dayStart = calendar.startOfDay(s);
    // No suggestion lies in the past: for a slot today at 14:10 the search begins at 14:10, for
    // one tomorrow it begins at the start of that day.
    const QDateTime from = std::max(m_store->now(), dayStart);
    // Five calendar days counting the slot's own: for a Monday the search ends at the start of
    // Saturday.
    const QDateTime to = calendar.addingDays(5, dayStart);
    if (!to.isValid()) co_return;
    QList<calendarwriter::BusyInterval> busy;
    // Steps by calendar day rather than by 24 hours, so days on which the clocks change are
    // neither skipped nor counted twice.
    for (QDateTime day = calendar.startOfDay(from); day.isValid() && day < to; day = calendar.addingDays(1, day)) {
        for (const CalendarEvent& e : m_store->eventsPart()->myTimedEvents(day)) {
            // Declined and cancelled events leave the time free. Those without a positive length
            // are skipped as well, since they occupy nothing.
            if (e.myResponse && *e.myResponse == u"declined") continue;
            if (e.status == u"cancelled" || !(e.end > e.start)) continue;
            busy.append({e.start, e.end});
        }
        for (const TaskItem& t : m_store->taskStorePart()->scheduledTasks(day)) {
            if (t.isCompleted || !t.scheduledStart) continue;
            const QDateTime end = t.scheduledStart->addSecs(t.durationMinutes * 60);
            if (end > *t.scheduledStart) busy.append({*t.scheduledStart, end});
        }
    }
    QStringList emails;
    // A task has no guests to consider, even if some were added while the card was set to an
    // event.
    if (m_kind == QuickCreateKind::event)
        for (const GuestPick& g : std::as_const(m_guests)) emails << g.email;
    const QString account = accountEmail();
    if (!emails.isEmpty() && !account.isEmpty()) {
        try {
            co_await async::sleep(250ms, token, m_store->clock());
        } catch (const async::Cancelled&) {
        }
        // Also handles a cancelled sleep, since the empty handler above falls through to this
        // check.
        if (!self || token.isCancelled()) co_return;
        try {
            if (auto writer = m_store->eventsPart()->calendarAPI(account)) {
                const calendarwriter::BusyMap guests = co_await writer->busyIntervals(emails, from, to);
                for (const auto& intervals : guests)
                    if (intervals) busy.append(*intervals);
            }
        } catch (...) {
            // Free times from the own calendar alone.
        }
        if (!self || token.isCancelled()) co_return;
    }
    // The length is passed in seconds: 45 minutes becomes 2700.
    m_freeTimes = SlotFinder::suggest(busy, double(minutes) * 60, s, from, to, 3);
    emit changed();
}

// ---- for QML ---------------------------------------------------------------------------------------

namespace {

// Builds the rows for guests and for suggestions alike. The name comes with a flag that says
// whether there is one, because the row itself holds an empty string for a missing name.
QVariantList cardPeopleRows(const QList<GuestPick>& picks,
                            const QHash<QString, calendarwriter::Availability>& availability) {
    QVariantList out;
    for (const GuestPick& p : picks) {
        out << QVariant::fromValue(QCPerson{p.email, p.name.value_or(QString()), p.name.has_value(), p.displayName(),
                                            GuestAvailability::of(availability, p.email), qcrules::spokenPerson(p)});
    }
    return out;
}

}  // namespace

void QuickCreateCardState::notifyLists() {
    const auto update = [this](auto& shown, auto now, void (QuickCreateCardState::*signal)()) {
        // The lists are compared by value with what was last announced, so typing in the title
        // does not make views rebuild lists that have stayed the same.
        if (shown == now) return;
        // Stored before the signal goes out, so a handler that triggers changed again finds the
        // lists equal and does not cause a loop.
        shown = std::move(now);
        emit(this->*signal)();
    };
    update(m_shown.freeTimes, m_freeTimes, &QuickCreateCardState::freeTimesChanged);
    update(m_shown.guests, qmlGuests(), &QuickCreateCardState::guestsChanged);
    // Rows carry their highlight, so moving the cursor or the hover counts as a change here.
    update(m_shown.planRows, qmlPlanRows(), &QuickCreateCardState::planRowsChanged);
    update(m_shown.suggestions, qmlSuggestions(), &QuickCreateCardState::suggestionsChanged);
}

QVariantList QuickCreateCardState::qmlGuests() const { return cardPeopleRows(m_guests, m_availability); }

QVariantList QuickCreateCardState::qmlSuggestions() const { return cardPeopleRows(m_suggestions, m_availability); }

QString QuickCreateCardState::qmlFreeStatus() const {
    return m_guests.isEmpty() ? QString() : qcrules::freeStatus(m_guests, m_availability).text;
}

QCFreeTone::Tone QuickCreateCardState::qmlFreeTone() const {
    // Without guests there is no availability to report, which matches the empty text of
    // qmlFreeStatus.
    if (m_guests.isEmpty()) return QCFreeTone::Quiet;
    switch (qcrules::freeStatus(m_guests, m_availability).tone) {
    case qcrules::FreeTone::danger: return QCFreeTone::Danger;
    case qcrules::FreeTone::free: return QCFreeTone::Free;
    case qcrules::FreeTone::quiet: break;
    }
    return QCFreeTone::Quiet;
}

QVariantList QuickCreateCardState::qmlPlanRows() const {
    QVariantList rows;
    if (!m_store) return rows;
    const Calendar calendar = Calendar::current();
    // Worked out once for the full list, since a hovered row and the cursor compete and one row at
    // most is lit.
    const int lit = litPlan();
    const QList<TaskItem> tasks = planTasks();
    for (qsizetype i = 0; i < tasks.size(); ++i) {
        rows << QVariant::fromValue(
            QCPlanRow{tasks[i].id.toString(QUuid::WithoutBraces), qcrules::planTitle(tasks[i]),
                      qcrules::planMeta(tasks[i], m_store->now(), calendar), qcrules::planIcon(tasks[i]),
                      kit::KitText::shortDuration(int(tasks[i].durationMinutes)), int(i) == lit});
    }
    return rows;
}
