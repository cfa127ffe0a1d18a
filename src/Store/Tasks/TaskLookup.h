#pragma once

// One task found by its id, for a view that shows a single task:
//   TaskLookup { source: Store.taskStore; taskID: someID }
// `task` is the taskItem, or undefined while no task has that id; it notifies
// when the tasks change, so a binding on it follows edits and removals.

#include <QPointer>
#include <QString>
#include <QVariant>
#include <QtQmlIntegration/qqmlintegration.h>

#include <optional>

class TaskStore;

class TaskLookup : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(TaskStore* source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(QString taskID READ taskID WRITE setTaskID NOTIFY taskIDChanged)
    Q_PROPERTY(QVariant task READ task NOTIFY taskChanged)

public:
    explicit TaskLookup(QObject* parent = nullptr);

    TaskStore* source() const;
    void setSource(TaskStore* source);
    QString taskID() const { return m_taskID; }
    void setTaskID(const QString& id);
    QVariant task() const;

signals:
    void sourceChanged();
    void taskIDChanged();
    void taskChanged();

private:
    void invalidate();

    QPointer<TaskStore> m_source;
    QString m_taskID;
    // Looked up on the first read after the id or the tasks changed.
    mutable std::optional<QVariant> m_task;
};
