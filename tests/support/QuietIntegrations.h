#pragma once

// The connected work tools as a test meets them when it needs none: every
// sync ends at once and nothing is kept. A test overrides what it watches.

#include "Store/Ports/Integrations.h"

class QuietIntegrations : public ports::Integrations {
public:
    QCoro::Task<> syncLinear(std::optional<QString>, bool) override { co_return; }
    QCoro::Task<> syncGitHub(std::optional<QString>, bool) override { co_return; }
    QCoro::Task<> syncFireflies(std::optional<QString>, bool) override { co_return; }
    QCoro::Task<> syncSlack(std::optional<QString>, bool) override { co_return; }
    void glanceAtSlack() override {}
    void registerSlackWatchesSoon() override {}
    void keepLinearConnection(LinearConnection) override {}
    void keepSlackConnection(SlackConnection) override {}
    void keepGitHubConnection(GitHubConnection) override {}
};
