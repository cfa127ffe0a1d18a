/*
 * Reads the stored tasks on a worker, hands the result over once and tracks what the first
 * publication waits for.
 */
#include "Store/Feed/LaunchReads.h"

#include "Services/Sync/Persistence.h"

#include <QMetaObject>
#include <QObject>

void LaunchReads::readTasksInBackground(QObject* context, std::function<void()> arrived) {
    m_tasksInBackground = true;
    // Starts out true, so only a background read makes allIn() wait for the tasks.
    m_tasksPublished = false;
    m_tasks = std::async(std::launch::async, [context, arrived = std::move(arrived)] {
        Persistence::Loaded<QList<TaskItem>> stored =
            Persistence::loadChecked<QList<TaskItem>>(QString(Persistence::Key::tasks));
        // The future's destructor waits for this, so the context is still there.
        QMetaObject::invokeMethod(context, arrived, Qt::QueuedConnection);
        return stored;
    });
}

std::optional<QList<TaskItem>> LaunchReads::takeTasks() {
    if (!m_tasks.valid()) return std::nullopt;
    // Can still block after `arrived` ran, which is queued before the worker returns. get() also
    // leaves the future invalid, so a second call finds nothing.
    Persistence::Loaded<QList<TaskItem>> stored = m_tasks.get();
    m_tasksUnreadable = stored.unreadable;
    return std::move(stored.value).value_or(QList<TaskItem>());
}

bool LaunchReads::markTasksPublished() {
    if (m_tasksPublished) return false;
    m_tasksPublished = true;
    return true;
}
