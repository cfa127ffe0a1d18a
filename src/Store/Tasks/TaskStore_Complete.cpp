// Ending a task's life in the lists or bringing it back: completing and
// reopening (with its Linear issue), the trash with the dismissed work-tool
// items, and removing tasks for good.

#include "Store/Tasks/TaskStore.h"

#include "Store/AppStore.h"
#include "Store/Ports/Integrations.h"
#include "Store/Ports/LinearIssues.h"
#include "Store/Ports/TaskCalendar.h"
#include "Store/Ports/TaskSelection.h"
#include "Support/AsyncDetach.h"
#include "Support/Calendar.h"
#include "Support/Logging.h"
#include "Support/ServiceError.h"

using namespace Qt::StringLiterals;

namespace {

QString quoted(const QString& title) { return u"\u201C"_s + title + u"\u201D"_s; }

// Anything but canceled maps to "completed", including LinearCompleteAction::nothing, so a caller
// has to rule that action out first, as toggleComplete does.
QString completedType(LinearCompleteAction action) {
    return action == LinearCompleteAction::canceled ? u"canceled"_s : u"completed"_s;
}

}  // namespace

// ---- completing -------------------------------------------------------------------------------------

void TaskStore::toggleComplete(const TaskItem& task, bool undoable) {
    // The task passed in may be an old copy, so the direction comes from the stored one. If a row
    // still shows a task as open but the store has it completed, the call reopens it. An unknown
    // id does nothing.
    const std::optional<TaskItem> stored = this->task(task.id);
    if (!stored) return;
    const bool completing = !stored->isCompleted;

    if (undoable) {
        if (ports::TaskCalendar* calendar = m_store.ports().taskCalendar) {
            const QString message = completing ? u"Completed "_s + quoted(task.title)
                                               : u"Marked "_s + quoted(task.title) + u" incomplete"_s;
            // The offer carries the issue's state, so its undo puts it back whatever else ran meanwhile.
            const LinearRef* ref = stored->source.linearRef();
            const std::optional<QString> before =
                completing && ref && !ref->stateName.isEmpty() ? std::optional(ref->stateName) : std::nullopt;
            // The offer can outlive the store, hence the QPointer. It holds the id rather than the
            // task, so the undo works on the task as it is when the undo runs.
            calendar->offerUndoEdit(message, [self = QPointer(this), id = task.id, completing, before] {
                if (!self) return;
                // Toggled back meanwhile by other means: nothing to undo.
                const std::optional<TaskItem> current = self->task(id);
                if (!current || current->isCompleted != completing) return;
                // Neither way back makes an undo offer of its own: reopen also ends in
                // toggleComplete with undoable false.
                if (completing) self->reopen(*current, before);
                else self->toggleComplete(*current, false);
            });
        }
    }

    const QDateTime now = m_store.clock().now();
    change(task.id, [&](TaskItem& t) {
        t.isCompleted = completing;
        t.completedAt = completing ? std::optional(now) : std::nullopt;
    });

    if (completing) {
        linger(task.id);
    } else {
        // A reopened task stops lingering at once. The timer started by its completion still
        // fires, and removing an id that is already gone changes nothing.
        QSet<QUuid> lingering = m_lingeringCompleted;
        lingering.remove(task.id);
        setLingeringCompleted(lingering);
    }

    // Read again to get the task as it is after the change. The ref below points into this copy,
    // which therefore has to stay alive until the end of the method.
    const std::optional<TaskItem> current = this->task(task.id);
    if (!current || current->source.kind() != TaskSource::Kind::linear) return;
    const LinearRef& ref = *current->source.linearRef();
    const std::optional<LinearConnection> connection = linearConnection(ref);
    if (!connection || connection->onComplete == LinearCompleteAction::nothing) return;
    // Undoing a completion puts the issue back where it was (In Progress stays In Progress).
    QString reopenTo;
    if (completing) {
        // Remembered per task until the next reopening. An issue without a known state name leaves
        // no entry.
        if (!ref.stateName.isEmpty()) m_linearBefore.insert(task.id, ref.stateName);
    } else {
        // Taking the entry also removes it, so a remembered state serves one reopening. With no
        // entry the string is empty, and sendLinearUpdates starts with "unstarted" instead.
        reopenTo = m_linearBefore.take(task.id);
    }
    updateLinearIssue(task.id, LinearWant{ref, completing, completedType(connection->onComplete), reopenTo});
}

// Reopens a completed task and can name the Linear state to return to. The name travels through
// m_linearBefore, where toggleComplete picks it up. The check for a completed task matters because
// toggleComplete only flips: called on an open task it would complete it.
void TaskStore::reopen(const TaskItem& task, const std::optional<QString>& linearState) {
    const std::optional<TaskItem> stored = this->task(task.id);
    if (!stored || !stored->isCompleted) return;
    // This replaces the state remembered at completion. Without a name, that remembered state
    // stays in force.
    if (linearState && !linearState->isEmpty()) m_linearBefore.insert(task.id, *linearState);
    toggleComplete(*stored, false);
}

// Keeps a just completed task visible in the open lists for kLinger, through the set that
// computeTasks looks at.
void TaskStore::linger(const QUuid& id) {
    QSet<QUuid> lingering = m_lingeringCompleted;
    lingering.insert(id);
    setLingeringCompleted(lingering);
    // Each completion has its own timer; it takes out only its own id.
    m_store.clock().startTimer(kLinger, [self = QPointer(this), id] {
        if (!self) return;
        QSet<QUuid> ids = self->m_lingeringCompleted;
        ids.remove(id);
        self->setLingeringCompleted(ids);
    });
}

// Runs at most one update per task at a time. While one is running a single follow-up is kept, and
// a newer one replaces it: complete, undo and complete again during the first request send two
// updates, not three, and the last one says completed.
void TaskStore::updateLinearIssue(const QUuid& taskID, LinearWant want) {
    LinearQueue& queue = m_linearUpdates[taskID];
    // A quick complete-then-undo: the newer state goes out after the running
    // update, so Linear ends in the state the task ends in.
    if (queue.running) {
        queue.next = std::move(want);
        return;
    }
    // Set before the coroutine is called, because a QCoro task starts running at once. With no
    // Linear client it even reaches its end inside this call and removes the queue entry, so the
    // reference must not be used afterwards.
    queue.running = true;
    async::detach(sendLinearUpdates(QPointer(this), taskID, std::move(want)), lcStore, u"Updating a Linear issue"_s);
}

// Sends one update per round until no follow-up is waiting. The parameters are taken by value
// because the coroutine goes on after its caller has returned, when references to the caller's
// arguments would dangle.
QCoro::Task<> TaskStore::sendLinearUpdates(QPointer<TaskStore> self, QUuid taskID, LinearWant want) {
    while (self) {
        ports::LinearIssues* linear = self->m_store.ports().linearIssues;
        std::exception_ptr failure;
        if (!linear) {
            qCWarning(lcStore, "No Linear client to update issue %s", qUtf8Printable(want.ref.issueId));
        } else if (want.completed) {
            try {
                auto update = linear->setIssueState(want.ref, want.completedType);
                co_await std::move(update);
            } catch (...) {
                failure = std::current_exception();
            }
        } else {
            // Reopening tries up to three targets in turn: the remembered state name, then
            // "unstarted", then "started". The flag carries the outcome out of each handler, since
            // C++ does not allow co_await inside a catch block.
            bool reopened = false;
            if (!want.reopenTo.isEmpty()) {
                try {
                    auto update = linear->setIssueStateNamed(want.ref, want.reopenTo);
                    co_await std::move(update);
                    reopened = true;
                } catch (...) {
                }
            }
            // The store may have gone away during the wait, so self is checked again before each
            // further attempt.
            if (!reopened && self) {
                try {
                    auto update = linear->setIssueState(want.ref, u"unstarted"_s);
                    co_await std::move(update);
                    reopened = true;
                } catch (...) {
                }
            }
            if (!reopened && self) {
                // The issue's team may have no "unstarted" state.
                try {
                    auto update = linear->setIssueState(want.ref, u"started"_s);
                    co_await std::move(update);
                } catch (...) {
                    failure = std::current_exception();
                }
            }
        }
        if (!self) co_return;
        // Only a failed completion or a failed last reopening attempt is reported; the earlier
        // attempts have a fallback. A success clears the previous Linear error, while a missing
        // client neither sets nor clears one.
        if (failure) self->m_store.setLastError(describeFailure(failure).text, AppStore::ErrorKind::linearUpdate);
        else if (linear) self->m_store.clearLastError(AppStore::ErrorKind::linearUpdate);

        // Looked up only after the awaits. Updates of other tasks may have added or removed
        // entries meanwhile, and a QHash reference held across that could dangle.
        LinearQueue& queue = self->m_linearUpdates[taskID];
        if (!queue.next) {
            self->m_linearUpdates.remove(taskID);
            // The server reads Linear again, so its copy of the issue (and the
            // assistant's view of it) follows the state just sent.
            ports::Integrations* tools = self->m_store.ports().integrations;
            const std::optional<LinearConnection> connection = self->linearConnection(want.ref);
            if (linear && !failure && tools && connection)
                async::detach(tools->syncLinear(connection->id, true), lcStore, u"Reading Linear after a completion"_s);
            co_return;
        }
        // A failed update does not hold back the waiting one.
        want = std::move(*queue.next);
        // Moving the value out leaves the optional filled, so without the reset the next round
        // would find a follow-up again and never finish.
        queue.next.reset();
    }
}

// ---- the trash ------------------------------------------------------------------------------------------

QString TaskStore::dismissKey(const LinearRef& ref) const {
    // The key is the connection id, a bar and the issue id, such as "c1|i9". A ref without a
    // connection counts as belonging to the first one; with no connections at all the key starts
    // with the bar.
    QString connection;
    if (ref.connectionID) {
        connection = *ref.connectionID;
    } else if (const QList<LinearConnection> all = m_store.linearConnections(); !all.isEmpty()) {
        connection = all.first().id;
    }
    return connection + u'|' + ref.issueId;
}

// Adds or removes the key under which the task's work-tool item counts as dismissed. Both
// directions build the key the same way, so restore finds what deleteTask wrote.
void TaskStore::dismiss(const TaskItem& task, bool add) {
    const auto toggle = [add](QSet<QString> set, const QString& key) {
        if (add) set.insert(key);
        else set.remove(key);
        return set;
    };
    switch (task.source.kind()) {
    case TaskSource::Kind::linear:
        m_store.setDismissedLinearIssues(toggle(m_store.dismissedLinearIssues(), dismissKey(*task.source.linearRef())));
        break;
    case TaskSource::Kind::slack: {
        const SlackRef& ref = *task.source.slackRef();
        m_store.setDismissedSlackMessages(
            toggle(m_store.dismissedSlackMessages(), ref.connectionID + u'|' + ref.channelId + u'|' + ref.messageTs));
        break;
    }
    case TaskSource::Kind::github: {
        const GitHubRef& ref = *task.source.githubRef();
        m_store.setDismissedGitHubItems(toggle(m_store.dismissedGitHubItems(), ref.connectionID + u'|' + ref.itemId));
        break;
    }
    case TaskSource::Kind::local: break;
    }
    // Checked apart from the source kind, so one task can be recorded both under its source and
    // here.
    if (task.fireflies)
        m_store.setDismissedFirefliesItems(
            toggle(m_store.dismissedFirefliesItems(), task.fireflies->connectionID + u'|' + task.fireflies->itemId));
}

// Moves a task to the trash by stamping deletedAt. The rest of the task stays in place, which is
// what lets restore bring it back.
void TaskStore::deleteTask(const TaskItem& task, bool undoable, const QString& verb) {
    if (indexOf(task.id) < 0) return;
    dismiss(task, true);
    const QDateTime now = m_store.clock().now();
    change(task.id, [&](TaskItem& t) { t.deletedAt = now; });
    ports::TaskSelection* selection = m_store.ports().taskSelection;
    if (selection && selection->selectedTaskID() == task.id) selection->clearTaskSelection();
    if (!undoable) return;
    if (ports::TaskCalendar* calendar = m_store.ports().taskCalendar)
        calendar->offerUndoEdit(verb + u' ' + quoted(task.title), [self = QPointer(this), id = task.id] {
            if (!self) return;
            const std::optional<TaskItem> current = self->task(id);
            // The task may have been restored or removed for good since the offer was made; then
            // the undo does nothing.
            if (current && current->deletedAt) self->restore(*current);
        });
}

// Lifts the dismissal and the deletion mark only. A task that was completed when deleted is still
// completed and returns to the completed list.
void TaskStore::restore(const TaskItem& task) {
    if (indexOf(task.id) < 0) return;
    dismiss(task, false);
    change(task.id, [](TaskItem& t) { t.deletedAt.reset(); });
}

// Takes the tasks out of the store, with no undo. Dismissal keys written by deleteTask are left as
// they are.
void TaskStore::removeForGood(const QSet<QUuid>& ids, bool clearSelection) {
    // Their blocks leave the calendar first; until then they stay hidden and
    // the next block pass deletes them (also after a restart).
    QList<BlockToDelete> blocks = m_blocksToDelete;
    const QList<TaskItem> allTasks = m_store.tasks();
    for (const TaskItem& t : allTasks)
        if (ids.contains(t.id) && t.blockCalendarKey && t.blockEventId) {
            const BlockToDelete block{*t.blockCalendarKey, *t.blockEventId, t.title};
            if (!blocks.contains(block)) blocks.append(block);
        }
    // Has to come before setTasks below: once the tasks are gone, nothing else here knows which
    // calendar blocks belonged to them.
    if (blocks != m_blocksToDelete) setBlocksToDelete(blocks);

    QList<TaskItem> tasks = m_store.tasks();
    tasks.removeIf([&](const TaskItem& t) { return ids.contains(t.id); });
    m_store.setTasks(tasks);
    if (!clearSelection) return;
    ports::TaskSelection* selection = m_store.ports().taskSelection;
    if (selection && selection->selectedTaskID() && ids.contains(*selection->selectedTaskID()))
        selection->clearTaskSelection();
}

void TaskStore::deleteForever(const TaskItem& task) { removeForGood({task.id}, true); }

void TaskStore::emptyTrash() {
    QSet<QUuid> ids;
    const QList<TaskItem> allTasks = m_store.tasks();
    for (const TaskItem& t : allTasks)
        if (t.deletedAt) ids.insert(t.id);
    if (ids.isEmpty()) return;
    removeForGood(ids, true);
}

// Example with 30 days: on 31 March at 10:00 the cutoff is 1 March at 10:00. A task deleted at
// 09:59 that day goes, one deleted at exactly 10:00 stays. An invalid cutoff removes nothing.
void TaskStore::purgeOldTrash(int olderThanDays) {
    QDateTime cutoff = Calendar::current().addingDays(-olderThanDays, m_store.clock().now());
    QSet<QUuid> ids;
    const QList<TaskItem> allTasks = m_store.tasks();
    for (const TaskItem& t : allTasks)
        if (t.deletedAt && cutoff.isValid() && *t.deletedAt < cutoff) ids.insert(t.id);
    // Nothing old in the trash (each time the window shows, nearly always): the
    // task list is neither copied nor compared.
    if (ids.isEmpty()) return;
    // Unlike the removals a user asks for, this one leaves the selection alone.
    removeForGood(ids, false);
}

// ---- for QML ----------------------------------------------------------------------------------------------

void TaskStore::toggleComplete(const QVariant& task, bool undoable) {
    // The QML overloads convert first and do nothing when the value yields no task.
    if (const std::optional<TaskItem> t = taskFrom(task)) toggleComplete(*t, undoable);
}

void TaskStore::deleteTask(const QVariant& task, bool undoable, const QString& verb) {
    if (const std::optional<TaskItem> t = taskFrom(task)) deleteTask(*t, undoable, verb);
}

void TaskStore::restore(const QVariant& task) {
    if (const std::optional<TaskItem> t = taskFrom(task)) restore(*t);
}

void TaskStore::deleteForever(const QVariant& task) {
    if (const std::optional<TaskItem> t = taskFrom(task)) deleteForever(*t);
}
