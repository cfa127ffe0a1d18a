#pragma once

// Reordering the Tasks page by dragging a row over the others, and the end of
// every drag of a task in the main window (QML singleton TaskReorder).
//
// While a dragged task enters another row, the list is reordered live: the
// task takes the row's place (its day stays). A row is entered where its place
// lies, one row's height under the one above, not where it is drawn: a row
// gliding to its new place would be met on its way, and the drop would land
// off the place the pointer let go at. Dropped on a row, the move is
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
class KeyedListModel;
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

    // Of `count` rows of `rowHeight` one under the other, the one whose place
    // lies at `y` from the top of the first; past either end the nearest, and
    // -1 when there are none.
    static int rowAt(double y, double rowHeight, int count);
    // The drag is at `y` over the section `rows` (its rows' places, each
    // `rowHeight` tall): when another row's place comes under the pointer, that
    // row is entered. True when that moved the dragged task: the section's
    // rows are then to be listed anew before the next call.
    bool over(const KeyedListModel& rows, double y, double rowHeight, SidebarItem list);
    // The drag left the section `rows`.
    void leave(const KeyedListModel& rows);
    // Dropped at `y` over the section `rows`: on the row whose place lies there.
    void dropAt(const KeyedListModel& rows, double y, double rowHeight, SidebarItem list);

    // Whether a live reorder is under way (an order is saved).
    bool reordering() const { return m_snapshot.has_value(); }

    // QML: a task is a taskItem value; a list its raw value ("inbox", …).
    Q_INVOKABLE void lift(const QVariant& task);
    Q_INVOKABLE void enter(const QVariant& target, const QString& list);
    Q_INVOKABLE void drop(const QVariant& target, const QString& list);
    Q_INVOKABLE void release(const QVariant& task);
    // `rows` is a section's TaskRowsModel.
    Q_INVOKABLE bool over(QObject* rows, double y, double rowHeight, const QString& list);
    Q_INVOKABLE void leave(QObject* rows);
    Q_INVOKABLE void dropAt(QObject* rows, double y, double rowHeight, const QString& list);

private:
    void clearDrag();
    void forgetPointer();

    AppStore& m_store;
    std::optional<TaskItem> m_lastTarget;
    // The section (compared, never followed), the place the pointer is over
    // and the task that place held.
    const KeyedListModel* m_overRows = nullptr;
    int m_overRow = -1;
    std::optional<QUuid> m_overTask;
    std::optional<QHash<QUuid, double>> m_snapshot;
};
