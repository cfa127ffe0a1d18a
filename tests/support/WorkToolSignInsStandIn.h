/*
 * Forwards each sign-in the store asks for to the matching object of the test and returns just the
 * connection or identity from its result.
 */
#pragma once

// The work-tool sign-ins of a test's own sign-in objects (whose browser is
// usually the stand-in's), as the store's port.

#include "Services/GitHub/GitHubAuth.h"
#include "Services/Linear/LinearAuth.h"
#include "Services/Slack/SlackAuth.h"
#include "Store/Ports/WorkToolSignIns.h"

class WorkToolSignInsStandIn final : public ports::WorkToolSignIns {
public:
    // These start null and are used unchecked: set the one a test signs in with first, and keep it
    // alive until the task ends.
    LinearAuth* linear = nullptr;
    SlackAuth* slack = nullptr;
    GitHubAuth* gitHub = nullptr;

    QCoro::Task<LinearConnection> linearSignIn(async::CancelToken cancel) override {
        auto task = linear->connect(std::move(cancel));
        co_return (co_await std::move(task)).connection;
    }
    QCoro::Task<SlackAPI::Identity> slackSignIn(async::CancelToken cancel) override {
        auto task = slack->connect(std::move(cancel));
        co_return (co_await std::move(task)).identity;
    }
    QCoro::Task<GitHubConnection> gitHubSignIn(async::CancelToken cancel) override {
        auto task = gitHub->connect(std::move(cancel));
        co_return (co_await std::move(task)).connection;
    }
};
