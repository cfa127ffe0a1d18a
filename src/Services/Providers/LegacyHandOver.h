#pragma once

// Handing a refresh token that an earlier version kept on this machine to the
// server, which keeps the provider's tokens now. The sign-ins that had such
// tokens (Google, Linear) differ only in where they keep what comes back.

#include "Services/Providers/ProviderClient.h"
#include "Services/Providers/ProviderRecords.h"

#include <QCoroTask>
#include <QString>

#include <exception>
#include <functional>
#include <optional>

struct LegacyHandOver {
    ProviderKind kind;
    // How the debug log names the provider and the account.
    QString logName;
    QString who;
    QString refreshToken;
    std::optional<QString> scope;
    // The server took the token: keep its answer and forget the old item.
    std::function<void(const ProviderConnectResult&)> keep;
    // The server says the token is dead: forget the old item.
    std::function<void()> forget;
    // What is thrown after `forget`.
    std::function<std::exception_ptr()> deadError;
};

// Passing trouble (the provider or the network, a 5xx) is logged and ends
// without a throw: the next token request tries again. Any other refusal is
// thrown as the server gave it.
QCoro::Task<> handOverLegacyToken(const ProviderClient& providers, LegacyHandOver handOver);
