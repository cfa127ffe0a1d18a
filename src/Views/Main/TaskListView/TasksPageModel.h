#pragma once

// The Tasks page's own state, over the store: the tab on show and which way
// the last change went, the counts on the Today and Upcoming tabs, the trash's
// size for its dialog. It keeps the tab and the store's sidebar selection in
// step both ways, follows a task selected elsewhere to the tab that shows it,
// and carries out the page's Delete command, the trash's emptying and what a
// task dropped on a tab does.
//
//   TasksPageModel { id: page; store: Store }
//   page.go(TasksPageModel.Someday, true)

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

#include "Views/Main/TaskListView/TasksRules.h"

class AppStore;
Q_MOC_INCLUDE("Store/AppStore.h")

class TasksPageModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppStore* store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(int tab READ tab NOTIFY tabChanged)
    // The latest change went to a tab further right.
    Q_PROPERTY(bool forward READ forward NOTIFY tabChanged)
    Q_PROPERTY(int todayCount READ todayCount NOTIFY countsChanged)
    Q_PROPERTY(int upcomingCount READ upcomingCount NOTIFY countsChanged)
    Q_PROPERTY(int trashCount READ trashCount NOTIFY countsChanged)
    Q_PROPERTY(QString emptyTrashTitle READ emptyTrashTitle NOTIFY countsChanged)

public:
    // The tabs, as QML names them; their values are TasksTab's raw values.
    enum Tab { Today = 0, Upcoming = 1, Someday = 2, Done = 3, Trash = 4 };
    Q_ENUM(Tab)

    explicit TasksPageModel(QObject* parent = nullptr);
    ~TasksPageModel() override;

    AppStore* store() const { return m_store; }
    // Takes the tab from the store's sidebar selection, without a change of direction.
    void setStore(AppStore* store);
    int tab() const { return int(m_tab); }
    bool forward() const { return m_forward; }
    int todayCount() const { return m_todayCount; }
    int upcomingCount() const { return m_upcomingCount; }
    int trashCount() const { return m_trashCount; }
    QString emptyTrashTitle() const { return tasks::emptyTrashTitle(m_trashCount); }

    // Shows the tab; with `sync` the store's sidebar selection follows.
    Q_INVOKABLE void go(int tab, bool sync);
    void go(tasks::TasksTab tab, bool sync);
    // "Tasks", "Today" … as the tab bar writes them.
    Q_INVOKABLE QString tabTitle(int tab) const;
    // The New task button: back to Today from Someday, Done and Trash.
    Q_INVOKABLE void newTask();
    // The Delete command: the selected task to the trash, with an undo; nothing on Trash.
    Q_INVOKABLE void deleteSelected();
    // A task dropped on a tab's button; whether the tab took it.
    Q_INVOKABLE bool dropOnTab(int tab);
    Q_INVOKABLE void emptyTrash();
    // Shows the tab that holds the selected task, unless the one on show does.
    void followSelection();
    // Counts again now (they follow the store once per turn of the event loop).
    Q_INVOKABLE void refreshCounts();

signals:
    void storeChanged();
    void tabChanged();
    void countsChanged();

private:
    void followSidebar();
    void refreshCountsSoon();

    QPointer<AppStore> m_store;
    QList<QMetaObject::Connection> m_connections;
    tasks::TasksTab m_tab = tasks::TasksTab::today;
    bool m_forward = true;
    int m_todayCount = 0;
    int m_upcomingCount = 0;
    int m_trashCount = 0;
    bool m_queued = false;
};
