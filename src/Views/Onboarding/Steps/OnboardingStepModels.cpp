/*
 * Backs the first-run steps that work on AppStore. Each step model swaps its signal connections in
 * setStore(), fills itself once by hand, and from then on recomputes what it shows from the store
 * whenever one of the watched signals arrives. Taps and keys go the other way, as store calls
 * whose results come back through those signals; the calendar cursor is local to its model.
 * Connect rows know nothing of the store and reach it through callbacks made by their step.
 */
#include "Views/Onboarding/Steps/OnboardingStepModels.h"

#include "Store/AppStore.h"
#include "Store/Assistant/AssistantStore.h"
#include "Store/Connections/Connections.h"
#include "Store/Events/CalendarEvents.h"
#include "Views/Calendar/CalendarView/Haptics.h"

using namespace Qt::StringLiterals;
namespace connectrules = onboarding::connect;
namespace pick = onboarding::calendarpick;

// ---- one row ---------------------------------------------------------------------------------

ConnectRowState::ConnectRowState(Look look, std::function<void()> connect, std::function<void()> cancel,
                                 std::function<std::chrono::milliseconds()> now, QObject* parent)
    : QObject(parent),
      m_look(std::move(look)),
      m_connect(std::move(connect)),
      m_cancel(std::move(cancel)),
      m_now(std::move(now)) {}

// The first state is taken as it is, without telling the guard: a row first shown busy has not
// just turned busy. Later calls report each flip of busy, compared before m_state is overwritten.
// An equal state sends no signal.
void ConnectRowState::update(const State& state) {
    if (m_shown && state == m_state) return;
    if (m_shown && state.busy != m_state.busy) m_guard.busyChanged(state.busy, m_now());
    m_shown = true;
    m_state = state;
    emit changed();
}

void ConnectRowState::tap() {
    if (!m_state.busy) return connect();
    // The same button turns from Connect into Cancel, so the second click of a double click would
    // cancel the flow just started. If the row turned busy at 10.0 s, a tap at 10.5 s is dropped
    // and one at 11.0 s cancels.
    if (m_guard.isDeliberate(m_now())) m_cancel();
}

void ConnectRowState::connect() { m_connect(); }

// ---- the connect steps -----------------------------------------------------------------------

ConnectStepModel::ConnectStepModel(connectrules::Family family, QObject* parent) : QObject(parent), m_family(family) {}

void ConnectStepModel::setStore(AppStore* store) {
    if (store == m_store) return;
    // as_const keeps the loop from detaching the implicitly shared list.
    for (const QMetaObject::Connection& c : std::as_const(m_connections)) disconnect(c);
    m_connections.clear();
    m_store = store;
    // The braced list compiles only while all these signals have the same signature; one with
    // other parameters needs its own connect call.
    if (m_store)
        for (auto signal : {&AppStore::accountsChanged, &AppStore::isSigningInChanged, &AppStore::connectingChanged,
                            &AppStore::connectOutcomeChanged, &AppStore::slackConnectionsChanged,
                            &AppStore::linearConnectionsChanged, &AppStore::githubConnectionsChanged})
            m_connections << QObject::connect(m_store, signal, this, &ConnectStepModel::storeMoved);
    emit storeChanged();
    // Called by hand because a new store does not signal the state it already has.
    storeMoved();
}

QString ConnectStepModel::failure() const {
    if (!m_store) return {};
    // The sequence recorded at the last start lets the rule tell an outcome that was there before
    // from the answer to this attempt.
    return connectrules::failure(m_attemptSeq, m_store->connectOutcome(), m_family).value_or(QString());
}

bool ConnectStepModel::idle() const {
    if (!m_store) return false;
    // The calendar step waits for any sign-in; the tools step for a connect.
    return m_family == connectrules::Family::calendars ? !m_store->isSigningIn() : !m_store->connecting();
}

void ConnectStepModel::cancel() {
    if (m_store) m_store->cancelConnect();
}

void ConnectStepModel::start(const std::function<void(AppStore&)>& operation) {
    if (!m_store) return;
    // Recorded before the operation runs. An operation that failed at once would otherwise have
    // its own outcome recorded as the old one, and the failure would not show.
    recordStart();
    operation(*m_store);
}

void ConnectStepModel::recordStartForTesting() { recordStart(); }

void ConnectStepModel::recordStart() {
    if (!m_store) return;
    m_attemptSeq = connectrules::attemptSeq(m_store->connectOutcome());
    // failure() depends on the recorded sequence, so its line is read again as soon as a new
    // attempt starts.
    emit changed();
}

// The callbacks look up the store when they run, so rows can be made in a constructor, before a
// store is set. The row is a child of the step, and the guarded pointer turns a late callback into
// a no-op. Without a store the time reads as 0 ms.
ConnectRowState* ConnectStepModel::makeRow(ConnectRowState::Look look, std::function<void(AppStore&)> operation) {
    QPointer<ConnectStepModel> self(this);
    return new ConnectRowState(
        std::move(look),
        [self, operation] {
            if (self) self->start(operation);
        },
        [self] {
            if (self) self->cancel();
        },
        [self] { return self && self->m_store ? self->m_store->clock().elapsed() : std::chrono::milliseconds(0); },
        this);
}

// Rows are updated first, so a handler of changed() finds them in line with the store.
// refreshRows() is pure virtual here, so this must not be called from the base constructor.
void ConnectStepModel::storeMoved() {
    refreshRows();
    emit changed();
}

// The base is complete before makeRow() runs, so the rows can take it as parent. They hold their
// default state until setStore() brings one.
ConnectCalendarModel::ConnectCalendarModel(QObject* parent)
    : ConnectStepModel(connectrules::Family::calendars, parent),
      m_google(makeRow({u"Google Calendar"_s, u"calendar"_s, {}}, [](AppStore& s) { s.startGoogleConnect(); })),
      m_outlook(makeRow({u"Outlook"_s, u"calendar-days"_s, {}}, [](AppStore& s) { s.startMicrosoftConnect(); })) {}

bool ConnectCalendarModel::hasAccounts() const { return m_store && !m_store->accounts().isEmpty(); }

void ConnectCalendarModel::finishStep() {
    // Ignored while a sign-in runs, the same condition as idle() for this step. The call is the
    // same with or without connected accounts.
    if (m_store && !m_store->isSigningIn()) m_store->skipCalendarConnect();
}

void ConnectCalendarModel::refreshRows() {
    if (!m_store) return;
    const QList<GoogleAccount> accounts = m_store->accounts();
    const bool signingIn = m_store->isSigningIn();
    const std::optional<ConnectFlow> running = m_store->connecting();
    // While Google connects, its tile is busy yet enabled, so it can be cancelled, and Outlook is
    // disabled; both hints are off. A sign-in with no running flow disables both tiles, since an
    // empty optional equals no flow.
    const auto state = [&](const std::optional<GoogleAccount>& account, ConnectFlow flow) {
        const bool busy = running == flow;
        return ConnectRowState::State{.detail = account ? account->email : QString(),
                                      .connected = account.has_value(),
                                      .busy = busy,
                                      .enabled = !signingIn || busy,
                                      .hintEnabled = !signingIn};
    };
    m_google->update(state(connectrules::googleAccount(accounts), ConnectFlow::google));
    m_outlook->update(state(connectrules::outlookAccount(accounts), ConnectFlow::microsoft));
}

ToolsStepModel::ToolsStepModel(QObject* parent)
    : ConnectStepModel(connectrules::Family::tools, parent),
      m_slack(makeRow({u"Slack"_s, u"hash"_s, u"#4A154B"_s},
                      [](AppStore& s) { s.connectionsPart()->startSlackConnect(); })),
      m_linear(makeRow({u"Linear"_s, u"square-kanban"_s, u"#5E6AD2"_s},
                       [](AppStore& s) { s.connectionsPart()->startLinearConnect(); })),
      m_github(makeRow({u"GitHub"_s, u"gh-mark"_s, u"#0F1115"_s},
                       [](AppStore& s) { s.connectionsPart()->startGitHubConnect(); })) {}

QString ToolsStepModel::linearConnectionId() const {
    // With several connections only the first is offered for setup. The value is read again on
    // changed(), which also follows linearConnectionsChanged.
    if (!m_store || m_store->linearConnections().isEmpty()) return {};
    return m_store->linearConnections().first().id;
}

void ToolsStepModel::refreshRows() {
    if (!m_store) return;
    const std::optional<ConnectFlow> running = m_store->connecting();
    // Unlike the calendar tiles, each row stays enabled while another flow runs; only the hints
    // give way. While Slack connects all three hints are off, and afterwards only rows without a
    // connection get theirs back.
    const auto state = [&](const QString& detail, bool connected, ConnectFlow flow) {
        return ConnectRowState::State{.detail = detail,
                                      .connected = connected,
                                      .busy = running == flow,
                                      .enabled = true,
                                      .hintEnabled = !running && !connected};
    };
    const QList<SlackConnection> slack = m_store->slackConnections();
    const QList<LinearConnection> linear = m_store->linearConnections();
    const QList<GitHubConnection> github = m_store->githubConnections();
    m_slack->update(state(connectrules::slackDetail(slack), !slack.isEmpty(), ConnectFlow::slack));
    m_linear->update(state(connectrules::linearDetail(linear), !linear.isEmpty(), ConnectFlow::linear));
    m_github->update(state(connectrules::gitHubDetail(github), !github.isEmpty(), ConnectFlow::github));
}

// ---- calendar pick ---------------------------------------------------------------------------

CalendarPickModel::CalendarPickModel(QObject* parent) : QObject(parent), m_rows(new OnboardingRows(this)) {}

// Kept for the process, not the model: a step shown again must not switch off a calendar the user
// has turned back on since the first pass.
QSet<QString>& CalendarPickModel::handled() {
    static QSet<QString> keys;
    return keys;
}

void CalendarPickModel::setStore(AppStore* store) {
    if (store == m_store) return;
    for (const QMetaObject::Connection& c : std::as_const(m_connections)) disconnect(c);
    m_connections.clear();
    m_store = store;
    if (m_store) {
        // Taken before connecting, so a first calendarsChanged with the same keys does not count
        // as a move.
        m_calendarKeys = keys();
        m_connections << connect(m_store, &AppStore::calendarsChanged, this, &CalendarPickModel::calendarsMoved);
        // These signals can change how rows look or are grouped, but only calendarsChanged leads
        // to another defaults pass.
        for (auto signal : {&AppStore::accountsChanged, &AppStore::settingsChanged, &AppStore::derivedVersionChanged})
            m_connections << connect(m_store, signal, this, &CalendarPickModel::rebuild);
    }
    emit storeChanged();
    emit calendarsChanged();
    rebuild();
}

void CalendarPickModel::setDefaultsFor(const QStringList& emails) {
    const QSet<QString> set(emails.cbegin(), emails.cend());
    // Compared as sets, so order and repeats do not matter. A new set is used by the next
    // applyDefaults() and does not start one, so it belongs before show().
    if (set == m_defaultsFor) return;
    m_defaultsFor = set;
    emit defaultsForChanged();
}

void CalendarPickModel::setListFocused(bool focused) {
    if (focused == m_listFocused) return;
    m_listFocused = focused;
    emit listFocusedChanged();
}

// A missing store counts as loading too.
bool CalendarPickModel::loading() const { return !m_store || m_store->calendars().isEmpty(); }

bool CalendarPickModel::showsSharedNote() const { return m_store && pick::showsSharedNote(m_store->calendars()); }

QStringList CalendarPickModel::keys() const {
    QStringList out;
    if (m_store)
        for (const GCalendar& c : m_store->calendars()) out << c.key();
    return out;
}

void CalendarPickModel::show() {
    // Runs its pass once per model. Set the store first: without one the pass does nothing, and
    // the next comes only when the calendar keys change.
    if (m_shown) return;
    m_shown = true;
    applyDefaults();
}

void CalendarPickModel::calendarsMoved() {
    emit calendarsChanged();
    const QStringList now = keys();
    const bool moved = now != m_calendarKeys;
    // Updated before applyDefaults(), whose setCalendar() calls may make the store signal again;
    // the nested call then finds no move. Going from keys a, b to a, b, c runs a pass, while a
    // renamed calendar with the same key only redraws.
    m_calendarKeys = now;
    if (moved && m_shown) applyDefaults();
    rebuild();
}

void CalendarPickModel::applyDefaults() {
    if (!m_store) return;
    const QStringList flat = pick::flatKeys(pick::groups(m_store->accounts(), m_store->calendars()));
    // Only an unset cursor is placed, so calendars arriving later do not pull it away from the
    // user's row.
    if (!m_cursor && !flat.isEmpty()) setCursor(flat.first());
    // The list is computed once, before the first setCalendar(), so changes made in the loop do
    // not affect which keys it visits.
    for (const QString& key : pick::defaultsToSwitchOff(m_store->calendars(), m_defaultsFor, handled()))
        m_store->setCalendar(key, false);
}

QString CalendarPickModel::move(int step) {
    if (!m_store) return {};
    // Built from the same groups as rebuild() on each press, so a step follows the order on screen
    // even after calendars have come or gone.
    const std::optional<QString> to =
        pick::moved(pick::flatKeys(pick::groups(m_store->accounts(), m_store->calendars())), m_cursor, step);
    if (!to) return {};
    setCursor(to);
    return *to;
}

bool CalendarPickModel::space() {
    if (!m_store) return false;
    const std::optional<QString> target =
        pick::spaceTarget(pick::flatKeys(pick::groups(m_store->accounts(), m_store->calendars())), m_cursor);
    if (!target) return false;
    // Set before the toggle because the target may be the first row rather than the cursor's; the
    // cursor then marks the row that was switched.
    setCursor(target);
    toggle(*target);
    return true;
}

void CalendarPickModel::click(const QString& key) {
    // The next arrow key goes on from the clicked row.
    setCursor(key);
    toggle(key);
}

void CalendarPickModel::hover(const QString& key) { setCursor(key); }

void CalendarPickModel::toggle(const QString& key) {
    if (!m_store) return;
    Haptics::shared().perform(u"alignment"_s);
    // The row is not changed here; rebuild() reads the new state when the store signals.
    m_store->toggleCalendar(key);
}

void CalendarPickModel::setCursor(std::optional<QString> cursor) {
    if (cursor == m_cursor) return;
    m_cursor = std::move(cursor);
    emit cursorChanged();
}

void CalendarPickModel::rebuild() {
    QList<KeyedListModel::Row> rows;
    if (m_store) {
        const QList<pick::Group> groups = pick::groups(m_store->accounts(), m_store->calendars());
        const QSet<QString>& off = m_store->settings().disabledCalendarKeys;
        for (qsizetype g = 0; g < groups.size(); ++g) {
            // A single account needs no heading. Two accounts with three and one calendars give
            // six rows, one account with three gives three.
            if (groups.size() > 1) {
                CalendarPickLine heading;
                heading.kind = PickRow::Heading;
                heading.email = groups[g].account.email;
                heading.first = g == 0;
                // The prefix sets heading keys apart from calendar keys, as both kinds share one
                // keyed list.
                rows << KeyedListModel::Row{u"heading:"_s + groups[g].account.email, QVariant::fromValue(heading)};
            }
            for (qsizetype i = 0; i < groups[g].calendars.size(); ++i) {
                const GCalendar& c = groups[g].calendars[i];
                const QString key = c.key();
                CalendarPickLine row;
                row.kind = PickRow::Calendar;
                row.key = key;
                row.title = pick::title(c);
                row.name = c.summary;
                row.badge = pick::badge(c).value_or(QString());
                // The settings hold the calendars that are off, so one they do not mention shows
                // as on.
                row.isOn = !off.contains(key);
                row.palette = QVariant::fromValue(m_store->eventsPart()->palette(key));
                // Counted within the group, so the reveal delay starts over under each heading.
                row.index = int(i);
                row.revealDelay = pick::revealDelay(int(i));
                rows << KeyedListModel::Row{key, QVariant::fromValue(row)};
            }
        }
    }
    // Also reached without a store, where the empty list clears the rows.
    m_rows->setRows(std::move(rows));
}

// ---- ready -----------------------------------------------------------------------------------

ReadyStepModel::ReadyStepModel(QObject* parent)
    : QObject(parent), m_found(new OnboardingRows(this)), m_setup(new OnboardingRows(this)) {}

void ReadyStepModel::setStore(AppStore* store) {
    if (store == m_store) return;
    for (const QMetaObject::Connection& c : std::as_const(m_connections)) disconnect(c);
    m_connections.clear();
    m_store = store;
    if (m_store) {
        for (auto signal : {&AppStore::sessionChanged, &AppStore::accountsChanged, &AppStore::slackConnectionsChanged,
                            &AppStore::linearConnectionsChanged, &AppStore::githubConnectionsChanged})
            m_connections << connect(m_store, signal, this, &ReadyStepModel::refresh);
        // The assistant is a separate sender and may be absent; the step then still follows the
        // store's own signals.
        if (AssistantStore* assistant = m_store->assistantPart()) {
            m_connections << connect(assistant, &AssistantStore::triageChanged, this, &ReadyStepModel::refresh);
            m_connections << connect(assistant, &AssistantStore::availabilityChanged, this, &ReadyStepModel::refresh);
        }
    }
    emit storeChanged();
    refresh();
}

void ReadyStepModel::refresh() {
    namespace ready = onboarding::ready;
    const AssistantStore* assistant = m_store ? m_store->assistantPart() : nullptr;
    // Without an assistant the empty triage takes the same path as one that found nothing, and
    // leads to the setup rows.
    const PlenwickTriage triage = assistant ? assistant->triage() : PlenwickTriage::empty();
    const bool on = assistant && assistant->availability() == AssistantStore::Availability::on;
    const QList<PlenwickTriageItem> found = ready::found(triage);
    m_title = ready::title(found.size(), ready::firstName(m_store ? m_store->session() : std::nullopt));
    m_subtitle = ready::subtitle(found.size(), on);
    m_handled = ready::handledLine(triage.handledCount).value_or(QString());

    QList<KeyedListModel::Row> cards;
    // The order starts at 2: three found items get 2, 3 and 4, and only the first is lit.
    for (qsizetype i = 0; i < found.size(); ++i)
        cards << KeyedListModel::Row{
            found[i].id, QVariant::fromValue(ReadyFoundCard{found[i].id, ready::sourceIcon(found[i].source),
                                                            found[i].title, found[i].meta, i == 0, int(i) + 2})};
    m_found->setRows(std::move(cards));

    QList<KeyedListModel::Row> rows;
    // Once something is found the list stays empty and setRows() clears earlier setup rows, so
    // cards and setup rows are not left filled together.
    if (found.isEmpty() && m_store)
        for (const ready::SetupRow& r :
             ready::setupRows(m_store->accounts(), !m_store->slackConnections().isEmpty(),
                              !m_store->linearConnections().isEmpty(), !m_store->githubConnections().isEmpty(), on))
            rows << KeyedListModel::Row{
                r.id, QVariant::fromValue(ReadySetupRow{r.id, r.icon, r.title, r.detail, r.ready, r.order})};
    m_setup->setRows(std::move(rows));
    // Sent after the texts and both lists are in place, so a reader sees one consistent state.
    emit changed();
}
