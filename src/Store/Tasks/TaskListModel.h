#pragma once

// One task list as a list model keyed by task id, for the task views:
//   TaskListModel { source: Store.taskStore; list: "inbox"; filtered: true }
// The list is narrowed by the search text unless `searched` is false, and by
// the source filter when `filtered` is true. It rebuilds its rows once per
// turn of the event loop after the tasks, the lingering completed tasks, the
// search text or the filter changed.

#include "Support/KeyedListModel.h"
#include "Support/SoonOnce.h"

#include <QPointer>
#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

class TaskStore;

class TaskListModel : public KeyedListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(TaskStore* source READ source WRITE setSource NOTIFY sourceChanged)
    // "inbox", "someday", "linear", "completed" or "trashed".
    Q_PROPERTY(QString list READ list WRITE setList NOTIFY listChanged)
    Q_PROPERTY(bool searched READ searched WRITE setSearched NOTIFY searchedChanged)
    Q_PROPERTY(bool filtered READ filtered WRITE setFiltered NOTIFY filteredChanged)

public:
    explicit TaskListModel(QObject* parent = nullptr);

    TaskStore* source() const { return m_source; }
    void setSource(TaskStore* source);
    QString list() const { return m_list; }
    void setList(const QString& list);
    bool searched() const { return m_searched; }
    void setSearched(bool searched);
    bool filtered() const { return m_filtered; }
    void setFiltered(bool filtered);

    // Rebuilds the rows now.
    Q_INVOKABLE void refresh();

signals:
    void sourceChanged();
    void listChanged();
    void searchedChanged();
    void filteredChanged();

private:
    void refreshSoon();

    QPointer<TaskStore> m_source;
    QString m_list = QStringLiteral("inbox");
    bool m_searched = true;
    bool m_filtered = false;
    SoonOnce m_soon;
};
