#pragma once

#include "DevServerProcess.h"

#include <QByteArray>
#include <QString>

// Calendar accounts and tool connections on the stand-in, made the way the
// broker makes them but without a browser: start, the consent page's
// redirect (the stand-in consents at once as `email`), connect.
namespace provideraccounts {

struct Connected {
    QString id;          // the broker's connection id
    QString externalId;  // the account's address for calendar accounts
    QString accessToken;
    QString scope;
};

// Signs up a stand-in user; its product access token.
QByteArray signUp(const DevServerProcess& server, const QString& email);
// Connects `kind` ("google", "microsoft" …) as `email` for the user of `bearer`.
Connected connect(const DevServerProcess& server, const QByteArray& bearer, const QString& kind, const QString& email,
                  const QString& name = {});
// A newly issued provider token for a connection.
QString freshToken(const DevServerProcess& server, const QByteArray& bearer, const QString& kind,
                   const QString& externalId);

}  // namespace provideraccounts
