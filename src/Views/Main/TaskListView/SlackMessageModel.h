#pragma once

// The Slack message card of one task row:
//   SlackMessageModel { store: Store; task: row.task }
// `card` holds empty texts for a task that is not from Slack. It notifies when
// the task, the tasks or the Slack connections (the channel's name) change.

#include "Views/Main/TaskListView/TaskListKit.h"

#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QtQmlIntegration/qqmlintegration.h>

#include <optional>

class AppStore;

class SlackMessageModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppStore* store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(QVariant task READ task WRITE setTask NOTIFY taskChanged)
    Q_PROPERTY(TaskSlackCard card READ card NOTIFY cardChanged)

public:
    explicit SlackMessageModel(QObject* parent = nullptr);

    AppStore* store() const;
    void setStore(AppStore* store);
    QVariant task() const { return m_task; }
    void setTask(const QVariant& task);
    TaskSlackCard card() const;

signals:
    void storeChanged();
    void taskChanged();
    void cardChanged();

private:
    void invalidate();

    QPointer<AppStore> m_store;
    QVariant m_task;
    // Made on the first read after what it shows changed.
    mutable std::optional<TaskSlackCard> m_card;
};
