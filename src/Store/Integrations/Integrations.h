#pragma once

// The store's part for the Linear, GitHub and Fireflies work tools
// (`Store.integrations`): the syncs that make the tasks follow the server's
// mirror of each connection (settings push, poll, feed, merge, announcement,
// stamp), the connection operations of the integration settings, the take-over
// of a personal Linear key and the mirror of the server's Fireflies records.
// Main thread only.

#include "Models/FirefliesConnection.h"
#include "Models/FirefliesItem.h"
#include "Models/GitHubConnection.h"
#include "Models/GitHubItem.h"
#include "Models/LinearConnection.h"
#include "Models/LinearIssue.h"
#include "Models/NotifierSource.h"
#include "Models/ReauthNeed.h"
#include "Models/SlackConnection.h"
#include "Models/TaskItem.h"
#include "Services/Linear/LinearAPI.h"
#include "Services/Providers/ProviderClient.h"
#include "Services/Slack/SlackAPI.h"
#include "Store/Integrations/SettingsFetchCache.h"
#include "Store/Ports/FirefliesStatus.h"
#include "Store/Ports/Integrations.h"
#include "Store/Ports/LegacyLinearKey.h"
#include "Support/AsyncDebouncer.h"

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QtQmlIntegration/qqmlintegration.h>

#include <exception>
#include <optional>

namespace storedlists {
template <class C>
struct StoredList;
}

class AppStore;
class ServerFeed;
class SlackAuth;
class SlackNames;

namespace integrations {
// The feed's Linear issues of one connection, narrowed to its teams and states:
// what the sync merges and what the assistant's day reads.
QList<LinearIssue> selectedIssues(const ServerFeed& feed, const LinearConnection& connection);
// The feed's GitHub items of one connection that its switches and repositories want.
QList<GitHubItem> wantedItems(const ServerFeed& feed, const GitHubConnection& connection);

// Where the Slack passes get their clients; every field defaults to the program's own.
struct SlackSetup {
    SlackAuth* auth = nullptr;
    std::optional<QUrl> baseURL;
    SlackNames* names = nullptr;
};
}  // namespace integrations

class Integrations : public QObject,
                     public ports::Integrations,
                     public ports::LegacyLinearKey,
                     public ports::FirefliesStatus {
    Q_OBJECT
    QML_ANONYMOUS
    // The id of a Linear connection whose teams are still to be chosen, or undefined.
    Q_PROPERTY(
        QVariant linearTeamNudge READ qmlLinearTeamNudge WRITE setQmlLinearTeamNudge NOTIFY linearTeamNudgeChanged)
    // The id of the Linear connection whose guided setup has just ended, or undefined.
    Q_PROPERTY(QVariant linearSetupJustFinished READ qmlLinearSetupJustFinished WRITE setQmlLinearSetupJustFinished
                   NOTIFY linearSetupJustFinishedChanged)
    // The Fireflies key entry is open.
    Q_PROPERTY(bool showFirefliesKey READ showFirefliesKey WRITE setShowFirefliesKey NOTIFY showFirefliesKeyChanged)
    // A Slack, Linear or GitHub pass runs.
    Q_PROPERTY(bool isSyncingSlack READ isSyncingSlack NOTIFY isSyncingSlackChanged)
    Q_PROPERTY(bool isSyncingLinear READ isSyncingLinear NOTIFY isSyncingLinearChanged)
    Q_PROPERTY(bool isSyncingGitHub READ isSyncingGitHub NOTIFY isSyncingGitHubChanged)

public:
    using SlackSetup = integrations::SlackSetup;

    // `providers`: the broker client the syncs talk to; absent, the program's own.
    explicit Integrations(AppStore& store, std::optional<ProviderClient> providers = std::nullopt,
                          SlackSetup slack = {});
    ~Integrations() override;

    // ---- syncs (ports::Integrations) ---------------------------------------------------

    QCoro::Task<> syncLinear(std::optional<QString> connectionID, bool poll) override;
    QCoro::Task<> syncGitHub(std::optional<QString> connectionID, bool poll) override;
    QCoro::Task<> syncFireflies(std::optional<QString> connectionID, bool poll) override;
    // One pass over one or every enabled Slack connection: read the reacted
    // messages (a light pass reads one page), merge, announce, stamp.
    // `backstop`: a safety-net pass, light while a full one is recent.
    QCoro::Task<> syncSlack(std::optional<QString> connectionID, bool backstop) override;
    // A light pass at most once a minute, when no pass runs or waits.
    void glanceAtSlack() override;
    void keepLinearConnection(LinearConnection fresh) override;
    void keepSlackConnection(SlackConnection fresh) override;
    void keepGitHubConnection(GitHubConnection fresh) override;

    // Another user takes the computer: what was last told the server for each
    // connection, the Slack names learned and the setup nudges were the one
    // leaving's.
    void forgetUser();

    QList<LinearConnection> enabledLinearConnections() const;
    QList<GitHubConnection> enabledGitHubConnections() const;
    QList<FirefliesConnection> enabledFirefliesConnections() const;

    // ---- Linear connections ---------------------------------------------------------------

    void migrateLegacyLinearKeyIfNeeded() override;
    QCoro::Task<> removeLinearConnection(LinearConnection connection);
    Q_INVOKABLE void setLinearConnectionEnabled(const QString& id, bool enabled);
    Q_INVOKABLE void setLinearOnlyMine(const QString& id, bool onlyMine);
    // `ids` undefined: all teams.
    Q_INVOKABLE void setLinearTeams(const QString& id, const QVariant& ids, const QVariantMap& names);
    Q_INVOKABLE void setLinearStates(const QString& id, const QVariant& names);
    Q_INVOKABLE void clearDismissedLinearIssues(const QString& id);
    // Stored for the next completed task of the workspace; starts no sync.
    void setLinearCompleteAction(const QString& id, LinearCompleteAction action);
    // The personal-key connection ("legacy-personal-key") of the key's owner, in
    // place of one already here (whose switch and assigned-only choice it keeps).
    void addLegacyLinearConnection(const LinearAPI::Viewer& viewer, const LinearAPI::Organization& organization);
    Q_INVOKABLE void finishLinearSetup(const QString& id);
    const std::optional<QString>& linearTeamNudge() const { return m_linearTeamNudge; }
    void setLinearTeamNudge(std::optional<QString> id);
    const std::optional<QString>& linearSetupJustFinished() const { return m_linearSetupJustFinished; }
    void setLinearSetupJustFinished(std::optional<QString> id);

    // ---- GitHub connections ---------------------------------------------------------------

    Q_INVOKABLE void setGitHubConnectionEnabled(const QString& id, bool enabled);
    Q_INVOKABLE void setGitHubRepos(const QString& id, const QStringList& repos);
    // Sets only the switches given and syncs the account.
    void setGitHubFilters(const QString& id, std::optional<bool> assigned, std::optional<bool> reviewRequests,
                          std::optional<bool> authored, std::optional<bool> mentions);
    Q_INVOKABLE void clearDismissedGitHubItems(const QString& id);
    QCoro::Task<> removeGitHubConnection(GitHubConnection connection);

    // ---- Slack connections -------------------------------------------------------------------

    QList<SlackConnection> enabledSlackConnections() const;
    bool isSyncingSlack() const { return m_isSyncingSlack; }
    bool isSyncingLinear() const { return m_isSyncingLinear; }
    bool isSyncingGitHub() const { return m_isSyncingGitHub; }
    // Adds the workspace of a pasted user token (trimmed; blank does nothing) and
    // syncs it; a failure shows on the error line.
    QCoro::Task<> addSlackConnection(QString token);
    // Forgets the workspace: its record and reconnect notice, its open unscheduled
    // tasks (trashed ones too), its dismissals, its token and, for a browser
    // sign-in, the server's connection. The collections are pushed at once.
    QCoro::Task<> removeSlackConnection(SlackConnection connection);
    // Switching on syncs that workspace; switching off starts nothing.
    Q_INVOKABLE void setSlackConnectionEnabled(const QString& id, bool enabled);
    // The reaction that turns a message into a task, stored without surrounding
    // colons, spaces, tabs and line feeds; a name made only of those is ignored.
    Q_INVOKABLE void setSlackEmoji(const QString& id, const QString& emoji);
    // Forgets the workspace's dismissed messages and syncs it, so they can come back.
    Q_INVOKABLE void clearDismissedSlackMessages(const QString& id);
    // The emoji as stored, or none for a name made only of colons and blanks.
    static std::optional<QString> slackEmojiName(const QString& typed);
    // slackWatchesDue() and registerSlackWatches() 1 s after the last of a burst
    // of calls (a change of the connections' ids, a start of the stream).
    void registerSlackWatchesSoon() override;
    // Sends the watched (workspace, user) pairs to the server when they changed
    // or a day has passed.
    QCoro::Task<> registerSlackWatches();
    // "<sub>#<team|user>,…" with the pairs sorted.
    static QString slackWatchSignature(const QString& sub, const QList<SlackConnection>& connections);

    // ---- Fireflies connections ------------------------------------------------------------

    // Throws the broker's error; the store is then unchanged.
    QCoro::Task<> connectFireflies(QString apiKey);
    // Never throws; a refusal shows on the error line and is retried later.
    QCoro::Task<> removeFireflies(FirefliesConnection connection);
    Q_INVOKABLE void setFirefliesEnabled(const QString& id, bool enabled);
    Q_INVOKABLE void setFirefliesIncludesEveryone(const QString& id, bool everyone);
    void mirrorFireflies(const QList<ProviderConnection>& records) override;
    void askForFirefliesKey() override { setShowFirefliesKey(true); }
    bool showFirefliesKey() const { return m_showFirefliesKey; }
    void setShowFirefliesKey(bool show);

    // ---- settings choices ----------------------------------------------------------------

    // The fetched teams, states and repositories of the settings pages; emptied
    // when the session ends or another user signs in.
    SettingsFetchCache& fetchCache() { return m_fetchCache; }

    // ---- announcements ----------------------------------------------------------------------

    // Notices and a system notification for the tasks a merge created; nothing on a
    // connection's first sync or when the user does not want them.
    void announce(const QList<TaskItem>& created, NotifierSource source, const QString& workspace, bool wanted,
                  bool firstSync);

signals:
    void linearTeamNudgeChanged();
    void linearSetupJustFinishedChanged();
    void showFirefliesKeyChanged();
    void isSyncingSlackChanged();
    void isSyncingLinearChanged();
    void isSyncingGitHubChanged();
    // The Slack watches are being registered with the server now.
    void slackWatchesDue();

private:
    QCoro::Task<> sendLinearSettingsIfChanged(LinearConnection connection, std::optional<QStringList> teamIds,
                                              std::optional<QStringList> stateNames, bool force);
    QCoro::Task<> sendGitHubSettingsIfChanged(GitHubConnection connection, bool force);
    // Asks the server to read the tool again and pulls the feed; whether it read.
    QCoro::Task<> takeOverLegacyKey();
    QCoro::Task<bool> pollAndPull(ProviderKind kind, QString externalId);
    // `fromFeed`: the items are the feed's, which may still lack some; otherwise
    // the list is meant as it is (nothing chosen, switched off, removed).
    QList<TaskItem> mergeLinear(const QList<LinearIssue>& issues, const LinearConnection& connection, bool fromFeed);
    QList<TaskItem> mergeGitHub(const QList<GitHubItem>& items, const GitHubConnection& connection, bool fromFeed);
    QList<TaskItem> mergeFireflies(const QList<FirefliesItem>& items, const FirefliesConnection& connection,
                                   bool fromFeed);
    QStringList userNames(const FirefliesConnection& connection) const;
    // A connection's failed sync: its error text and reconnect flag, the reconnect
    // request, and the error line headed by `label`.
    template <class C>
    void failSync(const storedlists::StoredList<C>& stored, const QString& id, const ReauthNeed& need,
                  const QString& label, bool wasNeeded, const std::exception_ptr& failure);
    // A connection's pass that the server answered: the stamp, and after a poll
    // that read the tool, the reconnect flag and the request (`needKey`) clear.
    template <class C>
    void keepSynced(const storedlists::StoredList<C>& stored, const QString& id, const QString& needKey, bool wasNeeded,
                    bool polled);
    void setReauth(const ReauthNeed& need, bool needed, bool wasNeeded);
    void resolveReauth(const QString& id);
    void syncSoon(NotifierSource tool, const QString& id, bool poll);
    void setIsSyncingSlack(bool syncing);
    void setIsSyncingLinear(bool syncing);
    void setIsSyncingGitHub(bool syncing);
    QCoro::Task<> announceSlackWatches();
    // One connection of a Slack pass; false when the store went away.
    QCoro::Task<bool> syncSlackConnection(SlackConnection connection, bool full);
    QCoro::Task<SlackAPI> slackClient(SlackConnection connection);
    SlackNames& slackNames() const;

    QVariant qmlLinearTeamNudge() const;
    QVariant qmlLinearSetupJustFinished() const;
    void setQmlLinearTeamNudge(const QVariant& id);
    void setQmlLinearSetupJustFinished(const QVariant& id);

    AppStore& m_store;
    ProviderClient m_providers;
    std::optional<QString> m_linearTeamNudge;
    std::optional<QString> m_linearSetupJustFinished;
    bool m_showFirefliesKey = false;
    SlackSetup m_slack;
    bool m_isSyncingSlack = false;
    bool m_isSyncingLinear = false;
    bool m_isSyncingGitHub = false;
    async::Debouncer m_slackWatchRegistration;
    std::optional<QDateTime> m_lastFullSlackSweep;
    std::optional<QDateTime> m_lastSlackGlance;
    SettingsFetchCache m_fetchCache;
    // Whose lists the fetch cache holds.
    std::optional<QString> m_fetchCacheUser;
};
