/*
 * Reads the stored tasks on another thread and queues a callback to the context when the load is
 * done, so the caller can then collect them.
 */
#include "Store/LaunchReads.h"

#include "Services/Persistence.h"

#include <QMetaObject>
#include <QObject>

void LaunchReads::readTasksInBackground(QObject* context, std::function<void()> arrived) {
    m_tasksInBackground = true;
    m_tasksPublished = false;
    m_tasks = std::async(std::launch::async, [context, arrived = std::move(arrived)] {
        std::optional<QList<TaskItem>> stored = Persistence::load<QList<TaskItem>>(QString(Persistence::Key::tasks));
        // The future's destructor waits for this, so the context is still there.
        QMetaObject::invokeMethod(context, arrived, Qt::QueuedConnection);
        return stored;
    });
}

std::optional<QList<TaskItem>> LaunchReads::takeTasks() {
    if (!m_tasks.valid()) return std::nullopt;
    // get() empties the future, so a second call yields nullopt; a read that found nothing gives
    // an empty list.
    return m_tasks.get().value_or(QList<TaskItem>());
}

bool LaunchReads::markTasksPublished() {
    if (m_tasksPublished) return false;
    m_tasksPublished = true;
    return true;
}
