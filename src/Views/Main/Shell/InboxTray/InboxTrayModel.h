#pragma once

// The inbox tray over the store: the tasks waiting for a time, the chosen
// source filter (kept in the user defaults under "shell.inbox.filter"), the
// chips on show, the rows of the shown tasks (keyed by task id) and the
// empty state's title; "Place all" hands the shown tasks to the assistant.
//
//   InboxTrayModel { id: tray; store: Store }
//   tray.pick("slack"); tray.placeAll(ShellLink.shell)

#include "Support/SoonOnce.h"
#include "Views/Main/Shell/InboxTray/InboxRules.h"
#include "Views/Main/TaskListView/TasksListModel.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantList>
#include <QtQmlIntegration/qqmlintegration.h>

class AppStore;
class ShellState;
Q_MOC_INCLUDE("Store/AppStore.h")
Q_MOC_INCLUDE("Views/Main/Shell/ShellState.h")

// A source chip of the tray.
struct InboxChip {
    Q_GADGET
    QML_VALUE_TYPE(inboxChip)
    Q_PROPERTY(QString raw MEMBER raw CONSTANT)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(bool selected MEMBER selected CONSTANT)

public:
    // The filter's raw value.
    QString raw;
    QString title;
    bool selected = false;

    bool operator==(const InboxChip&) const = default;
};

class InboxTrayModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppStore* store READ store WRITE setStore NOTIFY storeChanged)
    // The chosen filter's raw value as it reads ("all" for a stored value that names none).
    Q_PROPERTY(QString filter READ filter NOTIFY filterChanged)
    // Every task waiting for a time, whatever the filter.
    Q_PROPERTY(int count READ count NOTIFY changed)
    // The shown tasks, one row each: roles "key" (the id) and "item" (the task).
    Q_PROPERTY(TaskRowsModel* rows READ rows CONSTANT)
    Q_PROPERTY(QStringList shownIds READ shownIds NOTIFY changed)
    // The chips on show, an inboxChip each.
    Q_PROPERTY(QVariantList chips READ chips NOTIFY changed)
    Q_PROPERTY(QString emptyTitle READ emptyTitle NOTIFY filterChanged)
    // A chat turn is under way: "Place all" waits.
    Q_PROPERTY(bool sending READ sending NOTIFY sendingChanged)

public:
    explicit InboxTrayModel(QObject* parent = nullptr);
    ~InboxTrayModel() override;

    AppStore* store() const { return m_store; }
    void setStore(AppStore* store);
    QString filter() const { return inbox::rawValue(m_filter); }
    int count() const { return int(m_items.size()); }
    TaskRowsModel* rows() const { return m_rows; }
    QStringList shownIds() const { return m_shownIds; }
    QVariantList chips() const { return m_chips; }
    QString emptyTitle() const { return inbox::emptyTitle(m_filter); }
    bool sending() const;

    // The tasks waiting for a time, from the store's cached inbox list.
    static QList<TaskItem> items(AppStore& store);

    // A chip was picked: that filter is kept from now on.
    Q_INVOKABLE void pick(const QString& raw);
    // "Place all": the assistant's chat opens and the shown tasks go to it as one request.
    Q_INVOKABLE void placeAll(ShellState* shell);
    // The request "Place all" sends now.
    Q_INVOKABLE QString planText() const;
    // Asks the store to look at Slack (each time the tray is shown).
    Q_INVOKABLE void glanceAtSlack();
    Q_INVOKABLE void refresh();

signals:
    void storeChanged();
    void filterChanged();
    void changed();
    void sendingChanged();

private:
    void readFilter();
    void refreshSoon();

    QPointer<AppStore> m_store;
    QList<QMetaObject::Connection> m_connections;
    inbox::InboxFilter m_filter = inbox::InboxFilter::all;
    QList<TaskItem> m_items;
    QList<TaskItem> m_shown;
    TaskRowsModel* m_rows;
    QStringList m_shownIds;
    QVariantList m_chips;
    SoonOnce m_soon;
};
