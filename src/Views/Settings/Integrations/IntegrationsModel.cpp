/*
 * Turns the store's connections into the rows of the integrations page and passes the page's
 * actions back to the store. A store signal leads to rebuild, which gathers the input, lets
 * integrationRules decide the rows and splits them over four list models; the row actions then
 * look a row up by its id in the list that rebuild kept. They don't edit rows themselves: they go
 * to the store, and the rows follow from its signals. The toast model works the same way on a
 * smaller scale, with at most one Linear connection as its result. Both models accept a null
 * store.
 */
#include "Views/Settings/Integrations/IntegrationsModel.h"

#include "Store/AppStore.h"
#include "Store/Connections/Connections.h"
#include "Store/Events/CalendarEvents.h"
#include "Store/Integrations/Integrations.h"
#include "Support/AsyncDetach.h"
#include "Support/Logging.h"

using namespace Qt::StringLiterals;
using integrationRules::Row;

namespace integrationsPage {

// The switch has no default, so a compiler that warns about unhandled enum values points out a
// kind added later. The return after it covers a value outside the enum.
QString kindName(Row::Kind kind) {
    switch (kind) {
    case Row::Kind::calendar: return u"calendar"_s;
    case Row::Kind::slack: return u"slack"_s;
    case Row::Kind::linear: return u"linear"_s;
    case Row::Kind::github: return u"github"_s;
    case Row::Kind::fireflies: return u"fireflies"_s;
    }
    return {};
}

// Linear and GitHub share one group, so their rows land in the same list. The names must match
// those rebuild looks up: a row with any other group would reach none of the four models.
QString groupName(Row::Kind kind) {
    switch (kind) {
    case Row::Kind::calendar: return u"calendar"_s;
    case Row::Kind::slack: return u"slack"_s;
    case Row::Kind::linear:
    case Row::Kind::github: return u"tools"_s;
    case Row::Kind::fireflies: return u"fireflies"_s;
    }
    return {};
}

// Calls the setter only for a different section, so opening the page already in view sets nothing.
void setSection(AppStore& store, SettingsSection section) {
    if (store.settingsSection() != section) store.setSettingsSection(section);
}

}  // namespace integrationsPage

using namespace integrationsPage;

IntegrationsModel::IntegrationsModel(QObject* parent)
    : QObject(parent), m_calendarRows(this), m_slackRows(this), m_toolRows(this), m_firefliesRows(this) {}

IntegrationsModel::~IntegrationsModel() = default;

AppStore* IntegrationsModel::store() const { return m_store; }

// Drops the old store's connections before taking the new one, so a model that changes stores no
// longer rebuilds on signals of the former one. With a null store nothing is connected and rebuild
// empties the lists.
void IntegrationsModel::setStore(AppStore* store) {
    if (store == m_store) return;
    for (const QMetaObject::Connection& c : std::as_const(m_connections)) disconnect(c);
    m_connections.clear();
    m_store = store;
    if (m_store) {
        // These signals concern data that goes into the rows or their chips, so they need a full
        // rebuild. The braces must deduce to a single pointer type, so a signal with other
        // arguments, or one of another class such as Connections, needs its own connect.
        for (auto signal : {&AppStore::accountsChanged, &AppStore::calendarsChanged, &AppStore::tasksChanged,
                            &AppStore::slackConnectionsChanged, &AppStore::linearConnectionsChanged,
                            &AppStore::githubConnectionsChanged, &AppStore::firefliesConnectionsChanged,
                            &AppStore::lastRefreshChanged, &AppStore::nowChanged, &AppStore::isSigningInChanged})
            m_connections << connect(m_store, signal, this, &IntegrationsModel::rebuild);
        m_connections << connect(m_store->connectionsPart(), &Connections::accountsNeedingPhotoReauthChanged, this,
                                 &IntegrationsModel::rebuild);
        // No row is built from these two values, so it is enough to have the page read the error
        // and the waiting labels again.
        for (auto signal : {&AppStore::connectingChanged, &AppStore::lastErrorChanged})
            m_connections << connect(m_store, signal, this, &IntegrationsModel::changed);
    }
    emit storeChanged();
    rebuild();
}

integrationRules::PageInput IntegrationsModel::input() const {
    integrationRules::PageInput in;
    if (!m_store) return in;
    AppStore* store = m_store;
    in.accounts = store->accounts();
    // The count is looked up on demand for each address. The lambda holds a plain store pointer,
    // so the returned input must not outlive the store; rebuild hands it to allRows as a
    // temporary.
    in.calendarCount = [store](const QString& email) { return int(store->eventsPart()->calendars(email).size()); };
    in.accountsNeedingPhotoReauth = store->connectionsPart()->accountsNeedingPhotoReauth();
    in.lastRefresh = store->lastRefresh();
    in.slack = store->slackConnections();
    in.linear = store->linearConnections();
    in.github = store->githubConnections();
    in.fireflies = store->firefliesConnections();
    in.tasks = store->tasks();
    in.now = store->now();
    return in;
}

// Works out the whole list anew instead of patching single rows, so it can follow any store change
// without knowing which connection it concerned.
void IntegrationsModel::rebuild() {
    m_current = m_store ? integrationRules::allRows(input()) : QList<Row>();
    const QDateTime now = m_store ? m_store->now() : QDateTime();
    const bool signingIn = isSigningIn();
    QList<KeyedListModel::Row> rows;
    QSet<QString> seen;
    for (const Row& r : std::as_const(m_current)) {
        // One row per id: an account listed twice shows once.
        if (seen.contains(r.id)) continue;
        // The first of several equal ids wins, just as in row(), so the row shown is also the one
        // the actions use.
        seen.insert(r.id);
        const integrationRules::ChipFace chip = integrationRules::rowChip(r, now, signingIn);
        IntegrationListRow row;
        row.id = r.id;
        row.kind = kindName(r.kind);
        row.group = groupName(r.kind);
        row.integration = r.integration;
        row.name = r.name;
        row.detail = r.detail;
        row.chipStatus = ConnectionStatuses::of(chip.status);
        row.chipText = chip.text;
        row.chipTooltip = chip.tooltip;
        row.chipClickable = chip.clickable;
        row.reconnectTitle = r.reconnectTitle;
        row.hasReconnect = r.hasReconnect;
        row.openTitle = r.openTitle;
        row.paused = r.paused;
        row.hasSyncNow = r.hasSyncNow;
        // Nothing is fresh until recordKnown has run once, so the first rows don't all show as
        // new. After that, with a and b known and a, b and c current, only c is fresh.
        row.fresh = m_known.has_value() && !m_known->contains(r.id);
        row.accessibleName = integrationRules::rowAccessibleName(r, now);
        rows.append({r.id, QVariant::fromValue(row)});
    }
    QHash<QString, QList<KeyedListModel::Row>> groups;
    // Appending in order keeps the page's order inside each group: Linear A, Slack B, GitHub C
    // gives tools A, C and slack B.
    for (const KeyedListModel::Row& row : std::as_const(rows))
        groups[row.item.value<IntegrationListRow>().group] << row;
    // For a group without rows, value() gives an empty list, which clears that model once its last
    // connection is gone.
    m_calendarRows.setRows(groups.value(u"calendar"_s));
    m_slackRows.setRows(groups.value(u"slack"_s));
    m_toolRows.setRows(groups.value(u"tools"_s));
    m_firefliesRows.setRows(groups.value(u"fireflies"_s));
    // Sent last, so a handler that reads the row models finds all four already filled from the
    // same pass.
    emit changed();
}

// Replaces the known set rather than adding to it, so an id absent now counts as fresh if it comes
// back later. The rebuild is needed to clear the flag on rows already in the models.
void IntegrationsModel::recordKnown() {
    QSet<QString> ids;
    for (const Row& r : std::as_const(m_current)) ids.insert(r.id);
    m_known = ids;
    rebuild();
}

QString IntegrationsModel::lastError() const { return m_store ? m_store->lastError().value_or(QString()) : QString(); }
bool IntegrationsModel::isSigningIn() const { return m_store && m_store->isSigningIn(); }
QString IntegrationsModel::calendarWaiting() const {
    return m_store ? integrationRules::calendarWaiting(m_store->connecting()) : QString();
}
QString IntegrationsModel::slackWaiting() const {
    return m_store ? integrationRules::slackWaiting(m_store->connecting()) : QString();
}
QString IntegrationsModel::toolWaiting() const {
    return m_store ? integrationRules::linearOrGitHubWaiting(m_store->connecting()) : QString();
}
QString IntegrationsModel::firefliesAddTitle() const {
    return integrationRules::firefliesAddTitle(m_store && !m_store->firefliesConnections().isEmpty());
}
int IntegrationsModel::attentionCount() const {
    return m_store ? m_store->connectionsPart()->integrationAttentionCount() : 0;
}
QStringList IntegrationsModel::allIDs() const {
    QStringList ids;
    for (const Row& r : m_current) ids << r.id;
    return ids;
}

// Returns a copy because the actions go on to change the store, whose signals can run rebuild and
// replace m_current while the caller still uses the row. An id that is no longer listed gives
// nullopt, and the actions then do nothing.
std::optional<Row> IntegrationsModel::row(const QString& rowID) const {
    for (const Row& r : m_current)
        if (r.id == rowID) return r;
    return std::nullopt;
}

// Needs a store; the callers check for one first. An empty id makes the sheet add a connection
// instead of managing one.
void IntegrationsModel::presentFireflies(const QString& managing) {
    if (m_firefliesManaging != managing) {
        m_firefliesManaging = managing;
        emit firefliesManagingChanged();
    }
    // Comes after the managed id is set and announced, so the sheet doesn't open on the id of its
    // previous use.
    m_store->integrationsPart()->setShowFirefliesKey(true);
}

// Fireflies is the one kind that leads to the key sheet here; the others switch the settings
// section.
void IntegrationsModel::open(const QString& rowID) {
    const auto r = row(rowID);
    if (!r || !m_store) return;
    switch (r->kind) {
    case Row::Kind::calendar: setSection(*m_store, SettingsSection::calendars); break;
    case Row::Kind::slack: setSection(*m_store, SettingsSection::slack); break;
    case Row::Kind::linear: setSection(*m_store, SettingsSection::linear); break;
    case Row::Kind::github: setSection(*m_store, SettingsSection::github); break;
    case Row::Kind::fireflies: presentFireflies(r->key); break;
    }
}

// Only a calendar row names its account to the sign-in. Slack, Linear and GitHub start the same
// connect as their add buttons, and Fireflies opens the sheet for a new key.
void IntegrationsModel::reconnect(const QString& rowID) {
    const auto r = row(rowID);
    if (!r || !r->hasReconnect || !m_store) return;
    // Every other sign-in waits while one runs; a new key is no sign-in.
    if (r->kind == Row::Kind::fireflies) return presentFireflies(QString());
    if (m_store->isSigningIn()) return;
    switch (r->kind) {
    case Row::Kind::calendar: m_store->startGoogleReconnect(r->key); break;
    case Row::Kind::slack: m_store->connectionsPart()->startSlackConnect(); break;
    case Row::Kind::linear: m_store->connectionsPart()->startLinearConnect(); break;
    case Row::Kind::github: m_store->connectionsPart()->startGitHubConnect(); break;
    // Handled before the switch; the case is here so that every kind is listed.
    case Row::Kind::fireflies: break;
    }
}

// The store's setters take "enabled", the opposite of the argument: paused true passes false. The
// row id only finds the row, while its key is what the store knows the connection by.
void IntegrationsModel::setPaused(const QString& rowID, bool paused) {
    const auto r = row(rowID);
    if (!r || !m_store) return;
    Integrations& part = *m_store->integrationsPart();
    switch (r->kind) {
    case Row::Kind::calendar: m_store->setAccount(r->key, !paused); break;
    case Row::Kind::slack: part.setSlackConnectionEnabled(r->key, !paused); break;
    case Row::Kind::linear: part.setLinearConnectionEnabled(r->key, !paused); break;
    case Row::Kind::github: part.setGitHubConnectionEnabled(r->key, !paused); break;
    case Row::Kind::fireflies: part.setFirefliesEnabled(r->key, !paused); break;
    }
}

// A paused row is refused even if it offers a sync. The work is detached, so this returns without
// its result.
void IntegrationsModel::syncNow(const QString& rowID) {
    const auto r = row(rowID);
    if (!r || !r->hasSyncNow || r->paused || !m_store) return;
    Integrations& part = *m_store->integrationsPart();
    switch (r->kind) {
    // Takes no account key: syncing one calendar row refreshes through the store as a whole,
    // unlike the tool syncs, which name their connection.
    case Row::Kind::calendar: async::detach(m_store->refreshAll(true, false), lcStore, u"Refresh"_s); break;
    case Row::Kind::slack: async::detach(part.syncSlack(r->key, false), lcStore, u"Slack sync"_s); break;
    case Row::Kind::linear: async::detach(part.syncLinear(r->key, true), lcStore, u"Linear sync"_s); break;
    case Row::Kind::github: async::detach(part.syncGitHub(r->key, true), lcStore, u"GitHub sync"_s); break;
    case Row::Kind::fireflies: break;
    }
}

// This and the other connect methods below do nothing while a sign-in runs, so a second one can't
// be started from here.
void IntegrationsModel::connectGoogle() {
    if (m_store && !m_store->isSigningIn()) m_store->startGoogleConnect();
}
void IntegrationsModel::connectMicrosoft() {
    if (m_store && !m_store->isSigningIn()) m_store->startMicrosoftConnect();
}
void IntegrationsModel::connectSlack() {
    if (m_store && !m_store->isSigningIn()) m_store->connectionsPart()->startSlackConnect();
}
void IntegrationsModel::connectLinear() {
    if (m_store && !m_store->isSigningIn()) m_store->connectionsPart()->startLinearConnect();
}
void IntegrationsModel::connectGitHub() {
    if (m_store && !m_store->isSigningIn()) m_store->connectionsPart()->startGitHubConnect();
}
void IntegrationsModel::cancelConnect() {
    if (m_store) m_store->cancelConnect();
}
// Not held back by a running sign-in, since entering a key is none. The empty id also replaces one
// left by an earlier open().
void IntegrationsModel::addFireflies() {
    if (m_store) presentFireflies(QString());
}

// ---- the Linear toast ---------------------------------------------------------------------

LinearTeamToastModel::LinearTeamToastModel(QObject* parent) : QObject(parent) {}

AppStore* LinearTeamToastModel::store() const { return m_store; }

void LinearTeamToastModel::setStore(AppStore* store) {
    if (store == m_store) return;
    for (const QMetaObject::Connection& c : std::as_const(m_connections)) disconnect(c);
    m_connections.clear();
    m_store = store;
    if (m_store) {
        // The toast depends on the section, the connections and the nudge, so a change to any of
        // the three has to reach refresh.
        for (auto signal : {&AppStore::settingsSectionChanged, &AppStore::linearConnectionsChanged})
            m_connections << connect(m_store, signal, this, &LinearTeamToastModel::refresh);
        m_connections << connect(m_store->integrationsPart(), &Integrations::linearTeamNudgeChanged, this,
                                 &LinearTeamToastModel::refresh);
    }
    emit storeChanged();
    refresh();
}

// Keeps a copy of the chosen connection, so shown, id and title agree with each other until the
// next refresh.
void LinearTeamToastModel::refresh() {
    m_connection = m_store ? integrationRules::toastConnection(m_store->integrationsPart()->linearTeamNudge(),
                                                               m_store->settingsSection() == SettingsSection::linear,
                                                               m_store->linearConnections())
                           : std::nullopt;
    emit changed();
}

QString LinearTeamToastModel::title() const {
    return m_connection ? integrationRules::toastTitle(*m_connection) : QString();
}

void LinearTeamToastModel::setUp() {
    if (m_store) setSection(*m_store, SettingsSection::linear);
}

// Clears the nudge in the store rather than m_connection; the toast itself follows through
// linearTeamNudgeChanged.
void LinearTeamToastModel::dismiss() {
    if (m_store) m_store->integrationsPart()->setLinearTeamNudge(std::nullopt);
}
