#pragma once

// The pure steps of the work-tool syncs: the three merges that make a
// connection's tasks follow its mirrored items, the owner rule of Fireflies
// action items, the settings signatures and the new-work notices. None of them
// reads the store; the sync hands each what it needs.

#include "Models/FirefliesConnection.h"
#include "Models/FirefliesItem.h"
#include "Models/GitHubConnection.h"
#include "Models/GitHubItem.h"
#include "Models/LinearConnection.h"
#include "Models/LinearIssue.h"
#include "Models/Notice.h"
#include "Models/NotifierSource.h"
#include "Models/TaskItem.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace workmerge {

// What every merge reads besides the tasks and the items.
struct MergeContext {
    QDateTime now;
    qint64 defaultDuration = 30;
    // Keys "<connection id>|<item id>" the user dismissed.
    QSet<QString> dismissed;
    // False while the feed cache may be missing items (not read to its end since
    // it was emptied): the merge then removes no task whose item it does not see.
    bool itemsComplete = true;
};

struct MergeResult {
    QList<TaskItem> tasks;
    // The tasks made by this merge, in the order made.
    QList<TaskItem> created;
    // The list differs from the one given.
    bool changed = false;
    // One line for the debug log; empty when the merge logs nothing.
    QString logLine;
};

// `firstLinearConnection`: the id of the store's first Linear connection, which
// adopts tasks whose link names no connection.
MergeResult mergeLinear(const QList<TaskItem>& tasks, const QList<LinearIssue>& issues,
                        const LinearConnection& connection, const std::optional<QString>& firstLinearConnection,
                        const MergeContext& context);
MergeResult mergeGitHub(const QList<TaskItem>& tasks, const QList<GitHubItem>& items,
                        const GitHubConnection& connection, const MergeContext& context);
MergeResult mergeFireflies(const QList<TaskItem>& tasks, const QList<FirefliesItem>& items,
                           const FirefliesConnection& connection, const MergeContext& context);

// The user's own action items, in order. `names`: the connection's name, the
// signed-in user's name and the calendar accounts' names, as they are.
QList<FirefliesItem> mine(const QList<FirefliesItem>& items, const QStringList& names);
// "From <call>, <EEE MMM d>[ · for <owner>]" and the call's link on a second line.
QString firefliesNotes(const FirefliesItem& item);

// The signatures the settings push remembers per connection.
QString linearSettingsSignature(bool onlyAssignedToMe, const std::optional<QStringList>& teamIds,
                                const std::optional<QStringList>& stateNames);
QString gitHubSettingsSignature(const GitHubConnection& connection);
QString linearSettingsKey(const QString& connectionId);
QString gitHubSettingsKey(const QString& connectionId);

// The GitHub items of a connection that reach its merge: closed ones always,
// open ones for a wanted reason or a subscribed repository.
QList<GitHubItem> wantedGitHubItems(const QList<GitHubItem>& items, const GitHubConnection& connection);
// The issues of the chosen teams and states; done issues pass the state filter.
QList<LinearIssue> selectedLinearIssues(const QList<LinearIssue>& issues, const LinearConnection& connection);

// The notices announcing `created`: one per task up to twelve, else one
// summary. `title` names one task.
QList<Notice> newTaskNotices(const QList<TaskItem>& created, NotifierSource source, const QString& workspace,
                             const QDateTime& now, const std::function<QString(const TaskItem&)>& title);

}  // namespace workmerge
