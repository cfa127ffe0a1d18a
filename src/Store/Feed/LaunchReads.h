#pragma once

// What the store's first publication waits for: the launch itself, the read of
// the cached feed and the read of the stored tasks, which runs on a worker
// while the windows are built when the setup asks for it.

#include "Models/TaskItem.h"
#include "Services/Sync/Persistence.h"

#include <QList>

#include <functional>
#include <future>
#include <optional>

class QObject;

class LaunchReads {
public:
    // Reads the stored tasks on a worker; `arrived` then runs on `context`'s
    // thread. The read ends before this object is destroyed, so `context` must
    // outlive it.
    void readTasksInBackground(QObject* context, std::function<void()> arrived);
    // The tasks come from the worker, not from the load of the persisted collections.
    bool tasksInBackground() const { return m_tasksInBackground; }
    // The worker's tasks, waiting for its read when that has not ended (no tasks
    // when the read failed); nothing once taken, or without a background read.
    std::optional<QList<TaskItem>> takeTasks();
    // The stored tasks did not read (known once the worker's read has been taken).
    bool tasksUnreadable() const { return m_tasksUnreadable; }

    void markLaunched() { m_launched = true; }
    void markFeedRead() { m_feedRead = true; }
    // False when the tasks were published before.
    bool markTasksPublished();
    // The launch has begun and both reads have ended.
    bool allIn() const { return m_launched && m_feedRead && m_tasksPublished; }

private:
    std::future<Persistence::Loaded<QList<TaskItem>>> m_tasks;
    bool m_tasksInBackground = false;
    bool m_tasksUnreadable = false;
    bool m_tasksPublished = true;
    bool m_launched = false;
    bool m_feedRead = false;
};
