#include "Store/Integrations/WorkMerges.h"

#include <QHash>
#include <QLocale>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace workmerge {

namespace {

QString itemKey(const QString& connectionId, const QString& itemId) { return connectionId + u'|' + itemId; }

bool isDoneState(const QString& stateType) { return stateType == u"completed"_s || stateType == u"canceled"_s; }

// Brings completion in line with the item's state: the tool's state always wins.
void followDone(TaskItem& task, bool done, const QDateTime& now) {
    if (task.isCompleted == done) return;
    task.isCompleted = done;
    if (done) task.completedAt = now;
    else task.completedAt.reset();
}

TaskItem taskForItem(const QString& title, const QString& notes, const MergeContext& context) {
    TaskItem task = TaskItem::created(context.now);
    task.title = title;
    task.notes = notes;
    task.durationMinutes = context.defaultDuration;
    return task;
}

// Open, unplanned and untrashed tasks whose item is no longer offered go.
template <class ItemOf>
void removeGone(QList<TaskItem>& work, const QSet<QString>& seen, const MergeContext& context, ItemOf itemOf) {
    if (!context.itemsComplete) return;
    work.removeIf([&](const TaskItem& task) {
        const std::optional<QString> item = itemOf(task);
        return item && !seen.contains(*item) && !task.deletedAt && !task.isCompleted && !task.scheduledStart;
    });
}

struct Counts {
    int made = 0, updated = 0, restored = 0, done = 0, dismissed = 0;

    QString line(const QString& tool, const QString& name, qsizetype given) const {
        return u"%1 merge %2: %3 in → %4 new, %5 updated, %6 restored, %7 already done, %8 dismissed earlier"_s.arg(
            tool, name, QString::number(given), QString::number(made), QString::number(updated),
            QString::number(restored), QString::number(done), QString::number(dismissed));
    }
};

MergeResult mergeOutcome(const QList<TaskItem>& before, QList<TaskItem> work, QList<TaskItem> created,
                         QString logLine) {
    MergeResult result;
    result.changed = work != before;
    result.tasks = std::move(work);
    result.created = std::move(created);
    result.logLine = std::move(logLine);
    return result;
}

}  // namespace

MergeResult mergeLinear(const QList<TaskItem>& tasks, const QList<LinearIssue>& issues,
                        const LinearConnection& connection, const std::optional<QString>& firstLinearConnection,
                        const MergeContext& context) {
    const auto belongs = [&](const TaskItem& task) -> const LinearRef* {
        const LinearRef* ref = task.source.linearRef();
        if (!ref) return nullptr;
        if (ref->connectionID) return *ref->connectionID == connection.id ? ref : nullptr;
        return firstLinearConnection == connection.id ? ref : nullptr;
    };

    QList<TaskItem> work = tasks;
    QHash<QString, qsizetype> live, trashed;
    for (qsizetype i = 0; i < work.size(); ++i) {
        if (const LinearRef* ref = belongs(work[i])) (work[i].deletedAt ? trashed : live).insert(ref->issueId, i);
    }

    Counts counts;
    QSet<QString> offered;
    QList<TaskItem> created;
    for (const LinearIssue& issue : issues) {
        offered.insert(issue.id);
        LinearRef ref{issue.id,        issue.identifier, issue.url,      issue.teamId,
                      issue.stateName, issue.labels,     issue.priority, connection.id};
        const bool done = isDoneState(issue.stateType);
        if (const auto hit = live.constFind(issue.id); hit != live.cend()) {
            TaskItem& task = work[*hit];
            const TaskItem before = task;
            // The issue's state wins. Where completing here moves the issue at
            // Linear, though, the feed may not have seen that move yet: until the
            // issue's state differs from the one the task last saw, a completion
            // (or reopening) made here is the newer word.
            const bool issueMoved = connection.onComplete == LinearCompleteAction::nothing ||
                                    task.source.linearRef()->stateName != issue.stateName;
            task.title = issue.title;
            task.source = TaskSource::linear(std::move(ref));
            if (!task.dueDate && issue.dueDate) task.dueDate = issue.dueDate;
            if (issueMoved) followDone(task, done, context.now);
            if (task != before) task.updatedAt = context.now;
            ++counts.updated;
            continue;
        }
        if (done) {
            ++counts.done;
            continue;
        }
        if (context.dismissed.contains(itemKey(connection.id, issue.id))) {
            ++counts.dismissed;
            continue;
        }
        if (const auto hit = trashed.constFind(issue.id); hit != trashed.cend()) {
            TaskItem& task = work[*hit];
            task.deletedAt.reset();
            task.title = issue.title;
            task.source = TaskSource::linear(std::move(ref));
            if (!task.dueDate && issue.dueDate) task.dueDate = issue.dueDate;
            task.updatedAt = context.now;
            ++counts.restored;
            continue;
        }
        TaskItem task = taskForItem(issue.title, issue.description.value_or(QString()), context);
        task.dueDate = issue.dueDate;
        task.source = TaskSource::linear(std::move(ref));
        work.push_back(task);
        created.push_back(std::move(task));
        ++counts.made;
    }

    const QString name = connection.organizationName.isEmpty() ? connection.viewerEmail : connection.organizationName;
    const QString logLine = counts.line(u"Linear"_s, name, issues.size());
    removeGone(work, offered, context, [&](const TaskItem& task) -> std::optional<QString> {
        if (const LinearRef* ref = belongs(task)) return ref->issueId;
        return std::nullopt;
    });
    return mergeOutcome(tasks, std::move(work), std::move(created), logLine);
}

MergeResult mergeGitHub(const QList<TaskItem>& tasks, const QList<GitHubItem>& items,
                        const GitHubConnection& connection, const MergeContext& context) {
    const auto ownRef = [&](const TaskItem& task) -> const GitHubRef* {
        const GitHubRef* ref = task.source.githubRef();
        return ref && ref->connectionID == connection.id ? ref : nullptr;
    };

    QList<TaskItem> work = tasks;
    QHash<QString, qsizetype> live, trashed;
    for (qsizetype i = 0; i < work.size(); ++i) {
        if (const GitHubRef* ref = ownRef(work[i])) (work[i].deletedAt ? trashed : live).insert(ref->itemId, i);
    }

    Counts counts;
    QSet<QString> seen;
    QList<TaskItem> created;
    for (const GitHubItem& item : items) {
        seen.insert(item.id);
        GitHubRef ref{item.id, item.number, item.repo, item.kind, item.url, item.state, item.reasons, connection.id};
        const bool closed = item.state == u"closed"_s;
        if (const auto hit = live.constFind(item.id); hit != live.cend()) {
            TaskItem& task = work[*hit];
            const TaskItem before = task;
            task.title = item.title;
            task.source = TaskSource::github(std::move(ref));
            followDone(task, closed, context.now);
            if (task != before) task.updatedAt = context.now;
            ++counts.updated;
            continue;
        }
        if (closed) {
            ++counts.done;
            continue;
        }
        if (context.dismissed.contains(itemKey(connection.id, item.id))) {
            ++counts.dismissed;
            continue;
        }
        if (const auto hit = trashed.constFind(item.id); hit != trashed.cend()) {
            TaskItem& task = work[*hit];
            task.deletedAt.reset();
            task.title = item.title;
            task.source = TaskSource::github(std::move(ref));
            task.updatedAt = context.now;
            ++counts.restored;
            continue;
        }
        TaskItem task = taskForItem(item.title, item.body.value_or(QString()), context);
        task.source = TaskSource::github(std::move(ref));
        work.push_back(task);
        created.push_back(std::move(task));
        ++counts.made;
    }

    const QString logLine = counts.line(u"GitHub"_s, connection.login, items.size());
    removeGone(work, seen, context, [&](const TaskItem& task) -> std::optional<QString> {
        if (const GitHubRef* ref = ownRef(task)) return ref->itemId;
        return std::nullopt;
    });
    return mergeOutcome(tasks, std::move(work), std::move(created), logLine);
}

MergeResult mergeFireflies(const QList<TaskItem>& tasks, const QList<FirefliesItem>& given,
                           const FirefliesConnection& connection, const MergeContext& givenContext) {
    const auto ownRef = [&](const TaskItem& task) -> const FirefliesRef* {
        return task.fireflies && task.fireflies->connectionID == connection.id ? &*task.fireflies : nullptr;
    };
    const QList<FirefliesItem> none;
    const QList<FirefliesItem>& items = connection.isEnabled ? given : none;
    // Switched off, the connection offers nothing, whatever the feed holds.
    MergeContext context = givenContext;
    if (!connection.isEnabled) context.itemsComplete = true;

    QList<TaskItem> work = tasks;
    QHash<QString, qsizetype> live;
    QSet<QString> trashed;
    for (qsizetype i = 0; i < work.size(); ++i) {
        const FirefliesRef* ref = ownRef(work[i]);
        if (!ref) continue;
        if (work[i].deletedAt) trashed.insert(ref->itemId);
        else live.insert(ref->itemId, i);
    }

    QSet<QString> seen;
    QList<TaskItem> created;
    for (const FirefliesItem& item : items) {
        seen.insert(item.itemId);
        FirefliesRef ref{connection.id,  item.itemId,        item.transcriptId, item.transcriptTitle,
                         item.meetingAt, item.transcriptUrl, item.owner};
        if (const auto hit = live.constFind(item.itemId); hit != live.cend()) {
            TaskItem& task = work[*hit];
            const TaskItem before = task;
            task.title = item.text;
            task.fireflies = std::move(ref);
            if (task != before) task.updatedAt = context.now;
            continue;
        }
        if (trashed.contains(item.itemId) || context.dismissed.contains(itemKey(connection.id, item.itemId))) continue;
        TaskItem task = taskForItem(item.text, firefliesNotes(item), context);
        task.fireflies = std::move(ref);
        work.push_back(task);
        created.push_back(std::move(task));
    }

    removeGone(work, seen, context, [&](const TaskItem& task) -> std::optional<QString> {
        if (const FirefliesRef* ref = ownRef(task)) return ref->itemId;
        return std::nullopt;
    });
    return mergeOutcome(tasks, std::move(work), std::move(created), QString());
}

QList<FirefliesItem> mine(const QList<FirefliesItem>& items, const QStringList& candidates) {
    QSet<QString> names, firstNames;
    for (const QString& candidate : candidates) {
        const QString name = candidate.trimmed().toLower();
        if (name.isEmpty() || name.contains(u'@')) continue;
        names.insert(name);
    }
    for (const QString& name : std::as_const(names))
        firstNames.insert(name.section(u' ', 0, 0, QString::SectionSkipEmpty));

    QSet<QString> ownedCalls;
    for (const FirefliesItem& item : items)
        if (item.owner && !item.owner->isEmpty()) ownedCalls.insert(item.transcriptId);

    QList<FirefliesItem> out;
    for (const FirefliesItem& item : items) {
        if (!item.owner || item.owner->isEmpty()) {
            if (!ownedCalls.contains(item.transcriptId)) out.push_back(item);
            continue;
        }
        const QString owner = item.owner->trimmed().toLower();
        if (names.contains(owner) || (!owner.contains(u' ') && firstNames.contains(owner))) out.push_back(item);
    }
    return out;
}

QString firefliesNotes(const FirefliesItem& item) {
    QString notes = u"From "_s + item.transcriptTitle + u", "_s +
                    QLocale().toString(item.meetingAt.toLocalTime().date(), u"ddd MMM d"_s);
    if (item.owner && !item.owner->isEmpty()) notes += u" · for "_s + *item.owner;
    if (item.transcriptUrl) notes += u'\n' + item.transcriptUrl->toString();
    return notes;
}

namespace {

QString listPart(const std::optional<QStringList>& list) {
    if (!list) return u"*"_s;
    QStringList sorted = *list;
    std::sort(sorted.begin(), sorted.end());
    return sorted.join(u',');
}

QString flagText(bool on) { return on ? u"true"_s : u"false"_s; }

}  // namespace

QString linearSettingsSignature(bool onlyAssignedToMe, const std::optional<QStringList>& teamIds,
                                const std::optional<QStringList>& stateNames) {
    return QStringList{flagText(onlyAssignedToMe), listPart(teamIds), listPart(stateNames)}.join(u'|');
}

QString gitHubSettingsSignature(const GitHubConnection& c) {
    return QStringList{flagText(c.includeAssigned), flagText(c.includeReviewRequests), flagText(c.includeAuthored),
                       flagText(c.includeMentions), listPart(c.subscribedRepos)}
        .join(u'|');
}

QString linearSettingsKey(const QString& connectionId) { return u"linear.sentSettings."_s + connectionId; }
QString gitHubSettingsKey(const QString& connectionId) { return u"github.sentSettings."_s + connectionId; }

QList<GitHubItem> wantedGitHubItems(const QList<GitHubItem>& items, const GitHubConnection& connection) {
    const QStringList wanted = connection.wantedReasons();
    QList<GitHubItem> out;
    for (const GitHubItem& item : items) {
        bool keep = item.state == u"closed"_s;
        for (const QString& reason : item.reasons) {
            if (keep) break;
            if (reason == u"subscribed"_s) keep = connection.subscribedRepos.contains(item.repo);
            else keep = wanted.contains(reason);
        }
        if (keep) out.push_back(item);
    }
    return out;
}

QList<LinearIssue> selectedLinearIssues(const QList<LinearIssue>& issues, const LinearConnection& connection) {
    QList<LinearIssue> out;
    for (const LinearIssue& issue : issues) {
        if (connection.teamFilter.kind == LinearSelection::Kind::only &&
            !connection.teamFilter.ids.contains(issue.teamId))
            continue;
        if (connection.stateFilter.kind == LinearSelection::Kind::only &&
            !connection.stateFilter.ids.contains(issue.stateName) && !isDoneState(issue.stateType))
            continue;
        out.push_back(issue);
    }
    return out;
}

QList<Notice> newTaskNotices(const QList<TaskItem>& created, NotifierSource source, const QString& workspace,
                             const QDateTime& now, const std::function<QString(const TaskItem&)>& title) {
    static constexpr qsizetype kOneEachUpTo = 12;
    const QString sourceText = json::rawValue(source);
    QList<Notice> out;
    if (created.isEmpty()) return out;
    const auto base = [&] {
        Notice notice;
        notice.kind = Notice::Kind::newTask;
        notice.date = now;
        notice.source = sourceText;
        return notice;
    };
    if (created.size() > kOneEachUpTo) {
        const QString kind = source == NotifierSource::linear   ? u"Linear issue"_s
                             : source == NotifierSource::slack  ? u"Slack message"_s
                             : source == NotifierSource::github ? u"GitHub item"_s
                                                                : u"action item"_s;
        Notice notice = base();
        notice.title = u"%1 new %2s"_s.arg(created.size()).arg(kind);
        notice.body = workspace;
        notice.taskID = created.first().id;
        out.push_back(std::move(notice));
        return out;
    }
    for (const TaskItem& task : created) {
        Notice notice = base();
        notice.title = title(task);
        notice.body = task.title + u" · "_s + workspace;
        notice.taskID = task.id;
        if (const GitHubRef* ref = task.source.githubRef();
            ref && (ref->reasons.contains(u"mention"_s) || ref->reasons.contains(u"team_mention"_s)))
            notice.isMention = true;
        out.push_back(std::move(notice));
    }
    return out;
}

}  // namespace workmerge
