#pragma once

// The scrolling column of one tab of the Tasks page, from the store: its
// dated sections (one row each, keyed by the section's key) with their task
// rows (a list model keyed by task id each, so a change moves one row), what
// the column shows around them (the empty state's texts, the add field, the
// trash link, the assistant's task suggestions on Today) and the lists its
// rows drop into. Rebuilt once per turn of the event loop after the tasks,
// the search text, the day or the assistant's proposals changed.
//
//   TasksListModel { store: Store; tab: 0 }
//
// A section row's item is a TaskSection.

#include "Models/PlenwickAction.h"
#include "Support/KeyedListModel.h"
#include "Support/SoonOnce.h"
#include "Views/Main/TaskListView/TasksRules.h"

#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QVariantList>
#include <QtQmlIntegration/qqmlintegration.h>

class AppStore;
class TaskRowsModel;
Q_MOC_INCLUDE("Store/AppStore.h")

// A dated section of a tab; `lazy` with more than 150 rows.
struct TaskSection {
    Q_GADGET
    QML_VALUE_TYPE(taskSection)
    Q_PROPERTY(QString key MEMBER key CONSTANT)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString detail MEMBER detail CONSTANT)
    Q_PROPERTY(bool lazy MEMBER lazy CONSTANT)
    Q_PROPERTY(int count MEMBER count CONSTANT)
    Q_PROPERTY(QObject* rows MEMBER rows CONSTANT)

public:
    QString key;
    QString title;
    QString detail;
    bool lazy = false;
    int count = 0;
    // The section's TaskRowsModel.
    QObject* rows = nullptr;

    bool operator==(const TaskSection&) const = default;
};

// An assistant's proposed new task; `action` is its plenwickAction.
struct TaskSuggestion {
    Q_GADGET
    QML_VALUE_TYPE(taskSuggestion)
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString origin MEMBER origin CONSTANT)
    Q_PROPERTY(bool proposed MEMBER proposed CONSTANT)
    Q_PROPERTY(PlenwickAction action MEMBER action CONSTANT)

public:
    QString id;
    QString title;
    QString origin;
    bool proposed = false;
    PlenwickAction action;

    bool operator==(const TaskSuggestion&) const = default;
};

// The task rows of one section: roles "key" (the task's id) and "item" (the task).
class TaskRowsModel : public KeyedListModel {
    Q_OBJECT
    QML_ANONYMOUS

public:
    using KeyedListModel::KeyedListModel;
    void setTasks(const QList<TaskItem>& tasks);
    // The row of the task with this id, or -1.
    Q_INVOKABLE int indexOf(const QString& taskId) const;
};

class TasksListModel : public KeyedListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppStore* store READ store WRITE setStore NOTIFY storeChanged)
    // A TasksTab raw value: 0 Today … 4 Trash. Nothing is built before it is set.
    Q_PROPERTY(int tab READ tab WRITE setTab NOTIFY tabChanged)
    Q_PROPERTY(int total READ total NOTIFY changed)
    // The ids of every row, section after section.
    Q_PROPERTY(QStringList rowIds READ rowIds NOTIFY changed)
    Q_PROPERTY(QString emptyTitle READ emptyTitle NOTIFY changed)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY changed)
    Q_PROPERTY(bool canAdd READ canAdd NOTIFY tabChanged)
    // Where the add field puts tasks ("inbox", "someday"), empty without a field.
    Q_PROPERTY(QString addList READ addList NOTIFY tabChanged)
    // The list a row is reordered in.
    Q_PROPERTY(QString dropList READ dropList NOTIFY tabChanged)
    // The assistant's proposed new tasks on Today, as TaskSuggestion values.
    Q_PROPERTY(QVariantList suggestions READ suggestions NOTIFY suggestionsChanged)
    // The ids of the suggestions, in order.
    Q_PROPERTY(QStringList suggestionIds READ suggestionIds NOTIFY suggestionsChanged)
    Q_PROPERTY(int trashCount READ trashCount NOTIFY changed)
    Q_PROPERTY(QString trashLinkText READ trashLinkText NOTIFY changed)

public:
    // A section with more rows than this builds them as they scroll into view.
    static constexpr int kLazyRows = 150;

    explicit TasksListModel(QObject* parent = nullptr);
    ~TasksListModel() override;

    AppStore* store() const { return m_store; }
    void setStore(AppStore* store);
    int tab() const { return int(m_tab); }
    void setTab(int tab);

    int total() const { return m_total; }
    QStringList rowIds() const { return m_rowIds; }
    QString emptyTitle() const { return m_empty.title; }
    QString emptyText() const { return m_empty.text; }
    bool canAdd() const { return tasks::addList(m_tab).has_value(); }
    QString addList() const;
    QString dropList() const;
    QVariantList suggestions() const { return m_suggestions; }
    QStringList suggestionIds() const;
    int trashCount() const { return m_trashCount; }
    QString trashLinkText() const { return tasks::trashLinkText(m_trashCount); }

    // Whether a row of the column shows the task with this id.
    Q_INVOKABLE bool holds(const QString& taskId) const;
    // Rebuilds now.
    Q_INVOKABLE void refresh();

    // The sections of a tab as the store holds them now (the search narrows the open lists).
    static QList<tasks::TaskGroup> groupsFor(AppStore& store, tasks::TasksTab tab);

signals:
    void storeChanged();
    void tabChanged();
    void changed();
    void suggestionsChanged();

private:
    void refreshSoon();
    void refreshSuggestions();

    QPointer<AppStore> m_store;
    QList<QMetaObject::Connection> m_connections;
    tasks::TasksTab m_tab = tasks::TasksTab::today;
    bool m_tabSet = false;
    QHash<QString, TaskRowsModel*> m_sections;
    int m_total = 0;
    QStringList m_rowIds;
    tasks::EmptyTexts m_empty;
    int m_trashCount = 0;
    QVariantList m_suggestions;
    SoonOnce m_soon;
};
