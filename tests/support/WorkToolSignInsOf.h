#pragma once

// The store's work-tool sign-ins through a test's own sign-in objects, whose
// browser is the stand-in's and whose listeners take ports of their own.

#include "Services/GitHubAuth.h"
#include "Services/LinearAuth.h"
#include "Services/SlackAuth.h"
#include "Store/Ports/WorkToolSignIns.h"

class WorkToolSignInsOf final : public ports::WorkToolSignIns {
public:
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
