/*
 * Finds the task on the first read and keeps the answer, even an empty one, until the id, the
 * source or the tasks change.
 */
#include "Store/Tasks/TaskLookup.h"

#include "Models/QmlValue.h"
#include "Store/Tasks/TaskStore.h"

#include <QUuid>

TaskLookup::TaskLookup(QObject* parent) : QObject(parent) {}

TaskStore* TaskLookup::source() const { return m_source; }

void TaskLookup::setSource(TaskStore* source) {
    if (m_source == source) return;
    if (m_source) disconnect(m_source, nullptr, this, nullptr);
    m_source = source;
    if (m_source) connect(m_source, &TaskStore::tasksVersionChanged, this, &TaskLookup::invalidate);
    emit sourceChanged();
    invalidate();
}

void TaskLookup::setTaskID(const QString& id) {
    if (m_taskID == id) return;
    m_taskID = id;
    emit taskIDChanged();
    invalidate();
}

QVariant TaskLookup::task() const {
    if (!m_task) {
        // Text that is no UUID parses to null, and the source is then not asked.
        const QUuid uuid(m_taskID);
        m_task = m_source && !uuid.isNull() ? qmlvalue::optional(m_source->task(uuid)) : QVariant();
    }
    return *m_task;
}

void TaskLookup::invalidate() {
    // Dropped before the signal, because a binding may read task() again while it is emitted.
    m_task.reset();
    emit taskChanged();
}
