#pragma once

#include "Models/GoogleAccount.h"
#include "Services/Providers/ProviderRecords.h"
#include "Support/AsyncCancel.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

namespace ports {

// The provider sign-ins and the broker calls the calendar connect flows and the
// status mirror make. The program's own goes to the shared sign-in objects.
class CalendarSignIns {
public:
    virtual ~CalendarSignIns() = default;
    // Browser consent through the loopback redirect; `cancel` ends the wait with
    // the listener's cancelled error. Throws the sign-in's errors unchanged.
    virtual QCoro::Task<GoogleAccount> googleSignIn(std::optional<QString> loginHint, async::CancelToken cancel) = 0;
    virtual QCoro::Task<GoogleAccount> microsoftSignIn(std::optional<QString> loginHint, async::CancelToken cancel) = 0;
    // Forget the account here and on the server (a failed removal is retried later). Never throw.
    virtual QCoro::Task<> googleSignOut(QString email) = 0;
    virtual QCoro::Task<> microsoftSignOut(QString email) = 0;
    // Never throws; empty when the scopes cannot be learnt.
    virtual QCoro::Task<QSet<QString>> grantedScopes(QString email) = 0;
    virtual void noteGrantedScopes(const QHash<QString, QString>& scopes) = 0;
    // The server's list of the user's connections. Throws ProviderClientError.
    virtual QCoro::Task<QList<ProviderConnection>> connections() = 0;
    // Called with each Google account a browser tab connected after its flow was left.
    virtual void setLateAccountHandler(std::function<void(const GoogleAccount&)> handler) = 0;
    // The account's guests' photos are looked up again.
    virtual void forgetAvatars(const QString& email) = 0;
};

}  // namespace ports
