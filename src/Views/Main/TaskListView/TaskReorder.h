#pragma once

// Reordering the Tasks page by dragging a row over the others, and the end of
// every drag of a task in the main window (QML singleton TaskReorder).
//
// While a dragged task enters another row, the list is reordered live: the
// task takes the row's place (its day stays). Dropped on a row, the move is
// committed, now taking the row's day where the store's rule says so. A drag
// that no drop target takes is cleared 0.35 s after the pointer lets go, and
// then the order saved when it entered its first row is written back in one
// store write, only to the tasks whose order differs. One drag runs at a time,
// so the saved order and the last row entered are shared by every row.

#include "Models/SidebarItem.h"
#include "Models/TaskItem.h"

#include <QHash>
#include <QObject>
#include <QUuid>
#include <QVariant>
#include <QtQmlIntegration/qqmlintegration.h>

#include <chrono>
#include <optional>

class AppStore;
class QJSEngine;
class QQmlEngine;

class TaskReorder : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // How long after the pointer lets go an untaken drag counts as abandoned.
    static constexpr std::chrono::milliseconds kAbandon{350};

    explicit TaskReorder(AppStore& store, QObject* parent = nullptr);
    static TaskReorder* create(QQmlEngine* engine, QJSEngine* script);

    // A drag of `task` lifted: the store holds it as the dragged task, no preview.
    void lift(const TaskItem& task);
    // The dragged task entered the row of `target` in the sidebar list `list`.
    void enter(const TaskItem& target, SidebarItem list);
    // Dropped on the row of `target`: the final place, with the row's day.
    void drop(const TaskItem& target, SidebarItem list);
    // The drag of `task` ended at its source; an untaken drag is abandoned kAbandon later.
    void release(const TaskItem& task);
    // The end of a drag: clears the last row and the saved order, and writes the
    // saved order back when the drag was abandoned.
    void finish(bool abandoned);

    // Whether a live reorder is under way (an order is saved).
    bool reordering() const { return m_snapshot.has_value(); }

    // QML: a task is a taskItem value; a list its raw value ("inbox", …).
    Q_INVOKABLE void lift(const QVariant& task);
    Q_INVOKABLE void enter(const QVariant& target, const QString& list);
    Q_INVOKABLE void drop(const QVariant& target, const QString& list);
    Q_INVOKABLE void release(const QVariant& task);

private:
    void clearDrag();

    AppStore& m_store;
    std::optional<TaskItem> m_lastTarget;
    std::optional<QHash<QUuid, double>> m_snapshot;
};
