#pragma once

// The integration settings' rules, without Qt Quick: the integrations page's
// rows, the connection card kit, the scope sections, the Linear card's values
// and setup steps, the Slack and GitHub cards' texts, the repository lists, the
// key forms and the setup celebration's pieces.

#include "Models/FirefliesConnection.h"
#include "Models/GitHubConnection.h"
#include "Models/GoogleAccount.h"
#include "Models/LinearConnection.h"
#include "Models/SlackConnection.h"
#include "Models/TaskItem.h"
#include "Services/GitHub/GitHubAPI.h"
#include "Services/Linear/LinearAPI.h"
#include "Store/Providers/ConnectOutcome.h"
#include "Support/Kit/Integration.h"
#include "Views/Settings/Chrome/SettingsKit.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace integrationRules {

// ---- the integrations page --------------------------------------------------------------

// What a row's status chip shows.
struct RowState {
    enum class Kind { synced, reconnect, error, paused };
    Kind kind = Kind::synced;
    // synced: the last finished sync, none while the first runs.
    std::optional<QDateTime> lastSync;
    // reconnect: the reason (none: the standard one); error: the message.
    std::optional<QString> text;
    bool operator==(const RowState&) const = default;
};

// One row of the integrations page, its actions named rather than held.
struct Row {
    enum class Kind { calendar, slack, linear, github, fireflies };
    Kind kind = Kind::calendar;
    QString id;           // "g:<email>", "s:<id>", "l:<id>", "h:<id>", "f:<id>"
    QString key;          // the account's e-mail or the connection's id
    QString integration;  // catalogue id
    QString name;
    QString detail;
    RowState state;
    QString reconnectTitle;
    bool hasReconnect = false;
    QString openTitle;
    bool paused = false;
    bool hasSyncNow = false;
};

// "Syncing…", "Synced just now", "Synced 5m ago".
QString syncedText(const std::optional<QDateTime>& lastSync, const QDateTime& now);
// "Its sign-in stopped working. Reconnect to pick up where it left off."
QString defaultReconnectReason();

struct ChipFace {
    kit::ConnectionStatus status = kit::ConnectionStatus::connected;
    QString text;     // the chip's text
    QString tooltip;  // empty: none
    bool clickable = false;
};
// The row's status chip; the reconnect chip does nothing while a sign-in runs.
ChipFace rowChip(const Row& row, const QDateTime& now, bool isSigningIn);
// "Ana, Google Calendar, Synced just now".
QString rowAccessibleName(const Row& row, const QDateTime& now);

// The tool rule (Slack, Linear, GitHub): reconnect, error, synced, paused.
RowState toolState(bool needsReauth, const std::optional<QString>& lastErrorText, bool enabled,
                   const std::optional<QDateTime>& lastSync);

// Everything a page's rows are built from.
struct PageInput {
    QList<GoogleAccount> accounts;
    // Calendar count per account e-mail.
    std::function<int(const QString&)> calendarCount;
    QSet<QString> accountsNeedingPhotoReauth;
    std::optional<QDateTime> lastRefresh;
    QList<SlackConnection> slack;
    QList<LinearConnection> linear;
    QList<GitHubConnection> github;
    QList<FirefliesConnection> fireflies;
    QList<TaskItem> tasks;
    QDateTime now;
};
// Google accounts first, then Outlook ones, each in store order.
QList<Row> calendarRows(const PageInput& in);
Row slackRow(const SlackConnection& c, const QList<TaskItem>& tasks, const QDateTime& now);
Row linearRow(const LinearConnection& c);
Row githubRow(const GitHubConnection& c);
Row firefliesRow(const FirefliesConnection& c, const QList<TaskItem>& tasks, const QDateTime& now);
// Every row in the page's order: calendars, Slack, Linear, GitHub, Fireflies.
QList<Row> allRows(const PageInput& in);

// " · 3 this week": the connection's tasks not in the trash created in the last 7 days; empty for none.
QString weekSuffix(int count);
int slackTasksThisWeek(const QString& connectionID, const QList<TaskItem>& tasks, const QDateTime& now);
int firefliesTasksThisWeek(const QString& connectionID, const QList<TaskItem>& tasks, const QDateTime& now);
// "Web, Mobile · all columns".
QString linearDetail(const LinearConnection& c);
// "reviews and mentions".
QString githubDetail(const GitHubConnection& c);

// The waiting label of an add control for the running flow, empty when it is not one of its own.
QString calendarWaiting(const std::optional<ConnectFlow>& flow);
QString slackWaiting(const std::optional<ConnectFlow>& flow);
QString linearOrGitHubWaiting(const std::optional<ConnectFlow>& flow);
QString firefliesAddTitle(bool hasConnections);

// ---- the connection card kit --------------------------------------------------------------

struct HeadInput {
    QString integrationName;
    bool enabled = true;
    bool needsReauth = false;
    std::optional<QString> error;
    std::optional<QDateTime> lastSync;
    bool syncing = false;
    bool hasReconnect = false;
};
// The head's chip, menu and attention row, as QML reads them.
struct HeadFace {
    Q_GADGET
    Q_PROPERTY(ConnectionStatuses::Status chipStatus MEMBER chipStatus CONSTANT)
    Q_PROPERTY(QString chipText MEMBER chipText CONSTANT)
    Q_PROPERTY(bool chipClickable MEMBER chipClickable CONSTANT)
    Q_PROPERTY(bool syncNowEnabled MEMBER syncNowEnabled CONSTANT)
    Q_PROPERTY(bool hasReconnect MEMBER hasReconnect CONSTANT)
    Q_PROPERTY(bool reconnectEnabled MEMBER reconnectEnabled CONSTANT)
    Q_PROPERTY(QString pauseTitle MEMBER pauseTitle CONSTANT)
    Q_PROPERTY(bool attention MEMBER attention CONSTANT)
    Q_PROPERTY(QString attentionTitle MEMBER attentionTitle CONSTANT)
    Q_PROPERTY(QString attentionDetail MEMBER attentionDetail CONSTANT)
    // "Reconnect" or "Try again".
    Q_PROPERTY(QString attentionButton MEMBER attentionButton CONSTANT)
    Q_PROPERTY(bool attentionPrimary MEMBER attentionPrimary CONSTANT)
    Q_PROPERTY(bool attentionBusy MEMBER attentionBusy CONSTANT)
    Q_PROPERTY(bool attentionEnabled MEMBER attentionEnabled CONSTANT)

public:
    // A card without its connection yet shows a plain connected chip and "Pause".
    ConnectionStatuses::Status chipStatus = ConnectionStatuses::Connected;
    QString chipText;
    bool chipClickable = false;
    bool syncNowEnabled = false;
    bool hasReconnect = false;
    bool reconnectEnabled = false;
    QString pauseTitle = QStringLiteral("Pause");
    bool attention = false;
    QString attentionTitle;
    QString attentionDetail;
    QString attentionButton;
    bool attentionPrimary = false;
    bool attentionBusy = false;
    bool attentionEnabled = false;

    bool operator==(const HeadFace&) const = default;
};
HeadFace head(const HeadInput& in, const QDateTime& now, bool isSigningIn);

// The connect row: "Connect Linear" (first), "Add another workspace" (waiting), or the add button.
struct ConnectRowFace {
    enum class Shape { first, waiting, addButton };
    Shape shape = Shape::first;
    QString title;
    QString detail;
};
ConnectRowFace connectRow(const QString& integrationName, const QString& blurb, const QString& unit, bool isFirst,
                          bool waiting);

// "none — nothing syncs", "all 4", "2 of 5".
QString scopeCountText(int selected, int total);

// "3 hidden issues" / "1 hidden message".
QString hiddenTitle(int count, const QString& noun);
// The ids of `dismissed` that are the connection's ("<id>|…").
int hiddenCount(const QSet<QString>& dismissed, const QString& connectionID);
// "1 task", "0 tasks".
QString taskCount(int count);

// ---- Linear ---------------------------------------------------------------------------------

QString linearName(const LinearConnection& c);
int linearTaskCount(const LinearConnection& c, const QList<TaskItem>& tasks);
QString linearSubtitle(const LinearConnection& c, int taskCount);
bool chosen(const LinearSelection& s);
bool isEmptyOnly(const LinearSelection& s);
QStringList selectedTeamIds(const LinearConnection& c, const QList<LinearAPI::TeamInfo>& teams);
bool allTeamsSelected(const LinearConnection& c, const QList<LinearAPI::TeamInfo>& teams);
// The column names offered as chips: the selected teams' states, one per name
// (the first met), by type order, position, then name.
QStringList visibleStates(const LinearConnection& c, const QList<LinearAPI::StateInfo>& states);

// What a chip asks the store for: nothing, or a new selection (none: all).
struct SelectionChange {
    bool call = false;
    std::optional<QStringList> ids;
};
SelectionChange setTeam(const LinearConnection& c, const QList<LinearAPI::TeamInfo>& teams, const QString& id,
                        bool included);
SelectionChange setState(const LinearConnection& c, const QStringList& visible, const QString& name, bool included);
// A name for each id: the fetched team's, else the stored one, else the id.
QVariantMap teamNames(const LinearConnection& c, const QList<LinearAPI::TeamInfo>& teams, const QStringList& ids);

struct ScopeCount {
    int selected = 0;
    int total = 0;
};
std::optional<ScopeCount> teamCount(const LinearConnection& c, const QList<LinearAPI::TeamInfo>& teams);
std::optional<ScopeCount> stateCount(const LinearConnection& c, const QStringList& visible);
bool allStatesOn(const LinearConnection& c, const QStringList& visible);

// The three setup steps: done and unlocked.
struct SetupSteps {
    bool teamsDone = false;
    bool columnsUnlocked = false;
    bool columnsDone = false;
    bool completionUnlocked = false;
};
SetupSteps setupSteps(const LinearConnection& c);

// The Linear toast's connection: the nudged one, unless the Linear page shows.
std::optional<LinearConnection> toastConnection(const std::optional<QString>& nudge, bool onLinearPage,
                                                const QList<LinearConnection>& connections);
QString toastTitle(const LinearConnection& c);

// One confetti piece of the setup celebration.
struct Piece {
    Q_GADGET
    Q_PROPERTY(double angle MEMBER angle CONSTANT)
    Q_PROPERTY(double distance MEMBER distance CONSTANT)
    Q_PROPERTY(double size MEMBER size CONSTANT)
    Q_PROPERTY(int color MEMBER color CONSTANT)
    Q_PROPERTY(double spin MEMBER spin CONSTANT)

public:
    double angle = 0;     // degrees, clockwise from the x axis
    double distance = 0;  // points
    double size = 0;      // points; the height is 0.6 of it
    int color = 0;        // palette index 0…5
    double spin = 0;      // degrees
    bool operator==(const Piece&) const = default;
};
// Uniform in [low, high].
using Uniform = std::function<double(double low, double high)>;
// 26 pieces spread evenly round the circle, each pushed aside by up to 8°.
QList<Piece> celebrationPieces(const Uniform& uniform);

// ---- Slack ----------------------------------------------------------------------------------

QString slackName(const SlackConnection& c);
int slackTaskCount(const SlackConnection& c, const QList<TaskItem>& tasks);
QString slackSubtitle(const SlackConnection& c, int taskCount);
QString slackEmojiDetail(const QString& emoji);

// ---- GitHub ---------------------------------------------------------------------------------

QString githubDisplayName(const GitHubConnection& c);
int githubTaskCount(const GitHubConnection& c, const QList<TaskItem>& tasks);
QString githubSubtitle(const GitHubConnection& c, int taskCount);
// "None — only what involves you", "web, api", "3 repositories".
QString repoSummary(const QStringList& subscribed);
// The last non-empty piece between "/"; the whole name when there is none.
QString shortRepoName(const QString& fullName);
// Subscribed names not fetched (sorted), then the fetched ones in GitHub's order.
QStringList allRepoNames(const QStringList& subscribed, const QList<GitHubAPI::RepoInfo>& available);
// Those containing the query (trimmed of spaces and tabs), without regard to case.
QStringList visibleRepoNames(const QStringList& all, const QString& query);
// The subscriptions after a switch; none: nothing to call.
std::optional<QStringList> toggledRepos(const QStringList& subscribed, const QString& name, bool on);
// "Loading repositories…", "No repositories came back for this account", "Nothing matches".
QString repoEmptyText(bool loading, bool anyNames);
inline constexpr int kRepoFilterFrom = 9;

// ---- key forms ------------------------------------------------------------------------------

// The Fireflies key can be sent: 10 characters or more once trimmed.
bool firefliesKeyUsable(const QString& key);
// Where a Fireflies key is made: the stand-in's key page while the server at
// `server` is on this machine (its keys are the only ones it accepts), else the
// Fireflies site's own.
QUrl firefliesKeyPage(const QUrl& server);
QString firefliesFallbackError();
QString firefliesTitle(const std::optional<FirefliesConnection>& managing);

}  // namespace integrationRules
