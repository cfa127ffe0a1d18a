#include "Store/AppStore.h"

#include "Models/FindTimePlan.h"
#include "Services/AuthClient.h"
#include "Services/Persistence.h"

#include <QMetaObject>

#include <utility>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

using Key = Persistence::Key;

namespace {

QList<bool> enabledFlags(const QList<GoogleAccount>& accounts) {
    QList<bool> flags;
    flags.reserve(accounts.size());
    for (const auto& account : accounts) flags.append(account.isEnabled);
    return flags;
}

template <class Connection>
QStringList connectionIds(const QList<Connection>& connections) {
    QStringList ids;
    ids.reserve(connections.size());
    for (const auto& connection : connections) ids.append(connection.id);
    return ids;
}

QSet<QString> blockKeys(const QList<TaskItem>& tasks) {
    QSet<QString> keys;
    for (const auto& task : tasks)
        if (task.blockCalendarKey && task.blockEventId) keys.insert(*task.blockCalendarKey + u'|' + *task.blockEventId);
    return keys;
}

}  // namespace

// ---- records ----------------------------------------------------------------------

AppStore::PendingReply AppStore::PendingReply::decode(json::ObjectReader& r) {
    return {r.required<QString>("status"_L1), r.required<QDateTime>("at"_L1)};
}

void AppStore::PendingReply::encode(json::ObjectWriter& w) const {
    w.put("status"_L1, status);
    w.put("at"_L1, at);
}

// ---- construction ---------------------------------------------------------------------

namespace {

SyncAPI configuredServer() {
    return SyncAPI(SyncAPI::configuredBaseURL(), [] { return AuthClient::shared().accessToken(); });
}

}  // namespace

AppStore::AppStore(async::Clock& clock, QObject* parent) : AppStore(configuredServer(), clock, parent) {}

AppStore::AppStore(SyncAPI server, async::Clock& clock, QObject* parent) : AppStore(server, clock, clock, parent) {}

AppStore::AppStore(SyncAPI server, async::Clock& clock, async::Clock& serviceClock, QObject* parent)
    : QObject(parent),
      m_clock(clock),
      m_serviceClock(serviceClock),
      m_server(server),
      m_feed(std::make_unique<ServerFeed>(server)),
      m_stream(new SyncStream(server.baseURL, server.token, serviceClock, this)),
      m_dockBadge(new DockBadge(this)),
      m_slackWatchRegistration(clock) {}

AppStore::~AppStore() = default;

SyncEngine& AppStore::sync() {
    if (!m_sync) m_sync = new SyncEngine(*this, m_server, Persistence::cachedDeviceId(), m_serviceClock, this);
    return *m_sync;
}

// ---- hooks' helpers ----------------------------------------------------------------------

template <class T>
void AppStore::persist(QLatin1StringView key, const T& value, bool synced) {
    Persistence::save(value, QString(key));
    if (synced) noteSyncChange(key);
}

void AppStore::noteSyncChange(QLatin1StringView collection) { sync().noteChange(QString(collection)); }

void AppStore::bumpDerivedVersion() {
    ++m_derivedVersion;
    emit derivedVersionChanged();
    invalidateInvites();
}

// ---- persisted collections -----------------------------------------------------------------

void AppStore::setAccounts(const QList<GoogleAccount>& accounts) {
    const QList<GoogleAccount> previous = std::exchange(m_accounts, accounts);
    persist(Key::accounts, m_accounts, true);
    bumpDerivedVersion();
    if (enabledFlags(previous) != enabledFlags(m_accounts)) updateDockBadge();
    if (previous != m_accounts) emit accountsChanged();
}

void AppStore::setTasks(const QList<TaskItem>& tasks) {
    const QList<TaskItem> previous = std::exchange(m_tasks, tasks);
    ++m_tasksVersion;
    emit tasksVersionChanged();
    persist(Key::tasks, m_tasks, true);
    tasksDidChange(previous);
    if (previous != m_tasks) emit tasksChanged();
}

void AppStore::tasksDidChange(const QList<TaskItem>& previous) {
    // A task's time block appeared or went away: its event hides or shows again.
    if (blockKeys(previous) != blockedEventKeys()) publishFromFeed();
    if (m_links.taskBlocks && m_hasLoaded && !sync().isApplyingRemote() && !m_links.taskBlocks->isWritingBlocks())
        m_links.taskBlocks->reconcileTaskBlocksSoon();
}

QSet<QString> AppStore::blockedEventKeys() const { return blockKeys(m_tasks); }

void AppStore::setLinearConnections(const QList<LinearConnection>& connections) {
    const bool differs = connections != m_linearConnections;
    m_linearConnections = connections;
    persist(Key::linearConnections, m_linearConnections, true);
    if (differs) emit linearConnectionsChanged();
}

void AppStore::setDismissedLinearIssues(const QSet<QString>& ids) {
    const bool differs = ids != m_dismissedLinearIssues;
    m_dismissedLinearIssues = ids;
    persist(Key::dismissedLinearIssues, m_dismissedLinearIssues, true);
    if (differs) emit dismissedLinearIssuesChanged();
}

void AppStore::setSlackConnections(const QList<SlackConnection>& connections) {
    const QList<SlackConnection> previous = std::exchange(m_slackConnections, connections);
    persist(Key::slackConnections, m_slackConnections, true);
    if (connectionIds(previous) != connectionIds(m_slackConnections)) registerSlackWatchesSoon();
    if (previous != m_slackConnections) emit slackConnectionsChanged();
}

void AppStore::setDismissedSlackMessages(const QSet<QString>& ids) {
    const bool differs = ids != m_dismissedSlackMessages;
    m_dismissedSlackMessages = ids;
    persist(Key::dismissedSlackMessages, m_dismissedSlackMessages, true);
    if (differs) emit dismissedSlackMessagesChanged();
}

void AppStore::setGithubConnections(const QList<GitHubConnection>& connections) {
    const bool differs = connections != m_githubConnections;
    m_githubConnections = connections;
    persist(Key::githubConnections, m_githubConnections, true);
    if (differs) emit githubConnectionsChanged();
}

void AppStore::setDismissedGitHubItems(const QSet<QString>& ids) {
    const bool differs = ids != m_dismissedGitHubItems;
    m_dismissedGitHubItems = ids;
    persist(Key::dismissedGitHubItems, m_dismissedGitHubItems, true);
    if (differs) emit dismissedGitHubItemsChanged();
}

void AppStore::setFirefliesConnections(const QList<FirefliesConnection>& connections) {
    const bool differs = connections != m_firefliesConnections;
    m_firefliesConnections = connections;
    persist(Key::firefliesConnections, m_firefliesConnections, false);
    if (differs) emit firefliesConnectionsChanged();
}

void AppStore::setDismissedFirefliesItems(const QSet<QString>& ids) {
    const bool differs = ids != m_dismissedFirefliesItems;
    m_dismissedFirefliesItems = ids;
    persist(Key::dismissedFirefliesItems, m_dismissedFirefliesItems, false);
    if (differs) emit dismissedFirefliesItemsChanged();
}

void AppStore::setNotices(const QList<Notice>& notices) {
    const bool differs = notices != m_notices;
    m_notices = notices;
    persist(Key::notices, m_notices, false);
    if (differs) emit noticesChanged();
}

void AppStore::setInvitesNotified(const QSet<QString>& keys) {
    const bool differs = keys != m_invitesNotified;
    m_invitesNotified = keys;
    persist(Key::invitesNotified, m_invitesNotified, false);
    if (differs) emit invitesNotifiedChanged();
}

void AppStore::setSettings(const AppSettings& settings) {
    const AppSettings previous = std::exchange(m_settings, settings);
    settingsHook(previous);
    if (previous != m_settings) emit settingsChanged();
}

void AppStore::settingsHook(const AppSettings& previous) {
    const AppSettings& now = m_settings;
    persist(Key::settings, now, true);
    bumpDerivedVersion();

    if (now.appearance != previous.appearance && m_links.appearance) m_links.appearance->apply(now.appearance);

    const bool digestTimesChanged = now.morningBriefEnabled != previous.morningBriefEnabled ||
                                    now.morningBriefMinutes != previous.morningBriefMinutes ||
                                    now.eodSummaryEnabled != previous.eodSummaryEnabled ||
                                    now.eodSummaryMinutes != previous.eodSummaryMinutes;
    if (digestTimesChanged && m_links.digests) m_links.digests->refresh();

    FindTimePlan::Request::useWorkHours(now);

    const bool calendarsShownChanged = now.disabledCalendarKeys != previous.disabledCalendarKeys;
    if ((now.notifyEventStarts != previous.notifyEventStarts || calendarsShownChanged ||
         now.showDeclinedEvents != previous.showDeclinedEvents) &&
        m_links.events)
        m_links.events->scheduleEventStartAlertsSoon();

    if (calendarsShownChanged || now.remindUnansweredInvites != previous.remindUnansweredInvites) {
        if (!now.remindUnansweredInvites && m_links.notifier) m_links.notifier->clearInviteReminders();
        if (m_links.events) m_links.events->announceInvites();
        updateDockBadge();
    }

    if ((now.blockCalendarForTasks != previous.blockCalendarForTasks ||
         now.taskBlockCalendarKey != previous.taskBlockCalendarKey) &&
        m_links.taskBlocks)
        m_links.taskBlocks->reconcileTaskBlocksSoon();
}

// ---- the published feed ------------------------------------------------------------------

void AppStore::setEvents(const QList<CalendarEvent>& events) {
    const bool differs = events != m_events;
    m_events = events;
    bumpDerivedVersion();
    if (m_links.events) m_links.events->scheduleEventStartAlertsSoon();
    if (differs) emit eventsChanged();
}

void AppStore::setCalendars(const QList<GCalendar>& calendars) {
    const bool differs = calendars != m_calendars;
    m_calendars = calendars;
    bumpDerivedVersion();
    if (differs) emit calendarsChanged();
}

// ---- status -----------------------------------------------------------------------------------

void AppStore::setHasLoaded(bool loaded) { assignTracked(m_hasLoaded, loaded, &AppStore::hasLoadedChanged); }

void AppStore::setIsRefreshing(bool refreshing) {
    assignTracked(m_isRefreshing, refreshing, &AppStore::isRefreshingChanged);
}

void AppStore::setIsSigningIn(bool signingIn) {
    assignTracked(m_isSigningIn, signingIn, &AppStore::isSigningInChanged);
}

void AppStore::setConnecting(std::optional<ConnectFlow> flow) {
    const std::optional<ConnectFlow> previous = std::exchange(m_connecting, flow);
    if (m_connecting && m_connecting != previous && m_links.assistant) m_links.assistant->connectStarted(*m_connecting);
    if (previous != m_connecting) emit connectingChanged();
}

void AppStore::setLastRefresh(std::optional<QDateTime> at) {
    assignTracked(m_lastRefresh, std::move(at), &AppStore::lastRefreshChanged);
}

void AppStore::setLastError(std::optional<QString> error) {
    assignTracked(m_lastError, std::move(error), &AppStore::lastErrorChanged);
}

void AppStore::setIsSyncingLinear(bool syncing) {
    assignTracked(m_isSyncingLinear, syncing, &AppStore::isSyncingLinearChanged);
}

void AppStore::setIsSyncingGitHub(bool syncing) {
    assignTracked(m_isSyncingGitHub, syncing, &AppStore::isSyncingGitHubChanged);
}

void AppStore::reportConnect(ConnectFlow flow, const ConnectOutcome::Result& result) {
    const qint64 seq = (m_connectOutcome ? m_connectOutcome->seq : 0) + 1;
    assignTracked(m_connectOutcome, std::optional(ConnectOutcome{seq, flow, result}), &AppStore::connectOutcomeChanged);
    if (m_links.assistant) m_links.assistant->connectLanded(flow, result);
}

// ---- invitations and the badge ----------------------------------------------------------------

void AppStore::invalidateInvites() {
    m_invitesDirty = true;
    if (m_invitesRefreshQueued) return;
    m_invitesRefreshQueued = true;
    // The store is the context: a store gone before the turn drops the call.
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_invitesRefreshQueued = false;
            refreshInvites();
        },
        Qt::QueuedConnection);
}

QList<CalendarEvent> AppStore::refreshInvites() {
    if (m_invitesDirty) {
        m_invitesDirty = false;
        if (m_links.events)
            assignTracked(m_invitesNeedingReply, m_links.events->computeInvitesNeedingReply(),
                          &AppStore::invitesNeedingReplyChanged);
    }
    return m_invitesNeedingReply;
}

void AppStore::updateDockBadge() { m_dockBadge->setCount(refreshInvites().size()); }

// ---- windows ------------------------------------------------------------------------------------

void AppStore::setOpenMainWindow(std::function<void()> open) {
    m_openMainWindow = std::move(open);
    emit openMainWindowChanged();
}

void AppStore::setSettingsSection(SettingsSection section) {
    assignTracked(m_settingsSection, section, &AppStore::settingsSectionChanged);
}

// ---- Slack watches --------------------------------------------------------------------------------

void AppStore::registerSlackWatchesSoon() {
    if (!m_links.slackWatches) return;
    // The debouncer is the store's: destroying the store cancels the wait.
    m_slackWatchRegistration.schedule(1s, [this](async::CancelToken) { return registerSlackWatches(); });
}

QCoro::Task<> AppStore::registerSlackWatches() {
    if (m_links.slackWatches) co_await m_links.slackWatches->registerSlackWatches();
}
