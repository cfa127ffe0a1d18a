/*
 * Turns store signals, tab clicks and drops into changes of the tab on show and of the tab bar's
 * counts. Once a store is attached, both selection signals lead to go(), which writes the tab and,
 * when asked, the sidebar selection; the echo of that write finds the tab already right and stops.
 * Task, day, lingering and search changes queue one recount per batch through m_queued. Rules and
 * sections come from the tasks namespace and TasksListModel::groupsFor, so nothing here decides
 * which task belongs where.
 */
#include "Views/Main/TaskListView/TasksPageModel.h"

#include "Store/AppStore.h"
#include "Store/Selection/Selection.h"
#include "Store/Tasks/TaskStore.h"
#include "Views/Main/TaskListView/TasksListModel.h"

#include <QMetaObject>

using namespace Qt::StringLiterals;
using tasks::TasksTab;

TasksPageModel::TasksPageModel(QObject* parent) : QObject(parent) {}

TasksPageModel::~TasksPageModel() {
    for (const QMetaObject::Connection& c : std::as_const(m_connections)) disconnect(c);
}

void TasksPageModel::setStore(AppStore* store) {
    if (store == m_store) return;
    // The old store's connections go first; otherwise its signals would keep moving this page's
    // tab and counts after the switch.
    for (const QMetaObject::Connection& c : std::as_const(m_connections)) disconnect(c);
    m_connections.clear();
    m_store = store;
    if (store) {
        Selection* selection = store->selectionPart();
        TaskStore* taskStore = store->taskStorePart();
        m_connections << connect(selection, &Selection::sidebarSelectionChanged, this, &TasksPageModel::followSidebar)
                      << connect(selection, &Selection::selectedTaskIDChanged, this, &TasksPageModel::followSelection)
                      << connect(store, &AppStore::tasksVersionChanged, this, &TasksPageModel::refreshCountsSoon)
                      << connect(store, &AppStore::todayChanged, this, &TasksPageModel::refreshCountsSoon)
                      << connect(taskStore, &TaskStore::lingeringCompletedChanged, this,
                                 &TasksPageModel::refreshCountsSoon)
                      << connect(taskStore, &TaskStore::searchQueryChanged, this, &TasksPageModel::refreshCountsSoon);
        // The page opens on the list the store shows, without a swap.
        const TasksTab opening = tasks::tabFrom(selection->sidebarSelection(), m_tab);
        // Set here and not through go(), so m_forward keeps its value and the sidebar isn't
        // written back.
        if (opening != m_tab) {
            m_tab = opening;
            emit tabChanged();
        }
    }
    emit storeChanged();
    refreshCounts();
}

void TasksPageModel::go(int tab, bool sync) {
    if (const std::optional<TasksTab> target = tasks::tabFromRaw(tab)) go(*target, sync);
}

void TasksPageModel::go(TasksTab tab, bool sync) {
    if (tab == m_tab) return;
    // Compared before m_tab is overwritten: Today to Done gives 3 > 0, forward; Done to Someday
    // gives 2 > 3, backward.
    m_forward = int(tab) > int(m_tab);
    m_tab = tab;
    emit tabChanged();
    // m_tab is already the new tab here, so followSidebar, woken by this write, maps the item back
    // to the same tab and does nothing. Today to Upcoming writes nothing, as both stand for the
    // inbox.
    if (sync && m_store) {
        Selection& selection = *m_store->selectionPart();
        const SidebarItem item = tasks::sidebarItem(tab);
        if (selection.sidebarSelection() != item) selection.setSidebarSelection(item);
    }
}

QString TasksPageModel::tabTitle(int tab) const {
    const std::optional<TasksTab> t = tasks::tabFromRaw(tab);
    return t ? tasks::tabTitle(*t) : QString();
}

void TasksPageModel::newTask() {
    // Upcoming stays put, since its add field fills the inbox just as Today's does.
    if (m_tab == TasksTab::someday || m_tab == TasksTab::done || m_tab == TasksTab::trash) go(TasksTab::today, true);
}

void TasksPageModel::deleteSelected() {
    if (!m_store || m_tab == TasksTab::trash) return;
    const std::optional<QUuid> id = m_store->selectionPart()->selectedTaskID();
    if (!id) return;
    TaskStore& taskStore = *m_store->taskStorePart();
    if (const std::optional<TaskItem> task = taskStore.task(*id)) taskStore.deleteTask(*task, true, u"Deleted"_s);
}

bool TasksPageModel::dropOnTab(int tab) {
    const std::optional<TasksTab> target = tasks::tabFromRaw(tab);
    if (!m_store || !target) return false;
    Selection& selection = *m_store->selectionPart();
    TaskStore& taskStore = *m_store->taskStorePart();
    const std::optional<TaskItem> dragged = selection.draggingTask();
    // The store's own copy: the drag may have moved it since it was lifted.
    const std::optional<TaskItem> task = dragged ? taskStore.task(dragged->id) : std::nullopt;
    if (task) {
        switch (tasks::tabDrop(*target)) {
        case tasks::TabDrop::none: break;
        case tasks::TabDrop::bookToday:
            taskStore.schedule(*task, taskStore.nextFreeSlot(m_store->now(), int(task->durationMinutes), task->id),
                               std::nullopt, false);
            break;
        case tasks::TabDrop::someday: taskStore.setSomeday(*task); break;
        case tasks::TabDrop::complete:
            // A task already done is left alone, because a toggle would not keep it done.
            if (!task->isCompleted) taskStore.toggleComplete(*task, true);
            break;
        case tasks::TabDrop::trash: taskStore.deleteTask(*task, true, u"Deleted"_s); break;
        }
    }
    // Cleared on every valid tab, even when Upcoming refused the drop or the task no longer
    // exists, so no drag state outlives the drop.
    selection.setDraggingTask(std::nullopt);
    selection.setDropPreview(std::nullopt);
    return tasks::takesDrops(*target);
}

void TasksPageModel::emptyTrash() {
    if (m_store) m_store->taskStorePart()->emptyTrash();
}

void TasksPageModel::followSidebar() {
    if (!m_store) return;
    const TasksTab target = tasks::tabFrom(m_store->selectionPart()->sidebarSelection(), m_tab);
    // The sidebar is the source of this change, hence no sync back to it.
    if (target != m_tab) go(target, false);
}

void TasksPageModel::followSelection() {
    if (!m_store) return;
    const std::optional<QUuid> id = m_store->selectionPart()->selectedTaskID();
    if (!id || !m_store->taskStorePart()->task(*id)) return;
    // The tab on show is tried first because a task can sit on two tabs: one ticked off today that
    // lingers in the inbox is on both Today and Done. Without this check, selecting it on Done
    // would jump to Today.
    if (tasks::holds(TasksListModel::groupsFor(*m_store, m_tab), *id)) return;
    for (TasksTab tab : tasks::kAllTabs) {
        if (tasks::holds(TasksListModel::groupsFor(*m_store, tab), *id)) {
            go(tab, true);
            return;
        }
    }
}

void TasksPageModel::refreshCounts() {
    // Clearing the flag lets a direct call stand in for a queued one, which then finds nothing to
    // do.
    m_queued = false;
    int today = 0, upcoming = 0, trash = 0;
    if (m_store) {
        today = tasks::todayCount(TasksListModel::groupsFor(*m_store, TasksTab::today));
        upcoming = tasks::upcomingCount(TasksListModel::groupsFor(*m_store, TasksTab::upcoming));
        trash = int(m_store->taskStorePart()->tasks(SidebarItem::trashed).size());
    }
    if (today == m_todayCount && upcoming == m_upcomingCount && trash == m_trashCount) return;
    m_todayCount = today;
    m_upcomingCount = upcoming;
    m_trashCount = trash;
    emit countsChanged();
}

void TasksPageModel::refreshCountsSoon() {
    if (m_queued) return;
    m_queued = true;
    // With `this` as context, Qt drops the queued call if the model is destroyed first.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_queued) refreshCounts();
        },
        Qt::QueuedConnection);
}
