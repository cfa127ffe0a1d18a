#pragma once

#include "Models/SignInProvider.h"
#include "Models/SyncStatus.h"
#include "Support/Kit/Integration.h"
#include "Views/Settings/Chrome/SettingsKit.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

#include <optional>

class AppStore;
struct UserSession;

// The Account page's rules, without Qt Quick.
namespace accountRules {

// The sync row's chip and whether "Sync now" can be pressed.
struct SyncRow {
    // Connected, paused or failed.
    kit::ConnectionStatus chipStatus = kit::ConnectionStatus::connected;
    QString chipText;
    bool canSync = true;
};
SyncRow syncRow(SyncStatus::Case status);

// "Not synced yet on this computer", "Synced just now", "Synced 5m ago",
// "Synced 2h ago" (hours are the largest unit). A sync stamped after `now`
// reads as just now.
QString lastSynced(const std::optional<QDateTime>& lastSyncAt, const QDateTime& now);
// The sync row's detail: an error's message, else the last-synced text.
QString syncDetail(const SyncStatus& status, const std::optional<QDateTime>& lastSyncAt, const QDateTime& now);

// The signed-in row: the name (the e-mail when it has none) and how the user signed in.
QString sessionTitle(const UserSession& session);
QString signedInWith(SignInProvider provider);

}  // namespace accountRules

// What the Account page shows and starts: who is signed in, the sync's state
// with "Sync now", and signing out.
class AccountSettingsModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppStore* store READ store WRITE setStore NOTIFY changed)
    Q_PROPERTY(bool hasSession READ hasSession NOTIFY changed)
    Q_PROPERTY(QString sessionTitle READ sessionTitle NOTIFY changed)
    Q_PROPERTY(QString sessionEmail READ sessionEmail NOTIFY changed)
    Q_PROPERTY(QString signedInWith READ signedInWith NOTIFY changed)
    Q_PROPERTY(ConnectionStatuses::Status chipStatus READ chipStatus NOTIFY changed)
    Q_PROPERTY(QString chipText READ chipText NOTIFY changed)
    Q_PROPERTY(QString syncDetail READ syncDetail NOTIFY changed)
    Q_PROPERTY(bool syncing READ syncing NOTIFY changed)
    Q_PROPERTY(bool canSync READ canSync NOTIFY changed)

public:
    explicit AccountSettingsModel(QObject* parent = nullptr);
    ~AccountSettingsModel() override;

    AppStore* store() const;
    void setStore(AppStore* store);
    bool hasSession() const;
    QString sessionTitle() const;
    QString sessionEmail() const;
    QString signedInWith() const;
    ConnectionStatuses::Status chipStatus() const;
    QString chipText() const;
    QString syncDetail() const;
    bool syncing() const;
    bool canSync() const;

    // Each starts the store's operation; the page does not wait for it.
    Q_INVOKABLE void syncNow();
    Q_INVOKABLE void signOut();

signals:
    void changed();

private:
    accountRules::SyncRow row() const;

    QPointer<AppStore> m_store;
};
