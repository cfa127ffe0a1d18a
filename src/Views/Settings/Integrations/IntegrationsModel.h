#pragma once

#include "Views/Main/Sidebar/SidebarCalendarsModel.h"
#include "Views/Settings/Integrations/IntegrationRules.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

#include <optional>

class AppStore;
Q_MOC_INCLUDE("Store/AppStore.h")

// A row of the integrations page: a connection with its state and actions.
struct IntegrationListRow {
    Q_GADGET
    QML_VALUE_TYPE(integrationListRow)
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(QString kind MEMBER kind CONSTANT)
    Q_PROPERTY(QString group MEMBER group CONSTANT)
    Q_PROPERTY(QString integration MEMBER integration CONSTANT)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(QString detail MEMBER detail CONSTANT)
    Q_PROPERTY(ConnectionStatuses::Status chipStatus MEMBER chipStatus CONSTANT)
    Q_PROPERTY(QString chipText MEMBER chipText CONSTANT)
    Q_PROPERTY(QString chipTooltip MEMBER chipTooltip CONSTANT)
    Q_PROPERTY(bool chipClickable MEMBER chipClickable CONSTANT)
    Q_PROPERTY(QString reconnectTitle MEMBER reconnectTitle CONSTANT)
    Q_PROPERTY(bool hasReconnect MEMBER hasReconnect CONSTANT)
    Q_PROPERTY(QString openTitle MEMBER openTitle CONSTANT)
    Q_PROPERTY(bool paused MEMBER paused CONSTANT)
    Q_PROPERTY(bool hasSyncNow MEMBER hasSyncNow CONSTANT)
    Q_PROPERTY(bool fresh MEMBER fresh CONSTANT)
    Q_PROPERTY(QString accessibleName MEMBER accessibleName CONSTANT)

public:
    QString id;
    // "calendar", "slack", "linear", "github" or "fireflies".
    QString kind;
    // "calendar", "slack", "tools" or "fireflies".
    QString group;
    QString integration;
    QString name;
    QString detail;
    ConnectionStatuses::Status chipStatus = ConnectionStatuses::Connected;
    QString chipText;
    QString chipTooltip;
    bool chipClickable = false;
    QString reconnectTitle;
    bool hasReconnect = false;
    QString openTitle;
    bool paused = false;
    bool hasSyncNow = false;
    bool fresh = false;
    QString accessibleName;

    bool operator==(const IntegrationListRow&) const = default;
};

// What the integrations page shows and does: one row per calendar account and
// tool connection with its state and actions, the add controls and their waits,
// the rows that are new since the page last came into view, and which Fireflies
// connection the key sheet manages. Every change goes through the store.
class IntegrationsModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppStore* store READ store WRITE setStore NOTIFY storeChanged)
    // One row per connection, keyed by its row id, in the page's order, by group;
    // each item an integrationListRow.
    Q_PROPERTY(SidebarRows* calendarRows READ calendarRows CONSTANT)
    Q_PROPERTY(SidebarRows* slackRows READ slackRows CONSTANT)
    Q_PROPERTY(SidebarRows* toolRows READ toolRows CONSTANT)
    Q_PROPERTY(SidebarRows* firefliesRows READ firefliesRows CONSTANT)
    Q_PROPERTY(QString lastError READ lastError NOTIFY changed)
    Q_PROPERTY(bool isSigningIn READ isSigningIn NOTIFY changed)
    // The add controls' waiting labels, empty while each offers.
    Q_PROPERTY(QString calendarWaiting READ calendarWaiting NOTIFY changed)
    Q_PROPERTY(QString slackWaiting READ slackWaiting NOTIFY changed)
    Q_PROPERTY(QString toolWaiting READ toolWaiting NOTIFY changed)
    Q_PROPERTY(QString firefliesAddTitle READ firefliesAddTitle NOTIFY changed)
    // The Fireflies connection the key sheet manages; empty: it adds one.
    Q_PROPERTY(QString firefliesManaging READ firefliesManaging NOTIFY firefliesManagingChanged)
    Q_PROPERTY(int attentionCount READ attentionCount NOTIFY changed)
    // The row ids as they are now, in order: what the list animation keys on.
    Q_PROPERTY(QStringList allIDs READ allIDs NOTIFY changed)

public:
    explicit IntegrationsModel(QObject* parent = nullptr);
    ~IntegrationsModel() override;

    AppStore* store() const;
    void setStore(AppStore* store);
    SidebarRows* calendarRows() { return &m_calendarRows; }
    SidebarRows* slackRows() { return &m_slackRows; }
    SidebarRows* toolRows() { return &m_toolRows; }
    SidebarRows* firefliesRows() { return &m_firefliesRows; }
    QString lastError() const;
    bool isSigningIn() const;
    QString calendarWaiting() const;
    QString slackWaiting() const;
    QString toolWaiting() const;
    QString firefliesAddTitle() const;
    QString firefliesManaging() const { return m_firefliesManaging; }
    int attentionCount() const;
    QStringList allIDs() const;

    // The page came into view: the rows shown now are no longer fresh.
    Q_INVOKABLE void recordKnown();
    Q_INVOKABLE void open(const QString& rowID);
    Q_INVOKABLE void reconnect(const QString& rowID);
    Q_INVOKABLE void setPaused(const QString& rowID, bool paused);
    Q_INVOKABLE void syncNow(const QString& rowID);
    Q_INVOKABLE void connectGoogle();
    Q_INVOKABLE void connectMicrosoft();
    Q_INVOKABLE void connectSlack();
    Q_INVOKABLE void connectLinear();
    Q_INVOKABLE void connectGitHub();
    Q_INVOKABLE void cancelConnect();
    // Opens the key sheet to add an account.
    Q_INVOKABLE void addFireflies();

signals:
    void storeChanged();
    void changed();
    void firefliesManagingChanged();

private:
    void rebuild();
    std::optional<integrationRules::Row> row(const QString& rowID) const;
    integrationRules::PageInput input() const;
    void presentFireflies(const QString& managing);

    QPointer<AppStore> m_store;
    QList<QMetaObject::Connection> m_connections;
    SidebarRows m_calendarRows;
    SidebarRows m_slackRows;
    SidebarRows m_toolRows;
    SidebarRows m_firefliesRows;
    QList<integrationRules::Row> m_current;
    std::optional<QSet<QString>> m_known;
    QString m_firefliesManaging;
};

// The reminder at the foot of the settings window to finish a new Linear
// workspace's setup: shown while the store names it and another page shows.
class LinearTeamToastModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppStore* store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    // The workspace's id while shown, else empty: what the card's motion keys on.
    Q_PROPERTY(QString connectionID READ connectionID NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)

public:
    explicit LinearTeamToastModel(QObject* parent = nullptr);

    AppStore* store() const;
    void setStore(AppStore* store);
    bool shown() const { return m_connection.has_value(); }
    QString connectionID() const { return m_connection ? m_connection->id : QString(); }
    QString title() const;

    // Goes to the Linear page; the reminder stays.
    Q_INVOKABLE void setUp();
    // Drops the reminder.
    Q_INVOKABLE void dismiss();

signals:
    void storeChanged();
    void changed();

private:
    void refresh();

    QPointer<AppStore> m_store;
    QList<QMetaObject::Connection> m_connections;
    std::optional<LinearConnection> m_connection;
};
