#include "Views/Main/TaskListView/TaskReorder.h"

#include "Store/AppStore.h"
#include "Store/Selection/Selection.h"
#include "Store/Tasks/TaskStore.h"
#include "Views/Calendar/CalendarView/Haptics.h"
#include "Views/Main/TaskListView/TaskValue.h"

#include <QPointer>

using namespace Qt::StringLiterals;

TaskReorder::TaskReorder(AppStore& store, QObject* parent) : QObject(parent), m_store(store) {}

TaskReorder* TaskReorder::create(QQmlEngine* engine, QJSEngine* script) {
    AppStore* store = AppStore::create(engine, script);
    if (!store) return nullptr;
    return new TaskReorder(*store);
}

void TaskReorder::lift(const TaskItem& task) {
    Selection& selection = *m_store.selectionPart();
    selection.setDraggingTask(task);
    selection.setDropPreview(std::nullopt);
}

void TaskReorder::enter(const TaskItem& target, SidebarItem list) {
    const std::optional<TaskItem> dragged = m_store.selectionPart()->draggingTask();
    if (!dragged || dragged->id == target.id) return;
    // The order to go back to is the one before the drag's first move.
    if (!m_snapshot) m_snapshot = m_store.taskStorePart()->taskOrderSnapshot();
    m_lastTarget = target;
    m_store.selectionPart()->setDropPreview(std::nullopt);
    m_store.taskStorePart()->move(*dragged, target, list, false);
}

void TaskReorder::drop(const TaskItem& target, SidebarItem list) {
    const std::optional<TaskItem> dragged = m_store.selectionPart()->draggingTask();
    // After a live move the dragged task's own row sits under the pointer: the
    // place it was dragged to is the last row it entered.
    TaskItem destination = target;
    if (dragged && dragged->id == target.id && m_lastTarget) destination = *m_lastTarget;
    if (dragged && dragged->id != destination.id) {
        if (const std::optional<TaskItem> current = m_store.taskStorePart()->task(destination.id)) {
            // The live reorder already gave it that row's place; moving it onto
            // the row once more would pass it back over the row.
            if (m_lastTarget && m_lastTarget->id == destination.id)
                m_store.taskStorePart()->takeDay(*dragged, *current);
            else m_store.taskStorePart()->move(*dragged, *current, list, true);
        }
    }
    m_snapshot.reset();
    m_lastTarget.reset();
    clearDrag();
    Haptics::shared().perform(u"alignment"_s);
}

void TaskReorder::release(const TaskItem& task) {
    const QUuid id = task.id;
    m_store.clock().startPreciseTimer(kAbandon, [self = QPointer<TaskReorder>(this), id] {
        if (!self) return;
        // Still published: no drop target took the drag.
        const std::optional<TaskItem>& dragged = self->m_store.selectionPart()->draggingTask();
        const bool abandoned = dragged && dragged->id == id;
        if (abandoned) self->clearDrag();
        self->finish(abandoned);
    });
}

void TaskReorder::finish(bool abandoned) {
    m_lastTarget.reset();
    if (!m_snapshot) return;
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

void TaskReorder::drop(const QVariant& target, const QString& list) {
    const std::optional<TaskItem> t = tasks::taskValue(target);
    const std::optional<SidebarItem> item = json::fromRawValue<SidebarItem>(list);
    if (t && item) drop(*t, *item);
    else clearDrag();
}

void TaskReorder::release(const QVariant& task) {
    if (const std::optional<TaskItem> t = tasks::taskValue(task)) release(*t);
}
