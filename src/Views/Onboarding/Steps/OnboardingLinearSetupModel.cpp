/*
 * Feeds the Linear setup panel from two sources: the team and state lists, taken from the settings
 * fetch cache or fetched by a detached coroutine, and the store's current copy of the connection.
 * refresh() joins the two into chip rows. A tap passes through the setup rules to a setter on
 * Integrations and changes no chip here; the store's linearConnectionsChanged then leads to
 * connectionsMoved(), which rebuilds the chips and, if a filter changed, checks whether the setup
 * is complete. The store has to be set before load(), which does nothing without it.
 */
#include "Views/Onboarding/Steps/OnboardingLinearSetupModel.h"

#include "Store/AppStore.h"
#include "Store/Integrations/Integrations.h"
#include "Support/AsyncDetach.h"
#include "Support/Logging.h"
#include "Views/Calendar/CalendarView/Haptics.h"
#include "Views/Onboarding/Steps/LinearSetupRules.h"

using namespace Qt::StringLiterals;
namespace setuprules = onboarding::linearsetup;

namespace {

// One client for the whole process, built on first use. A change through useClient() reaches later
// fetches of every model, while a running fetch keeps the copy it was given.
OnboardingLinearSetupModel::Client& sharedClient() {
    static OnboardingLinearSetupModel::Client client;
    return client;
}

}  // namespace

void OnboardingLinearSetupModel::useClient(Client client) { sharedClient() = std::move(client); }

OnboardingLinearSetupModel::Client OnboardingLinearSetupModel::client() { return sharedClient(); }

OnboardingLinearSetupModel::OnboardingLinearSetupModel(QObject* parent)
    : QObject(parent), m_teamRows(new OnboardingRows(this)), m_columnRows(new OnboardingRows(this)) {}

OnboardingLinearSetupModel::~OnboardingLinearSetupModel() = default;

void OnboardingLinearSetupModel::setStore(AppStore* store) {
    if (store == m_store) return;
    disconnect(m_connectionsWatch);
    m_store = store;
    if (m_store)
        m_connectionsWatch =
            connect(m_store, &AppStore::linearConnectionsChanged, this, &OnboardingLinearSetupModel::connectionsMoved);
    // Setting the same id again takes the connection and its filters from the new store. The
    // argument then refers to m_connection.id itself, which holds because the copy assigned in the
    // loop has an equal id.
    setConnectionId(m_connection.id);
}

void OnboardingLinearSetupModel::setConnectionId(const QString& id) {
    if (m_store)
        for (const LinearConnection& c : m_store->linearConnections())
            if (c.id == id) m_connection = c;
    // Kept even when the store has no such connection, so live() can find it once the store does.
    m_connection.id = id;
    // The baseline for connectionsMoved(): opening the panel on a connection whose filters are
    // already chosen does not count as a change and so does not finish the setup.
    m_teamFilter = live().teamFilter;
    m_stateFilter = live().stateFilter;
    emit storeChanged();
    refresh();
}

Integrations* OnboardingLinearSetupModel::part() const { return m_store ? m_store->integrationsPart() : nullptr; }

LinearConnection OnboardingLinearSetupModel::live() const {
    if (m_store)
        for (const LinearConnection& c : m_store->linearConnections())
            if (c.id == m_connection.id) return c;
    return m_connection;
}

QStringList OnboardingLinearSetupModel::visibleStates() const {
    return setuprules::visibleStates(live().teamFilter, m_states);
}

void OnboardingLinearSetupModel::refresh() {
    const LinearConnection connection = live();
    QList<KeyedListModel::Row> teams;
    for (const LinearAPI::TeamInfo& t : m_teams)
        teams << KeyedListModel::Row{
            t.id, QVariant::fromValue(SetupTeamChip{t.id, t.name, t.key, setuprules::includesTeam(connection, t.id)})};
    m_teamRows->setRows(std::move(teams));
    QList<KeyedListModel::Row> columns;
    // The name can serve as the row key because the rules offer each column name once.
    for (const QString& name : visibleStates())
        columns << KeyedListModel::Row{
            name, QVariant::fromValue(SetupColumnChip{name, setuprules::includesState(connection, name)})};
    m_columnRows->setRows(std::move(columns));
    emit changed();
}

QString OnboardingLinearSetupModel::teamsPlaceholder() const {
    return m_loading ? u"Loading teams\u2026"_s : u"No teams came back for this workspace."_s;
}

QString OnboardingLinearSetupModel::columnsPlaceholder() const {
    return m_loading ? u"Loading columns\u2026"_s : u"No columns came back for this workspace."_s;
}

// Held back while no team is loaded, when teamsPlaceholder() has the text for the empty list.
QString OnboardingLinearSetupModel::teamsNote() const {
    return m_teams.isEmpty() ? QString() : setuprules::noTeamsNote(live());
}

QString OnboardingLinearSetupModel::columnsNote() const {
    return visibleStates().isEmpty() ? QString() : setuprules::noColumnsNote(live());
}

QString OnboardingLinearSetupModel::completeText() const { return setuprules::completeText(live().onComplete); }

QVariantList OnboardingLinearSetupModel::completeChoices() const {
    const LinearCompleteAction current = live().onComplete;
    QVariantList out;
    for (LinearCompleteAction action : json::allCases<LinearCompleteAction>())
        out << QVariant::fromValue(
            SetupCompleteChoice{json::rawValue(action), setuprules::completeText(action), action == current});
    return out;
}

void OnboardingLinearSetupModel::load() {
    Integrations* integrations = part();
    if (!integrations) return;
    SettingsFetchCache& cache = integrations->fetchCache();
    // An empty cached list counts as lacking and is asked for again. With three cached teams and
    // no states, only the states are fetched.
    if (auto teams = cache.teams(m_connection.id)) m_teams = *teams;
    if (auto states = cache.states(m_connection.id)) m_states = *states;
    if (!m_teams.isEmpty() && !m_states.isEmpty()) {
        setLoading(false);
        refresh();
        return;
    }
    // Set before refresh(), which sends the signal for it and already shows whichever list the
    // cache had.
    setLoading(true);
    refresh();
    async::detach(fetch(this, integrations, live(), m_teams.isEmpty(), m_states.isEmpty(), sharedClient()), lcStore,
                  u"Linear teams and columns"_s);
}

// Static, with its arguments by value, because it may outlive the panel: references would dangle
// across a co_await. Both pointers are checked again after each wait.
QCoro::Task<> OnboardingLinearSetupModel::fetch(QPointer<OnboardingLinearSetupModel> self, QPointer<Integrations> part,
                                                LinearConnection connection, bool teams, bool states, Client client) {
    std::optional<LinearAPI> api;
    try {
        auto made = LinearAPI::forConnection(
            connection, client.auth, client.endpoint.isEmpty() ? LinearAPI::defaultEndpoint() : client.endpoint);
        api = co_await std::move(made);
    } catch (...) {
        // No credential for the workspace: nothing to fetch.
    }
    // Each list has its own try block, so a failed team request still lets the states arrive.
    if (api && teams) {
        try {
            auto fetched = api->myTeams();
            QList<LinearAPI::TeamInfo> list = co_await std::move(fetched);
            // Sorted before it is cached, so a later load() gets the teams in the same order.
            SettingsFetchCache::sortTeams(list);
            // A panel that has gone still leaves the list for the next one.
            if (part) part->fetchCache().putTeams(connection.id, list);
            if (self) self->m_teams = list;
        } catch (...) {
        }
    }
    if (api && states) {
        try {
            auto fetched = api->workflowStates();
            const QList<LinearAPI::StateInfo> list = co_await std::move(fetched);
            if (part) part->fetchCache().putStates(connection.id, list);
            if (self) self->m_states = list;
        } catch (...) {
        }
    }
    // Reached after failures too. Loading then ends and an empty list changes its placeholder from
    // the loading text to the one saying nothing came back.
    if (!self) co_return;
    self->setLoading(false);
    self->refresh();
}

void OnboardingLinearSetupModel::toggleTeam(const QString& id) {
    Integrations* integrations = part();
    if (!integrations) return;
    const LinearConnection connection = live();
    // Asks for the opposite of the live state, not of what the chip last showed.
    const std::optional<setuprules::TeamChoice> choice =
        setuprules::setTeam(connection, m_teams, id, !setuprules::includesTeam(connection, id));
    if (!choice) return;
    Haptics::shared().perform(u"alignment"_s);
    QVariantMap names;
    for (auto it = choice->names.cbegin(); it != choice->names.cend(); ++it) names.insert(it.key(), it.value());
    // An invalid QVariant stands for every team and differs from an empty list, which is no team.
    // With A and B loaded and only A chosen, tapping B completes the set, so ids is none and the
    // invalid value is sent.
    integrations->setLinearTeams(live().id, choice->ids ? QVariant(*choice->ids) : QVariant(), names);
}

void OnboardingLinearSetupModel::toggleColumn(const QString& name) {
    Integrations* integrations = part();
    if (!integrations) return;
    const LinearConnection connection = live();
    const auto choice =
        setuprules::setState(connection, visibleStates(), name, !setuprules::includesState(connection, name));
    // Two levels of optional: the outer one empty means nothing changed, the inner one empty means
    // every column is chosen.
    if (!choice) return;
    Haptics::shared().perform(u"alignment"_s);
    integrations->setLinearStates(live().id, *choice ? QVariant(**choice) : QVariant());
}

void OnboardingLinearSetupModel::choose(const QString& completeAction) {
    Integrations* integrations = part();
    // Takes the raw values that completeChoices() hands out; other text gives no action and is
    // ignored.
    const std::optional<LinearCompleteAction> action = json::fromRawValue<LinearCompleteAction>(completeAction);
    if (!integrations || !action) return;
    integrations->setLinearCompleteAction(live().id, *action);
}

void OnboardingLinearSetupModel::connectionsMoved() {
    const LinearConnection connection = live();
    const bool filtersMoved = connection.teamFilter != m_teamFilter || connection.stateFilter != m_stateFilter;
    // Stored before finishIfAnswered(), so if finishing makes the store signal again, the nested
    // call sees no filter change and does not finish twice.
    m_teamFilter = connection.teamFilter;
    m_stateFilter = connection.stateFilter;
    refresh();
    if (filtersMoved) finishIfAnswered();
}

void OnboardingLinearSetupModel::finishIfAnswered() {
    Integrations* integrations = part();
    if (!integrations) return;
    const LinearConnection connection = live();
    if (setuprules::finishes(integrations->linearTeamNudge(), connection))
        integrations->finishLinearSetup(connection.id);
}

// Sends no signal, so each caller follows it with refresh().
void OnboardingLinearSetupModel::setLoading(bool loading) { m_loading = loading; }
