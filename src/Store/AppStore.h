#pragma once

// The central store: the user's collections, the published feed, the session
// and the status every view reads. One instance lives for the whole process,
// on the main thread.
//
// Every field notifies its readers only when a write changes its value; the
// hook of a persisted or derived field runs on every write, after the value is
// stored (saving under its key, marking it for the document sync, and the
// side effects listed with each setter). Operations that change several
// elements change a copy and assign it once.
//
// The operation groups live in their own files (AppStore_*.cpp).

#include "Models/AppSettings.h"
#include "Models/CalendarEvent.h"
#include "Models/FirefliesConnection.h"
#include "Models/GCalendar.h"
#include "Models/GitHubConnection.h"
#include "Models/GoogleAccount.h"
#include "Models/JsonCodec.h"
#include "Models/LinearConnection.h"
#include "Models/Notice.h"
#include "Models/ReauthNeed.h"
#include "Models/SettingsSection.h"
#include "Models/SlackConnection.h"
#include "Models/SyncStatus.h"
#include "Models/TaskItem.h"
#include "Models/UserSession.h"
#include "Services/AuthClient.h"
#include "Services/DockBadge.h"
#include "Services/ServerFeed.h"
#include "Services/SyncEngine.h"
#include "Services/SyncAPI.h"
#include "Services/SyncStream.h"
#include "Support/AsyncCancel.h"
#include "Support/AsyncClock.h"
#include "Support/AsyncCoalescer.h"
#include "Support/AsyncDebouncer.h"
#include "Support/Calendar.h"

#include <QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QUuid>

#include <array>
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>

class SystemEvents;

class AppStore : public QObject, public SyncEngine::Store {
    Q_OBJECT
    Q_PROPERTY(bool hasLoaded READ hasLoaded NOTIFY hasLoadedChanged)
    Q_PROPERTY(bool isRefreshing READ isRefreshing NOTIFY isRefreshingChanged)
    Q_PROPERTY(bool isSigningIn READ isSigningIn NOTIFY isSigningInChanged)
    Q_PROPERTY(bool isSyncingLinear READ isSyncingLinear NOTIFY isSyncingLinearChanged)
    Q_PROPERTY(bool isSyncingGitHub READ isSyncingGitHub NOTIFY isSyncingGitHubChanged)
    Q_PROPERTY(bool isSignedIn READ isSignedIn NOTIFY isSignedInChanged)
    Q_PROPERTY(bool isAuthenticating READ isAuthenticating WRITE setIsAuthenticating NOTIFY isAuthenticatingChanged)
    Q_PROPERTY(bool showFeedback READ showFeedback WRITE setShowFeedback NOTIFY showFeedbackChanged)
    Q_PROPERTY(bool confirmReplayTour READ confirmReplayTour WRITE setConfirmReplayTour NOTIFY confirmReplayTourChanged)
    Q_PROPERTY(int unreadOtherNoticeCount READ unreadOtherNoticeCount NOTIFY noticesChanged)
    Q_PROPERTY(DockBadge* dockBadge READ dockBadge CONSTANT)

public:
    // ---- records declared with the store ----------------------------------------

    // An answer to an invitation shown at once, until the feed carries it.
    struct PendingReply {
        // "accepted", "tentative" or "declined".
        QString status;
        QDateTime at;

        bool operator==(const PendingReply&) const = default;

        // Both keys are required.
        static PendingReply decode(json::ObjectReader& r);
        void encode(json::ObjectWriter& w) const;
    };

    // The provider flows the store can run.
    enum class ConnectFlow { google, microsoft, linear, slack, github };
    friend constexpr auto jsonRawValues(ConnectFlow) {
        return std::array{json::Raw{ConnectFlow::google, "google"}, json::Raw{ConnectFlow::microsoft, "microsoft"},
                          json::Raw{ConnectFlow::linear, "linear"}, json::Raw{ConnectFlow::slack, "slack"},
                          json::Raw{ConnectFlow::github, "github"}};
    }

    // The result of the last connect flow. `seq` grows with every report, so two
    // equal results in a row are still two outcomes.
    struct ConnectOutcome {
        class Result {
        public:
            enum class Case { connected, failed, cancelled };

            // What was connected, by an identifier of it.
            static Result connected(const QString& id) { return Result(Case::connected, id); }
            static Result failed(const QString& message) { return Result(Case::failed, message); }
            static Result cancelled() { return Result(Case::cancelled, {}); }

            Case kind() const { return m_case; }
            // The connected id or the failure message; empty when cancelled.
            const QString& text() const { return m_text; }

            bool operator==(const Result&) const = default;

        private:
            Result(Case c, const QString& text) : m_case(c), m_text(text) {}
            Case m_case = Case::cancelled;
            QString m_text;
        };

        qint64 seq = 0;
        ConnectFlow flow = ConnectFlow::google;
        Result result = Result::cancelled();

        bool operator==(const ConnectOutcome&) const = default;
    };

    // One entry of the record that undoes a removal of notices: where the notice stood.
    struct RemovedNotice {
        qsizetype index = 0;
        Notice notice;

        bool operator==(const RemovedNotice&) const = default;
    };

    // ---- what the store calls in the parts built around it ---------------------
    //
    // Each part supplies its side when it is built; until a side is supplied the
    // store has nothing to call and skips that step.

    // The calendar event operations the hooks reach.
    class EventOperations {
    public:
        virtual ~EventOperations() = default;
        // The events still waiting for the user's reply, earliest first, one per recurring series.
        virtual QList<CalendarEvent> computeInvitesNeedingReply() = 0;
        // Announces invitations that were not announced yet.
        virtual void announceInvites() = 0;
        // Hands the start alerts of the next day to the notifier, soon.
        virtual void scheduleEventStartAlertsSoon() = 0;
    };

    // The task time blocks kept on the calendars.
    class TaskBlocks {
    public:
        virtual ~TaskBlocks() = default;
        virtual void reconcileTaskBlocksSoon() = 0;
        // A block is being written right now.
        virtual bool isWritingBlocks() const = 0;
    };

    // Registers the Slack connections' watches with the server.
    class SlackWatches {
    public:
        virtual ~SlackWatches() = default;
        virtual QCoro::Task<> registerSlackWatches() = 0;
    };

    // The assistant's store.
    class Assistant {
    public:
        virtual ~Assistant() = default;
        virtual void connectStarted(ConnectFlow flow) = 0;
        virtual void connectLanded(ConnectFlow flow, const ConnectOutcome::Result& result) = 0;
        // Forgets all assistant state.
        virtual void reset() = 0;
    };

    // System notifications.
    class Notifications {
    public:
        virtual ~Notifications() = default;
        // Withdraws the pending reminders of unanswered invitations.
        virtual void clearInviteReminders() = 0;
    };

    // The morning-brief and end-of-day schedule.
    class Digests {
    public:
        virtual ~Digests() = default;
        // Runs the schedule again (after a settings change or a sign-in or sign-out).
        virtual void refresh() = 0;
        // Today's notice of the kind (morning or eod), posted first when there is none.
        virtual Notice notice(Notice::Kind kind) = 0;
    };

    // Puts the appearance setting into effect.
    class AppearanceControl {
    public:
        virtual ~AppearanceControl() = default;
        virtual void apply(Appearance appearance) = 0;
    };

    // Not owned; each must outlive the store or be unset first.
    struct Links {
        EventOperations* events = nullptr;
        TaskBlocks* taskBlocks = nullptr;
        SlackWatches* slackWatches = nullptr;
        Assistant* assistant = nullptr;
        Notifications* notifier = nullptr;
        Digests* digests = nullptr;
        AppearanceControl* appearance = nullptr;
    };

    // ---- construction ----------------------------------------------------------------

    // Every field starts at its default. The change feed (restored from the
    // local store here) and the event stream talk to the configured server with
    // the signed-in user's access token. Timers of the store run on `clock`.
    explicit AppStore(async::Clock& clock = async::Clock::system(), QObject* parent = nullptr);
    // As above with the feed and the stream on `server` (its base URL and token).
    AppStore(SyncAPI server, async::Clock& clock, QObject* parent = nullptr);
    // As above, with the stream's waits and the sync engine's timers on `serviceClock`
    // instead of `clock` (tests move the store's clock without the stream timing out).
    AppStore(SyncAPI server, async::Clock& clock, async::Clock& serviceClock, QObject* parent = nullptr);
    ~AppStore() override;

    const Links& links() const { return m_links; }
    void setLinks(const Links& links) { m_links = links; }

    async::Clock& clock() const { return m_clock; }

    // ---- owned services ----------------------------------------------------------------

    // The change-feed puller.
    ServerFeed& feed() const { return *m_feed; }
    // The server's event stream.
    SyncStream& stream() const { return *m_stream; }
    // The document sync engine, made on first use and kept.
    SyncEngine& sync();

    // ---- persisted collections ---------------------------------------------------------

    QList<GoogleAccount> accounts() const override { return m_accounts; }
    void setAccounts(const QList<GoogleAccount>& accounts) override;
    QList<TaskItem> tasks() const override { return m_tasks; }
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
    // Most recently posted first; kept on this machine only.
    const QList<Notice>& notices() const { return m_notices; }
    void setNotices(const QList<Notice>& notices);
    // Keys of the invitations already announced; kept on this machine only.
    const QSet<QString>& invitesNotified() const { return m_invitesNotified; }
    void setInvitesNotified(const QSet<QString>& keys);
    AppSettings settings() const override { return m_settings; }
    void setSettings(const AppSettings& settings) override;

    // Reply key → pending reply. Untracked and without a hook: whoever changes it saves it.
    QHash<QString, PendingReply>& pendingReplies() { return m_pendingReplies; }
    const QHash<QString, PendingReply>& pendingReplies() const { return m_pendingReplies; }

    // ---- the published feed and the version counters -------------------------------

    const QList<CalendarEvent>& events() const { return m_events; }
    void setEvents(const QList<CalendarEvent>& events);
    const QList<GCalendar>& calendars() const { return m_calendars; }
    void setCalendars(const QList<GCalendar>& calendars);

    // Moves with every write of the accounts, settings, events or calendars;
    // caches built from them compare it instead of the collections.
    qint64 derivedVersion() const { return m_derivedVersion; }
    // Moves with every write of the tasks.
    qint64 tasksVersion() const { return m_tasksVersion; }

    // For every task with a time block: "<blockCalendarKey>|<blockEventId>".
    QSet<QString> blockedEventKeys() const;

    // ---- status ------------------------------------------------------------------------

    // True once the persisted collections are loaded and the cached feed published.
    bool hasLoaded() const { return m_hasLoaded; }
    void setHasLoaded(bool loaded);
    bool isRefreshing() const { return m_isRefreshing; }
    void setIsRefreshing(bool refreshing);
    bool isSigningIn() const { return m_isSigningIn; }
    void setIsSigningIn(bool signingIn);
    // The connect flow in progress; a new one is told to the assistant.
    const std::optional<ConnectFlow>& connecting() const { return m_connecting; }
    void setConnecting(std::optional<ConnectFlow> flow);
    // The last reported connect result (see reportConnect).
    const std::optional<ConnectOutcome>& connectOutcome() const { return m_connectOutcome; }
    const std::optional<QDateTime>& lastRefresh() const { return m_lastRefresh; }
    void setLastRefresh(std::optional<QDateTime> at);
    const std::optional<QString>& lastError() const { return m_lastError; }
    void setLastError(std::optional<QString> error);
    bool isSyncingLinear() const { return m_isSyncingLinear; }
    void setIsSyncingLinear(bool syncing);
    bool isSyncingGitHub() const { return m_isSyncingGitHub; }
    void setIsSyncingGitHub(bool syncing);

    // Records the end of a connect flow as a new outcome and tells the assistant.
    void reportConnect(ConnectFlow flow, const ConnectOutcome::Result& result);

    // ---- invitations and the badge ------------------------------------------------------

    // The invitations awaiting the user's reply, as last computed.
    const QList<CalendarEvent>& invitesNeedingReply() const { return m_invitesNeedingReply; }
    // Marks the invitations stale and recomputes them once, on the next turn of the event loop.
    void invalidateInvites();
    // Recomputes the invitations when they are stale; returns them.
    QList<CalendarEvent> refreshInvites();
    // The number of invitations awaiting a reply on the launcher entry and the tray tool tip.
    void updateDockBadge();
    DockBadge* dockBadge() const { return m_dockBadge; }

    // ---- windows -------------------------------------------------------------------------

    // Opens the main window or brings it forward; empty until the application installs it.
    const std::function<void()>& openMainWindow() const { return m_openMainWindow; }
    void setOpenMainWindow(std::function<void()> open);
    // The page the settings window shows.
    SettingsSection settingsSection() const { return m_settingsSection; }
    void setSettingsSection(SettingsSection section);

    // ---- Slack watches ---------------------------------------------------------------------

    // Registers the Slack watches 1 s after the last of a burst of calls.
    void registerSlackWatchesSoon();

    // ---- notices (AppStore_Notices.cpp) ---------------------------------------------------

    static constexpr qsizetype kNoticeCap = 60;
    static constexpr qint64 kReadNoticeMaxAgeSeconds = 2592000;  // 30 days

    // Adds a notice at the top; replaces the same day's digest of its kind; trims the list.
    void post(const Notice& notice);
    // Marks read the unread notices a system-notification banner stood for.
    void markNoticeRead(const std::optional<QUuid>& taskID, const std::optional<QString>& eventID,
                        const std::optional<QString>& digestID);
    // Sets the read state of the notices with these ids.
    void setNotices(const QSet<QUuid>& ids, bool read);
    // Removes the notices with these ids; returns what restoreNotices needs to put them back.
    QList<RemovedNotice> removeNotices(const QSet<QUuid>& ids);
    void restoreNotices(QList<RemovedNotice> removed);
    // Unread notices other than invitations.
    int unreadOtherNoticeCount() const;
    // Opens the day report a digest banner announced.
    void showDigest(const QString& requestID);
    // The notice whose day report is open.
    const std::optional<Notice>& reportToShow() const { return m_reportToShow; }
    void setReportToShow(std::optional<Notice> notice);

    // The notices as loaded at launch: read ones older than 30 days dropped
    // (reauth notices excepted), and one reauth notice per reauthID.
    static QList<Notice> prunedAtLaunch(const QList<Notice>& notices, const QDateTime& launch);

    // ---- session (AppStore_Session.cpp) ----------------------------------------------------

    std::optional<UserSession> session() const override { return m_session; }
    void setSession(const std::optional<UserSession>& session);
    bool isSignedIn() const { return m_session.has_value(); }
    bool isAuthenticating() const { return m_isAuthenticating; }
    void setIsAuthenticating(bool authenticating);
    // The text on the sign-in form: the last failure, or why the session ended.
    const std::optional<QString>& authError() const { return m_authError; }
    void setAuthError(std::optional<QString> error);
    SyncStatus syncStatus() const override { return m_syncStatus; }
    void setSyncStatus(const SyncStatus& status) override;
    std::optional<QDateTime> lastSyncAt() const override { return m_lastSyncAt; }
    void setLastSyncAt(const std::optional<QDateTime>& at) override;
    // The running Google sign-in's cancel handle; kept after it ends.
    const std::optional<async::CancelToken>& googleAttempt() const { return m_googleAttempt; }
    void setGoogleAttempt(std::optional<async::CancelToken> attempt) { m_googleAttempt = std::move(attempt); }
    bool showFeedback() const { return m_showFeedback; }
    void setShowFeedback(bool show);
    bool confirmReplayTour() const { return m_confirmReplayTour; }
    void setConfirmReplayTour(bool confirm);

    static constexpr auto kSessionExpiredReason = "Your session expired. Sign in again.";
    // Ends a session the server no longer accepts and shows `reason` on the sign-in form.
    void handleSessionExpired(const QString& reason) override;

    // ==== launch, sign-in and sign-out, and the store's reactions ==================
    // (AppStore_Launch.cpp, AppStore_Lifecycle.cpp, AppStore_Reactions.cpp)

    // What the system notifications' buttons reach. The notifier calls each on the
    // main thread; each holds the store weakly and does nothing once it is gone.
    struct NotificationActions {
        std::function<void(const QUuid& taskID)> openTask;
        std::function<void(const std::optional<QUuid>& taskID, const std::optional<QString>& eventID,
                           const std::optional<QString>& digestID)>
            markRead;
        std::function<void(const QString& reauthID)> reconnect;
        std::function<void()> openToday;
        std::function<void(const QString& requestID)> openDigest;
        std::function<void(const QString& eventID)> openEvent;
        std::function<void(const QString& eventKey)> joinEvent;
        std::function<void(const QString& eventKey)> runningLate;
        // The response is "accepted", "tentative" or "declined".
        std::function<void(const QString& eventKey, const QString& response)> respond;
    };

    // The system notification centre.
    class NotificationCenter {
    public:
        virtual ~NotificationCenter() = default;
        // Installs what the notifications' buttons call.
        virtual void setActions(NotificationActions actions) = 0;
        // Withdraws every pending and every delivered notification of the program.
        virtual void removeAllNotifications() = 0;
    };

    // Where the notifications' buttons lead in the windows and the calendar.
    class Navigation {
    public:
        virtual ~Navigation() = default;
        virtual void revealTask(const QUuid& taskID) = 0;
        virtual void showToday() = 0;
        virtual void revealEvent(const QString& eventID) = 0;
        virtual void openRunningLate(const CalendarEvent& event) = 0;
        // Answers an invitation; never throws.
        virtual QCoro::Task<> respond(CalendarEvent event, QString response) = 0;
    };

    // The connections that must be signed in again.
    class Reconnects {
    public:
        virtual ~Reconnects() = default;
        virtual QList<ReauthNeed> reauthNeeds() const = 0;
        // Replaces the running connect attempt with the reconnect flow of `need`.
        virtual void reconnect(const ReauthNeed& need) = 0;
    };

    // Turns a personal Linear key left by earlier versions into a connection.
    class LegacyLinearKey {
    public:
        virtual ~LegacyLinearKey() = default;
        virtual void migrateLegacyLinearKeyIfNeeded() = 0;
    };

    // Starts the morning-brief and end-of-day schedule.
    class DigestSchedule {
    public:
        virtual ~DigestSchedule() = default;
        virtual void start() = 0;
    };

    // Not owned; each must outlive the store or be unset first.
    struct LifecycleLinks {
        // The account client; the shared one when unset.
        AuthClient* auth = nullptr;
        NotificationCenter* notifications = nullptr;
        Navigation* navigation = nullptr;
        Reconnects* reconnects = nullptr;
        LegacyLinearKey* legacyLinear = nullptr;
        DigestSchedule* digestSchedule = nullptr;
        // Hands a meeting link to the desktop; only web links are ever passed on.
        std::function<bool(const QUrl&)> openLink;
    };

    const LifecycleLinks& lifecycleLinks() const { return m_lifecycleLinks; }
    void setLifecycleLinks(LifecycleLinks links) { m_lifecycleLinks = std::move(links); }
    AuthClient& auth() const;

    // Longest wait for the last local changes to reach the server on sign-out.
    static constexpr std::chrono::seconds kSignOutPushLimit{3};

    // ---- launch (AppStore_Launch.cpp) -------------------------------------------------

    // Brings the store into its running shape; the application calls it once,
    // right after construction and after setting the links:
    //  - loads the fourteen persisted collections (no hook runs; nothing is saved
    //    back or marked for sync), dropping read notices older than 30 days
    //    (reauth notices excepted) and repeated reauth notices;
    //  - puts the settings into effect, migrates a legacy Linear key, publishes
    //    the cached feed, restores the session from the Keychain;
    //  - follows the account client's profile changes, installs the notification
    //    actions, starts the minute clock, the refresh timer and the digests and
    //    follows `systemEvents` (which must outlive the store);
    //  - with a session: starts the event stream and queues the profile read,
    //    then a full document sync followed by a refresh round.
    void launch(SystemEvents& systemEvents);

    // ---- sign-in, sign-out and the local reset (AppStore_Lifecycle.cpp) ---------------

    using SignInOperation = std::function<QCoro::Task<AuthClient::SignInResult>()>;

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
    // Sends the changes still waiting (at most kSignOutPushLimit), stops the sync
    // and the stream, tells the server and forgets the session. The user's data
    // stays in memory and on disk. Never throws.
    QCoro::Task<> signOut();
    // A full document sync now, when signed in.
    QCoro::Task<> syncNow();
    // Signed in, no calendar account at all, and the calendar step not skipped.
    bool needsCalendarConnect() const;
    void skipCalendarConnect();

    // ---- reactions (AppStore_Reactions.cpp) -------------------------------------------

    // Opens the event's meeting link (with its account chosen for Google pages);
    // nothing without a link or when the link is not a web page.
    void join(const CalendarEvent& event);
    // The actions the notification centre is given at launch.
    NotificationActions notificationActions();
    // A profile of the signed-in user read again: taken when it is the same user
    // and something changed; anything else is ignored.
    void adoptSessionProfile(const UserSession& incoming);

private:
    void loadPersistedCollections();
    void resetLocalData();
    QCoro::Task<> pushPendingChanges(std::chrono::milliseconds limit);
    void queueLaunchTasks();
    void notificationReconnect(const QString& reauthID);
    std::optional<CalendarEvent> eventWithID(const QString& id) const;

    LifecycleLinks m_lifecycleLinks;

public:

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
    void isSyncingLinearChanged();
    void isSyncingGitHubChanged();
    void invitesNeedingReplyChanged();
    void openMainWindowChanged();
    void settingsSectionChanged();
    void reportToShowChanged();
    void sessionChanged();
    void isSignedInChanged();
    void isAuthenticatingChanged();
    void authErrorChanged();
    void syncStatusChanged();
    void lastSyncAtChanged();
    void showFeedbackChanged();
    void confirmReplayTourChanged();

private:
    // The version of a task list the task-list cache was computed at.
    struct TaskListStamp {
        qint64 version = 0;
        // Completed tasks still shown.
        QSet<QUuid> lingering;

        bool operator==(const TaskListStamp&) const = default;
    };

    // Stores `value`; signals only when it differs from the current value.
    template <class T>
    void assignTracked(T& field, T value, void (AppStore::*changed)()) {
        const bool differs = !(field == value);
        field = std::move(value);
        if (differs) emit(this->*changed)();
    }

    // Hands a collection to the local store and, for the synchronised ones, marks it for sync.
    template <class T>
    void persist(QLatin1StringView key, const T& value, bool synced);
    void noteSyncChange(QLatin1StringView collection);

    void bumpDerivedVersion();
    void tasksDidChange(const QList<TaskItem>& previous);
    void settingsHook(const AppSettings& previous);
    QCoro::Task<> registerSlackWatches();

    async::Clock& m_clock;
    async::Clock& m_serviceClock;
    Links m_links;
    SyncAPI m_server;
    std::unique_ptr<ServerFeed> m_feed;
    SyncStream* m_stream = nullptr;
    SyncEngine* m_sync = nullptr;

    QList<GoogleAccount> m_accounts;
    QList<TaskItem> m_tasks;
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
    AppSettings m_settings;
    QHash<QString, PendingReply> m_pendingReplies;

    QList<CalendarEvent> m_events;
    QList<GCalendar> m_calendars;
    qint64 m_derivedVersion = 0;
    qint64 m_tasksVersion = 0;

    bool m_hasLoaded = false;
    bool m_isRefreshing = false;
    bool m_isSigningIn = false;
    std::optional<ConnectFlow> m_connecting;
    std::optional<ConnectOutcome> m_connectOutcome;
    std::optional<QDateTime> m_lastRefresh;
    std::optional<QString> m_lastError;
    bool m_isSyncingLinear = false;
    bool m_isSyncingGitHub = false;

    QList<CalendarEvent> m_invitesNeedingReply;
    bool m_invitesDirty = false;           // untracked
    bool m_invitesRefreshQueued = false;   // untracked

    DockBadge* m_dockBadge = nullptr;
    std::function<void()> m_openMainWindow;
    SettingsSection m_settingsSection = SettingsSection::account;
    async::Debouncer m_slackWatchRegistration;  // untracked

    std::optional<Notice> m_reportToShow;

    std::optional<UserSession> m_session;
    bool m_isAuthenticating = false;
    std::optional<QString> m_authError;
    SyncStatus m_syncStatus = SyncStatus::idle();
    std::optional<QDateTime> m_lastSyncAt;
    std::optional<async::CancelToken> m_googleAttempt;
    bool m_showFeedback = false;
    bool m_confirmReplayTour = false;

    // ==== refresh rounds, the server's event stream, the clock and the wake cycle ====
    // (AppStore_Refresh.cpp, AppStore_Stream.cpp, AppStore_Clock.cpp)

    Q_PROPERTY(QDateTime now READ now NOTIFY nowChanged)
    Q_PROPERTY(QDateTime today READ today NOTIFY todayChanged)

public:
    // Stream work held back while the machine sleeps, its screens sleep or the
    // screen is locked.
    struct DeferredStreamWork {
        // The change feed must be pulled.
        bool feed = false;
        // A Slack sync must run (the server named "slack").
        bool slackReactions = false;
        // The assistant must refresh when stale (the server named "slackMessages").
        bool slackMessages = false;
        // Synchronised document collections to pull.
        QSet<QString> documents;

        bool isEmpty() const { return !feed && !slackReactions && !slackMessages && documents.isEmpty(); }
        bool operator==(const DeferredStreamWork&) const = default;
    };

    // What rounds, stream work and the wake cycle call in the parts built around
    // the store. Until a part is built its pointer stays empty and its step is skipped.

    // The connected work tools and calendar accounts. None of these throws.
    class Integrations {
    public:
        virtual ~Integrations() = default;
        // Reads the server's connection status: re-authorisation flags, scopes, logos.
        virtual QCoro::Task<> mirrorProviderStatus() = 0;
        // Reads each Google account's granted scopes.
        virtual QCoro::Task<> refreshScopeStatus() = 0;
        // For one connection, or every enabled one when absent; `poll` first asks
        // the server to read the tool again.
        virtual QCoro::Task<> syncLinear(std::optional<QString> connectionID, bool poll) = 0;
        virtual QCoro::Task<> syncGitHub(std::optional<QString> connectionID, bool poll) = 0;
        virtual QCoro::Task<> syncFireflies(std::optional<QString> connectionID, bool poll) = 0;
        // `backstop` marks a full sweep, which stamps lastSlackSweep.
        virtual QCoro::Task<> syncSlack(std::optional<QString> connectionID, bool backstop) = 0;
        // A Slack sync at most once a minute, when none runs.
        virtual void glanceAtSlack() = 0;
        // Adds or replaces a calendar account, asks the server to poll it and reports the outcome.
        virtual QCoro::Task<> takeInGoogleAccount(GoogleAccount account) = 0;
    };

    // Provider removals the server refused earlier. Never throws.
    class ProviderRemovals {
    public:
        virtual ~ProviderRemovals() = default;
        virtual QCoro::Task<> retryDeferredRemovals() = 0;
    };

    // When the assistant's state is read again.
    class AssistantRefresh {
    public:
        virtual ~AssistantRefresh() = default;
        // Replaces a pending delayed refresh with one after `delay`.
        virtual void refreshSoon(std::chrono::milliseconds delay) = 0;
        // Refreshes soon when the last refresh is older than `age` or not of today.
        virtual void refreshIfStale(std::chrono::seconds age) = 0;
        // Forgets when the handled items were last fetched.
        virtual void clearHandledFetched() = 0;
        virtual void noteDayChanged() = 0;
    };

    // The morning-brief and end-of-day schedule's check; safe to call every minute.
    class DigestClock {
    public:
        virtual ~DigestClock() = default;
        virtual void tick() = 0;
    };

    // The user's local calendar changes laid over the feed until it carries them.
    // Each prunes its own entries by age, then changes the list in place.
    class PendingOverlays {
    public:
        virtual ~PendingOverlays() = default;
        virtual void applyPendingReplies(QList<CalendarEvent>& events) = 0;
        virtual void applyPendingEdits(QList<CalendarEvent>& events) = 0;
        // Pending creates whose key is in `hidden` stay pending without being shown.
        virtual void applyPendingCreates(QList<CalendarEvent>& events, const QSet<QString>& hidden) = 0;
        virtual void applyPendingRemovals(QList<CalendarEvent>& events) = 0;
    };

    // Not owned; each must outlive the store or be unset first.
    struct RefreshLinks {
        Integrations* integrations = nullptr;
        ProviderRemovals* providers = nullptr;
        AssistantRefresh* assistant = nullptr;
        DigestClock* digests = nullptr;
        PendingOverlays* overlays = nullptr;
        // Reads the user's profile from the server into the stored session; failures are dropped.
        std::function<QCoro::Task<>()> refreshProfile = defaultProfileRefresh;
    };

    const RefreshLinks& refreshLinks() const { return m_refreshLinks; }
    void setRefreshLinks(RefreshLinks links) { m_refreshLinks = std::move(links); }

    // ---- refresh rounds and feed publishing (AppStore_Refresh.cpp) --------------------

    // Pulls the feed and republishes, then brings provider status, scopes and the
    // work tools up to date. Does nothing without a session or while a round runs.
    // `catchUp` marks the round after a wake and timer rounds without the stream.
    QCoro::Task<> refreshAll(bool userInitiated, bool catchUp);
    // A feed pull on its own, started now or once more after the running one.
    void pullFeedSoon();
    // A pull started by pullFeedSoon() is running.
    bool isPullingFeed() const { return m_streamPull.isRunning(); }
    // Turns the feed's events and calendars into `events` and `calendars`, with
    // the pending local changes laid over them.
    void publishFromFeed();

    // ---- the server's event stream (AppStore_Stream.cpp) ------------------------------

    // Connects the stream's handlers and starts it.
    void startStream();
    // Replays the held-back stream work once the machine is awake and unlocked.
    void flushDeferredStreamWork();
    const DeferredStreamWork& deferredStreamWork() const { return m_deferredStreamWork; }

    // ---- clock, refresh timer and wake cycle (AppStore_Clock.cpp) ----------------------

    static constexpr std::chrono::milliseconds kClockSlack{50};
    static constexpr std::chrono::seconds kConnectedRoundSpacing{1800};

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
    // With a session, runs a refresh round when one is allowed and due; a
    // catch-up tick always runs one.
    QCoro::Task<> tick(bool catchUp);
    // Follows sleep, wake, screens, lock, day, clock, time-zone and activation
    // events from `events`. Call once; `events` must outlive the store.
    void observeWakeAndActivation(SystemEvents& events);
    // Takes in a calendar account that a Google sign-in connected after its flow was left.
    QCoro::Task<> adoptLateGoogleAccount(GoogleAccount account);

    bool isSystemAsleep() const { return m_isSystemAsleep; }
    bool areScreensAsleep() const { return m_areScreensAsleep; }
    bool isScreenLocked() const { return m_isScreenLocked; }

    // A round is due when none ran yet or the last one began at least the round
    // threshold ago (1800 s with the stream connected, else 0.9 of the refresh interval).
    bool isRoundDue() const;
    std::chrono::milliseconds roundThreshold() const;

    // When the last round began, the feed was last pulled or asked for, the
    // profile was last read on activation and Slack was last swept. Each stamp
    // takes the current time; durations since them are measured on elapsed time,
    // so setting the wall clock does not stall or hurry anything.
    std::optional<QDateTime> lastRoundAt() const;
    void stampLastRoundAt();
    std::optional<QDateTime> lastFeedAttempt() const;
    void stampLastFeedAttempt();
    std::optional<QDateTime> lastProfileCheck() const;
    std::optional<QDateTime> lastSlackSweep() const;
    void stampLastSlackSweep();

    // Set by the task-block reconciliation when a block write must be retried.
    bool blockRetryNeeded() const { return m_blockRetryNeeded; }
    void setBlockRetryNeeded(bool needed) { m_blockRetryNeeded = needed; }

    // The running connect flow's cancel handle, and whether a late Google account
    // replaced the running Google flow (kept by the connect flows).
    const std::optional<async::CancelToken>& connectAttempt() const { return m_connectAttempt; }
    void setConnectAttempt(std::optional<async::CancelToken> attempt) { m_connectAttempt = std::move(attempt); }
    bool supersededGoogleConnect() const { return m_supersededGoogleConnect; }
    void setSupersededGoogleConnect(bool superseded) { m_supersededGoogleConnect = superseded; }

signals:
    void nowChanged();
    void todayChanged();

private:
    // A point in time on both clocks: the wall clock to show, elapsed time to measure.
    struct Stamp {
        QDateTime at;
        std::chrono::milliseconds elapsed{0};
    };

    static QCoro::Task<> defaultProfileRefresh();

    Stamp stampNow() const;
    // Time since `stamp`; the longest possible when there is none.
    std::chrono::milliseconds ageOf(const std::optional<Stamp>& stamp) const;
    bool streamConnected() const;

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
    QCoro::Task<> onWake();
    QCoro::Task<> onUnlock();
    void onDayChangedForAssistant();
    void onActivation();

    RefreshLinks m_refreshLinks;

    QDateTime m_now = m_clock.now();
    QDateTime m_today = Calendar::current().startOfDay(m_now);

    async::Clock::TimerId m_clockTimer = 0;
    async::Clock::TimerId m_refreshTimer = 0;
    bool m_isSystemAsleep = false;
    bool m_areScreensAsleep = false;
    bool m_isScreenLocked = false;
    std::optional<Stamp> m_lastRoundAt;
    std::optional<Stamp> m_lastFeedAttempt;
    std::optional<Stamp> m_lastProfileCheck;
    std::optional<Stamp> m_lastSlackSweep;
    bool m_blockRetryNeeded = false;
    std::optional<async::CancelToken> m_connectAttempt;
    bool m_supersededGoogleConnect = false;

    DeferredStreamWork m_deferredStreamWork;
    // The one stream-triggered feed pull, and the one stream-triggered Slack sync.
    async::Coalescer m_streamPull{[store = QPointer<AppStore>(this)] { return feedPullPass(store); }};
    async::Coalescer m_slackNudgeSync{[store = QPointer<AppStore>(this)] { return slackNudgePass(store); }};
};

inline size_t qHash(AppStore::ConnectFlow flow, size_t seed = 0) { return qHash(int(flow), seed); }
