#pragma once

#include "Models/GoogleAccount.h"

#include <QCoroTask>

namespace ports {

// The server's view of the connected accounts, as refresh rounds and the late
// Google sign-in reach it. None of these throws.
class ProviderStatus {
public:
    virtual ~ProviderStatus() = default;
    // Reads the server's connection list: re-authorisation flags, scopes, logos, photos.
    virtual QCoro::Task<> mirrorProviderStatus() = 0;
    // Recomputes which Google accounts lack the scopes guest photos need.
    virtual QCoro::Task<> refreshScopeStatus() = 0;
    // Adds or replaces a calendar account, asks the server to poll it and reports the outcome.
    virtual QCoro::Task<> takeInGoogleAccount(GoogleAccount account) = 0;
};

}  // namespace ports
