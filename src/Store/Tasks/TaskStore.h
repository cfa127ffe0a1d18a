#pragma once

// The store's part for the task operations (`Store.taskStore`): looking tasks
// up, creating, replacing and planning them (on the calendar at a time,
// unscheduled, Someday), the short highlights of a new and a just-placed
// task; and the task lists the views show: each sidebar list with its
// membership and order, narrowed by the search text and the source filter,
// reordered by hand, and the tasks due today. The tasks themselves are the
// store's persisted `tasks`; every change assigns that list once.
//
// The lists are cached per list, stamped with the store's tasksVersion and the
// set of lingering completed tasks. QML reads them through the list model
// TaskListModel, one task through TaskLookup; both follow tasksVersionChanged.
// Selections reach the lists through the store's TaskLists port, which this
// part fills.

#include "Models/GCalendar.h"
#include "Models/LinearConnection.h"
#include "Models/LinearRef.h"
#include "Models/SidebarItem.h"
#include "Models/TaskItem.h"
#include "Models/TaskSourceFilter.h"
#include "Store/Ports/AssistantTasks.h"
#include "Store/Ports/FreeSlots.h"
#include "Store/Ports/TaskBlocks.h"
#include "Store/Ports/TaskLists.h"
#include "Store/Tasks/BlockToDelete.h"

#include <QCoroTask>
#include <QPointer>

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <QVariant>
#include <QtQmlIntegration/qqmlintegration.h>

#include <chrono>
#include <functional>
#include <optional>

class AppStore;

class TaskStore : public QObject,
                  public ports::TaskLists,
                  public ports::FreeSlots,
                  public ports::TaskBlocks,
                  public ports::AssistantTasks {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QString searchQuery READ searchQuery WRITE setSearchQuery NOTIFY searchQueryChanged)
    // "all", "local", "linear", "slack" or "github".
    Q_PROPERTY(QString sourceFilter READ qmlSourceFilter WRITE setQmlSourceFilter NOTIFY sourceFilterChanged)
    Q_PROPERTY(QStringList lingeringCompleted READ qmlLingeringCompleted NOTIFY lingeringCompletedChanged)
    Q_PROPERTY(QVariant createdTaskID READ qmlCreatedTaskID NOTIFY createdTaskIDChanged)
    Q_PROPERTY(QVariant landedTaskID READ qmlLandedTaskID NOTIFY landedTaskIDChanged)
    Q_PROPERTY(QVariantList dueToday READ qmlDueToday NOTIFY dueTodayChanged)

public:
    using TaskSourceFilter = ::TaskSourceFilter;

    // How long a new or just-placed task stays marked.
    static constexpr std::chrono::milliseconds kHighlight{1000};
    // How long a just-completed task stays in its open list.
    static constexpr std::chrono::milliseconds kLinger{620};
    // The quiet time before a task-block pass.
    static constexpr std::chrono::milliseconds kBlockDebounce{1500};
    static const QString kBlockRetryText;
    // The local-store key of the block events still to be removed from their calendars.
    static const QString kBlocksToDeleteKey;

    using BlockToDelete = ::BlockToDelete;

    // Made by the store it belongs to.
    explicit TaskStore(AppStore& store);

    qint64 tasksVersion() const;

    // ---- finding, creating and changing tasks ------------------------------------------------

    std::optional<TaskItem> task(const QUuid& id) const override;
    // The open task mirroring a work-tool item of `kind` ("linear", "github",
    // "slack", "fireflies") with the id `id` or one of `also`.
    std::optional<TaskItem> taskForWork(const QString& kind, const QString& id, const QStringList& also) const override;
    // A new local task at the end of the list, Someday in the Someday list; a
    // blank title makes none, and an id that exists gives that task back unchanged.
    std::optional<TaskItem> addTask(const QString& title, std::optional<SidebarItem> list = std::nullopt,
                                    std::optional<QUuid> id = std::nullopt) override;
    // Stores `task` as it is (by its id) when it differs from the stored one.
    void update(const TaskItem& task) override;
    // Puts the task on the calendar at `at`, with a new length when given;
    // `quiet` leaves out the landing highlight.
    void schedule(const TaskItem& task, const QDateTime& at, std::optional<qint64> duration = std::nullopt,
                  bool quiet = false) override;
    void scheduleAt(const TaskItem& task, const QDateTime& at) override { schedule(task, at, std::nullopt, false); }
    // Takes the task off the calendar.
    void unschedule(const TaskItem& task) override;
    // Takes the task off the calendar and out of Someday.
    void unplan(const TaskItem& task);
    // Moves the task to Someday, without a time or a due date.
    void setSomeday(const TaskItem& task);
    std::optional<LinearConnection> linearConnection(const QString& id) const;
    // The reference's connection, else the first one.
    std::optional<LinearConnection> linearConnection(const LinearRef& ref) const;

    const std::optional<QUuid>& createdTaskID() const { return m_createdTaskID; }
    const std::optional<QUuid>& landedTaskID() const { return m_landedTaskID; }
    // Tasks completed a moment ago that the open lists still show.
    const QSet<QUuid>& lingeringCompleted() const { return m_lingeringCompleted; }
    void setLingeringCompleted(const QSet<QUuid>& ids);

    // ---- completing and trashing (TaskStore_Complete.cpp) --------------------------------------

    // Completes an open task or reopens a completed one; a Linear task's issue follows.
    void toggleComplete(const TaskItem& task, bool undoable) override;
    void reopen(const TaskItem& task, const std::optional<QString>& linearState) override;
    // The Linear state a task's issue had when it was completed here, or empty.
    QString linearStateBefore(const QUuid& taskID) const { return m_linearBefore.value(taskID); }
    // Moves the task to the trash and remembers its work-tool item as dismissed.
    // `verb` opens the undo capsule's text ("Deleted", "Skipped").
    void deleteTask(const TaskItem& task, bool undoable, const QString& verb) override;
    // Takes the task out of the trash and forgets the dismissal.
    void restore(const TaskItem& task) override;
    // These remove tasks for good; their time blocks leave the calendar first.
    void deleteForever(const TaskItem& task);
    Q_INVOKABLE void emptyTrash();
    Q_INVOKABLE void purgeOldTrash(int olderThanDays);
    // "<connection>|<issue>", the connection falling back to the first Linear one.
    QString dismissKey(const LinearRef& ref) const;

    // ---- scheduling (TaskStore_Schedule.cpp) -------------------------------------------------

    // The earliest free start, on a 15-minute step, inside the working hours of
    // the day of `day` or of the 14 days after it; the first day's window start
    // when none is free.
    QDateTime nextFreeSlot(const QDateTime& day, int durationMinutes, std::optional<QUuid> ignoring) override;
    // The tasks (not in the trash) scheduled on the local day of `day`, in stored order.
    QList<TaskItem> scheduledTasks(const QDateTime& day);

    // ---- time blocks (TaskStore_Blocks.cpp) ---------------------------------------------------

    // The calendar new blocks go to unless a task chooses another.
    std::optional<GCalendar> taskBlockCalendar() const override;
    std::optional<GCalendar> blockCalendarFor(const TaskItem& task) const override;
    // Stores the task's own block choice.
    void setBlockOnCalendar(const TaskItem& task, std::optional<bool> block,
                            std::optional<QString> calendarKey) override;
    // A pass over all tasks, 1.5 s from now; one more after a running one.
    void reconcileTaskBlocksSoon() override;
    bool isWritingBlocks() const override { return m_isWritingBlocks; }
    QSet<QString> blocksBeingDeleted() const override;
    bool blockRetryNeeded() const override { return m_blockRetryNeeded; }
    void setBlockRetryNeeded(bool needed) { m_blockRetryNeeded = needed; }
    bool isReconcilingBlocks() const { return m_blockReconcileRunning; }
    const QList<BlockToDelete>& blocksToDelete() const { return m_blocksToDelete; }

    // ---- lists --------------------------------------------------------------------------------

    // The list's tasks in its order.
    QList<TaskItem> tasks(SidebarItem list) override;
    // The list narrowed by the search text (never the completed and trashed lists).
    QList<TaskItem> searchedTasks(SidebarItem list) override;
    QList<TaskItem> applyingSourceFilter(const QList<TaskItem>& tasks) const override;
    // Every task's sortOrder by id, deleted ones included.
    QHash<QUuid, double> taskOrderSnapshot() const;
    // Drops `task` where `target` is in the searched list and numbers that list
    // again; with `changeDay`, also moves the task to the target's day.
    void move(const TaskItem& task, const TaskItem& target, SidebarItem list, bool changeDay);
    // Moves `task` to the day of `target` where the rule of move() says so, keeping the order.
    void takeDay(const TaskItem& task, const TaskItem& target);
    // Gives every task listed in `order` whose sortOrder differs that value
    // (and a new updatedAt), in one write; writes nothing when none differs.
    // A drag abandoned over the list puts its saved order back this way.
    void applyOrder(const QHash<QUuid, double>& order);
    // Inbox tasks overdue, scheduled today or due today.
    QList<TaskItem> dueToday();

    // Another user takes the computer: the search, the source filter and the
    // completed tasks still on show are the one leaving's.
    void forgetUser();

    const QString& searchQuery() const { return m_searchQuery; }
    void setSearchQuery(const QString& query) override;
    TaskSourceFilter sourceFilter() const { return m_sourceFilter; }
    void setSourceFilter(TaskSourceFilter filter) override;

    // ---- for QML: a task is a taskItem value or its id -------------------------------------------

    Q_INVOKABLE QVariantList tasksFor(const QString& list);
    Q_INVOKABLE QVariant addTask(const QString& title, const QString& list);
    Q_INVOKABLE void update(const QVariant& task);
    // `duration` in minutes, or undefined to keep the task's own.
    Q_INVOKABLE void schedule(const QVariant& task, const QDateTime& at, const QVariant& duration, bool quiet);
    Q_INVOKABLE void unschedule(const QVariant& task);
    Q_INVOKABLE void unplan(const QVariant& task);
    Q_INVOKABLE void setSomeday(const QVariant& task);
    Q_INVOKABLE void move(const QVariant& task, const QVariant& target, const QString& list, bool changeDay);
    Q_INVOKABLE void toggleComplete(const QVariant& task, bool undoable);
    Q_INVOKABLE void deleteTask(const QVariant& task, bool undoable, const QString& verb);
    Q_INVOKABLE void restore(const QVariant& task);
    Q_INVOKABLE void deleteForever(const QVariant& task);
    Q_INVOKABLE QDateTime nextFreeSlot(const QDateTime& day, int durationMinutes);
    Q_INVOKABLE QVariantList scheduledTasksOn(const QDateTime& day);
    // `block` true, false or undefined; `calendarKey` a key or undefined.
    Q_INVOKABLE void setBlockOnCalendar(const QVariant& task, const QVariant& block, const QVariant& calendarKey);

signals:
    void tasksVersionChanged();
    void searchQueryChanged();
    void sourceFilterChanged();
    void lingeringCompletedChanged();
    void createdTaskIDChanged();
    void landedTaskIDChanged();
    void dueTodayChanged();

private:
    // The Linear state a task's issue should reach: "completed"/"canceled", or reopened.
    struct LinearWant {
        LinearRef ref;
        bool completed = false;
        QString completedType;
        // Reopening: the state the issue had before it was completed, when known.
        QString reopenTo;
    };
    // Per task: the Linear state its issue had when the task was completed here.
    QHash<QUuid, QString> m_linearBefore;
    // One Linear update runs per task; only the newest wanted state waits behind it.
    struct LinearQueue {
        bool running = false;
        std::optional<LinearWant> next;
    };
    struct Stamp {
        qint64 version = -1;
        QSet<QUuid> lingering;
        bool operator==(const Stamp&) const = default;
    };
    struct CachedList {
        Stamp stamp;
        QList<TaskItem> tasks;
    };
    using Marker = std::optional<QUuid> TaskStore::*;

    QList<TaskItem> computeTasks(SidebarItem list) const;
    // Index of the task in the store's list, or −1.
    qsizetype indexOf(const QUuid& id) const;
    // Changes the stored task with that id in place and stamps it; nothing when there is none.
    void change(const QUuid& id, const std::function<void(TaskItem&)>& change);
    // Holds `id` in the marker for the highlight's length.
    void flag(Marker marker, void (TaskStore::*changed)(), const QUuid& id);
    void setMarker(Marker marker, void (TaskStore::*changed)(), std::optional<QUuid> id);
    std::optional<TaskItem> taskFrom(const QVariant& value) const;

    // Completing.
    void linger(const QUuid& id);
    void updateLinearIssue(const QUuid& taskID, LinearWant want);
    static QCoro::Task<> sendLinearUpdates(QPointer<TaskStore> self, QUuid taskID, LinearWant want);
    void dismiss(const TaskItem& task, bool add);
    // Removes the tasks with these ids (one write), keeping their blocks' removal.
    void removeForGood(const QSet<QUuid>& ids, bool clearSelection);

    // Blocks.
    struct BlockPass;
    static QCoro::Task<> blockLoop(QPointer<TaskStore> self);
    static QCoro::Task<> reconcileTaskBlocks(QPointer<TaskStore> self);
    static QCoro::Task<bool> deleteBlockOf(QPointer<TaskStore> self, TaskItem task, BlockPass* pass);
    static QCoro::Task<> writeBlockOf(QPointer<TaskStore> self, QUuid taskID, GCalendar target, BlockPass* pass);
    static QCoro::Task<> drainBlocksToDelete(QPointer<TaskStore> self, BlockPass* pass);
    void writeBlock(const QUuid& taskID, std::optional<QString> calendarKey, std::optional<QString> eventId,
                    std::optional<QString> signature);
    void loadBlocksToDelete();
    void setBlocksToDelete(QList<BlockToDelete> blocks);

    QString qmlSourceFilter() const;
    void setQmlSourceFilter(const QString& filter);
    QStringList qmlLingeringCompleted() const;
    QVariant qmlCreatedTaskID() const;
    QVariant qmlLandedTaskID() const;
    QVariantList qmlDueToday();

    AppStore& m_store;
    QString m_searchQuery;
    TaskSourceFilter m_sourceFilter = TaskSourceFilter::all;
    QSet<QUuid> m_lingeringCompleted;
    std::optional<QUuid> m_createdTaskID;
    std::optional<QUuid> m_landedTaskID;
    QHash<SidebarItem, CachedList> m_taskListCache;

    // The scheduled tasks by the start of their day (in ms), stamped with tasksVersion.
    qint64 m_scheduledVersion = -1;
    QHash<qint64, QList<TaskItem>> m_scheduledDays;

    QHash<QUuid, LinearQueue> m_linearUpdates;

    bool m_blockReconcileRunning = false;
    // A pass is under way (past its quiet time): a request now asks for one more.
    bool m_blockPassActive = false;
    bool m_blockReconcileAgain = false;
    bool m_isWritingBlocks = false;
    bool m_blockRetryNeeded = false;
    bool m_blocksToDeleteLoaded = false;
    QList<BlockToDelete> m_blocksToDelete;
};
