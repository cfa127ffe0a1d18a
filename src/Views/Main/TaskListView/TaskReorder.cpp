/*
 * Turns row values, or pointer positions over a section, into a task and a list, and uses them to
 * drive one drag through lift, enter, drop and release. The dragged task is published in the
 * store's selection; this object adds the order saved at the first move, the last row entered and
 * the place under the pointer. Entering a row moves the task in the store at once, and a drop
 * settles that move. The timer started by release() then tells a taken drag from an abandoned one
 * by whether the selection still publishes the task, so whatever takes a drop has to clear it
 * there.
 */
#include "Views/Main/TaskListView/TaskReorder.h"

#include "Store/AppStore.h"
#include "Store/Selection/Selection.h"
#include "Store/Tasks/TaskStore.h"
#include "Support/KeyedListModel.h"
#include "Views/Calendar/CalendarView/Haptics.h"
#include "Views/Main/TaskListView/TaskValue.h"

#include <QPointer>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// rowAt() answers -1 for a section without rows, which ends here instead of reaching the model. A
// row whose value is no TaskItem also gives none.
std::optional<TaskItem> taskIn(const KeyedListModel& rows, int row) {
    return row < 0 ? std::nullopt : tasks::taskValue(rows.get(row));
}

}  // namespace

TaskReorder::TaskReorder(AppStore& store, QObject* parent) : QObject(parent), m_store(store) {}

TaskReorder* TaskReorder::create(QQmlEngine* engine, QJSEngine* script) {
    AppStore* store = AppStore::create(engine, script);
    if (!store) return nullptr;
    return new TaskReorder(*store);
}

// Forgetting the pointer's place lets the first over() of this drag count as an entry, even on the
// row where an earlier drag stopped.
void TaskReorder::lift(const TaskItem& task) {
    forgetPointer();
    Selection& selection = *m_store.selectionPart();
    selection.setDraggingTask(task);
    selection.setDropPreview(std::nullopt);
}

void TaskReorder::enter(const TaskItem& target, SidebarItem list) {
    const std::optional<TaskItem> dragged = m_store.selectionPart()->draggingTask();
    // After a live move the pointer can lie over the dragged task's own row. Ignoring it keeps
    // m_lastTarget on the row whose place was taken, which drop() relies on.
    if (!dragged || dragged->id == target.id) return;
    // The order to go back to is the one before the drag's first move.
    if (!m_snapshot) m_snapshot = m_store.taskStorePart()->taskOrderSnapshot();
    m_lastTarget = target;
    m_store.selectionPart()->setDropPreview(std::nullopt);
    m_store.taskStorePart()->move(*dragged, target, list, false);
}

// Settles the drag on a row. Say A is dragged over B: enter() gave A the place of B and noted B,
// so a drop reported on A itself is redirected to B and only the day is left to take. A drop on a
// row that was not the last one entered makes the full move instead.
void TaskReorder::drop(const TaskItem& target, SidebarItem list) {
    const std::optional<TaskItem> dragged = m_store.selectionPart()->draggingTask();
    // After a live move the dragged task's own row sits under the pointer: the
    // place it was dragged to is the last row it entered.
    TaskItem destination = target;
    if (dragged && dragged->id == target.id && m_lastTarget) destination = *m_lastTarget;
    if (dragged && dragged->id != destination.id) {
        // The target in hand is a copy from when the row was entered, so the task is read again by
        // id. If it has left the store nothing moves, but the drag still ends below.
        if (const std::optional<TaskItem> current = m_store.taskStorePart()->task(destination.id)) {
            // The live reorder already gave it that row's place; moving it onto
            // the row once more would pass it back over the row.
            if (m_lastTarget && m_lastTarget->id == destination.id)
                m_store.taskStorePart()->takeDay(*dragged, *current);
            else m_store.taskStorePart()->move(*dragged, *current, list, true);
        }
    }
    // With the snapshot gone and the selection cleared, the timer of release() finds nothing to
    // write back, so the dropped order stays.
    m_snapshot.reset();
    m_lastTarget.reset();
    forgetPointer();
    clearDrag();
    Haptics::shared().perform(u"alignment"_s);
}

int TaskReorder::rowAt(double y, double rowHeight, int count) {
    if (count <= 0) return -1;
    // Written as a negated comparison so that a NaN height also lands here; the first row is the
    // answer, and the division below is never by zero.
    if (!(rowHeight > 0) || !std::isfinite(y)) return 0;
    // With three rows 40 tall, y = 85 gives 2, y = -5 gives -1 raised to 0, and y = 500 gives 12
    // lowered to 2. Clamping before the cast keeps a huge y within the range of int.
    return int(std::clamp(std::floor(y / rowHeight), 0.0, double(count - 1)));
}

bool TaskReorder::over(const KeyedListModel& rows, double y, double rowHeight, SidebarItem list) {
    const int row = rowAt(y, rowHeight, rows.count());
    const std::optional<TaskItem> target = taskIn(rows, row);
    if (!target) return false;
    // A row is entered once as the pointer comes to its place, as on entering
    // its area; the same place holding another task (the dragged one, once the
    // rows are listed anew) counts as another row.
    if (m_overRows == &rows && m_overRow == row && m_overTask == target->id) return false;
    m_overRows = &rows;
    m_overRow = row;
    m_overTask = target->id;
    // Read before enter(), and compared below by the same test enter() uses, so the result says
    // whether a move was asked of the store.
    const std::optional<TaskItem> dragged = m_store.selectionPart()->draggingTask();
    enter(*target, list);
    return dragged && dragged->id != target->id;
}

// Only the section last recorded may clear the place: when the pointer has already entered another
// section, a late leave from the old one changes nothing.
void TaskReorder::leave(const KeyedListModel& rows) {
    if (m_overRows == &rows) forgetPointer();
}

void TaskReorder::dropAt(const KeyedListModel& rows, double y, double rowHeight, SidebarItem list) {
    if (const std::optional<TaskItem> target = taskIn(rows, rowAt(y, rowHeight, rows.count()))) drop(*target, list);
    else clearDrag();
}

void TaskReorder::forgetPointer() {
    m_overRows = nullptr;
    m_overRow = -1;
    m_overTask.reset();
}

void TaskReorder::release(const TaskItem& task) {
    const QUuid id = task.id;
    m_store.clock().startPreciseTimer(kAbandon, [self = QPointer<TaskReorder>(this), id] {
        // The timer can outlive this object, hence the guarded pointer; the task is captured by id
        // alone.
        if (!self) return;
        // Still published: no drop target took the drag.
        const std::optional<TaskItem>& dragged = self->m_store.selectionPart()->draggingTask();
        // Decided before clearDrag(), which empties the published task this is read from.
        const bool abandoned = dragged && dragged->id == id;
        if (abandoned) self->clearDrag();
        self->finish(abandoned);
    });
}

void TaskReorder::finish(bool abandoned) {
    m_lastTarget.reset();
    if (!m_snapshot) return;
    // Moving out of the optional leaves it engaged, so it is reset by hand. That comes before
    // applyOrder(), so reordering() is already false while the order is written back.
    const QHash<QUuid, double> saved = std::move(*m_snapshot);
    m_snapshot.reset();
    if (abandoned) m_store.taskStorePart()->applyOrder(saved);
}

void TaskReorder::clearDrag() {
    Selection& selection = *m_store.selectionPart();
    selection.setDraggingTask(std::nullopt);
    selection.setDropPreview(std::nullopt);
}

// ---- QML ----------------------------------------------------------------------------------------------

void TaskReorder::lift(const QVariant& task) {
    if (const std::optional<TaskItem> t = tasks::taskValue(task)) lift(*t);
}

void TaskReorder::enter(const QVariant& target, const QString& list) {
    const std::optional<TaskItem> t = tasks::taskValue(target);
    const std::optional<SidebarItem> item = json::fromRawValue<SidebarItem>(list);
    if (t && item) enter(*t, *item);
}

// Unlike enter(), which ignores values it can't read, a drop with an unreadable task or list still
// clears the drag, so none stays published.
void TaskReorder::drop(const QVariant& target, const QString& list) {
    const std::optional<TaskItem> t = tasks::taskValue(target);
    const std::optional<SidebarItem> item = json::fromRawValue<SidebarItem>(list);
    if (t && item) drop(*t, *item);
    else clearDrag();
}

void TaskReorder::release(const QVariant& task) {
    if (const std::optional<TaskItem> t = tasks::taskValue(task)) release(*t);
}

bool TaskReorder::over(QObject* rows, double y, double rowHeight, const QString& list) {
    const auto* model = qobject_cast<const KeyedListModel*>(rows);
    const std::optional<SidebarItem> item = json::fromRawValue<SidebarItem>(list);
    return model && item && over(*model, y, rowHeight, *item);
}

void TaskReorder::leave(QObject* rows) {
    if (const auto* model = qobject_cast<const KeyedListModel*>(rows)) leave(*model);
}

void TaskReorder::dropAt(QObject* rows, double y, double rowHeight, const QString& list) {
    const auto* model = qobject_cast<const KeyedListModel*>(rows);
    const std::optional<SidebarItem> item = json::fromRawValue<SidebarItem>(list);
    if (model && item) dropAt(*model, y, rowHeight, *item);
    else clearDrag();
}
