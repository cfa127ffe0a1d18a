#pragma once

#include "Models/GitHubConnection.h"
#include "Models/LinearConnection.h"
#include "Services/Slack/SlackAPI.h"
#include "Support/AsyncCancel.h"

#include <QCoroTask>

namespace ports {

// The browser sign-ins of the work tools, through the server's broker. Each
// throws its sign-in's errors unchanged; `cancel` ends the wait for the browser
// with the listener's cancelled error. The program's own uses the shared
// sign-in objects.
class WorkToolSignIns {
public:
    virtual ~WorkToolSignIns() = default;
    virtual QCoro::Task<LinearConnection> linearSignIn(async::CancelToken cancel) = 0;
    // Slack's own answer about the new token's workspace and user.
    virtual QCoro::Task<SlackAPI::Identity> slackSignIn(async::CancelToken cancel) = 0;
    virtual QCoro::Task<GitHubConnection> gitHubSignIn(async::CancelToken cancel) = 0;
};

}  // namespace ports
