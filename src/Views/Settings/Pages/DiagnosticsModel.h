#pragma once

#include <QCoroTask>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantList>
#include <QtQmlIntegration/qqmlintegration.h>

class AppStore;
class DebugLog;

// A calendar line of the panel: its text and whether the account owns it.
struct DiagnosticsCalendar {
    Q_GADGET
    QML_VALUE_TYPE(diagnosticsCalendar)
    Q_PROPERTY(QString text MEMBER text CONSTANT)
    Q_PROPERTY(bool owned MEMBER owned CONSTANT)

public:
    QString text;
    bool owned = false;

    bool operator==(const DiagnosticsCalendar&) const = default;
};

// An account's block of the panel.
struct DiagnosticsAccount {
    Q_GADGET
    QML_VALUE_TYPE(diagnosticsAccount)
    Q_PROPERTY(QString email MEMBER email CONSTANT)
    Q_PROPERTY(QString scopes MEMBER scopes CONSTANT)
    // diagnosticsCalendar each.
    Q_PROPERTY(QVariantList calendars MEMBER calendars CONSTANT)

public:
    QString email;
    QString scopes;
    QVariantList calendars;

    bool operator==(const DiagnosticsAccount&) const = default;
};

// The diagnostics panel's content: each calendar account with the scopes it
// granted and its calendars, and the tail of the debug log. The scopes are
// looked up one account at a time each time `load()` runs.
class DiagnosticsModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppStore* store READ store WRITE setStore NOTIFY storeChanged)
    // A diagnosticsAccount each.
    Q_PROPERTY(QVariantList accounts READ accounts NOTIFY accountsChanged)
    // The last 80 log entries, one a line.
    Q_PROPERTY(QString logText READ logText NOTIFY logChanged)

public:
    explicit DiagnosticsModel(QObject* parent = nullptr);

    // Tests give a log of their own; the shared one otherwise.
    void setLog(DebugLog& log);

    AppStore* store() const { return m_store; }
    void setStore(AppStore* store);
    QVariantList accounts() const;
    QString logText() const;

    // Looks up the granted scopes of every account, in order.
    Q_INVOKABLE void load();
    // The whole log kept in memory onto the clipboard.
    Q_INVOKABLE void copyLog();
    Q_INVOKABLE void clearLog();

signals:
    void storeChanged();
    void accountsChanged();
    void logChanged();

private:
    QCoro::Task<> loadScopes(quint64 round);

    QPointer<AppStore> m_store;
    QPointer<DebugLog> m_log;
    QHash<QString, QStringList> m_scopes;
    quint64 m_round = 0;
};
