#pragma once

#include "Models/GoogleAccount.h"

#include <QCoroTask>
#include <QString>

#include <optional>

namespace ports {

// The connected work tools and calendar accounts, as refresh rounds, stream
// work and the wake cycle reach them. None of these throws.
class Integrations {
public:
    virtual ~Integrations() = default;
    // Reads the server's connection status: re-authorisation flags, scopes, logos.
    virtual QCoro::Task<> mirrorProviderStatus() = 0;
    // Reads each Google account's granted scopes.
    virtual QCoro::Task<> refreshScopeStatus() = 0;
    // For one connection, or every enabled one when absent; `poll` first asks
    // the server to read the tool again.
    virtual QCoro::Task<> syncLinear(std::optional<QString> connectionID, bool poll) = 0;
    virtual QCoro::Task<> syncGitHub(std::optional<QString> connectionID, bool poll) = 0;
    virtual QCoro::Task<> syncFireflies(std::optional<QString> connectionID, bool poll) = 0;
    // `backstop` marks a full sweep, which stamps lastSlackSweep.
    virtual QCoro::Task<> syncSlack(std::optional<QString> connectionID, bool backstop) = 0;
    // A Slack sync at most once a minute, when none runs.
    virtual void glanceAtSlack() = 0;
    // Adds or replaces a calendar account, asks the server to poll it and reports the outcome.
    virtual QCoro::Task<> takeInGoogleAccount(GoogleAccount account) = 0;
};

}  // namespace ports
