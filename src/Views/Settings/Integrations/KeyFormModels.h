#pragma once

// The two key forms of the integration settings: the Fireflies key sheet (a
// new account's API key, or one account's switches and removal) and the
// personal Linear key behind the Linear page's disclosure.

#include "Models/FirefliesConnection.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QtQmlIntegration/qqmlintegration.h>

#include <optional>

class AppStore;
Q_MOC_INCLUDE("Store/AppStore.h")

class FirefliesKeyModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppStore* store READ store WRITE setStore NOTIFY storeChanged)
    // The connection managed; empty: a new account's key.
    Q_PROPERTY(QString managing READ managing WRITE setManaging NOTIFY changed)
    Q_PROPERTY(bool manageMode READ manageMode NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    // The managed connection's switches as stored (on and off when it is gone).
    Q_PROPERTY(bool bringsIn READ bringsIn NOTIFY changed)
    Q_PROPERTY(bool includesEveryone READ includesEveryone NOTIFY changed)
    Q_PROPERTY(bool checking READ checking NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    // Where Fireflies shows the user's API key.
    Q_PROPERTY(QUrl keyPage READ keyPage CONSTANT)

public:
    explicit FirefliesKeyModel(QObject* parent = nullptr);

    AppStore* store() const;
    void setStore(AppStore* store);
    QString managing() const { return m_managing; }
    void setManaging(const QString& id);
    bool manageMode() const { return !m_managing.isEmpty(); }
    QString title() const;
    bool bringsIn() const;
    bool includesEveryone() const;
    bool checking() const { return m_checking; }
    QString errorText() const { return m_errorText; }
    QUrl keyPage() const;

    Q_INVOKABLE bool keyUsable(const QString& key) const;
    // Sends the key (trimmed); `connected` follows a success, the error line a failure.
    Q_INVOKABLE void connectKey(const QString& key);
    Q_INVOKABLE void setBringsIn(bool on);
    Q_INVOKABLE void setIncludesEveryone(bool on);
    // Removes the account; `disconnected` follows.
    Q_INVOKABLE void disconnectAccount();
    Q_INVOKABLE void openKeyPage();

signals:
    void storeChanged();
    void changed();
    void connected();
    void disconnected();

private:
    std::optional<FirefliesConnection> stored() const;

    QPointer<AppStore> m_store;
    QList<QMetaObject::Connection> m_connections;
    QString m_managing;
    bool m_checking = false;
    QString m_errorText;
};

// The personal Linear key: tested with Linear before it is kept, so a mistyped
// key never replaces a working one; a keyring that will not keep it is said and
// changes nothing; saves run one after another; an empty field deletes the key.
class LegacyLinearKeyModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppStore* store READ store WRITE setStore NOTIFY storeChanged)
    // The stored key once the keyring has answered (empty without one).
    Q_PROPERTY(QString storedKey READ storedKey NOTIFY storedKeyChanged)
    Q_PROPERTY(QString status READ status NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(QUrl keyPage READ keyPage CONSTANT)

public:
    explicit LegacyLinearKeyModel(QObject* parent = nullptr);

    AppStore* store() const;
    void setStore(AppStore* store);
    QString storedKey() const { return m_storedKey; }
    QString status() const { return m_status; }
    bool busy() const { return m_running; }
    QUrl keyPage() const;

    // Takes the key exactly as typed; after any save still running.
    Q_INVOKABLE void save(const QString& key);
    Q_INVOKABLE void openKeyPage();

signals:
    void storeChanged();
    void storedKeyChanged();
    void changed();

private:
    QCoro::Task<> readStored();
    QCoro::Task<> run();
    QCoro::Task<> saveOne(QString key);
    void setStatus(const QString& status);

    QPointer<AppStore> m_store;
    QString m_storedKey;
    QString m_status;
    QStringList m_queue;
    bool m_running = false;
};
