/*
 * Builds the rows for one task list from the source. A changed property announces itself and
 * rebuilds at once, while signals from the source go through refreshSoon, so several in a row cost
 * one rebuild.
 */
#include "Store/Tasks/TaskListModel.h"

#include "Models/QmlValue.h"
#include "Store/Tasks/TaskStore.h"

#include <QMetaObject>

TaskListModel::TaskListModel(QObject* parent) : KeyedListModel(parent) {}

void TaskListModel::setSource(TaskStore* source) {
    if (m_source == source) return;
    // Without this, the previous source would go on triggering rebuilds of rows it no longer
    // supplies.
    if (m_source) disconnect(m_source, nullptr, this, nullptr);
    m_source = source;
    if (m_source) {
        for (auto signal : {&TaskStore::tasksVersionChanged, &TaskStore::lingeringCompletedChanged,
                            &TaskStore::searchQueryChanged, &TaskStore::sourceFilterChanged})
            connect(m_source, signal, this, &TaskListModel::refreshSoon);
    }
    emit sourceChanged();
    refresh();
}

void TaskListModel::setList(const QString& list) {
    if (m_list == list) return;
    m_list = list;
    emit listChanged();
    refresh();
}

void TaskListModel::setSearched(bool searched) {
    if (m_searched == searched) return;
    m_searched = searched;
    emit searchedChanged();
    refresh();
}

void TaskListModel::setFiltered(bool filtered) {
    if (m_filtered == filtered) return;
    m_filtered = filtered;
    emit filteredChanged();
    refresh();
}

void TaskListModel::refresh() {
    // Marks a requested rebuild as done, since this one already reads the current tasks.
    m_soon.done();
    QList<Row> rows;
    // An unknown list name yields no value and, like a missing source, ends in an empty model.
    const std::optional<SidebarItem> list = json::fromRawValue<SidebarItem>(m_list);
    if (m_source && list) {
        QList<TaskItem> tasks = m_searched ? m_source->searchedTasks(*list) : m_source->tasks(*list);
        if (m_filtered) tasks = m_source->applyingSourceFilter(tasks);
        rows.reserve(tasks.size());
        for (const TaskItem& task : std::as_const(tasks))
            rows.append({qmlvalue::id(task.id), QVariant::fromValue(task)});
    }
    setRows(std::move(rows));
}

void TaskListModel::refreshSoon() {
    m_soon.request(this, [this] { refresh(); });
}
