/*
 * Stands between the find-time card's view and its FindTimeModel. The getters store nothing: they
 * work out labels, rows and positions from the model through the findtime rules, and one changed()
 * signal tells the view to read them again. setShell() adopts the request on show, appear()
 * installs the key handler and starts the first search, and disappear() gives the handler back.
 * Keys and buttons lead to the same commands, which drive the model or hand over to the store and
 * the shell. Sending runs as a detached coroutine that can outlive the card.
 */
#include "Views/Main/Shell/FindTimeCard/FindTimeCardState.h"

#include "Models/PlenwickWire.h"
#include "Store/AppStore.h"
#include "Store/Errors/PlenwickExecutionError.h"
#include "Store/Events/CalendarEvents.h"
#include "Store/Selection/Selection.h"
#include "Support/AsyncClock.h"
#include "Support/AsyncDetach.h"
#include "Support/Calendar.h"
#include "Support/Logging.h"
#include "Support/ServiceError.h"
#include "Views/Main/Shell/FindTimeCard/FindTimeRules.h"
#include "Views/Main/Shell/StoreShellAssistant.h"

using namespace Qt::StringLiterals;

namespace {

// The rules have a Phase of their own, so each model phase is mapped by name. A phase added to the
// model needs a case here, or it counts as empty.
findtime::Phase findTimeRulesPhase(FindTimeModel::Phase phase) {
    switch (phase) {
    case FindTimeModel::Phase::Empty: return findtime::Phase::empty;
    case FindTimeModel::Phase::Loading: return findtime::Phase::loading;
    case FindTimeModel::Phase::Ready: return findtime::Phase::ready;
    case FindTimeModel::Phase::Failed: return findtime::Phase::failed;
    }
    return findtime::Phase::empty;
}

FindTimeSpan findTimeSpan(const findtime::Span& span) { return {span.x, span.width}; }

}  // namespace

FindTimeCardState::FindTimeCardState(QObject* parent)
    : QObject(parent), m_model(new FindTimeModel(nullptr, QString(), this)) {
    // All of these feed the one changed() signal. A getter that starts to depend on another model
    // signal needs that signal in this list, or the view keeps showing the old value.
    for (auto signal :
         {&FindTimeModel::textChanged, &FindTimeModel::phaseChanged, &FindTimeModel::planChanged,
          &FindTimeModel::messageChanged, &FindTimeModel::selectedChanged, &FindTimeModel::loadingStepChanged,
          &FindTimeModel::sendingChanged, &FindTimeModel::sendErrorChanged, &FindTimeModel::calendarKeyChanged,
          &FindTimeModel::titleChanged, &FindTimeModel::dirtyChanged, &FindTimeModel::busyChanged})
        connect(m_model, signal, this, &FindTimeCardState::changed);
}

FindTimeCardState::~FindTimeCardState() = default;

AppStore* FindTimeCardState::store() const { return m_store; }

void FindTimeCardState::setStore(AppStore* store) {
    if (store == m_store) return;
    // Cuts just the links to the previous store, by their handles; those to the model stay.
    for (const QMetaObject::Connection& c : std::as_const(m_storeWatch)) disconnect(c);
    m_storeWatch.clear();
    m_store = store;
    // The model gets the store before the signals go out, so a view reading again in response sees
    // both on the same store.
    m_model->setStore(store);
    if (store) {
        // The calendar label and menu come from the store and not from the model, so its changes
        // have to reach changed() as well.
        m_storeWatch << connect(store, &AppStore::settingsChanged, this, &FindTimeCardState::changed)
                     << connect(store, &AppStore::calendarsChanged, this, &FindTimeCardState::changed)
                     << connect(store, &AppStore::accountsChanged, this, &FindTimeCardState::changed)
                     << connect(store, &AppStore::todayChanged, this, &FindTimeCardState::changed);
    }
    emit storeChanged();
    emit changed();
}

void FindTimeCardState::setShell(ShellState* shell) {
    if (shell == m_shell) return;
    m_shell = shell;
    // A card serves the request on show when it is made, for its whole life.
    if (shell && m_requestId.isEmpty() && shell->findTime()) {
        // The id is taken only while the card has none, so a later request in the shell does not
        // alter this card. The text follows through setRequestText, which also passes it to the
        // model.
        setRequestId(shell->findTime()->id.toString(QUuid::WithoutBraces));
        setRequestText(shell->findTime()->text);
    }
    emit shellChanged();
}

void FindTimeCardState::setRequestId(const QString& id) {
    if (id == m_requestId) return;
    m_requestId = id;
    emit requestChanged();
}

void FindTimeCardState::setRequestText(const QString& text) {
    if (text == m_requestText) return;
    m_requestText = text;
    // The request's text is where the model starts; later typing is the model's.
    if (!m_appeared) m_model->setText(text);
    emit requestChanged();
}

void FindTimeCardState::setTitleFocused(bool focused) {
    if (focused == m_titleFocused) return;
    m_titleFocused = focused;
    emit titleFocusedChanged();
}

// ---- life ---------------------------------------------------------------------------------------

bool FindTimeCardState::appear() {
    if (m_appeared) return false;
    m_appeared = true;
    bool morph = false;
    if (m_shell) {
        // The flag is good for one card: it is read and cleared at once, so the next card does not
        // morph because of it.
        morph = m_shell->findTimeMorph();
        if (morph) m_shell->setFindTimeMorph(false);
    }
    installKeys();
    // A request with nothing to search for starts no run, and the card then stays on its sample
    // prompts.
    if (!findtime::query(m_model->text()).isEmpty()) m_model->run();
    return morph;
}

void FindTimeCardState::installKeys() {
    if (!m_shell) return;
    QPointer self(this);
    // The handler holds a guarded pointer and reports the key as unused once the card is gone.
    // Passing this names the handler's owner, which lets disappear() release its own handler and
    // not a newer card's.
    m_shell->setFindTimeKey([self](ShellState::FindTimeKey key) { return self && self->handle(int(key)); }, this);
}

void FindTimeCardState::disappear() {
    if (!m_shell) return;
    // A newer card may have put its own handler in place already, for this request or another.
    m_shell->releaseFindTimeKey(this);
}

// Gathers the state, lets the rules decide, then carries out the action. Whether the key was used
// is reported separately from the action, so new key behaviour belongs in findtime::handle.
bool FindTimeCardState::handle(int key) {
    using findtime::Action;
    // True for Sent as well as Sending: the rules see a card that is finishing as still busy.
    const findtime::KeyState state{.sending = m_model->sending() != FindTimeModel::Sending::Idle,
                                   .titleFocused = m_titleFocused,
                                   .phase = findTimeRulesPhase(m_model->phase()),
                                   .hasPlan = m_model->hasPlan(),
                                   .dirty = m_model->isDirty()};
    const findtime::KeyResult result = findtime::handle(findtime::Key(key), state);
    switch (result.action) {
    case Action::none: break;
    case Action::close: close(); break;
    case Action::followUp: followUp(); break;
    case Action::edit: edit(); break;
    case Action::blurTitle: emit releaseTitle(); break;
    case Action::run: m_model->run(); break;
    case Action::send: send(); break;
    }
    return result.used;
}

// Announces the departure at once and clears the shell's request after kCloseDelay, which leaves
// the view time to go.
void FindTimeCardState::close() {
    // Refused while an invitation is on its way. Code that ends a sending must therefore set the
    // state to Idle or Sent before it calls close().
    if (m_model->sending() == FindTimeModel::Sending::Sending) return;
    emit leaving();
    if (!m_store) return;
    // The timer works on copies of the shell pointer and the id and not on this, because the card
    // may be destroyed before it fires.
    QPointer<ShellState> shell = m_shell;
    const QString id = m_requestId;
    m_store->clock().startTimer(kCloseDelay, [shell, id] {
        // A newer request that replaced this one in the meantime stays.
        if (shell && shell->findTime() && shell->findTime()->id.toString(QUuid::WithoutBraces) == id)
            shell->setFindTime(std::nullopt);
    });
}

// ---- hand-offs ----------------------------------------------------------------------------------

std::optional<GCalendar> FindTimeCardState::chosenCalendar() const {
    if (!m_store || !m_model->plan()) return std::nullopt;
    CalendarEvents& events = *m_store->eventsPart();
    // A calendar picked in the menu wins if it is still writable; otherwise the one named in the
    // plan is looked up.
    if (auto picked = findtime::pickedCalendar(m_model->calendarKey(), events.writableCalendars())) return picked;
    const FindTimePlan::Draft& d = m_model->plan()->draft;
    return events.plenwickCalendar(d.accountEmail, d.calendarId);
}

// Opens the proposal in the event composer, then closes the card. Plan, title, calendar and times
// are read beforehand, since composing changes the store.
void FindTimeCardState::edit() {
    const auto start = m_model->draftStart();
    const auto end = m_model->draftEnd();
    if (!m_store || !m_model->plan() || !start || !end) return;
    const FindTimePlan plan = *m_model->plan();
    const QString title = m_model->draftTitle();
    const std::optional<GCalendar> calendar = chosenCalendar();
    // The callback captures this function's locals by reference, so it is valid only for the
    // duration of this call.
    m_store->eventsPart()->composeEvent(
        *start, [&](EventDraft& draft) { draft = findtime::editedDraft(draft, plan, title, calendar, *start, *end); });
    // No writable calendar: the store said so on its error line, and the card stays.
    if (!m_store->selectionPart()->composer()) return;
    if (m_shell) m_shell->setPanelOpen(true);
    close();
}

void FindTimeCardState::followUp() {
    const auto start = m_model->draftStart();
    const auto end = m_model->draftEnd();
    if (!start || !end) return;
    // Built before close(), and the pointers below are copied for the same reason: views react to
    // leaving(), so nothing after it relies on the card's members.
    const QString prompt = findtime::followUpPrompt(m_model->text(), *start, *end, Calendar::current());
    QPointer<AppStore> store = m_store;
    QPointer<ShellState> shell = m_shell;
    close();
    if (!store || !store->assistantPart() || !shell) return;
    StoreShellAssistant assistant(store);
    shell->ask(prompt, assistant);
}

void FindTimeCardState::choosePrompt(const QString& prompt) {
    m_model->setText(prompt);
    m_model->run();
}

void FindTimeCardState::openAgenda() {
    if (!m_store || !m_model->plan()) return;
    const auto& url = m_model->plan()->draft.agendaUrl;
    if (!url) return;
    // Strict mode rejects a malformed address where the default mode would try to repair it, and
    // an invalid link opens nothing.
    const QUrl link(*url, QUrl::StrictMode);
    if (link.isValid()) m_store->openLink(link);
}

void FindTimeCardState::setInviteTitle(const QString& title) { m_model->setTitle(title); }

// ---- sending ------------------------------------------------------------------------------------

void FindTimeCardState::send() {
    const auto start = m_model->draftStart();
    const auto end = m_model->draftEnd();
    if (!m_store || !m_model->plan() || !start || !end) return;
    // Stops a second send, both while one is running and during the moment the card shows it as
    // sent.
    if (m_model->sending() != FindTimeModel::Sending::Idle) return;
    // Proposal and message are fixed here, because the message is used for the undo offer long
    // after the card and its model may be gone.
    const FindTimePlan::Draft proposal = m_model->plan()->draft;
    const QString message = findtime::sentMessage(m_model->plan(), m_model->draftTitle());
    m_model->setSendError(std::nullopt);
    // Set before the coroutine starts, so a second press already meets the check above. Clearing
    // the old error first keeps it from showing beside the new attempt.
    m_model->setSending(FindTimeModel::Sending::Sending);
    async::detach(sendInvite(proposal, *start, *end, message), lcStore, u"Sending an invitation"_s);
}

// Back to Idle first: that allows another try and lets close() work again. The plan stays as it
// was.
void FindTimeCardState::sendFailed(const QString& reason) {
    m_model->setSending(FindTimeModel::Sending::Idle);
    m_model->setSendError(u"Couldn't send: "_s + reason);
}

// Writes the event, shows it as sent for a while, closes the card and finally offers an undo. The
// parameters are taken by value because the coroutine goes on after send() has returned, and
// references would not last that long.
QCoro::Task<> FindTimeCardState::sendInvite(FindTimePlan::Draft proposal, QDateTime start, QDateTime end,
                                            QString message) {
    // Card and store can both disappear during a co_await, so each is checked again through these
    // pointers after a wait.
    QPointer self(this);
    QPointer<AppStore> store = m_store;
    const std::optional<GCalendar> chosen = chosenCalendar();
    const std::optional<GCalendar> calendar =
        chosen ? store->eventsPart()->plenwickCalendar(chosen->accountEmail, chosen->id)
               : store->eventsPart()->plenwickCalendar(proposal.accountEmail, proposal.calendarId);
    if (!calendar) {
        sendFailed(PlenwickExecutionError::noCalendar().message());
        co_return;
    }
    // Calendar and title are read from the card before the first co_await, while it is certain to
    // exist. Edits made during the sending do not reach this draft.
    const EventDraft draft = findtime::inviteDraft(proposal, m_model->draftTitle(), *calendar, start, end);
    // Remembered so that a sign-out during one of the waits can be noticed: the number then no
    // longer agrees.
    const quint64 epoch = store->sessionEpoch();
    std::optional<CalendarEvent> created;
    // Carries the exception out of the catch block, so that it is reported after the try like any
    // other outcome.
    std::exception_ptr failure;
    try {
        auto write = store->eventsPart()->createOnCalendar(draft, *calendar);
        created = co_await std::move(write);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        // With the card gone there is no place left to show the reason, and the coroutine simply
        // ends.
        if (self) self->sendFailed(describeFailure(failure).text);
        co_return;
    }
    // Answered after a sign-out: nothing was recorded and nothing is offered; the
    // card, which belongs to the session that ended, stops sending and goes.
    if (!created || !store || store->sessionEpoch() != epoch) {
        if (!self) co_return;
        // Needed before close(), which does nothing while the state is Sending.
        self->m_model->setSending(FindTimeModel::Sending::Idle);
        self->close();
        co_return;
    }
    if (self) self->m_model->setSending(FindTimeModel::Sending::Sent);
    async::Clock& clock = store->clock();
    try {
        // A cancelled wait is merely cut short: the card still closes and the steps after it still
        // run.
        co_await async::sleep(kSentHold, {}, clock);
    } catch (const async::Cancelled&) {
    }
    if (self) self->close();
    try {
        // Gives the closing card time to leave before the undo offer appears.
        co_await async::sleep(kUndoDelay, {}, clock);
    } catch (const async::Cancelled&) {
    }
    // The card is gone by now; the offer is the store's.
    if (!store || store->sessionEpoch() != epoch) co_return;
    // The session was compared once more just above, because a sign-out may also fall into the two
    // waits. The last argument tells whether the invitation had guests.
    store->eventsPart()->offerUndoCreate(created->id, message, !proposal.guests.isEmpty());
}

// ---- what the card shows ------------------------------------------------------------------------

bool FindTimeCardState::planShown() const {
    // A plan can still be held while a new search is loading or after one has failed, so the phase
    // has to be Ready as well.
    return m_model->phase() == FindTimeModel::Phase::Ready && m_model->hasPlan();
}

// Sample prompts appear just when there is no plan to fall back on. A search that fails over an
// older plan shows no body, and its message goes to the scope line.
FindTimeBody::Body FindTimeCardState::body() const {
    switch (m_model->phase()) {
    case FindTimeModel::Phase::Loading: return FindTimeBody::Loading;
    case FindTimeModel::Phase::Ready: return m_model->hasPlan() ? FindTimeBody::Plan : FindTimeBody::NoBody;
    case FindTimeModel::Phase::Empty:
    case FindTimeModel::Phase::Failed: return m_model->hasPlan() ? FindTimeBody::NoBody : FindTimeBody::Suggestions;
    }
    return FindTimeBody::NoBody;
}

FindTimeAccessory::Accessory FindTimeCardState::accessory() const {
    // Tested before Edit: once the text has changed since the plan was made, planning again comes
    // first. While loading neither is offered, as planShown() then fails too.
    if (m_model->isDirty() && m_model->hasPlan() && m_model->phase() != FindTimeModel::Phase::Loading)
        return FindTimeAccessory::PlanAgain;
    if (planShown()) return FindTimeAccessory::Edit;
    return FindTimeAccessory::NoAccessory;
}

// Uses the same order as scopeText(): message, then missing plan, then the plan's scope. Change
// both together, or the text is shown as the wrong kind.
FindTimeScope::Kind FindTimeCardState::scopeKind() const {
    if (m_model->message()) return FindTimeScope::Message;
    if (!m_model->hasPlan()) return FindTimeScope::Prompt;
    return FindTimeScope::Scope;
}

QString FindTimeCardState::scopeText() const {
    if (const auto& message = m_model->message()) return *message;
    if (!m_model->hasPlan()) return u"Who, how long and when, in your own words"_s;
    return findtime::scope(*m_model->plan(), m_model->shownDay());
}

bool FindTimeCardState::scopeFailed() const { return m_model->phase() == FindTimeModel::Phase::Failed; }

// Help belongs to the plan's scope, so it is empty whenever a message or the prompt takes that
// line.
QString FindTimeCardState::scopeHelp() const {
    return m_model->hasPlan() && !m_model->message() ? findtime::scopeHelp(*m_model->plan()) : QString();
}

// Names the shown day in the form that dayBusy() and failedDays() use as their key.
QString FindTimeCardState::dayKey() const { return PlenwickWire::day(m_model->shownDay()); }

QString FindTimeCardState::skeletonText() const {
    return findtime::skeletonStep(m_model->loadingStep(), findtime::skeletonName(m_model->text()));
}

QStringList FindTimeCardState::samplePrompts() const { return findtime::samplePrompts(); }

QVariantList FindTimeCardState::people() const {
    QVariantList rows;
    if (!m_model->hasPlan()) return rows;
    const QString key = dayKey();
    const auto& dayBusy = m_model->dayBusy();
    const auto day = dayBusy.constFind(key);
    // No entry and an empty list mean different things: nullopt says the day's times are not there
    // yet, an empty list that they are and hold nothing. findtime::track needs the difference to
    // tell loading from free.
    const std::optional<QList<FindTimePlan::Busy>> busy = day == dayBusy.cend() ? std::nullopt : std::optional(*day);
    for (const FindTimePlan::Person& person : findtime::orderedPeople(*m_model->plan())) {
        const findtime::Track track = findtime::track(person, busy, m_model->failedDays().contains(key));
        FindTimePerson row;
        for (const FindTimePlan::Range& r : track.ranges)
            row.ranges << QVariant::fromValue(FindTimeRange{r.start, r.end});
        row.key = person.id();
        row.initials = findtime::initials(person);
        row.isSelf = person.isSelf;
        row.tint = findtime::tintIndex(person.email);
        row.name = findtime::nameLine(person);
        row.detail = findtime::detailLine(person);
        row.unknown = track.unknown;
        row.failed = track.failed;
        row.loading = track.loading;
        rows << QVariant::fromValue(row);
    }
    return rows;
}

// Without a plan this and windowTo() return an invalid date. Both ask findtime::window with the
// same arguments, which keeps the two ends of the axis in step; change them together.
QDateTime FindTimeCardState::windowFrom() const {
    if (!m_model->hasPlan()) return QDateTime();
    return findtime::window(*m_model->plan(), m_model->shownDay(), m_model->selectedSlot(), Calendar::current()).from;
}

QDateTime FindTimeCardState::windowTo() const {
    if (!m_model->hasPlan()) return QDateTime();
    return findtime::window(*m_model->plan(), m_model->shownDay(), m_model->selectedSlot(), Calendar::current()).to;
}

QVariantList FindTimeCardState::ticks() const {
    QVariantList out;
    if (!m_model->hasPlan()) return out;
    const Calendar calendar = Calendar::current();
    // Ticks come from the same window as the bars and blocks, so hour lines and busy times line up
    // at any width.
    for (const QDateTime& tick : findtime::hours(windowFrom(), windowTo()))
        out << QVariant::fromValue(FindTimeTick{tick, findtime::axisLabel(tick, calendar)});
    return out;
}

QVariantList FindTimeCardState::suggestions() const {
    QVariantList out;
    if (!m_model->hasPlan()) return out;
    for (const findtime::Suggestion& s : findtime::suggestions(
             *m_model->plan(), m_model->shownDay(), m_model->selected(), m_model->draftEnd(), Calendar::current()))
        out << QVariant::fromValue(
            FindTimeSuggestion{QString::number(s.start.toMSecsSinceEpoch()), s.start, s.end, s.chosen});
    return out;
}

QVariantList FindTimeCardState::slotRows() const {
    QVariantList out;
    if (!m_model->hasPlan()) return out;
    const auto& planSlots = m_model->plan()->slotList;
    // Shows at most the first three slots: of five, rows 0 to 2 appear, and if slot 4 is selected
    // no row is marked. The explicit type is needed because std::min takes two arguments of one
    // type.
    for (int i = 0; i < std::min<qsizetype>(3, planSlots.size()); ++i) {
        const FindTimePlan::Slot& slot = planSlots.at(i);
        out << QVariant::fromValue(FindTimeSlotLine{QString::number(slot.start.toMSecsSinceEpoch()), slot.label,
                                                    slot.reason, slot.best, i == m_model->selected(), i,
                                                    findtime::slotKey(i)});
    }
    return out;
}

QString FindTimeCardState::agendaNote() const {
    if (!m_model->hasPlan()) return QString();
    return m_model->plan()->draft.agendaNote.value_or(QString());
}

bool FindTimeCardState::agendaEnabled() const {
    return m_model->hasPlan() && m_model->plan()->draft.agendaUrl.has_value();
}

bool FindTimeCardState::showsInvite() const { return planShown(); }

QString FindTimeCardState::inviteTitle() const {
    // A title set on the model counts even when it is empty, so clearing the field does not bring
    // the plan's title back.
    if (const auto& title = m_model->title()) return *title;
    return planTitle();
}

QString FindTimeCardState::planTitle() const { return m_model->hasPlan() ? m_model->plan()->draft.title : QString(); }

bool FindTimeCardState::meets() const { return m_model->hasPlan() && findtime::meets(m_model->plan()->draft); }

QString FindTimeCardState::calendarLabel() const {
    if (!m_model->hasPlan() || !m_store) return QString();
    // Offers the writable calendars without those disabled in the settings. chosenCalendar() looks
    // through all writable ones, so the chosen calendar may be missing from this list.
    const QList<GCalendar> offered = findtime::offeredCalendars(m_store->eventsPart()->writableCalendars(),
                                                                m_store->settings().disabledCalendarKeys);
    return findtime::menuLabel(m_model->plan()->draft, chosenCalendar(), offered);
}

QVariantList FindTimeCardState::calendarMenu() const {
    QVariantList groups;
    if (!m_store) return groups;
    const QList<GCalendar> offered = findtime::offeredCalendars(m_store->eventsPart()->writableCalendars(),
                                                                m_store->settings().disabledCalendarKeys);
    const std::optional<GCalendar> chosen = chosenCalendar();
    // One group per account, in the order menuAccounts() gives. If the chosen calendar is not
    // among those offered, no entry is ticked.
    for (const QString& account : findtime::menuAccounts(offered)) {
        QVariantList calendars;
        for (const GCalendar& c : offered)
            if (c.accountEmail == account)
                calendars << QVariant::fromValue(
                    FindTimeCalendarEntry{c.key(), c.summary, chosen && chosen->key() == c.key()});
        groups << QVariant::fromValue(FindTimeCalendarGroup{account, calendars});
    }
    return groups;
}

// Hidden as soon as the text differs from what was planned, so that no invitation goes out for a
// request the plan does not answer.
bool FindTimeCardState::showsSend() const { return planShown() && !m_model->isDirty(); }

FindTimeSend::Step FindTimeCardState::sending() const {
    switch (m_model->sending()) {
    case FindTimeModel::Sending::Idle: return FindTimeSend::Idle;
    case FindTimeModel::Sending::Sending: return FindTimeSend::Sending;
    case FindTimeModel::Sending::Sent: return FindTimeSend::Sent;
    }
    return FindTimeSend::Idle;
}

QString FindTimeCardState::sendLabel() const {
    // Without a plan the label is made for zero guests.
    return findtime::sendLabel(m_model->hasPlan() ? m_model->plan()->draft.guests.size() : 0);
}

QString FindTimeCardState::findLabel() const {
    return m_model->phase() == FindTimeModel::Phase::Loading ? u"Checking\u2026"_s : u"Find times"_s;
}

bool FindTimeCardState::findDimmed() const {
    const QString text = m_model->text();
    // Spaces and tabs only: a line break still counts as something typed.
    bool blank = true;
    // An empty text never enters the loop and counts as blank; one other character, a line break
    // included, is enough to enable the button.
    for (QChar c : text)
        if (c != u' ' && c != u'\t') blank = false;
    return m_model->phase() == FindTimeModel::Phase::Loading || blank;
}

// ---- places -------------------------------------------------------------------------------------

QVariant FindTimeCardState::barFrame(const QDateTime& start, const QDateTime& end, double width) const {
    // A time without a visible part in the window gives an empty QVariant, which the view must
    // check for before it draws a bar. blockFrame() returns a span in every case.
    const auto span = findtime::barSpan(start, end, {windowFrom(), windowTo()}, width);
    return span ? QVariant::fromValue(findTimeSpan(*span)) : QVariant();
}

FindTimeSpan FindTimeCardState::blockFrame(const QDateTime& start, const QDateTime& end, double width) const {
    return findTimeSpan(findtime::blockSpan(start, end, {windowFrom(), windowTo()}, width));
}

// Places the blocks with the same blockSpan call and window as blockFrame(), so the text is fitted
// to the blocks as they are drawn. The width has to be the same in both calls.
FindTimeSpan FindTimeCardState::textFrame(const QVariantList& suggestions, double width, double textWidth) const {
    QList<findtime::Span> blocks;
    for (const QVariant& s : suggestions) {
        // Entries must be the values made by suggestions(); any other type turns into a default
        // FindTimeSuggestion without an error.
        const FindTimeSuggestion suggestion = s.value<FindTimeSuggestion>();
        blocks << findtime::blockSpan(suggestion.start, suggestion.end, {windowFrom(), windowTo()}, width);
    }
    return findTimeSpan(findtime::textSpan(blocks, width, textWidth));
}

// The label's own width goes into the rule, so the view has to measure the text first and ask
// again when it changes.
double FindTimeCardState::labelX(const QDateTime& tick, double width, double labelWidth) const {
    return findtime::labelX(tick, {windowFrom(), windowTo()}, width, labelWidth);
}
