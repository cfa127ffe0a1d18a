#pragma once

// The central store, a hub with owned parts. One instance lives for the whole
// process, on the main thread; QML reaches it as the singleton `Store`.
//
// The hub holds what every subsystem shares: the persisted collections, the
// session, the published feed, the server's event stream, the clock and the
// wake cycle, and the rounds that move them. Every other subsystem is a part
// (StoreParts.h), seen here only as a constant property (`Store.notices`) and a
// plain accessor (`noticesPart()`: the QML name, with "Part" added where a field
// of the hub already has that name). A part reaches the hub through its public
// operations and change signals, never another part. Where the hub or a part
// must call into another subsystem (for a value back, work in place while it
// publishes, an awaited step of a round, or a fixed order of side effects) it
// calls a port of src/Store/Ports/, handed over once in Setup::ports.
//
// Fields notify only when a write changes them (notifying::assign); the hook of
// a persisted or derived field runs on every write, after the value is stored.
// Operations that change several elements change a copy and assign it once.
// The persisted fields are listed once, in AppStore.cpp, for load and reset;
// the operation groups live in their own files (AppStore_*.cpp).

#include "Models/AppSettings.h"
#include "Models/CalendarEvent.h"
#include "Models/FirefliesConnection.h"
#include "Models/GCalendar.h"
#include "Models/GitHubConnection.h"
#include "Models/GoogleAccount.h"
#include "Models/LinearConnection.h"
#include "Models/Notice.h"
#include "Models/ReauthNeed.h"
#include "Models/SettingsSection.h"
#include "Models/SlackConnection.h"
#include "Models/SyncStatus.h"
#include "Models/TaskItem.h"
#include "Models/UserSession.h"
#include "Services/Sync/SyncEngineStore.h"
#include "Store/Errors/StoreErrorKind.h"
#include "Store/Feed/DeferredStreamWork.h"
#include "Store/Feed/LaunchReads.h"
#include "Store/Feed/PendingReply.h"
#include "Store/Feed/PublishedOrder.h"
#include "Store/Feed/RoundStamps.h"
#include "Store/Ports/StorePorts.h"
#include "Store/Providers/ConnectOutcome.h"
#include "Store/StoreParts.h"
#include "Support/AsyncCancel.h"
#include "Support/AsyncClock.h"
#include "Support/AsyncCoalescer.h"

#include <QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QVariant>
#include <QtQmlIntegration/qqmlintegration.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class AuthClient;
class QJSEngine;
class QQmlEngine;
class ServerFeed;
class SyncAPI;
class SyncEngine;
class SyncStream;
class SystemEvents;
struct SignInResult;

Q_MOC_INCLUDE("Store/StorePartHeaders.h")

class AppStore : public QObject, public SyncEngineStore {
    Q_OBJECT
    QML_NAMED_ELEMENT(Store)
    QML_SINGLETON

    // ---- parts and owned objects ----------------------------------------------------------
    Q_PROPERTY(Notices* notices READ noticesPart CONSTANT)
    Q_PROPERTY(CalendarEvents* events READ eventsPart CONSTANT)
    Q_PROPERTY(CalendarNavigation* navigation READ navigationPart CONSTANT)
    Q_PROPERTY(Selection* selection READ selectionPart CONSTANT)
    Q_PROPERTY(TaskStore* taskStore READ taskStorePart CONSTANT)
    Q_PROPERTY(Connections* connections READ connectionsPart CONSTANT)
    Q_PROPERTY(Integrations* integrations READ integrationsPart CONSTANT)
    Q_PROPERTY(AvatarStore* avatars READ avatarsPart CONSTANT)
    Q_PROPERTY(Notifier* notifier READ notifierPart CONSTANT)
    Q_PROPERTY(DailyDigests* digests READ digestsPart CONSTANT)
    Q_PROPERTY(AssistantStore* assistant READ assistantPart CONSTANT)
    Q_PROPERTY(DockBadge* dockBadge READ dockBadge CONSTANT)

    // ---- state ---------------------------------------------------------------------------------
    Q_PROPERTY(bool hasLoaded READ hasLoaded NOTIFY hasLoadedChanged)
    Q_PROPERTY(bool isRefreshing READ isRefreshing NOTIFY isRefreshingChanged)
    Q_PROPERTY(bool isSigningIn READ isSigningIn NOTIFY isSigningInChanged)
    Q_PROPERTY(bool isSignedIn READ isSignedIn NOTIFY isSignedInChanged)
    Q_PROPERTY(bool isAuthenticating READ isAuthenticating WRITE setIsAuthenticating NOTIFY isAuthenticatingChanged)
    Q_PROPERTY(bool isRestoringSession READ isRestoringSession NOTIFY isRestoringSessionChanged)
    Q_PROPERTY(AppSettings settings READ settings NOTIFY settingsChanged)
    Q_PROPERTY(SyncStatus syncStatus READ syncStatus NOTIFY syncStatusChanged)
    // The optional fields read as undefined while absent; the session as a userSession.
    Q_PROPERTY(QVariant session READ qmlSession NOTIFY sessionChanged)
    Q_PROPERTY(QVariant lastSyncAt READ qmlLastSyncAt NOTIFY lastSyncAtChanged)
    Q_PROPERTY(QVariant authError READ qmlAuthError NOTIFY authErrorChanged)
    Q_PROPERTY(QVariant keyringNotice READ qmlKeyringNotice NOTIFY keyringNoticeChanged)
    Q_PROPERTY(QVariant saveProblem READ qmlSaveProblem NOTIFY saveProblemChanged)
    Q_PROPERTY(QVariant lastError READ qmlLastError WRITE setQmlLastError NOTIFY lastErrorChanged)
    Q_PROPERTY(QVariant lastRefresh READ qmlLastRefresh NOTIFY lastRefreshChanged)
    // calendarEvent values, in the store's order.
    Q_PROPERTY(QVariantList invitesNeedingReply READ qmlInvitesNeedingReply NOTIFY invitesNeedingReplyChanged)
    Q_PROPERTY(QDateTime now READ now NOTIFY nowChanged)
    Q_PROPERTY(QDateTime today READ today NOTIFY todayChanged)
    // A Google or Outlook account can be connected from the views.
    Q_PROPERTY(bool canConnectCalendars READ canConnectCalendars CONSTANT)

public:
    // ---- construction ------------------------------------------------------------------------

    // What the store is built on (Store/AppStoreSetup.h): the server, the clocks,
    // the account client and the ports, each defaulting to the program's own.
    struct Setup;

    // Every field starts at its default; the change feed is restored from the local
    // store. (No default constructor: QML would make a store of its own with it.)
    explicit AppStore(Setup setup, QObject* parent = nullptr);
    ~AppStore() override;

    // The kinds of work that report on the error line.
    using ErrorKind = StoreErrorKind;

    // The one store QML's `Store` stands for. The application registers its store
    // before any QML loads; a test registers its fixture store the same way.
    static void registerForQml(AppStore* store);
    // QML's factory of `Store`: the registered store, which C++ owns.
    static AppStore* create(QQmlEngine* engine, QJSEngine* script);

    const StorePorts& ports() const { return m_ports; }
    async::Clock& clock() const { return m_clock; }
    AuthClient& auth() const;

    // ---- parts (StoreParts.h says what each one holds) -------------------------------------

    Notices* noticesPart() const { return m_parts.notices; }
    CalendarEvents* eventsPart() const { return m_parts.events; }
    CalendarNavigation* navigationPart() const { return m_parts.navigation; }
    Selection* selectionPart() const { return m_parts.selection; }
    TaskStore* taskStorePart() const { return m_parts.taskStore; }
    Connections* connectionsPart() const { return m_parts.connections; }
    Integrations* integrationsPart() const { return m_parts.integrations; }
    AvatarStore* avatarsPart() const { return m_parts.avatars; }
    Notifier* notifierPart() const { return m_parts.notifier; }
    DailyDigests* digestsPart() const { return m_parts.digests; }
    AssistantStore* assistantPart() const { return m_parts.assistant; }
    DockBadge* dockBadge() const { return m_parts.dockBadge; }

    // ---- owned services ----------------------------------------------------------------------

    // The product's server as the store reaches it (its address and tokens).
    const SyncAPI& server() const { return *m_server; }
    // The change-feed puller.
    ServerFeed& feed() const { return *m_feed; }
    // The server's event stream.
    SyncStream& stream() const { return *m_stream; }
    // The document sync engine, made on first use and kept.
    SyncEngine& sync();

    // ---- persisted collections ---------------------------------------------------------------

    QList<GoogleAccount> accounts() const override { return m_accounts; }
    void setAccounts(const QList<GoogleAccount>& accounts) override;
    // Waits for the stored tasks when their read has not ended yet.
    QList<TaskItem> tasks() const override {
        awaitStoredTasks();
        return m_tasks;
    }
    void setTasks(const QList<TaskItem>& tasks) override;
    QList<LinearConnection> linearConnections() const override { return m_linearConnections; }
    void setLinearConnections(const QList<LinearConnection>& connections) override;
    QSet<QString> dismissedLinearIssues() const override { return m_dismissedLinearIssues; }
    void setDismissedLinearIssues(const QSet<QString>& ids) override;
    // In display order.
    QList<SlackConnection> slackConnections() const override { return m_slackConnections; }
    void setSlackConnections(const QList<SlackConnection>& connections) override;
    QSet<QString> dismissedSlackMessages() const override { return m_dismissedSlackMessages; }
    void setDismissedSlackMessages(const QSet<QString>& ids) override;
    QList<GitHubConnection> githubConnections() const override { return m_githubConnections; }
    void setGithubConnections(const QList<GitHubConnection>& connections) override;
    QSet<QString> dismissedGitHubItems() const override { return m_dismissedGitHubItems; }
    void setDismissedGitHubItems(const QSet<QString>& ids) override;
    // Kept on this machine only.
    const QList<FirefliesConnection>& firefliesConnections() const { return m_firefliesConnections; }
    void setFirefliesConnections(const QList<FirefliesConnection>& connections);
    const QSet<QString>& dismissedFirefliesItems() const { return m_dismissedFirefliesItems; }
    void setDismissedFirefliesItems(const QSet<QString>& ids);
    // Most recently posted first; kept on this machine only. Its operations are the notices part's.
    const QList<Notice>& notices() const { return m_notices; }
    void setNotices(const QList<Notice>& notices);
    // Keys of the invitations already announced; kept on this machine only.
    const QSet<QString>& invitesNotified() const { return m_invitesNotified; }
    // The record of announced invitations did not read at launch, and the
    // invitations of the feed have not been taken as announced yet.
    bool invitesNotifiedLost() const { return m_invitesNotifiedLost; }
    void setInvitesNotifiedLost(bool lost) { m_invitesNotifiedLost = lost; }
    void setInvitesNotified(const QSet<QString>& keys);
    AppSettings settings() const override { return m_settings; }
    void setSettings(const AppSettings& settings) override;

    // Reply key → pending reply. Untracked and without a hook: whoever changes it saves it.
    QHash<QString, PendingReply>& pendingReplies() { return m_pendingReplies; }
    const QHash<QString, PendingReply>& pendingReplies() const { return m_pendingReplies; }

    // ---- the published feed and the version counters -------------------------------------

    const QList<CalendarEvent>& events() const { return m_events; }
    void setEvents(const QList<CalendarEvent>& events);
    // Moves with every change of events(); its moves when it only hid or showed events again.
    const PublishedOrder::Change& eventsChange() const { return m_eventsChange; }
    const QList<GCalendar>& calendars() const { return m_calendars; }
    void setCalendars(const QList<GCalendar>& calendars);

    // Moves with every write of the accounts, settings, events or calendars: caches compare it.
    qint64 derivedVersion() const { return m_derivedVersion; }
    // Moves with every write of the tasks.
    qint64 tasksVersion() const { return m_tasksVersion; }
    // For state outside the collections that derived lists read (the decline question).
    void advanceDerivedVersion() { bumpDerivedVersion(); }

    // For every task with a time block: "<blockCalendarKey>|<blockEventId>".
    QSet<QString> blockedEventKeys() const;

    // ---- status ------------------------------------------------------------------------------

    // True once the persisted collections are loaded and the cached feed published.
    bool hasLoaded() const { return m_hasLoaded; }
    void setHasLoaded(bool loaded);
    bool isRefreshing() const { return m_isRefreshing; }
    void setIsRefreshing(bool refreshing);
    bool isSigningIn() const { return m_isSigningIn; }
    void setIsSigningIn(bool signingIn);
    // The connect flow in progress. The assistant follows connectingChanged.
    const std::optional<ConnectFlow>& connecting() const { return m_connecting; }
    void setConnecting(std::optional<ConnectFlow> flow);
    // The last reported connect result (see reportConnect).
    const std::optional<ConnectOutcome>& connectOutcome() const { return m_connectOutcome; }
    const std::optional<QDateTime>& lastRefresh() const { return m_lastRefresh; }
    void setLastRefresh(std::optional<QDateTime> at);
    // The error line and the kind of work that reported it. A later success of
    // that kind clears it (clearLastError); an error of another kind stays.
    const std::optional<QString>& lastError() const { return m_lastError; }
    ErrorKind lastErrorKind() const { return m_lastErrorKind; }
    // Replaces the line; no text clears it whatever its kind.
    void setLastError(std::optional<QString> error, ErrorKind kind = ErrorKind::other);
    // Clears the line when work of `kind` reported it.
    void clearLastError(ErrorKind kind);
    // Numbers the undo offers of every part in the order they are made, from 1:
    // Ctrl+Z takes back the newest, whichever part holds it.
    quint64 nextUndoTurn() { return ++m_undoTurns; }

    // Records the end of a connect flow as a new outcome; the assistant follows connectOutcomeChanged.
    void reportConnect(ConnectFlow flow, const ConnectOutcome::Result& result);

    // ---- invitations and the badge ------------------------------------------------------------

    // The invitations awaiting the user's reply, as last computed.
    const QList<CalendarEvent>& invitesNeedingReply() const { return m_invitesNeedingReply; }
    // Marks the invitations stale and recomputes them once, on the next turn of the event loop.
    void invalidateInvites();
    // Recomputes the invitations when they are stale; returns them.
    QList<CalendarEvent> refreshInvites();
    // The number of invitations awaiting a reply on the launcher entry and the tray tool tip.
    Q_INVOKABLE void updateDockBadge();

    // ---- windows -----------------------------------------------------------------------------

    // Opens the main window or brings it forward; empty until the application installs it.
    const std::function<void()>& openMainWindow() const { return m_openMainWindow; }
    void setOpenMainWindow(std::function<void()> open);
    // The page the settings window shows.
    SettingsSection settingsSection() const { return m_settingsSection; }
    void setSettingsSection(SettingsSection section);

    // ---- session (AppStore_Session.cpp) --------------------------------------------------------

    std::optional<UserSession> session() const override { return m_session; }
    void setSession(const std::optional<UserSession>& session);
    bool isSignedIn() const { return m_session.has_value(); }
    // Moves whenever a session begins or ends or another user's replaces it (not
    // when the same user's profile is read again). Work that waits on the network
    // compares it before it changes anything, so nothing lands in another session.
    quint64 sessionEpoch() const { return m_sessionEpoch; }
    bool isAuthenticating() const { return m_isAuthenticating; }
    void setIsAuthenticating(bool authenticating);
    // The text on the sign-in form: the last failure, or why the session ended.
    const std::optional<QString>& authError() const { return m_authError; }
    void setAuthError(std::optional<QString> error);
    // True from the launch until the keyring has answered with the stored session (or none).
    bool isRestoringSession() const { return m_isRestoringSession; }
    void setIsRestoringSession(bool restoring);
    // Why the stored session is not back: the keyring has not answered for
    // kKeyringPatience, or could not be read. Absent otherwise.
    const std::optional<QString>& keyringNotice() const { return m_keyringNotice; }
    void setKeyringNotice(std::optional<QString> notice);
    // Why changes are not reaching the disk (a full disk), while they are not; absent otherwise.
    const std::optional<QString>& saveProblem() const { return m_saveProblem; }
    SyncStatus syncStatus() const override { return m_syncStatus; }
    void setSyncStatus(const SyncStatus& status) override;
    std::optional<QDateTime> lastSyncAt() const override { return m_lastSyncAt; }
    void setLastSyncAt(const std::optional<QDateTime>& at) override;
    // The running Google sign-in's cancel handle; kept after it ends.
    const std::optional<async::CancelToken>& googleAttempt() const { return m_googleAttempt; }
    void setGoogleAttempt(std::optional<async::CancelToken> attempt) { m_googleAttempt = std::move(attempt); }

    static constexpr auto kSessionExpiredReason = ServiceError::kSessionExpired;
    // Ends a session the server no longer accepts and shows `reason` on the sign-in form.
    void handleSessionExpired(const QString& reason) override;

    // ---- refresh rounds and feed publishing (AppStore_Refresh.cpp) ---------------------------

    // Pulls the feed and republishes, then brings provider status, scopes and the
    // work tools up to date. Does nothing without a session or while a round runs.
    // `catchUp` marks the round after a wake and timer rounds without the stream.
    // A user's round also asks the server to re-read the work tools first.
    QCoro::Task<> refreshAll(bool userInitiated, bool catchUp);
    // A feed pull on its own, started now or once more after the running one.
    void pullFeedSoon();
    // A pull started by pullFeedSoon() is running.
    bool isPullingFeed() const { return m_streamPull.isRunning(); }
    // Turns the feed's events and calendars into `events` and `calendars`, pending local changes laid over.
    void publishFromFeed();
    // After a feed pull succeeded: publishes it, stamps `lastRefresh`, and
    // clears the report of an earlier failed pull.
    void publishPulledFeed();

    // ---- the server's event stream (AppStore_Stream.cpp) -------------------------------------

    // Connects the stream's handlers and starts it.
    void startStream();
    // Replays the held-back stream work once the machine is awake and unlocked.
    void flushDeferredStreamWork();
    const DeferredStreamWork& deferredStreamWork() const { return m_deferredStreamWork; }
    // A Slack sync asked for by the stream runs or waits to run.
    bool isSlackNudgeRunning() const { return m_slackNudgeSync.isRunning(); }

    // ---- clock, refresh timer and wake cycle (AppStore_Clock.cpp) -----------------------------

    // The current time as the store shows it; moved by the minute clock.
    const QDateTime& now() const { return m_now; }
    // Stores `now`; moves `today` when the day changed and marks the invitations stale.
    void setNow(const QDateTime& now);
    // The start of the local day of `now`.
    const QDateTime& today() const { return m_today; }

    // Arms the next minute tick, 0.05 s after the coming minute boundary.
    void scheduleClock();
    // Replaces the refresh timer with one at the settings' refresh interval.
    void rescheduleRefreshTimer() override;
    // With a session, runs a refresh round when one is allowed and due; a catch-up tick always runs one.
    QCoro::Task<> tick(bool catchUp);
    // Follows sleep, wake, screens, lock, day, clock, time-zone and activation
    // events from `events`. Call once; `events` must outlive the store.
    void observeWakeAndActivation(SystemEvents& events);

    bool isSystemAsleep() const { return m_isSystemAsleep; }
    bool areScreensAsleep() const { return m_areScreensAsleep; }
    bool isScreenLocked() const { return m_isScreenLocked; }

    // When the last round began, the feed was last pulled or asked for, the profile
    // was last read on activation and Slack was last swept; ages since them are
    // measured on elapsed time, so setting the wall clock stalls or hurries nothing.
    std::optional<QDateTime> lastRoundAt() const;
    void stampLastRoundAt();
    std::optional<QDateTime> lastFeedAttempt() const;
    void stampLastFeedAttempt();
    std::optional<QDateTime> lastProfileCheck() const;
    std::optional<QDateTime> lastSlackSweep() const;
    void stampLastSlackSweep();

    // ---- launch (AppStore_Launch.cpp) ----------------------------------------------------------

    // Longest wait for the last local changes to reach the server on sign-out.
    static constexpr std::chrono::seconds kSignOutPushLimit{3};
    // How long the launch waits for the keyring before keyringNotice says it is not answering.
    static constexpr std::chrono::seconds kKeyringPatience{5};
    static const QString kKeyringSilentNotice;

    // Brings the store into its running shape; the application calls it once, right
    // after construction. Loads the persisted collections (no hook runs), puts the
    // settings into effect, migrates a legacy Linear key, publishes the cached feed
    // and sets hasLoaded once the launch's reads are in (LaunchReads.h), asks the
    // keyring for the stored session, installs the notification actions, starts
    // the clocks and the digests and follows `systemEvents` (which must outlive
    // the store). It returns without waiting for the keyring, so the windows draw
    // first. When the keyring answers with a session (and nobody signed in
    // meanwhile), the session is set, the stream starts and the profile read, then
    // a full document sync followed by a refresh round, are queued.
    void launch(SystemEvents& systemEvents);

    // ---- sign-in, sign-out and the local reset (AppStore_Lifecycle.cpp) -----------------------

    using SignInOperation = std::function<QCoro::Task<SignInResult>()>;

    // Runs a sign-in and, when it succeeds, begins the session: wipes the local
    // data first when it belongs to another user, records the owner, sets the
    // session, starts the stream, runs a full sync and a catch-up round. A second
    // call while one runs is ignored. Failures go to authError, except
    // cancellations, which show nothing. Never throws.
    QCoro::Task<> completeSignIn(SignInOperation operation);
    // E-mail sign-in and sign-up through the account client.
    QCoro::Task<> signIn(QString email, QString password);
    QCoro::Task<> signUp(QString email, QString password, std::optional<QString> name);
    // Google through the server, unless a sign-in runs; googleAttempt() can cancel it.
    void startGoogleSignIn();
    // Sends the changes still waiting, after a full sync that is running (at
    // most kSignOutPushLimit in all), stops the sync and the stream, tells the
    // server and forgets the session. The user's data stays in memory and on
    // disk. Never throws.
    QCoro::Task<> signOut();
    // A full document sync now, when signed in.
    QCoro::Task<> syncNow();
    // Signed in, no calendar account at all, and the calendar step not skipped.
    bool needsCalendarConnect() const;
    Q_INVOKABLE void skipCalendarConnect();

    // ---- calendar accounts and calendars (AppStore_Calendars.cpp) -------------------------------

    // Shows (true) or hides (false) the calendar with this key ("<account e-mail>|<calendar
    // id>") through settings.disabledCalendarKeys; stores the settings even when the set
    // stays as it was.
    Q_INVOKABLE void setCalendar(const QString& calendarKey, bool enabled);
    // Hides the calendar with this key when it is shown, shows it when it is hidden.
    Q_INVOKABLE void toggleCalendar(const QString& calendarKey);
    // Switches the first account with exactly this e-mail on or off and stores the list
    // (also when the switch stays as it was); nothing for an unknown e-mail.
    Q_INVOKABLE void setAccount(const QString& email, bool enabled);
    // The calendar accounts and tool connections that must be signed in again.
    QList<ReauthNeed> reauthNeeds() const;
    // The connect flows of calendar accounts are installed (Setup::ports).
    bool canConnectCalendars() const;
    // Start connecting a new Google or Outlook account, replacing a running attempt;
    // nothing without the flows.
    Q_INVOKABLE void startGoogleConnect();
    Q_INVOKABLE void startMicrosoftConnect();
    // Starts signing in again the account or tool of the reconnect need with this id;
    // nothing when no such need is open.
    Q_INVOKABLE void startReconnect(const QString& needID);
    // Stops the running connect attempt, when there is one; the flow reports its end.
    Q_INVOKABLE void cancelConnect();
    // Signs the account with this e-mail in again (Outlook accounts through Outlook);
    // nothing for an unknown e-mail.
    Q_INVOKABLE void startGoogleReconnect(const QString& email);
    // Disconnects the account with this e-mail: it and its events leave at once, the
    // server is told afterwards (and again on a later refresh when it cannot be reached).
    Q_INVOKABLE void removeAccount(const QString& email);

    // ---- reactions (AppStore_Reactions.cpp) -----------------------------------------------------

    // Opens the event's meeting link (with its account chosen for Google pages);
    // nothing without a link or when the link is not a web page.
    void join(const CalendarEvent& event);
    // The one way the store opens a link from outside data: web pages (http,
    // https) go to the desktop, anything else is refused. Returns whether it opened.
    bool openLink(const QUrl& url);
    // The running-late mail: only a mailto link of addresses, subject and body opens.
    bool openMailLink(const QUrl& url);
    // A profile of the signed-in user read again: taken when it is the same user
    // and something changed; anything else is ignored.
    void adoptSessionProfile(const UserSession& incoming);

signals:
    void accountsChanged();
    void tasksChanged();
    void linearConnectionsChanged();
    void dismissedLinearIssuesChanged();
    void slackConnectionsChanged();
    void dismissedSlackMessagesChanged();
    void githubConnectionsChanged();
    void dismissedGitHubItemsChanged();
    void firefliesConnectionsChanged();
    void dismissedFirefliesItemsChanged();
    void noticesChanged();
    void invitesNotifiedChanged();
    void settingsChanged();
    void eventsChanged();
    void calendarsChanged();
    void derivedVersionChanged();
    void tasksVersionChanged();
    void hasLoadedChanged();
    void isRefreshingChanged();
    void isSigningInChanged();
    void connectingChanged();
    void connectOutcomeChanged();
    void lastRefreshChanged();
    void lastErrorChanged();
    void invitesNeedingReplyChanged();
    void openMainWindowChanged();
    void settingsSectionChanged();
    void sessionChanged();
    void isSignedInChanged();
    void isAuthenticatingChanged();
    void isRestoringSessionChanged();
    void keyringNoticeChanged();
    void saveProblemChanged();
    void authErrorChanged();
    void syncStatusChanged();
    void lastSyncAtChanged();
    void nowChanged();
    void todayChanged();
    // The machine's zone changed and the events follow it: all-day events lie
    // on the same days in the new zone.
    void timeZoneFollowed();
    // Another user signed in and the earlier user's local data was wiped.
    void localDataReset();
    // The computer passed from the user `leaving` to the user `arriving`
    // (their ids), after the wipe and before the new session is set: what the
    // views keep on this computer for a user changes hands now.
    void userSwitched(const QString& leaving, const QString& arriving);

private:
    // The persisted fields, in load order (AppStore.cpp); load and reset go through them.
    struct Persisted;
    void loadPersistedCollections();
    // The cached feed published and hasLoaded set, once the launch's reads are all in.
    void publishStoredFeedWhenRead();
    void publishStoredFeed();
    // The stored tasks into m_tasks when their background read is still to be taken.
    void awaitStoredTasks() const;
    // A persisted collection read at launch; `unreadable` when its file did not read.
    void noteLoaded(const QString& key, bool unreadable) const;
    // Tells the sync engine which synchronised collections did not read at launch.
    void holdUnreadCollections();
    // On the main thread once the background read of the tasks has ended.
    void publishStoredTasks();
    void resetPersistedCollections();
    template <class Field>
    void save(const Field& field);
    template <class Field, class Hook>
    void assignPersisted(const Field& field, typename Field::Value value, Hook&& hook);
    template <class Field>
    void assignPersisted(const Field& field, typename Field::Value value);

    void bumpDerivedVersion();
    void tasksDidChange(const QList<TaskItem>& previous);
    void settingsHook(const AppSettings& previous);

    QVariant qmlSession() const;
    QVariant qmlLastSyncAt() const;
    QVariant qmlAuthError() const;
    QVariant qmlSaveProblem() const;
    // Follows the local store's writes into saveProblem.
    void followWrites();
    QVariant qmlKeyringNotice() const;
    QVariant qmlLastError() const;
    // The main window's error line closes by writing undefined (or an empty text).
    void setQmlLastError(const QVariant& value);
    QVariant qmlLastRefresh() const;
    QVariantList qmlInvitesNeedingReply() const;

    bool streamConnected() const;
    QCoro::Task<> refreshProfile();

    QCoro::Task<> pullFeed();
    static QCoro::Task<> feedPullPass(QPointer<AppStore> store);
    static QCoro::Task<> slackNudgePass(QPointer<AppStore> store);

    void handleStreamChange(const QStringList& collections, const std::optional<QString>& deviceId);
    void handleStreamHello(const std::optional<QString>& cursor, bool first);
    void runStreamWork(const DeferredStreamWork& work);
    bool isHoldingStreamWork() const { return m_isSystemAsleep || m_areScreensAsleep || m_isScreenLocked; }

    void clockFired();
    void refreshTimerFired(std::chrono::milliseconds interval);
    void restartStream();
    // Restarts the stream only when it is neither connecting nor connected.
    void restartStreamIfQuiet();
    void resetClock();
    // After a change of the machine's zone, reported or found at the minute:
    // the feed's and the pending changes' all-day events laid out in the new
    // zone on the same days, and published; the calendar shows the same days.
    void followTimeZone();
    QCoro::Task<> onWake();
    QCoro::Task<> onUnlock();
    void onDayChangedForAssistant();
    void onActivation();

    void resetLocalData();
    // The local reset, and the hand-over of everything held for the user on screen.
    void switchUser(const QString& leaving, const QString& arriving);
    QCoro::Task<> pushPendingChanges(std::chrono::milliseconds limit);
    void queueLaunchTasks();
    QCoro::Task<> restoreStoredSession();
    QCoro::Task<> syncThenRefresh();

    async::Clock& m_clock;
    async::Clock& m_serviceClock;
    AuthClient* m_auth = nullptr;
    StorePorts m_ports;
    std::unique_ptr<SyncAPI> m_server;
    std::unique_ptr<ServerFeed> m_feed;
    SyncStream* m_stream = nullptr;
    SyncEngine* m_sync = nullptr;
    StoreParts m_parts;

    QList<GoogleAccount> m_accounts;
    // Filled from the launch's background read on first use while that is pending.
    mutable QList<TaskItem> m_tasks;
    mutable LaunchReads m_launchReads;
    // The persisted collections whose file did not read at launch, until the engine is told.
    mutable QSet<QString> m_unreadAtLaunch;
    QList<LinearConnection> m_linearConnections;
    QSet<QString> m_dismissedLinearIssues;
    QList<SlackConnection> m_slackConnections;
    QSet<QString> m_dismissedSlackMessages;
    QList<GitHubConnection> m_githubConnections;
    QSet<QString> m_dismissedGitHubItems;
    QList<FirefliesConnection> m_firefliesConnections;
    QSet<QString> m_dismissedFirefliesItems;
    QList<Notice> m_notices;
    QSet<QString> m_invitesNotified;
    mutable bool m_invitesNotifiedLost = false;
    AppSettings m_settings;
    QHash<QString, PendingReply> m_pendingReplies;

    QList<CalendarEvent> m_events;
    QList<GCalendar> m_calendars;
    PublishedOrder m_publishedOrder;  // untracked
    // Each user's settings as this computer last had them, for the fields
    // that are the computer's alone: kept while another user has it.
    QHash<QString, AppSettings> m_keptDeviceSettings;  // by user id
    PublishedOrder::Change m_eventsChange;
    qint64 m_derivedVersion = 0;
    qint64 m_tasksVersion = 0;

    bool m_hasLoaded = false;
    bool m_isRefreshing = false;
    bool m_isSigningIn = false;
    std::optional<ConnectFlow> m_connecting;
    std::optional<ConnectOutcome> m_connectOutcome;
    std::optional<QDateTime> m_lastRefresh;
    std::optional<QString> m_lastError;
    quint64 m_undoTurns = 0;
    ErrorKind m_lastErrorKind = ErrorKind::other;

    QList<CalendarEvent> m_invitesNeedingReply;
    bool m_invitesDirty = false;          // untracked
    bool m_invitesRefreshQueued = false;  // untracked

    std::function<void()> m_openMainWindow;
    SettingsSection m_settingsSection = SettingsSection::account;

    std::optional<UserSession> m_session;
    quint64 m_sessionEpoch = 0;
    bool m_isAuthenticating = false;
    std::optional<QString> m_authError;
    bool m_isRestoringSession = false;
    std::optional<QString> m_keyringNotice;
    std::optional<QString> m_saveProblem;
    async::Clock::TimerId m_keyringWait = 0;
    SyncStatus m_syncStatus = SyncStatus::idle();
    std::optional<QDateTime> m_lastSyncAt;
    std::optional<async::CancelToken> m_googleAttempt;

    QDateTime m_now;
    QDateTime m_today;
    async::Clock::TimerId m_clockTimer = 0;
    async::Clock::TimerId m_refreshTimer = 0;
    bool m_isSystemAsleep = false;
    bool m_areScreensAsleep = false;
    bool m_isScreenLocked = false;
    RoundStamps m_stamps{m_clock};

    DeferredStreamWork m_deferredStreamWork;
    // The one stream-triggered feed pull, and the one stream-triggered Slack sync.
    async::Coalescer m_streamPull{[store = QPointer<AppStore>(this)] { return feedPullPass(store); }};
    async::Coalescer m_slackNudgeSync{[store = QPointer<AppStore>(this)] { return slackNudgePass(store); }};
};
