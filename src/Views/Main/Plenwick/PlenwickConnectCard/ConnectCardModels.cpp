/*
 * Keeps the state behind a chat card that connects an account, and behind the two pickers the card
 * can open. The card model recomputes its whole derived state on each store signal it watches and
 * tells its view only when something differs; user actions go out to the store's parts and come
 * back as such signals. The calendars model works the same way on the settings, so a switch takes
 * effect at once. The Linear teams model instead loads a list through a coroutine, keeps the
 * selection locally and writes it on save. Wording, ordering and default choices come from the
 * `connectcard` rules.
 */
#include "Views/Main/Plenwick/PlenwickConnectCard/ConnectCardModels.h"

#include "Store/AppStore.h"
#include "Store/Assistant/AssistantStore.h"
#include "Store/Connections/Connections.h"
#include "Store/Events/CalendarEvents.h"
#include "Store/Integrations/Integrations.h"
#include "Support/AsyncDetach.h"
#include "Support/Kit/Integration.h"
#include "Support/Logging.h"
#include "Views/Calendar/CalendarView/Haptics.h"
#include "Views/Onboarding/Steps/OnboardingLinearSetupModel.h"

using namespace Qt::StringLiterals;
namespace rules = connectcard;

// ---- the card ----------------------------------------------------------------------------------

PlenwickConnectCardModel::PlenwickConnectCardModel(QObject* parent)
    : QObject(parent), m_accountRows(new ConnectCardRows(this)) {}

PlenwickConnectCardModel::~PlenwickConnectCardModel() = default;

// Moves the subscriptions to the new store before reading it. A null store is allowed: refresh()
// then falls back to no accounts, not waiting and the Idle phase.
void PlenwickConnectCardModel::setStore(AppStore* store) {
    if (store == m_store) return;
    m_store = store;
    watch();
    emit inputsChanged();
    refresh();
}

void PlenwickConnectCardModel::setCard(const QVariant& card) {
    m_cardValue = card;
    const QVariantMap map = card.toMap();
    // An unknown service name leaves the service as it was, Google on a fresh card.
    if (const auto service = json::fromRawValue<Service>(map.value(u"service"_s).toString())) m_service = *service;
    const QVariant reason = map.value(u"reason"_s);
    // Keeps a missing or null reason apart from a reason that is there but empty.
    m_reason = reason.isValid() && !reason.isNull() ? std::optional<QString>(reason.toString()) : std::nullopt;
    emit inputsChanged();
    refresh();
}

void PlenwickConnectCardModel::setMessageID(const QString& id) {
    if (id == m_messageID) return;
    m_messageID = id;
    emit inputsChanged();
    refresh();
}

QString PlenwickConnectCardModel::serviceName() const { return QString(json::rawValue(m_service)); }

void PlenwickConnectCardModel::watch() {
    // The old connections go first; otherwise a replaced store would go on refreshing this card.
    for (const QMetaObject::Connection& c : std::as_const(m_watches)) disconnect(c);
    m_watches.clear();
    if (!m_store) return;
    const auto moved = [this] { refresh(); };
    m_watches << connect(m_store, &AppStore::accountsChanged, this, moved)
              << connect(m_store, &AppStore::slackConnectionsChanged, this, moved)
              << connect(m_store, &AppStore::linearConnectionsChanged, this, moved)
              << connect(m_store, &AppStore::githubConnectionsChanged, this, moved)
              << connect(m_store, &AppStore::connectingChanged, this, moved);
    if (AssistantStore* assistant = m_store->assistantPart())
        m_watches << connect(assistant->chat(), &AssistantChat::messagesChanged, this, moved)
                  << connect(assistant->connects(), &AssistantConnectCards::cardsChanged, this, moved);
}

// Works everything out in locals, compares it with the members and only then stores it, so
// repeated or unrelated signals cost no view update.
void PlenwickConnectCardModel::refresh() {
    QList<Account> accounts;
    bool waiting = false;
    bool newest = false;
    Phase phase;
    if (m_store) {
        accounts =
            rules::accounts(m_service, rules::Sources{m_store->accounts(), m_store->slackConnections(),
                                                      m_store->linearConnections(), m_store->githubConnections()});
        // Waiting depends on the running flow alone, so older cards of the service show it too,
        // unlike the phase below.
        waiting = m_store->connecting() == rules::flowOf(m_service);
        if (const AssistantStore* assistant = m_store->assistantPart()) {
            newest = rules::isNewestCard(assistant->chat()->messages(), m_service, m_messageID);
            const auto it = assistant->connects()->cards().constFind(m_service);
            // Card states are kept per service, not per message. Without the newest-card test, two
            // cards of one service in the same chat would both show the outcome. A state that is
            // neither Connected nor Note leaves the phase Idle.
            if (newest && it != assistant->connects()->cards().cend()) {
                using State = AssistantConnectCards::State;
                if (const auto* connected = std::get_if<State::Connected>(&it->phase))
                    phase = Phase{ConnectPhase::Connected, connected->id, connected->isNew, {}, false};
                else if (const auto* note = std::get_if<State::Note>(&it->phase))
                    phase = Phase{ConnectPhase::Note, {}, false, note->text, note->isError};
            }
        }
    }
    if (accounts == m_accounts && waiting == m_isWaiting && newest == m_isNewest && phase == m_phase) return;
    // The rows are replaced only when the accounts themselves changed, so a new phase or waiting
    // flag leaves the list alone. They are built before `accounts` is moved from below.
    if (accounts != m_accounts) {
        QList<KeyedListModel::Row> rows;
        for (const Account& a : accounts)
            rows << KeyedListModel::Row{
                a.id, QVariant::fromValue(ConnectAccountRow{a.id, a.name, a.needsReconnect, rules::accountHelp(a)})};
        m_accountRows->setRows(std::move(rows));
    }
    m_accounts = std::move(accounts);
    m_isWaiting = waiting;
    m_isNewest = newest;
    m_phase = std::move(phase);
    emit changed();
}

ConnectPhase::Phase PlenwickConnectCardModel::phase() const { return m_phase.kind; }
QString PlenwickConnectCardModel::noteText() const { return m_phase.note; }
bool PlenwickConnectCardModel::noteIsError() const { return m_phase.isError; }
bool PlenwickConnectCardModel::isConnected() const { return m_phase.kind == ConnectPhase::Connected; }

// For a service with a picker, an account that has just connected has its picker open without a
// click, and this wins over the account chosen by hand. It lasts until the phase leaves Connected.
QString PlenwickConnectCardModel::openID() const {
    if (isConnected() && rules::hasPicker(m_service)) return m_phase.id;
    return m_editing;
}

QString PlenwickConnectCardModel::title() const { return rules::title(m_service, !m_accounts.isEmpty()); }

QString PlenwickConnectCardModel::subtitle() const { return rules::subtitle(m_service, m_reason, m_accounts); }

// The order of the tests matters: a running flow offers Cancel even when accounts exist, and with
// accounts present an error note no longer brings up "Try again".
ConnectHeader::Button PlenwickConnectCardModel::headerButton() const {
    if (m_isWaiting) return ConnectHeader::Cancel;
    if (!m_accounts.isEmpty()) return ConnectHeader::NoButton;
    return m_phase.kind == ConnectPhase::Note && m_phase.isError ? ConnectHeader::TryAgain : ConnectHeader::Connect;
}

bool PlenwickConnectCardModel::anyNeedsReconnect() const {
    return std::any_of(m_accounts.cbegin(), m_accounts.cend(), [](const Account& a) { return a.needsReconnect; });
}

QString PlenwickConnectCardModel::integrationId() const { return rules::integration(m_service).id; }

// Readies the assistant store's card state for this service and closes a picker opened by hand.
// openID() reads `m_editing`, hence the signal.
void PlenwickConnectCardModel::arm() {
    if (!m_store) return;
    if (AssistantStore* assistant = m_store->assistantPart()) assistant->connects()->arm(m_service);
    if (!m_editing.isEmpty()) {
        m_editing.clear();
        emit changed();
    }
}

void PlenwickConnectCardModel::start() {
    if (!m_store) return;
    // Arming comes before the flow starts, so the card state is ready by the time the flow can
    // report.
    arm();
    Connections* connections = m_store->connectionsPart();
    if (!connections) return;
    switch (m_service) {
    case Service::google: connections->startGoogleConnect(); break;
    case Service::outlook: connections->startMicrosoftConnect(); break;
    case Service::slack: connections->startSlackConnect(); break;
    case Service::linear: connections->startLinearConnect(); break;
    case Service::github: connections->startGitHubConnect(); break;
    }
}

void PlenwickConnectCardModel::cancel() {
    if (m_store && m_store->connectionsPart()) m_store->connectionsPart()->cancelConnect();
}

void PlenwickConnectCardModel::reconnect(const QString& accountId) {
    if (!m_store) return;
    // Slack, Linear and GitHub have no flow for a single account here, so they run the ordinary
    // connect, which arms the card itself. Google and Outlook look up the account by email, which
    // serves as its id.
    if (m_service != Service::google && m_service != Service::outlook) {
        start();
        return;
    }
    arm();
    for (const GoogleAccount& a : m_store->accounts())
        if (a.email == accountId) {
            if (Connections* connections = m_store->connectionsPart()) connections->startGoogleReconnect(a);
            return;
        }
}

// Closes both kinds of open picker: the one chosen by hand here, and the one held open by the
// Connected phase through the assistant store. `m_phase` is not touched; it follows when the
// store's card state changes and refresh() runs.
void PlenwickConnectCardModel::settle() {
    if (!m_editing.isEmpty()) {
        m_editing.clear();
        emit changed();
    }
    if (m_store && m_store->assistantPart()) m_store->assistantPart()->connects()->settle(m_service);
}

void PlenwickConnectCardModel::togglePicker(const QString& accountId) {
    // A second press on the open account closes it. This has to go through settle(), since
    // clearing `m_editing` would not close a picker that the Connected phase opened.
    if (openID() == accountId) {
        settle();
        return;
    }
    m_editing = accountId;
    emit changed();
}

// True for the account that has just landed and was not there before; a reconnected account keeps
// its calendar choices.
bool PlenwickConnectCardModel::appliesDefaults(const QString& accountId) const {
    return isConnected() && m_phase.id == accountId && m_phase.isNew;
}

// Gives the note rules the context of the confirmation: whether the account is new and whether it
// has just connected. Any other account gets the default values.
rules::After PlenwickConnectCardModel::after(const QString& accountId) const {
    if (isConnected() && m_phase.id == accountId) return {m_phase.isNew, true};
    return {};
}

void PlenwickConnectCardModel::calendarsConfirmed(const QString& accountId, const QStringList& shown,
                                                  const QStringList& hidden) {
    if (!m_store) return;
    // The id stands in for the name if the account has left the list meanwhile.
    QString name = accountId;
    for (const Account& a : m_accounts)
        if (a.id == accountId) name = a.name;
    // The note is composed before settle(), because after() reads the Connected phase that
    // settling may end. Swapped, a new account could be reported like an old one.
    const QString note = rules::calendarsNote(m_service, after(accountId), name, shown, hidden);
    settle();
    if (AssistantStore* assistant = m_store->assistantPart())
        assistant->connects()->finish(
            rules::calendarsKey(m_service, accountId, m_store->clock().now().toSecsSinceEpoch()), note,
            {u"settings"_s});
}

void PlenwickConnectCardModel::teamsSaved(const QString& connectionId, const QStringList& names) {
    if (!m_store) return;
    // If the connection is gone from the store, a bare one with just its id still gives the rules
    // something to work on.
    LinearConnection connection;
    connection.id = connectionId;
    for (const LinearConnection& c : m_store->linearConnections())
        if (c.id == connectionId) connection = c;
    // Read before settle() for the same reason as in calendarsConfirmed().
    const QString note = rules::teamsNote(after(connectionId), connection, names);
    settle();
    if (AssistantStore* assistant = m_store->assistantPart())
        assistant->connects()->finish(rules::teamsKey(connectionId, names, m_store->clock().now().toSecsSinceEpoch()),
                                      note, {u"linearConnections"_s});
}

// ---- the calendars picker ----------------------------------------------------------------------

ConnectCalendarsModel::ConnectCalendarsModel(QObject* parent) : QObject(parent), m_rows(new ConnectCardRows(this)) {}

ConnectCalendarsModel::~ConnectCalendarsModel() = default;

void ConnectCalendarsModel::setStore(AppStore* store) {
    if (store == m_store) return;
    for (const QMetaObject::Connection& c : std::as_const(m_watches)) disconnect(c);
    m_watches.clear();
    m_store = store;
    // New calendars rebuild the list and may run the defaults; a settings change only redraws the
    // on and off states.
    if (m_store)
        m_watches << connect(m_store, &AppStore::calendarsChanged, this, &ConnectCalendarsModel::calendarsMoved)
                  << connect(m_store, &AppStore::settingsChanged, this, &ConnectCalendarsModel::refresh);
    emit inputsChanged();
    calendarsMoved();
}

void ConnectCalendarsModel::setCard(PlenwickConnectCardModel* card) {
    if (card == m_card) return;
    m_card = card;
    emit inputsChanged();
}

void ConnectCalendarsModel::setEmail(const QString& email) {
    if (email == m_email) return;
    m_email = email;
    emit inputsChanged();
    calendarsMoved();
}

// Only stores the flag. It is read when the picker is shown or when its calendar keys change.
void ConnectCalendarsModel::setAppliesDefaults(bool applies) {
    if (applies == m_appliesDefaults) return;
    m_appliesDefaults = applies;
    emit inputsChanged();
}

// Returned by reference because applyDefaults() adds to it. `m_card` becomes null when the card is
// destroyed, and the picker's own set takes over.
QSet<QString>& ConnectCalendarsModel::defaulted() { return m_card ? m_card->defaulted() : m_ownDefaulted; }

// The settings list the calendars that are off, so one not mentioned there is on, and without a
// store all of them are.
bool ConnectCalendarsModel::isOn(const GCalendar& calendar) const {
    return !m_store || !m_store->settings().disabledCalendarKeys.contains(calendar.key());
}

int ConnectCalendarsModel::onCount() const {
    return int(std::count_if(m_calendars.cbegin(), m_calendars.cend(), [this](const GCalendar& c) { return isOn(c); }));
}

void ConnectCalendarsModel::show() {
    // Stays set, so calendars that arrive after the picker appeared still get their defaults from
    // calendarsMoved().
    m_shown = true;
    applyDefaults();
}

void ConnectCalendarsModel::calendarsMoved() {
    QList<GCalendar> mine;
    if (m_store)
        for (const GCalendar& c : m_store->calendars())
            if (c.accountEmail == m_email) mine << c;
    m_calendars = rules::orderedCalendars(std::move(mine));
    QStringList keys;
    for (const GCalendar& c : m_calendars) keys << c.key();
    const bool keysMoved = keys != m_keys;
    // Stored before the defaults run: if their setCalendar() calls raise calendarsChanged again,
    // that pass finds the keys unchanged and does not start them anew.
    m_keys = keys;
    // The keys are compared, not the calendars, so a renamed calendar does not run the defaults
    // again, while an added one does.
    if (keysMoved && m_shown) applyDefaults();
    refresh();
}

void ConnectCalendarsModel::applyDefaults() {
    if (!m_appliesDefaults || !m_store) return;
    for (const QString& key : rules::defaultsToSwitchOff(m_calendars, defaulted())) {
        // Recorded before the switch, so a nested pass already sees the key as handled. It also
        // means that a calendar the user turns back on is not switched off again.
        defaulted().insert(key);
        m_store->setCalendar(key, false);
    }
}

void ConnectCalendarsModel::refresh() {
    QList<KeyedListModel::Row> rows;
    for (const GCalendar& c : m_calendars) {
        const bool on = isOn(c);
        QVariant palette;
        if (m_store && m_store->eventsPart()) palette = QVariant::fromValue(m_store->eventsPart()->palette(c.key()));
        // A calendar without a summary shows its id, and one the user cannot write to is marked as
        // shared.
        rows << KeyedListModel::Row{
            c.key(), QVariant::fromValue(ConnectCalendarRow{c.key(), c.summary.isEmpty() ? c.id : c.summary, on,
                                                            !rules::isWritable(c), palette,
                                                            c.summary + u", "_s + (on ? u"on"_s : u"off"_s)})};
    }
    m_rows->setRows(std::move(rows));
    emit changed();
}

void ConnectCalendarsModel::toggle(const QString& key) {
    if (!m_store) return;
    for (const GCalendar& c : m_calendars)
        if (c.key() == key) {
            Haptics::shared().perform(u"alignment"_s);
            // No row is changed here. The new state comes back through settingsChanged, which runs
            // refresh().
            m_store->setCalendar(key, !isOn(c));
            return;
        }
}

ConnectCalendarsChoice ConnectCalendarsModel::choice() const {
    ConnectCalendarsChoice choice;
    // The conditional picks the list itself, not a copy, so the name is appended straight to
    // `shown` or `hidden`, in picker order.
    for (const GCalendar& c : m_calendars) (isOn(c) ? choice.shown : choice.hidden) << c.summary;
    return choice;
}

// ---- the Linear teams picker -------------------------------------------------------------------

ConnectLinearTeamsModel::ConnectLinearTeamsModel(QObject* parent)
    : QObject(parent), m_rows(new ConnectCardRows(this)) {}

ConnectLinearTeamsModel::~ConnectLinearTeamsModel() = default;

void ConnectLinearTeamsModel::setStore(AppStore* store) {
    if (store == m_store) return;
    m_store = store;
    resolve();
    emit inputsChanged();
}

void ConnectLinearTeamsModel::setConnectionId(const QString& id) {
    if (id == m_connectionId) return;
    m_connectionId = id;
    resolve();
    emit inputsChanged();
}

// Takes a snapshot of the connection when the store or id is set; later store changes do not reach
// it. It is cleared first, so an unknown id leaves none, and load() and save() then do nothing.
void ConnectLinearTeamsModel::resolve() {
    m_connection.reset();
    if (m_store)
        for (const LinearConnection& c : m_store->linearConnections())
            if (c.id == m_connectionId) m_connection = c;
}

Integrations* ConnectLinearTeamsModel::part() const { return m_store ? m_store->integrationsPart() : nullptr; }

// The connection as the store has it now, found by the snapshot's id. None means it was removed
// since.
std::optional<LinearConnection> ConnectLinearTeamsModel::storeCopy() const {
    if (m_store && m_connection)
        for (const LinearConnection& c : m_store->linearConnections())
            if (c.id == m_connection->id) return c;
    return std::nullopt;
}

void ConnectLinearTeamsModel::load() {
    Integrations* integrations = part();
    if (!m_connection || !integrations) return;
    m_loading = true;
    m_failed = false;
    emit changed();
    async::detach(fetch(this, integrations, *m_connection), lcStore, u"Linear teams"_s);
}

// Static and given guarded pointers, because the picker or the store part can be destroyed while a
// request is pending; each is tested before use. The connection is passed by value so that the
// coroutine owns it across its suspensions.
QCoro::Task<> ConnectLinearTeamsModel::fetch(QPointer<ConnectLinearTeamsModel> self, QPointer<Integrations> part,
                                             LinearConnection connection) {
    const auto fail = [&self] {
        if (!self) return;
        self->m_loading = false;
        self->m_failed = true;
        emit self->changed();
    };
    std::optional<QList<LinearAPI::TeamInfo>> cached;
    if (part) cached = part->fetchCache().teams(connection.id);
    const OnboardingLinearSetupModel::Client client = OnboardingLinearSetupModel::client();
    std::optional<LinearAPI> api;
    try {
        auto made = LinearAPI::forConnection(
            connection, client.auth, client.endpoint.isEmpty() ? LinearAPI::defaultEndpoint() : client.endpoint);
        api = co_await std::move(made);
    } catch (...) {
    }
    // Without a usable client, cached teams are still shown and only an empty cache counts as a
    // failure. The workflow states are not read on this path.
    if (!api) {
        if (!cached) co_return fail();
        if (self) self->apply(*cached);
        co_return;
    }
    QList<LinearAPI::TeamInfo> teams;
    // A cache hit skips the team request and is used in its stored order. The client is made
    // anyway, as the states below may need it.
    if (cached) {
        teams = *cached;
    } else {
        try {
            auto fetched = api->myTeams();
            teams = co_await std::move(fetched);
        } catch (...) {
            co_return fail();
        }
        // Sorted before caching, so later readers get this order as well. The cache is filled even
        // if the picker has gone.
        SettingsFetchCache::sortTeams(teams);
        if (part) part->fetchCache().putTeams(connection.id, teams);
    }
    // The states are needed only to work out default columns, so other connections save a request.
    if (rules::needsDefaultColumns(connection)) {
        std::optional<QList<LinearAPI::StateInfo>> states;
        if (part) states = part->fetchCache().states(connection.id);
        if (!states) {
            try {
                auto fetched = api->workflowStates();
                states = co_await std::move(fetched);
                if (part) part->fetchCache().putStates(connection.id, *states);
            } catch (...) {
                // The list shows without them; a save then keeps every column.
            }
        }
        // Set before apply() makes the picker usable, so that a save can draw on them.
        if (states && self) self->m_states = *states;
    }
    if (self) self->apply(std::move(teams));
}

void ConnectLinearTeamsModel::apply(QList<LinearAPI::TeamInfo> teams) {
    m_teams = std::move(teams);
    // The selection starts over from the saved filter on every load, so ticks that were not saved
    // are dropped. The store's copy is handed over along with the snapshot, which may be older.
    m_selected = rules::initialTeams(storeCopy(), m_connection ? *m_connection : LinearConnection{}, m_teams);
    m_loading = false;
    refresh();
}

void ConnectLinearTeamsModel::refresh() {
    QList<KeyedListModel::Row> rows;
    for (const LinearAPI::TeamInfo& t : m_teams) {
        const bool on = m_selected.contains(t.id);
        rows << KeyedListModel::Row{
            t.id, QVariant::fromValue(ConnectTeamRow{t.id, t.name, t.key, on,
                                                     t.name + u", "_s + (on ? u"watching"_s : u"not watching"_s)})};
    }
    m_rows->setRows(std::move(rows));
    emit changed();
}

void ConnectLinearTeamsModel::toggle(const QString& teamId) {
    Haptics::shared().perform(u"alignment"_s);
    // remove() reports whether the id was there, so one call both tests and unticks.
    if (!m_selected.remove(teamId)) m_selected.insert(teamId);
    refresh();
}

void ConnectLinearTeamsModel::toggleAll() {
    // With 3 of 3 teams ticked this clears the selection; with 1 of 3 it ticks all three.
    if (m_selected.size() == m_teams.size()) {
        m_selected.clear();
    } else {
        // Cleared here too, so ids that are no longer in the list do not stay selected.
        m_selected.clear();
        for (const LinearAPI::TeamInfo& t : m_teams) m_selected.insert(t.id);
    }
    refresh();
}

void ConnectLinearTeamsModel::save() {
    Integrations* integrations = part();
    const std::optional<LinearConnection> copy = storeCopy();
    // An empty selection is not saved, and neither is a connection the store no longer has. The
    // plan starts from the store's current copy, not from the snapshot.
    if (!m_connection || !copy || !integrations || m_selected.isEmpty()) return;
    const rules::TeamsSave plan = rules::teamsSave(*copy, m_teams, m_selected, m_states);
    QVariantMap names;
    for (auto it = plan.names.cbegin(); it != plan.names.cend(); ++it) names.insert(it.key(), it.value());
    // An invalid QVariant stands for a plan without a list of ids.
    integrations->setLinearTeams(copy->id, plan.ids ? QVariant(*plan.ids) : QVariant(), names);
    // Two optionals are nested here. An empty outer one leaves the columns untouched; an empty
    // inner one writes an invalid QVariant; otherwise the list itself is written.
    if (plan.columns) integrations->setLinearStates(copy->id, *plan.columns ? QVariant(**plan.columns) : QVariant());
    // The nudge is cleared only if it is for this workspace, so another one's stays.
    if (integrations->linearTeamNudge() == copy->id) integrations->setLinearTeamNudge(std::nullopt);
    Haptics::shared().perform(u"alignment"_s);
    // Emitted last, so listeners run after the filter, columns and nudge have been handed to the
    // store.
    emit saved(plan.reported);
}
