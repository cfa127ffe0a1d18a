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
// set of lingering completed tasks. QML reads them through invokables that
// re-evaluate with `tasksVersion`, or through the list model TaskListModel.
// Selections reach the lists through the store's TaskLists port, which this
// part fills.

#include "Models/LinearConnection.h"
#include "Models/LinearRef.h"
#include "Models/SidebarItem.h"
#include "Models/TaskItem.h"
#include "Models/TaskSourceFilter.h"
#include "Store/Ports/TaskLists.h"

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

class TaskStore : public QObject, public ports::TaskLists {
    Q_OBJECT
    QML_ANONYMOUS
    // The store's tasksVersion: bindings that read a list read this too.
    Q_PROPERTY(qint64 tasksVersion READ tasksVersion NOTIFY tasksVersionChanged)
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

    // Made by the store it belongs to.
    explicit TaskStore(AppStore& store);

    qint64 tasksVersion() const;

    // ---- finding, creating and changing tasks ------------------------------------------------

    std::optional<TaskItem> task(const QUuid& id) const;
    // The open task mirroring a work-tool item of `kind` ("linear", "github",
    // "slack", "fireflies") with the id `id` or one of `also`.
    std::optional<TaskItem> taskForWork(const QString& kind, const QString& id, const QStringList& also) const;
    // A new local task at the end of the list, Someday in the Someday list; a
    // blank title makes none, and an id that exists gives that task back unchanged.
    std::optional<TaskItem> addTask(const QString& title, std::optional<SidebarItem> list = std::nullopt,
                                    std::optional<QUuid> id = std::nullopt);
    // Stores `task` as it is (by its id) when it differs from the stored one.
    void update(const TaskItem& task);
    // Puts the task on the calendar at `at`, with a new length when given;
    // `quiet` leaves out the landing highlight.
    void schedule(const TaskItem& task, const QDateTime& at, std::optional<qint64> duration = std::nullopt,
                  bool quiet = false);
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

    // ---- lists --------------------------------------------------------------------------------

    // The list's tasks in its order.
    QList<TaskItem> tasks(SidebarItem list);
    // The list narrowed by the search text (never the completed and trashed lists).
    QList<TaskItem> searchedTasks(SidebarItem list) override;
    QList<TaskItem> applyingSourceFilter(const QList<TaskItem>& tasks) const override;
    // Every task's sortOrder by id, deleted ones included.
    QHash<QUuid, double> taskOrderSnapshot() const;
    // Drops `task` where `target` is in the searched list and numbers that list
    // again; with `changeDay`, also moves the task to the target's day.
    void move(const TaskItem& task, const TaskItem& target, SidebarItem list, bool changeDay);
    // Inbox tasks overdue, scheduled today or due today.
    QList<TaskItem> dueToday();

    const QString& searchQuery() const { return m_searchQuery; }
    void setSearchQuery(const QString& query) override;
    TaskSourceFilter sourceFilter() const { return m_sourceFilter; }
    void setSourceFilter(TaskSourceFilter filter) override;

    // ---- for QML: a task is a taskItem value or its id -------------------------------------------

    Q_INVOKABLE QVariantList tasksFor(const QString& list);
    Q_INVOKABLE QVariantList searchedTasksFor(const QString& list);
    Q_INVOKABLE QVariant addTask(const QString& title, const QString& list);
    Q_INVOKABLE void update(const QVariant& task);
    // `duration` in minutes, or undefined to keep the task's own.
    Q_INVOKABLE void schedule(const QVariant& task, const QDateTime& at, const QVariant& duration, bool quiet);
    Q_INVOKABLE void unschedule(const QVariant& task);
    Q_INVOKABLE void unplan(const QVariant& task);
    Q_INVOKABLE void setSomeday(const QVariant& task);
    Q_INVOKABLE void move(const QVariant& task, const QVariant& target, const QString& list, bool changeDay);

signals:
    void tasksVersionChanged();
    void searchQueryChanged();
    void sourceFilterChanged();
    void lingeringCompletedChanged();
    void createdTaskIDChanged();
    void landedTaskIDChanged();
    void dueTodayChanged();

private:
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
};
