/*
 * Holds the application's state in memory, writes the persisted part to the local store and tells
 * views, ports and the sync engine when it changes. A table of persisted fields drives loading,
 * saving and resetting, so a setter mostly names its table entry and adds a hook. A write normally
 * goes from setter to member, then to disk, then to the sync engine if the field is synced, and
 * last to the hook, which wakes badges, alerts or task blocks. Loading bypasses that path and
 * announces afterwards. Tasks may arrive later from a background read, so code that needs them
 * first calls awaitStoredTasks().
 */
#include "Store/AppStore.h"

#include "Models/FindTimePlan.h"
#include "Services/Desktop/DockBadge.h"
#include "Services/Server/AuthClient.h"
#include "Services/Server/ServerFeed.h"
#include "Services/Server/SyncStream.h"
#include "Services/Sync/Persistence.h"
#include "Services/Sync/SyncEngine.h"
#include "Store/AppStoreSetup.h"
#include "Store/Errors/SaveProblem.h"
#include "Store/Notices/Notices.h"
#include "Store/Ports/Digests.h"
#include "Store/Ports/EventOperations.h"
#include "Store/Ports/Integrations.h"
#include "Store/Ports/NotificationWithdrawals.h"
#include "Store/Ports/TaskBlocks.h"
#include "Support/Calendar.h"
#include "Support/DebugLog.h"
#include "Support/Logging.h"
#include "Support/NotifyingField.h"

#include <QJSEngine>
#include <QMetaObject>

#include <tuple>
#include <type_traits>
#include <utility>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

using Key = Persistence::Key;

namespace {

// Compared by position in setAccounts() to decide on a badge update: [true, false] against [true,
// true] differs, and so does a list of another length, while an edit that leaves the flags alone
// compares equal.
QList<bool> enabledFlags(const QList<GoogleAccount>& accounts) {
    QList<bool> flags;
    flags.reserve(accounts.size());
    for (const auto& account : accounts) flags.append(account.isEnabled);
    return flags;
}

// Ids in list order, so a reordering counts as a change just as an addition or removal does.
template <class Connection>
QStringList connectionIds(const QList<Connection>& connections) {
    QStringList ids;
    ids.reserve(connections.size());
    for (const auto& connection : connections) ids.append(connection.id);
    return ids;
}

// A connection made without its date added (a caller that left it out) is dated
// now: an undated record could not be written to disk or synced at all.
template <class Connection>
QList<Connection> dated(QList<Connection> connections, const QDateTime& now) {
    // The list is the function's own by-value copy, so the setter's argument stays as it was.
    // Valid dates are kept, and two undated connections in one call get the same instant.
    for (Connection& c : connections)
        if (!c.addedAt.isValid()) c.addedAt = now;
    return connections;
}

// A task counts only when it has both a calendar key and an event id. Calendar "work" with event
// "e1" gives "work|e1"; two tasks that point at the same event give one key.
QSet<QString> blockKeys(const QList<TaskItem>& tasks) {
    QSet<QString> keys;
    for (const auto& task : tasks)
        if (task.blockCalendarKey && task.blockEventId) keys.insert(*task.blockCalendarKey + u'|' + *task.blockEventId);
    return keys;
}

// An absent value becomes an invalid QVariant, which QML sees as undefined, so a binding can test
// for it.
template <class T>
QVariant optionalValue(const std::optional<T>& value) {
    return value ? QVariant::fromValue(*value) : QVariant();
}

// A QPointer, so it reads null again once the registered store is destroyed, and create() then
// takes the same path as when nothing was registered.
QPointer<AppStore>& qmlStore() {
    static QPointer<AppStore> store;
    return store;
}

}  // namespace

// ---- the persisted fields -------------------------------------------------------------

// One persisted field: its key in the local store, whether the document sync
// carries it, the member that holds it, the signal its readers watch and the
// setter that runs its hook (neither for the untracked pending replies).
template <class T>
struct PersistedField {
    using Value = T;
    QLatin1StringView key;
    bool synced;
    // Pointers to members rather than to one store's data: the entries are constants, and each use
    // supplies the store with this->*member.
    T AppStore::*member;
    void (AppStore::*changed)();
    // Null means the field has no hook; resetPersistedCollections() then writes the member and the
    // disk itself.
    void (AppStore::*set)(const T&);
};

// The one table that launch, saving and reset work from. A new persisted field needs its entry
// here and a place in all(). The synced flag decides whether save() reports a write to the sync
// engine.
struct AppStore::Persisted {
    template <class T>
    using Field = PersistedField<T>;

    static constexpr Field<QList<GoogleAccount>> accounts{Key::accounts, true, &AppStore::m_accounts,
                                                          &AppStore::accountsChanged, &AppStore::setAccounts};
    static constexpr Field<QList<TaskItem>> tasks{Key::tasks, true, &AppStore::m_tasks, &AppStore::tasksChanged,
                                                  &AppStore::setTasks};
    static constexpr Field<QList<LinearConnection>> linearConnections{
        Key::linearConnections, true, &AppStore::m_linearConnections, &AppStore::linearConnectionsChanged,
        &AppStore::setLinearConnections};
    static constexpr Field<QSet<QString>> dismissedLinearIssues{
        Key::dismissedLinearIssues, true, &AppStore::m_dismissedLinearIssues, &AppStore::dismissedLinearIssuesChanged,
        &AppStore::setDismissedLinearIssues};
    static constexpr Field<QList<SlackConnection>> slackConnections{
        Key::slackConnections, true, &AppStore::m_slackConnections, &AppStore::slackConnectionsChanged,
        &AppStore::setSlackConnections};
    static constexpr Field<QList<GitHubConnection>> githubConnections{
        Key::githubConnections, true, &AppStore::m_githubConnections, &AppStore::githubConnectionsChanged,
        &AppStore::setGithubConnections};
    static constexpr Field<QSet<QString>> dismissedGitHubItems{
        Key::dismissedGitHubItems, true, &AppStore::m_dismissedGitHubItems, &AppStore::dismissedGitHubItemsChanged,
        &AppStore::setDismissedGitHubItems};
    static constexpr Field<QList<FirefliesConnection>> firefliesConnections{
        Key::firefliesConnections, false, &AppStore::m_firefliesConnections, &AppStore::firefliesConnectionsChanged,
        &AppStore::setFirefliesConnections};
    static constexpr Field<QSet<QString>> dismissedFirefliesItems{
        Key::dismissedFirefliesItems, false, &AppStore::m_dismissedFirefliesItems,
        &AppStore::dismissedFirefliesItemsChanged, &AppStore::setDismissedFirefliesItems};
    static constexpr Field<QSet<QString>> dismissedSlackMessages{
        Key::dismissedSlackMessages, true, &AppStore::m_dismissedSlackMessages,
        &AppStore::dismissedSlackMessagesChanged, &AppStore::setDismissedSlackMessages};
    static constexpr Field<QSet<QString>> invitesNotified{Key::invitesNotified, false, &AppStore::m_invitesNotified,
                                                          &AppStore::invitesNotifiedChanged,
                                                          &AppStore::setInvitesNotified};
    // Without a signal or setter this field must not go through assignPersisted(), which needs a
    // signal to emit. Code that changes it has to save it as a separate step.
    static constexpr Field<QHash<QString, PendingReply>> pendingReplies{Key::pendingReplies, false,
                                                                        &AppStore::m_pendingReplies, nullptr, nullptr};
    static constexpr Field<QList<Notice>> notices{Key::notices, false, &AppStore::m_notices, &AppStore::noticesChanged,
                                                  &AppStore::setNotices};
    static constexpr Field<AppSettings> settings{Key::settings, true, &AppStore::m_settings, &AppStore::settingsChanged,
                                                 &AppStore::setSettings};

    // In the order launch loads them.
    static constexpr auto all() {
        // References to the constants above, not copies. Load and reset both expand this tuple, so
        // a field missing here would be neither read at launch nor emptied on reset, though its
        // setter would still save it.
        return std::tie(accounts, tasks, linearConnections, dismissedLinearIssues, slackConnections, githubConnections,
                        dismissedGitHubItems, firefliesConnections, dismissedFirefliesItems, dismissedSlackMessages,
                        invitesNotified, pendingReplies, notices, settings);
    }
};

// Reads the value from the member, so the member must already hold the new value when this is
// called.
template <class Field>
void AppStore::save(const Field& field) {
    Persistence::save(this->*field.member, QString(field.key));
    // The disk comes first, then the engine hears of the change. An unsynced field such as notices
    // stops before this, so saving it never creates the engine.
    if (field.synced) sync().noteChange(QString(field.key));
}

// The hook gets the old value, while the member already holds the new one; comparing the two is
// how hooks tell what changed. Saving comes before the hook, so anything the hook starts finds the
// new value already handed to persistence.
template <class Field, class Hook>
void AppStore::assignPersisted(const Field& field, typename Field::Value value, Hook&& hook) {
    notifying::assign(*this, this->*field.member, std::move(value), field.changed,
                      [&](const typename Field::Value& previous) {
                          save(field);
                          hook(previous);
                      });
}

template <class Field>
void AppStore::assignPersisted(const Field& field, typename Field::Value value) {
    assignPersisted(field, std::move(value), [](const auto&) {});
}

// Fills every field first and emits the signals only at the end, so a slot that reacts to one
// collection and reads another does not find the second still unloaded.
void AppStore::loadPersistedCollections() {
    // The tasks read in the background come on their own (publishStoredTasks).
    const auto readHere = [this](const auto& field) {
        // The tasks field is picked out by its value type. A second field of type QList<TaskItem>
        // would be skipped here as well, and nothing would then load it.
        return !(std::is_same_v<typename std::decay_t<decltype(field)>::Value, QList<TaskItem>> &&
                 m_launchReads.tasksInBackground());
    };
    // Straight into the fields: nothing is saved back or marked for sync.
    std::apply(
        [&](const auto&... field) {
            (
                [&] {
                    using Value = typename std::decay_t<decltype(field)>::Value;
                    if (!readHere(field)) return;
                    Persistence::Loaded<Value> loaded = Persistence::loadChecked<Value>(QString(field.key));
                    // A load without a value leaves the field empty. Whether that came from an
                    // unreadable file is recorded separately on the next line, because the empty
                    // value alone cannot tell.
                    this->*field.member = std::move(loaded.value).value_or(Value());
                    noteLoaded(QString(field.key), loaded.unreadable);
                }(),
                ...);
        },
        Persisted::all());
    // The pruned list reaches the disk with the next change of the notices.
    m_notices = Notices::prunedAtLaunch(m_notices, m_clock.now());

    // With a background read the version stays put here; publishStoredTasks() moves it when the
    // tasks are in.
    if (!m_launchReads.tasksInBackground()) {
        ++m_tasksVersion;
        emit tasksVersionChanged();
    }
    bumpDerivedVersion();
    // Fields without a signal are passed over, and so are tasks still being read, whose signal
    // comes from publishStoredTasks().
    std::apply(
        [&](const auto&... field) { (((field.changed && readHere(field)) ? (this->*field.changed)() : void()), ...); },
        Persisted::all());
}

// Moves the background result into m_tasks, and does nothing when there is none to take. It is
// const so that readers can call it, and it emits nothing: the views are told by
// publishStoredTasks(), even if the tasks were taken earlier.
void AppStore::awaitStoredTasks() const {
    std::optional<QList<TaskItem>> stored = m_launchReads.takeTasks();
    if (!stored) return;
    m_tasks = std::move(*stored);
    noteLoaded(QString(Key::tasks), m_launchReads.tasksUnreadable());
}

// Remembers collections whose file could not be read, so that the empty value now in memory is not
// mistaken for the user's data. holdUnreadCollections() later uses up the list.
void AppStore::noteLoaded(const QString& key, bool unreadable) const {
    if (!unreadable) return;
    DebugLog::log(u"Launch: "_s + key + u".json did not read; it was set aside"_s);
    // Kept as a flag of its own because this collection is not synced, and holdUnreadCollections()
    // clears the general list without passing it on.
    if (key == Key::invitesNotified) m_invitesNotifiedLost = true;
    m_unreadAtLaunch.insert(key);
}

// Hands the engine the synced collections that failed to load. If tasks and notices were both
// unreadable, only tasks is passed on, as notices has no server copy. The list is cleared, so a
// second call finds nothing to hold.
void AppStore::holdUnreadCollections() {
    QStringList synced;
    for (QLatin1StringView name : Persistence::syncedCollections)
        if (m_unreadAtLaunch.contains(QString(name))) synced << QString(name);
    m_unreadAtLaunch.clear();
    // Nothing of these is written to the server before its copy is read: what it holds is the user's.
    if (!synced.isEmpty()) sync().readServerCopyFirst(synced);
}

// Runs when the background read ends. The tasks must be taken before holdUnreadCollections(),
// because taking them is what records an unreadable tasks file; in the other order an empty list
// could reach the server before its copy was read.
void AppStore::publishStoredTasks() {
    // Lets the announcement happen once, however often this is called.
    if (!m_launchReads.markTasksPublished()) return;
    // Taken already when something needed the tasks first; the views learn of them now.
    awaitStoredTasks();
    holdUnreadCollections();
    ++m_tasksVersion;
    // The version moves before tasksChanged, so a slot on that signal that compares versions
    // already sees the new one.
    emit tasksVersionChanged();
    bumpDerivedVersion();
    emit tasksChanged();
    publishStoredFeedWhenRead();
}

void AppStore::resetPersistedCollections() {
    // Through the setters, so every hook runs and every emptied value is written again.
    std::apply(
        [this](const auto&... field) {
            using std::decay_t;
            (
                [&] {
                    using Value = typename decay_t<decltype(field)>::Value;
                    // Synced fields cleared this way also pass through save(), so the sync engine
                    // is told of the emptied collections as of any other write.
                    if (field.set) {
                        (this->*field.set)(Value());
                    } else {
                        this->*field.member = Value();
                        Persistence::save(this->*field.member, QString(field.key));
                    }
                }(),
                ...);
        },
        Persisted::all());
}

// ---- construction ---------------------------------------------------------------------

AppStore::AppStore(Setup setup, QObject* parent)
    : QObject(parent),
      m_clock(setup.clock ? *setup.clock : async::Clock::system()),
      m_serviceClock(setup.serviceClock ? *setup.serviceClock : m_clock),
      m_auth(setup.auth),
      m_ports(std::move(setup.ports)) {
    // A server given in the setup is copied and used as it is; otherwise one is built from the
    // configured address and the account client.
    if (setup.server) {
        m_server = std::make_unique<SyncAPI>(*setup.server);
    } else {
        // The account client is looked up when a token is needed, not now.
        AuthClient* auth = m_auth;
        // The callbacks capture the client pointer by value, not the setup, because they are
        // called long after the constructor's argument is gone.
        m_server = std::make_unique<SyncAPI>(
            SyncAPI::configuredBaseURL(), [auth] { return (auth ? *auth : AuthClient::shared()).accessToken(); },
            [auth](QString rejected) {
                return (auth ? *auth : AuthClient::shared()).renewAccessToken(std::move(rejected));
            });
    }
    // The feed works on *m_server, so the server has to exist first. The same setup flag chooses
    // background reading for the feed and for the tasks.
    m_feed = std::make_unique<ServerFeed>(
        *m_server, setup.restoreFeedInBackground ? ServerFeed::Restore::inBackground : ServerFeed::Restore::atOnce);
    // The decode of many tasks would hold back the first window. Whatever
    // reads or writes the tasks before this ends waits for it (tasks()).
    if (setup.restoreFeedInBackground) m_launchReads.readTasksInBackground(this, [this] { publishStoredTasks(); });
    // Queued from the store's worker; read again here in case writes fail already.
    connect(Persistence::writes(), &PersistenceWrites::healthChanged, this, &AppStore::followWrites);
    followWrites();
    m_stream = new SyncStream(m_server->baseURL, m_server->token, m_serviceClock, this);
    m_now = m_clock.now();
    // Derived from the stored m_now, not from a second reading of the clock, so the two agree even
    // when the store is built right at midnight.
    m_today = Calendar::current().startOfDay(m_now);
    // Last, because the parts receive the store itself and may use the server, feed, stream and
    // clock values set above.
    m_parts.make(*this, m_ports);
}

// Defined here, where the types held by unique_ptr are complete, as their deletion requires.
AppStore::~AppStore() = default;

AuthClient& AppStore::auth() const { return m_auth ? *m_auth : AuthClient::shared(); }

// Creates the engine on first use and returns the same one afterwards. save() and the hooks reach
// it through here, so the first synced write can be what brings it into being.
SyncEngine& AppStore::sync() {
    if (!m_sync) m_sync = new SyncEngine(*this, *m_server, Persistence::cachedDeviceId(), m_serviceClock, this);
    return *m_sync;
}

// ---- QML --------------------------------------------------------------------------------

void AppStore::registerForQml(AppStore* store) { qmlStore() = store; }

// The factory QML calls for the singleton. registerForQml() must have run before QML first asks;
// otherwise this logs and returns null. It hands out the registered store and never creates one.
AppStore* AppStore::create(QQmlEngine*, QJSEngine*) {
    AppStore* store = qmlStore();
    if (!store) {
        qCCritical(lcStore, "QML asked for the store before the application registered one");
        return nullptr;
    }
    // The store lives as long as the application; QML must never delete it.
    QJSEngine::setObjectOwnership(store, QJSEngine::CppOwnership);
    return store;
}

QVariant AppStore::qmlSession() const { return optionalValue(m_session); }
QVariant AppStore::qmlLastSyncAt() const { return optionalValue(m_lastSyncAt); }
QVariant AppStore::qmlAuthError() const { return optionalValue(m_authError); }
QVariant AppStore::qmlKeyringNotice() const { return optionalValue(m_keyringNotice); }
QVariant AppStore::qmlSaveProblem() const { return optionalValue(m_saveProblem); }

// Runs on each health change and once at construction. Only the step from working to failing, or
// back, is logged: if tasks fail and settings fail later, the shown text may change but no second
// line is logged. The tests need the old m_saveProblem, so the assignment comes last.
void AppStore::followWrites() {
    const Persistence::WriteHealth health = Persistence::writeHealth();
    const std::optional<QString> problem = saveProblemText(health);
    if (problem && !m_saveProblem) {
        DebugLog::log(u"Saving failed ("_s + health.reason + u"); kept in memory and tried again: "_s +
                      health.failing.join(u", "_s));
    } else if (!problem && m_saveProblem) {
        DebugLog::log(u"Saving works again"_s);
    }
    notifying::assign(*this, m_saveProblem, problem, &AppStore::saveProblemChanged);
}

QVariant AppStore::qmlLastError() const { return optionalValue(m_lastError); }

// QML clears the error with undefined, null or an empty string; all three become an absent value,
// so an empty message is never stored from here.
void AppStore::setQmlLastError(const QVariant& value) {
    const QString text = value.isValid() && !value.isNull() ? value.toString() : QString();
    setLastError(text.isEmpty() ? std::nullopt : std::optional(text));
}
QVariant AppStore::qmlLastRefresh() const { return optionalValue(m_lastRefresh); }

// Gives the list as last computed. After an invalidation it can be one event loop turn old;
// invitesNeedingReplyChanged follows if the refresh brings another list.
QVariantList AppStore::qmlInvitesNeedingReply() const {
    QVariantList out;
    out.reserve(m_invitesNeedingReply.size());
    for (const CalendarEvent& e : m_invitesNeedingReply) out.append(QVariant::fromValue(e));
    return out;
}

// ---- hooks' helpers ------------------------------------------------------------------------

void AppStore::bumpDerivedVersion() {
    // The counter is what readers of computed values watch. Invitations are only marked stale
    // here, since recomputing them on every bump would repeat the work when several fields change
    // in a row.
    ++m_derivedVersion;
    emit derivedVersionChanged();
    invalidateInvites();
}

// ---- persisted collections -------------------------------------------------------------------

void AppStore::setAccounts(const QList<GoogleAccount>& accounts) {
    // The version is bumped before the badge because that marks the invitations stale; the badge
    // would otherwise count the list of the previous accounts.
    assignPersisted(Persisted::accounts, accounts, [this](const QList<GoogleAccount>& previous) {
        bumpDerivedVersion();
        if (enabledFlags(previous) != enabledFlags(m_accounts)) updateDockBadge();
    });
}

void AppStore::setTasks(const QList<TaskItem>& tasks) {
    // An edit before the read has ended is made on the stored tasks, never on an empty list.
    awaitStoredTasks();
    // Written out instead of using assignPersisted(), which saves before it runs the hook and so
    // would move the version too late.
    notifying::assign(*this, m_tasks, tasks, &AppStore::tasksChanged, [this](const QList<TaskItem>& previous) {
        // The version moves before the save.
        ++m_tasksVersion;
        emit tasksVersionChanged();
        save(Persisted::tasks);
        tasksDidChange(previous);
    });
}

// Hidden events are republished only when the set of keys differs. If a task with block "work|e1"
// is removed while that block is still being deleted, the key is in both sets, so the event stays
// hidden and nothing is republished for it.
void AppStore::tasksDidChange(const QList<TaskItem>& previous) {
    // A task's time block appeared or went away: its event hides or shows again.
    if (blockKeys(previous) != blockedEventKeys()) publishFromFeed();
    ports::TaskBlocks* blocks = m_ports.taskBlocks;
    // Blocks are reconciled only for edits made here after loading. Tasks applied from sync are
    // left out, and so are writes made while blocks are being written, which would otherwise set
    // off another pass.
    if (blocks && m_hasLoaded && !sync().isApplyingRemote() && !blocks->isWritingBlocks())
        blocks->reconcileTaskBlocksSoon();
}

QSet<QString> AppStore::blockedEventKeys() const {
    QSet<QString> keys = blockKeys(tasks());
    // A removed task's block stays hidden until its calendar has let it go.
    if (m_ports.taskBlocks) keys.unite(m_ports.taskBlocks->blocksBeingDeleted());
    return keys;
}

void AppStore::setLinearConnections(const QList<LinearConnection>& connections) {
    assignPersisted(Persisted::linearConnections, dated(connections, m_clock.now()));
}

void AppStore::setDismissedLinearIssues(const QSet<QString>& ids) {
    assignPersisted(Persisted::dismissedLinearIssues, ids);
}

void AppStore::setSlackConnections(const QList<SlackConnection>& connections) {
    assignPersisted(Persisted::slackConnections, dated(connections, m_clock.now()),
                    [this](const QList<SlackConnection>& previous) {
                        // The watches depend on which connections exist, so an edit that keeps the
                        // ids in order registers nothing.
                        if (connectionIds(previous) != connectionIds(m_slackConnections) && m_ports.integrations)
                            m_ports.integrations->registerSlackWatchesSoon();
                    });
}

void AppStore::setDismissedSlackMessages(const QSet<QString>& ids) {
    assignPersisted(Persisted::dismissedSlackMessages, ids);
}

void AppStore::setGithubConnections(const QList<GitHubConnection>& connections) {
    assignPersisted(Persisted::githubConnections, dated(connections, m_clock.now()));
}

void AppStore::setDismissedGitHubItems(const QSet<QString>& ids) {
    assignPersisted(Persisted::dismissedGitHubItems, ids);
}

void AppStore::setFirefliesConnections(const QList<FirefliesConnection>& connections) {
    assignPersisted(Persisted::firefliesConnections, connections);
}

void AppStore::setDismissedFirefliesItems(const QSet<QString>& ids) {
    assignPersisted(Persisted::dismissedFirefliesItems, ids);
}

void AppStore::setNotices(const QList<Notice>& notices) { assignPersisted(Persisted::notices, notices); }

void AppStore::setInvitesNotified(const QSet<QString>& keys) { assignPersisted(Persisted::invitesNotified, keys); }

void AppStore::setSettings(const AppSettings& settings) {
    assignPersisted(Persisted::settings, settings, [this](const AppSettings& previous) { settingsHook(previous); });
}

void AppStore::settingsHook(const AppSettings& previous) {
    const AppSettings& now = m_settings;
    // Before everything else, so the badge update further down recomputes the invitations with the
    // new settings.
    bumpDerivedVersion();

    // (The appearance follows settingsChanged.)
    const bool digestTimesChanged = now.morningBriefEnabled != previous.morningBriefEnabled ||
                                    now.morningBriefMinutes != previous.morningBriefMinutes ||
                                    now.eodSummaryEnabled != previous.eodSummaryEnabled ||
                                    now.eodSummaryMinutes != previous.eodSummaryMinutes;
    if (digestTimesChanged && m_ports.digests) m_ports.digests->refresh();

    // Passed on at every settings change without comparing, unlike the steps around it, so the
    // planner's work hours follow m_settings.
    FindTimePlan::Request::useWorkHours(now);

    ports::EventOperations* events = m_ports.events;
    const bool calendarsShownChanged = now.disabledCalendarKeys != previous.disabledCalendarKeys;
    if ((now.notifyEventStarts != previous.notifyEventStarts || calendarsShownChanged ||
         now.showDeclinedEvents != previous.showDeclinedEvents) &&
        events)
        events->scheduleEventStartAlertsSoon();

    if (calendarsShownChanged || now.remindUnansweredInvites != previous.remindUnansweredInvites) {
        // With reminders off, those already shown are withdrawn before invitations are announced
        // again. This also runs when only the shown calendars changed while reminders are off.
        if (!now.remindUnansweredInvites && m_ports.notifications) m_ports.notifications->clearInviteReminders();
        if (events) events->announceInvites();
        updateDockBadge();
    }

    // Only a change made here: every machine that receives it would otherwise
    // write blocks for the same tasks.
    if ((now.blockCalendarForTasks != previous.blockCalendarForTasks ||
         now.taskBlockCalendarKey != previous.taskBlockCalendarKey) &&
        m_ports.taskBlocks && !sync().isApplyingRemote())
        m_ports.taskBlocks->reconcileTaskBlocksSoon();
}

// ---- the published feed ------------------------------------------------------------------

void AppStore::setEvents(const QList<CalendarEvent>& events) {
    notifying::assign(*this, m_events, events, &AppStore::eventsChanged, [this](const auto&) {
        ++m_eventsChange.revision;
        // Moves noted for an earlier revision do not describe a list that was replaced as a whole.
        m_eventsChange.moves.reset();
        bumpDerivedVersion();
        if (m_ports.events) m_ports.events->scheduleEventStartAlertsSoon();
    });
}

void AppStore::setCalendars(const QList<GCalendar>& calendars) {
    notifying::assign(*this, m_calendars, calendars, &AppStore::calendarsChanged,
                      [this](const auto&) { bumpDerivedVersion(); });
}

// ---- status -----------------------------------------------------------------------------------

void AppStore::setHasLoaded(bool loaded) { notifying::assign(*this, m_hasLoaded, loaded, &AppStore::hasLoadedChanged); }

void AppStore::setIsRefreshing(bool refreshing) {
    notifying::assign(*this, m_isRefreshing, refreshing, &AppStore::isRefreshingChanged);
}

void AppStore::setIsSigningIn(bool signingIn) {
    notifying::assign(*this, m_isSigningIn, signingIn, &AppStore::isSigningInChanged);
}

void AppStore::setConnecting(std::optional<ConnectFlow> flow) {
    notifying::assign(*this, m_connecting, flow, &AppStore::connectingChanged);
}

void AppStore::setLastRefresh(std::optional<QDateTime> at) {
    notifying::assign(*this, m_lastRefresh, std::move(at), &AppStore::lastRefreshChanged);
}

// The kind is set before the text, so code running on lastErrorChanged finds the kind that belongs
// to the new message. Clearing the error puts the kind back to other.
void AppStore::setLastError(std::optional<QString> error, ErrorKind kind) {
    m_lastErrorKind = error ? kind : ErrorKind::other;
    notifying::assign(*this, m_lastError, std::move(error), &AppStore::lastErrorChanged);
}

// A success in one area removes only its own message: an error of another kind that has since
// replaced it stays visible.
void AppStore::clearLastError(ErrorKind kind) {
    if (m_lastError && m_lastErrorKind == kind) setLastError(std::nullopt);
}

void AppStore::reportConnect(ConnectFlow flow, const ConnectOutcome::Result& result) {
    // Numbers outcomes from 1, so the same flow failing twice with the same result still gives two
    // different values, 1 and then 2, and the second is noticed.
    const qint64 seq = (m_connectOutcome ? m_connectOutcome->seq : 0) + 1;
    notifying::assign(*this, m_connectOutcome, std::optional(ConnectOutcome{seq, flow, result}),
                      &AppStore::connectOutcomeChanged);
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
            // Lowered before the refresh, so an invalidation caused by the refresh itself can
            // queue another turn.
            m_invitesRefreshQueued = false;
            refreshInvites();
        },
        Qt::QueuedConnection);
}

// Recomputes only when marked stale, so a direct call may do the work early and leave the queued
// one nothing but the cached list. Without an events port the list keeps its value.
QList<CalendarEvent> AppStore::refreshInvites() {
    if (m_invitesDirty) {
        // Cleared before computing; cleared afterwards, it would wipe out an invalidation that
        // arrived in the meantime.
        m_invitesDirty = false;
        if (m_ports.events)
            notifying::assign(*this, m_invitesNeedingReply, m_ports.events->computeInvitesNeedingReply(),
                              &AppStore::invitesNeedingReplyChanged);
    }
    return m_invitesNeedingReply;
}

// Refreshes at once instead of waiting for the queued turn, so the count matches the change that
// led here.
void AppStore::updateDockBadge() { dockBadge()->setCount(refreshInvites().size()); }

// ---- windows ------------------------------------------------------------------------------------

void AppStore::setOpenMainWindow(std::function<void()> open) {
    m_openMainWindow = std::move(open);
    // Emitted on every call, since std::function values cannot be compared with each other to
    // detect a change.
    emit openMainWindowChanged();
}

void AppStore::setSettingsSection(SettingsSection section) {
    notifying::assign(*this, m_settingsSection, section, &AppStore::settingsSectionChanged);
}
