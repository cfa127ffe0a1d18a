/*
 * Turns the store's connection lists into values the settings pages bind to, and passes each
 * control press on to the store's parts. Once a store is set, its signals run refresh(), where a
 * card copies its own connection out by id and emits changed, so that the getters are read again
 * from the copy. An edit goes to Integrations and shows here only when a store signal brings it
 * back. Team, column and repository lists come separately through load(), from a shared cache or
 * from a coroutine that holds weak pointers, because card and store may be gone when it resumes.
 * Store and connection id must be set before load(), which otherwise returns at once.
 */
#include "Views/Settings/Integrations/ToolCardModels.h"

#include "Support/Kit/Integration.h"

#include "Store/AppStore.h"
#include "Store/Connections/Connections.h"
#include "Store/Integrations/Integrations.h"
#include "Support/AsyncDetach.h"
#include "Support/Kit/Integration.h"
#include "Support/Logging.h"

#include <QRandomGenerator>
#include <QTimer>

using namespace Qt::StringLiterals;
namespace rules = integrationRules;

namespace toolcards {

// Returns a copy of the first entry with this id, or nullopt. The cards keep that copy rather than
// a pointer into the store's list, so a list that is replaced cannot leave them dangling, but the
// copy is only as new as the last refresh().
template <class C>
std::optional<C> find(const QList<C>& list, const QString& id) {
    for (const C& c : list)
        if (c.id == id) return c;
    return std::nullopt;
}

// Shapes one section from a count that may be missing. A count of 2 of 5 gives selected 2 and
// noneSelected false; 0 of 5 gives selected 0 and noneSelected true; no count also gives selected
// 0 but leaves noneSelected false, so hasCount is what tells "none chosen" from "not known".
// emptyText is filled even when there are chips.
ToolScopeSection scopeSection(const std::optional<rules::ScopeCount>& count, QVariantList chips, bool loading,
                              const QString& loadingText, const QString& noneText, bool allOn, bool noneOn,
                              bool attention) {
    return {
        .chips = chips,
        .hasCount = count.has_value(),
        .countText = count ? rules::scopeCountText(count->selected, count->total) : QString(),
        .selected = count ? count->selected : 0,
        .noneSelected = count && count->selected == 0,
        .loading = loading,
        .emptyText = loading ? loadingText : noneText,
        .allOn = allOn,
        .noneOn = noneOn,
        .attention = attention,
    };
}

// An unknown or empty tool has no flow, which waiting() has to test for itself before it compares.
std::optional<ConnectFlow> flowOf(const QString& tool) {
    if (tool == u"linear"_s) return ConnectFlow::linear;
    if (tool == u"slack"_s) return ConnectFlow::slack;
    if (tool == u"github"_s) return ConnectFlow::github;
    return std::nullopt;
}

}  // namespace toolcards

using toolcards::find;

// ---- the base -------------------------------------------------------------------------------

ToolModelBase::ToolModelBase(QObject* parent) : QObject(parent) {}
ToolModelBase::~ToolModelBase() = default;

AppStore* ToolModelBase::store() const { return m_store; }

// The old store's connections are cut before the new one is watched; otherwise a store that is
// still alive elsewhere would keep refreshing this model. A null store is allowed and leaves the
// model with nothing to show. storeChanged goes out before refresh(), so a handler of it still
// sees the derived values of the previous store.
void ToolModelBase::setStore(AppStore* store) {
    if (store == m_store) return;
    for (const QMetaObject::Connection& c : std::as_const(m_connections)) disconnect(c);
    m_connections.clear();
    m_store = store;
    if (m_store) watch(*m_store);
    emit storeChanged();
    refresh();
}

// Every signal leads to the same full refresh(), so a getter that starts to read another piece of
// store state needs that state's signal added here, or its value goes stale on screen. The
// connections are kept in m_connections for setStore() to cut, and having this model as context
// ends them when it is destroyed.
void ToolModelBase::watch(AppStore& store) {
    const auto again = [this] { refresh(); };
    // The braced list deduces a single pointer type, so it holds only signals with the same
    // signature. One with other parameters needs a connect of its own.
    for (auto signal :
         {&AppStore::tasksChanged, &AppStore::slackConnectionsChanged, &AppStore::linearConnectionsChanged,
          &AppStore::githubConnectionsChanged, &AppStore::dismissedLinearIssuesChanged,
          &AppStore::dismissedSlackMessagesChanged, &AppStore::dismissedGitHubItemsChanged, &AppStore::nowChanged,
          &AppStore::isSigningInChanged, &AppStore::connectingChanged, &AppStore::lastErrorChanged})
        m_connections << QObject::connect(&store, signal, this, again);
    // Sync progress, the setup nudge and the finished flag live on the Integrations part, which
    // has signals of its own.
    Integrations* part = store.integrationsPart();
    for (auto signal : {&Integrations::isSyncingSlackChanged, &Integrations::isSyncingLinearChanged,
                        &Integrations::isSyncingGitHubChanged, &Integrations::linearTeamNudgeChanged,
                        &Integrations::linearSetupJustFinishedChanged})
        m_connections << QObject::connect(part, signal, this, again);
}

// ---- a provider page ---------------------------------------------------------------------------

ToolPageModel::ToolPageModel(QObject* parent) : ToolModelBase(parent) {}

// The page holds no copy of a connection, so changed alone is enough: ids(), waiting() and
// connectRow() work from m_tool and the store on each read.
void ToolPageModel::setTool(const QString& tool) {
    if (tool == m_tool) return;
    m_tool = tool;
    emit changed();
}

// Keeps the first place of an id that occurs twice: a, b, a gives a, b. A repeated id would make
// two cards that both show the first entry, since find() stops there. Without a store or with an
// unknown tool the list is empty, which also makes isFirst() true.
QStringList ToolPageModel::ids() const {
    QStringList out;
    if (!m_store) return out;
    const auto add = [&](const auto& list) {
        for (const auto& c : list)
            if (!out.contains(c.id)) out << c.id;
    };
    if (m_tool == u"linear"_s) add(m_store->linearConnections());
    if (m_tool == u"slack"_s) add(m_store->slackConnections());
    if (m_tool == u"github"_s) add(m_store->githubConnections());
    return out;
}

bool ToolPageModel::waiting() const {
    const auto flow = toolcards::flowOf(m_tool);
    // The flow must be tested before the comparison, because two empty optionals compare equal and
    // a page without a known tool would then count as waiting.
    return m_store && flow && m_store->connecting() == flow;
}

// An unknown tool gives the default row, whose shape is Unknown. The rules choose the wording and
// the shape; this maps their shape to the enum QML can read, with whatever is neither first nor
// waiting becoming the add button.
ToolConnectRow ToolPageModel::connectRow() const {
    const std::optional<kit::Integration> integration = kit::Integration::byId(m_tool);
    if (!integration) return {};
    const QString unit = m_tool == u"github"_s ? u"account"_s : u"workspace"_s;
    const rules::ConnectRowFace face =
        rules::connectRow(integration->name, integration->blurb, unit, isFirst(), waiting());
    const ConnectRowShape::Shape shape = face.shape == rules::ConnectRowFace::Shape::first ? ConnectRowShape::First
                                         : face.shape == rules::ConnectRowFace::Shape::waiting
                                             ? ConnectRowShape::Waiting
                                             : ConnectRowShape::AddButton;
    return {.shape = shape, .title = face.title, .detail = face.detail, .waiting = waiting()};
}

bool ToolPageModel::isSigningIn() const { return m_store && m_store->isSigningIn(); }

QString ToolPageModel::lastError() const { return m_store ? m_store->lastError().value_or(QString()) : QString(); }

// Does nothing while a sign-in is running, so a second press cannot start another flow beside it.
// This method hides QObject::connect inside the class, so a signal connection made here has to be
// written with the QObject:: prefix.
void ToolPageModel::connect() {
    if (!m_store || m_store->isSigningIn()) return;
    Connections& flows = *m_store->connectionsPart();
    if (m_tool == u"linear"_s) flows.startLinearConnect();
    if (m_tool == u"slack"_s) flows.startSlackConnect();
    if (m_tool == u"github"_s) flows.startGitHubConnect();
}

void ToolPageModel::cancelConnect() {
    if (m_store) m_store->cancelConnect();
}

// Blank input, spaces included, is refused, and so is any token while a sign-in runs.
// connectWithToken() tests this again itself, so it does not depend on the button being disabled.
bool ToolPageModel::tokenUsable(const QString& token) const { return !token.trimmed().isEmpty() && !isSigningIn(); }

void ToolPageModel::connectWithToken(const QString& token) {
    if (!m_store || !tokenUsable(token)) return;
    m_tokenStatus = u"Checking the token…"_s;
    emit changed();
    // Page and store travel as weak pointers and as parameters of the lambda, not as captures. A
    // coroutine keeps its parameters in its own frame, while captures would die with the temporary
    // lambda at the end of this statement, before the coroutine resumes.
    const QPointer<ToolPageModel> self(this);
    const QPointer<AppStore> store(m_store);
    // The token is never logged: it only travels to Slack and the keyring.
    async::detach(
        [](QPointer<ToolPageModel> self, QPointer<AppStore> store, QString token) -> QCoro::Task<> {
            co_await store->integrationsPart()->addSlackConnection(token);
            // The page may have been closed or the store destroyed during the wait, so both are
            // tested before either is touched again.
            if (!self || !store) co_return;
            // The outcome is read from the store's lastError: none means the token was taken. On
            // failure the status is emptied, and the page's lastError carries the message in its
            // place.
            const bool connected = !store->lastError();
            self->m_tokenStatus = connected ? u"Connected."_s : QString();
            emit self->changed();
            emit self->tokenChecked(connected);
        }(self, store, token),
        lcStore, u"Slack token"_s);
}

// ---- a connection card ------------------------------------------------------------------------

void ConnectionCardModel::setConnectionID(const QString& id) {
    if (id == m_id) return;
    m_id = id;
    refresh();
}

// ---- a Linear card ------------------------------------------------------------------------------

LinearCardModel::LinearCardModel(QObject* parent) : ConnectionCardModel(parent) {}

// An id that is no longer in the store empties m_connection; exists() then turns false and the
// getters fall back to their defaults. The getters that also need the store test both, because the
// QPointer clears itself when the store is destroyed while the copied connection stays.
void LinearCardModel::refresh() {
    m_connection = m_store ? find(m_store->linearConnections(), m_id) : std::nullopt;
    emit changed();
}

QString LinearCardModel::name() const { return m_connection ? rules::linearName(*m_connection) : QString(); }

QString LinearCardModel::subtitle() const {
    if (!m_connection || !m_store) return {};
    return rules::linearSubtitle(*m_connection, rules::linearTaskCount(*m_connection, m_store->tasks()));
}

rules::HeadFace LinearCardModel::head() const {
    if (!m_connection || !m_store) return {};
    const LinearConnection& c = *m_connection;
    // The syncing flag belongs to the whole Linear integration, not to this id, so the cards of
    // several workspaces are handed the same value. now() is passed in, and nowChanged in watch()
    // is what keeps anything worked out from it current.
    return rules::head({u"Linear"_s, c.isEnabled, c.needsReauth, c.lastErrorText, c.lastSync,
                        m_store->integrationsPart()->isSyncingLinear(), c.usesOAuth},
                       m_store->now(), m_store->isSigningIn());
}

int LinearCardModel::hiddenCount() const {
    return m_store && m_connection ? rules::hiddenCount(m_store->dismissedLinearIssues(), m_id) : 0;
}
QString LinearCardModel::hiddenTitle() const { return rules::hiddenTitle(hiddenCount(), u"issue"_s); }

bool LinearCardModel::nudged() const {
    return m_store && m_connection && m_store->integrationsPart()->linearTeamNudge() == m_id;
}
bool LinearCardModel::justFinished() const {
    return m_store && m_connection && m_store->integrationsPart()->linearSetupJustFinished() == m_id;
}

QString LinearCardModel::onComplete() const {
    // Without a connection this is a real choice rather than an empty string, so the control bound
    // to it still has a value to select.
    if (!m_connection) return u"nothing"_s;
    return json::rawValue(m_connection->onComplete);
}

ToolScopeSection LinearCardModel::teams() const {
    if (!m_connection) return {};
    const LinearConnection& c = *m_connection;
    QVariantList chips;
    // With the filter on "all" each chip is on whatever the id list holds; otherwise a chip is on
    // only if its id is listed. With teams a, b, c and ids holding only b, one chip of three is
    // on.
    const bool all = c.teamFilter.kind == LinearSelection::Kind::all;
    for (const LinearAPI::TeamInfo& t : m_teams)
        chips << QVariant::fromValue(
            ToolScopeChip{.id = t.id, .title = t.name, .tip = t.key, .on = all || c.teamFilter.ids.contains(t.id)});
    // An empty selection asks for attention only outside the setup: while the card is nudged,
    // choosing teams is already the step on screen.
    return toolcards::scopeSection(rules::teamCount(c, m_teams), chips, m_loadingTeams, u"Loading teams…"_s,
                                   u"No teams came back for this workspace."_s, rules::allTeamsSelected(c, m_teams),
                                   rules::isEmptyOnly(c.teamFilter), rules::isEmptyOnly(c.teamFilter) && !nudged());
}

ToolScopeSection LinearCardModel::columns() const {
    if (!m_connection) return {};
    const LinearConnection& c = *m_connection;
    // Chips, count and the all-on test share this one list, so a state that visibleStates() leaves
    // out cannot be counted without having a chip. Columns are known by name, so the name also
    // serves as the chip's id.
    const QStringList visible = rules::visibleStates(c, m_states);
    QVariantList chips;
    const bool all = c.stateFilter.kind == LinearSelection::Kind::all;
    for (const QString& name : visible)
        chips << QVariant::fromValue(
            ToolScopeChip{.id = name, .title = name, .tip = QString(), .on = all || c.stateFilter.ids.contains(name)});
    return toolcards::scopeSection(rules::stateCount(c, visible), chips, m_loadingStates, u"Loading columns…"_s,
                                   u"No columns came back for this workspace."_s, rules::allStatesOn(c, visible),
                                   rules::isEmptyOnly(c.stateFilter), false);
}

LinearSetupProgress LinearCardModel::steps() const {
    if (!m_connection) return {};
    const rules::SetupSteps s = rules::setupSteps(*m_connection);
    return {.teamsDone = s.teamsDone,
            .columnsUnlocked = s.columnsUnlocked,
            .columnsDone = s.columnsDone,
            .completionUnlocked = s.completionUnlocked};
}

void LinearCardModel::setLists(QList<LinearAPI::TeamInfo> teams, QList<LinearAPI::StateInfo> states) {
    m_teams = std::move(teams);
    m_states = std::move(states);
    emit changed();
}

// The two lists are handled apart, so one can come from the cache while the other is fetched. The
// single changed at the end covers both results as well as the loading flags.
void LinearCardModel::load() {
    if (!m_store || !m_connection) return;
    SettingsFetchCache& cache = m_store->integrationsPart()->fetchCache();
    if (const auto cached = cache.teams(m_id)) {
        m_teams = *cached;
    } else {
        // The flag is set before the coroutine starts. QCoro tasks run at once up to their first
        // suspension, and one that finished straight away would clear the flag before it was set,
        // leaving the section loading for good.
        m_loadingTeams = true;
        async::detach(fetchTeams(), lcStore, u"Linear teams"_s);
    }
    if (const auto cached = cache.states(m_id)) {
        m_states = *cached;
    } else {
        m_loadingStates = true;
        async::detach(fetchStates(), lcStore, u"Linear states"_s);
    }
    emit changed();
}

QCoro::Task<> LinearCardModel::fetchTeams() {
    const QPointer<LinearCardModel> self(this);
    const QPointer<AppStore> store(m_store);
    // Copied before the first co_await: refresh() can replace or empty m_connection while the
    // request runs.
    const LinearConnection connection = *m_connection;
    std::optional<QList<LinearAPI::TeamInfo>> fetched;
    try {
        const LinearAPI api = co_await LinearAPI::forConnection(connection);
        fetched = co_await api.myTeams();
    } catch (...) {
        // Not shown: the section says no teams came back, and the next visit asks again.
    }
    // The cache is filled even when the card is gone, so the next visit can use the answer. It is
    // stored under the id the request was made for, not m_id, which may have changed meanwhile.
    // Sorting comes first so that cache and card hold the same order.
    if (fetched && store) {
        SettingsFetchCache::sortTeams(*fetched);
        store->integrationsPart()->fetchCache().putTeams(connection.id, *fetched);
    }
    if (!self) co_return;
    // A failed fetch leaves the earlier list in place, but the loading flag is cleared either way,
    // or the section would go on saying it is loading.
    if (fetched) self->m_teams = *fetched;
    self->m_loadingTeams = false;
    emit self->changed();
}

// Same course as fetchTeams(), except that the states are cached in the order they came.
QCoro::Task<> LinearCardModel::fetchStates() {
    const QPointer<LinearCardModel> self(this);
    const QPointer<AppStore> store(m_store);
    const LinearConnection connection = *m_connection;
    std::optional<QList<LinearAPI::StateInfo>> fetched;
    try {
        const LinearAPI api = co_await LinearAPI::forConnection(connection);
        fetched = co_await api.workflowStates();
    } catch (...) {
    }
    if (fetched && store) store->integrationsPart()->fetchCache().putStates(connection.id, *fetched);
    if (!self) co_return;
    if (fetched) self->m_states = *fetched;
    self->m_loadingStates = false;
    emit self->changed();
}

// nullopt means all teams and an empty list means none, and the two must stay apart: the first is
// sent as an invalid QVariant, the second as a valid one holding an empty list. The names of the
// chosen teams go along, looked up from the connection and the fetched list.
void LinearCardModel::setTeams(const std::optional<QStringList>& ids) {
    if (!m_store || !m_connection) return;
    const QVariantMap names = ids ? rules::teamNames(*m_connection, m_teams, *ids) : QVariantMap();
    m_store->integrationsPart()->setLinearTeams(m_id, ids ? QVariant(*ids) : QVariant(), names);
}

void LinearCardModel::setColumns(const std::optional<QStringList>& names) {
    if (!m_store || !m_connection) return;
    m_store->integrationsPart()->setLinearStates(m_id, names ? QVariant(*names) : QVariant());
}

// Works out the chip's present state by the same test as teams() and asks the rules for the
// opposite. With a and b listed, pressing b finds it on and calls setTeam with false; under "all"
// any chip counts as on, so a press turns it off. The rules may answer that no call is due, and
// then the store is left alone.
void LinearCardModel::toggleTeam(const QString& id) {
    if (!m_connection) return;
    const LinearConnection& c = *m_connection;
    const bool on = c.teamFilter.kind == LinearSelection::Kind::all || c.teamFilter.ids.contains(id);
    const rules::SelectionChange change = rules::setTeam(c, m_teams, id, !on);
    if (change.call) setTeams(change.ids);
}

void LinearCardModel::selectAllTeams() { setTeams(std::nullopt); }
void LinearCardModel::selectNoTeams() { setTeams(QStringList()); }

// The rules get the visible states rather than the raw list, so that the change is worked out over
// the columns the user can see.
void LinearCardModel::toggleColumn(const QString& name) {
    if (!m_connection) return;
    const LinearConnection& c = *m_connection;
    const bool on = c.stateFilter.kind == LinearSelection::Kind::all || c.stateFilter.ids.contains(name);
    const rules::SelectionChange change = rules::setState(c, rules::visibleStates(c, m_states), name, !on);
    if (change.call) setColumns(change.ids);
}

void LinearCardModel::selectAllColumns() { setColumns(std::nullopt); }
void LinearCardModel::selectNoColumns() { setColumns(QStringList()); }

// The switch is stored before the sync starts, so that the sync works with the new scope.
void LinearCardModel::setOnlyMine(bool onlyMine) {
    if (!m_store || !m_connection) return;
    Integrations& part = *m_store->integrationsPart();
    part.setLinearOnlyMine(m_id, onlyMine);
    async::detach(part.syncLinear(m_id, true), lcStore, u"Linear sync"_s);
}

// Reverse of onComplete(): text that is not a raw value of the enum is dropped and the stored
// action stays.
void LinearCardModel::setCompleteAction(const QString& action) {
    if (!m_store || !m_connection) return;
    const std::optional<LinearCompleteAction> a = json::fromRawValue<LinearCompleteAction>(action);
    if (a) m_store->integrationsPart()->setLinearCompleteAction(m_id, *a);
}

void LinearCardModel::setEnabled(bool enabled) {
    if (m_store) m_store->integrationsPart()->setLinearConnectionEnabled(m_id, enabled);
}

void LinearCardModel::syncNow() {
    if (m_store && m_connection)
        async::detach(m_store->integrationsPart()->syncLinear(m_id, true), lcStore, u"Linear sync"_s);
}

// Only for a connection made through OAuth. It goes through the same flow as adding a workspace,
// so it too waits until no other sign-in is running.
void LinearCardModel::reconnect() {
    if (m_store && m_connection && m_connection->usesOAuth && !m_store->isSigningIn())
        m_store->connectionsPart()->startLinearConnect();
}

void LinearCardModel::restore() {
    if (m_store && m_connection) m_store->integrationsPart()->clearDismissedLinearIssues(m_id);
}

void LinearCardModel::remove() {
    if (m_store && m_connection)
        async::detach(m_store->integrationsPart()->removeLinearConnection(*m_connection), lcStore, u"Linear removal"_s);
}

void LinearCardModel::finishSetup() {
    if (m_store && m_connection) m_store->integrationsPart()->finishLinearSetup(m_id);
}

// Clears the flag only if it still names this workspace; a celebration begun for another one is
// left to play.
void LinearCardModel::celebrationDone() {
    if (m_store && m_store->integrationsPart()->linearSetupJustFinished() == m_id)
        m_store->integrationsPart()->setLinearSetupJustFinished(std::nullopt);
}

void LinearCardModel::celebrationShown() {
    if (!m_store) return;
    Integrations* part = m_store->integrationsPart();
    const QString id = m_id;
    // The timer's context is the Integrations part, not the card, so closing the card does not
    // cancel it, while destroying the part does. The id is copied in for the same reason and
    // compared again on firing, since the flag may name another workspace by then.
    QTimer::singleShot(std::chrono::milliseconds(1800), part, [part, id] {
        if (part->linearSetupJustFinished() == id) part->setLinearSetupJustFinished(std::nullopt);
    });
}

QVariantList LinearCardModel::celebrationPieces() const {
    QRandomGenerator* random = QRandomGenerator::global();
    const QList<rules::Piece> pieces = rules::celebrationPieces(
        [random](double low, double high) { return low + random->generateDouble() * (high - low); });
    QVariantList out;
    for (const rules::Piece& p : pieces) out << QVariant::fromValue(p);
    return out;
}

// ---- a Slack card -------------------------------------------------------------------------------

SlackCardModel::SlackCardModel(QObject* parent) : ConnectionCardModel(parent) {}

// Replaces the copy only; m_emojiError is left alone, so a refusal stays readable while unrelated
// store signals come in.
void SlackCardModel::refresh() {
    m_connection = m_store ? find(m_store->slackConnections(), m_id) : std::nullopt;
    emit changed();
}

QString SlackCardModel::name() const { return m_connection ? rules::slackName(*m_connection) : QString(); }

QString SlackCardModel::subtitle() const {
    if (!m_connection || !m_store) return {};
    return rules::slackSubtitle(*m_connection, rules::slackTaskCount(*m_connection, m_store->tasks()));
}

rules::HeadFace SlackCardModel::head() const {
    if (!m_connection || !m_store) return {};
    const SlackConnection& c = *m_connection;
    return rules::head({u"Slack"_s, c.isEnabled, c.needsReauth, c.lastErrorText, c.lastSync,
                        m_store->integrationsPart()->isSyncingSlack(), c.usesOAuth},
                       m_store->now(), m_store->isSigningIn());
}

int SlackCardModel::hiddenCount() const {
    return m_store && m_connection ? rules::hiddenCount(m_store->dismissedSlackMessages(), m_id) : 0;
}
QString SlackCardModel::hiddenTitle() const { return rules::hiddenTitle(hiddenCount(), u"message"_s); }
QString SlackCardModel::emojiDetail() const { return rules::slackEmojiDetail(emoji()); }

void SlackCardModel::setEnabled(bool enabled) {
    if (m_store) m_store->integrationsPart()->setSlackConnectionEnabled(m_id, enabled);
}
void SlackCardModel::syncNow() {
    if (m_store && m_connection)
        async::detach(m_store->integrationsPart()->syncSlack(m_id, false), lcStore, u"Slack sync"_s);
}
void SlackCardModel::reconnect() {
    if (m_store && m_connection && m_connection->usesOAuth && !m_store->isSigningIn())
        m_store->connectionsPart()->startSlackConnect();
}
void SlackCardModel::restore() {
    if (m_store && m_connection) m_store->integrationsPart()->clearDismissedSlackMessages(m_id);
}
void SlackCardModel::saveEmoji(const QString& typed) {
    // A value that cannot name an emoji is refused with a word, and the stored one stays.
    const QString error = Integrations::slackEmojiName(typed)
                              ? QString()
                              : u"\u201C"_s + typed.trimmed() +
                                    u"\u201D can't be an emoji name. Use letters, digits, - _ or +, as in bookmark."_s;
    // changed is emitted only when the message differs, so repeating the same refused entry
    // redraws nothing. A valid entry has an empty message and so clears an earlier refusal.
    if (error != m_emojiError) {
        m_emojiError = error;
        emit changed();
    }
    // The text goes on as typed; the trimmed form is used only inside the message.
    if (m_store && error.isEmpty()) m_store->integrationsPart()->setSlackEmoji(m_id, typed);
}
void SlackCardModel::remove() {
    if (m_store && m_connection)
        async::detach(m_store->integrationsPart()->removeSlackConnection(*m_connection), lcStore, u"Slack removal"_s);
}

// ---- a GitHub card ------------------------------------------------------------------------------

GitHubCardModel::GitHubCardModel(QObject* parent) : ConnectionCardModel(parent), m_repos(this) {}

// The rows are rebuilt before changed goes out, because they hold each repository's subscribed
// state. The repos property is constant and QML keeps the same model object, so new rows reach the
// view through that model and not through changed.
void GitHubCardModel::refresh() {
    m_connection = m_store ? find(m_store->githubConnections(), m_id) : std::nullopt;
    rebuildRepos();
    emit changed();
}

QString GitHubCardModel::name() const { return m_connection ? rules::githubDisplayName(*m_connection) : QString(); }

QString GitHubCardModel::subtitle() const {
    if (!m_connection || !m_store) return {};
    return rules::githubSubtitle(*m_connection, rules::githubTaskCount(*m_connection, m_store->tasks()));
}

rules::HeadFace GitHubCardModel::head() const {
    if (!m_connection || !m_store) return {};
    const GitHubConnection& c = *m_connection;
    // The last value, usesOAuth on the other cards, is fixed to true here; reconnect() below
    // likewise makes no such test.
    return rules::head({u"GitHub"_s, c.isEnabled, c.needsReauth, c.lastErrorText, c.lastSync,
                        m_store->integrationsPart()->isSyncingGitHub(), true},
                       m_store->now(), m_store->isSigningIn());
}

int GitHubCardModel::hiddenCount() const {
    return m_store && m_connection ? rules::hiddenCount(m_store->dismissedGitHubItems(), m_id) : 0;
}
QString GitHubCardModel::hiddenTitle() const { return rules::hiddenTitle(hiddenCount(), u"item"_s); }

GitHubFilters GitHubCardModel::filters() const {
    if (!m_connection) return {};
    const GitHubConnection& c = *m_connection;
    return {.assigned = c.includeAssigned,
            .reviewRequests = c.includeReviewRequests,
            .authored = c.includeAuthored,
            .mentions = c.includeMentions};
}

bool GitHubCardModel::wantsNothing() const { return m_connection && m_connection->wantedReasons().isEmpty(); }

QString GitHubCardModel::repoSummary() const {
    return rules::repoSummary(m_connection ? m_connection->subscribedRepos : QStringList());
}

void GitHubCardModel::setRepoQuery(const QString& query) {
    if (query == m_query) return;
    m_query = query;
    rebuildRepos();
    emit changed();
}

// Counts the names before the query is applied. If 12 names are narrowed to 2 by typing, the
// filter row stays, where counting the visible ones would take the field away under the user's
// hands.
bool GitHubCardModel::showsFilter() const {
    return m_connection &&
           rules::allRepoNames(m_connection->subscribedRepos, m_available).size() >= rules::kRepoFilterFrom;
}

QString GitHubCardModel::reposEmptyText() const {
    // Also taken without the query, so the text can tell a query that matches nothing from an
    // account with no names at all.
    const bool any = m_connection && !rules::allRepoNames(m_connection->subscribedRepos, m_available).isEmpty();
    return rules::repoEmptyText(m_loading, any);
}

// Builds the rows from the subscribed and fetched names, narrowed by the query. For a/x, fetched
// as private and subscribed, the row is locked, subscribed and has no detail. Without a connection
// the list is emptied. It must run after any change to the connection, m_available or m_query.
void GitHubCardModel::rebuildRepos() {
    QList<KeyedListModel::Row> rows;
    if (m_connection) {
        const QStringList& subscribed = m_connection->subscribedRepos;
        const QStringList visible = rules::visibleRepoNames(rules::allRepoNames(subscribed, m_available), m_query);
        for (const QString& name : visible) {
            const auto record = std::find_if(m_available.cbegin(), m_available.cend(),
                                             [&](const GitHubAPI::RepoInfo& r) { return r.fullName == name; });
            // Tested before the record is read, as the end iterator must not be dereferenced; a
            // name without a record is therefore shown unlocked.
            const bool known = record != m_available.cend();
            rows.append({name, QVariant::fromValue(GitHubRepoRow{.name = name,
                                                                 .detail = known ? QString() : u"No longer visible"_s,
                                                                 .locked = known && record->isPrivate,
                                                                 .subscribed = subscribed.contains(name)})});
        }
    }
    m_repos.setRows(rows);
}

void GitHubCardModel::load() {
    if (!m_store || !m_connection) return;
    // A cached list is taken at once and the loading flag is never raised, so the card does not
    // flash its loading text.
    if (const auto cached = m_store->integrationsPart()->fetchCache().repos(m_id)) {
        m_available = *cached;
        rebuildRepos();
        emit changed();
        return;
    }
    m_loading = true;
    emit changed();
    async::detach(fetch(), lcStore, u"GitHub repositories"_s);
}

QCoro::Task<> GitHubCardModel::fetch() {
    const QPointer<GitHubCardModel> self(this);
    const QPointer<AppStore> store(m_store);
    const GitHubConnection connection = *m_connection;
    std::optional<QList<GitHubAPI::RepoInfo>> fetched;
    try {
        fetched = co_await GitHubAPI::repos(connection);
    } catch (...) {
        // Not shown: the list is empty and the next visit asks again.
    }
    if (fetched && store) store->integrationsPart()->fetchCache().putRepos(connection.id, *fetched);
    if (!self) co_return;
    // Unlike the Linear lists, a failed fetch here replaces the earlier list with an empty one.
    self->m_available = fetched.value_or(QList<GitHubAPI::RepoInfo>());
    self->m_loading = false;
    self->rebuildRepos();
    emit self->changed();
}

void GitHubCardModel::setFilter(const QString& which, bool on) {
    if (!m_store || !m_connection) return;
    // Gives the new value for the named switch and nullopt for the others. "authored" with true
    // sends nullopt, nullopt, true, nullopt, so one call speaks for one switch; an unknown name
    // sends four empty values.
    const auto only = [&](const char* name) { return which == QLatin1String(name) ? std::optional(on) : std::nullopt; };
    m_store->integrationsPart()->setGitHubFilters(m_id, only("assigned"), only("reviewRequests"), only("authored"),
                                                  only("mentions"));
}

void GitHubCardModel::setSubscribed(const QString& fullName, bool on) {
    if (!m_store || !m_connection) return;
    // An empty result means there is nothing to store, and no call is made. An empty list is a
    // different answer: it is stored, and removes the last subscription.
    if (const auto list = rules::toggledRepos(m_connection->subscribedRepos, fullName, on))
        m_store->integrationsPart()->setGitHubRepos(m_id, *list);
}

void GitHubCardModel::unsubscribeAll() {
    if (m_store && m_connection) m_store->integrationsPart()->setGitHubRepos(m_id, {});
}

void GitHubCardModel::setEnabled(bool enabled) {
    if (m_store) m_store->integrationsPart()->setGitHubConnectionEnabled(m_id, enabled);
}
void GitHubCardModel::syncNow() {
    if (m_store && m_connection)
        async::detach(m_store->integrationsPart()->syncGitHub(m_id, true), lcStore, u"GitHub sync"_s);
}
void GitHubCardModel::reconnect() {
    if (m_store && m_connection && !m_store->isSigningIn()) m_store->connectionsPart()->startGitHubConnect();
}
void GitHubCardModel::restore() {
    if (m_store && m_connection) m_store->integrationsPart()->clearDismissedGitHubItems(m_id);
}
void GitHubCardModel::remove() {
    if (m_store && m_connection)
        async::detach(m_store->integrationsPart()->removeGitHubConnection(*m_connection), lcStore, u"GitHub removal"_s);
}
