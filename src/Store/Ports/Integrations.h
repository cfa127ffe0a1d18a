#pragma once

#include "Models/GitHubConnection.h"
#include "Models/LinearConnection.h"
#include "Models/SlackConnection.h"

#include <QCoroTask>
#include <QString>

#include <optional>

namespace ports {

// The connected work tools, as refresh rounds, stream work and the wake cycle
// reach them. None of these throws.
class Integrations {
public:
    virtual ~Integrations() = default;
    // For one connection, or every enabled one when absent; `poll` first asks
    // the server to read the tool again.
    virtual QCoro::Task<> syncLinear(std::optional<QString> connectionID, bool poll) = 0;
    virtual QCoro::Task<> syncGitHub(std::optional<QString> connectionID, bool poll) = 0;
    virtual QCoro::Task<> syncFireflies(std::optional<QString> connectionID, bool poll) = 0;
    // `backstop` marks a full sweep, which stamps lastSlackSweep.
    virtual QCoro::Task<> syncSlack(std::optional<QString> connectionID, bool backstop) = 0;
    // A Slack sync at most once a minute, when none runs.
    virtual void glanceAtSlack() = 0;
    // The Slack watches registered with the server shortly, once for a burst of calls.
    virtual void registerSlackWatchesSoon() = 0;

    // A connection a sign-in just made: it takes the place of the stored one with
    // the same id, keeping the user's own choices, goes to the end of the list,
    // and its reconnect request is withdrawn. The caller then syncs it.
    virtual void keepLinearConnection(LinearConnection fresh) = 0;
    virtual void keepSlackConnection(SlackConnection fresh) = 0;
    virtual void keepGitHubConnection(GitHubConnection fresh) = 0;
};

}  // namespace ports
