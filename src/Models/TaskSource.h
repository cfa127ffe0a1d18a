#pragma once

#include "Models/GitHubRef.h"
#include "Models/JsonCodec.h"
#include "Models/LinearRef.h"
#include "Models/SlackRef.h"

#include <variant>

// Where a task came from, with the reference to the outside item.
// JSON: {"local": {}} or {"linear" | "slack" | "github": {"_0": <reference>}}.
struct TaskSource {
    enum class Kind { local, linear, slack, github };

    std::variant<std::monostate, LinearRef, SlackRef, GitHubRef> payload;

    static TaskSource local() { return {}; }
    static TaskSource linear(LinearRef ref) { return {std::move(ref)}; }
    static TaskSource slack(SlackRef ref) { return {std::move(ref)}; }
    static TaskSource github(GitHubRef ref) { return {std::move(ref)}; }

    Kind kind() const { return Kind(payload.index()); }
    // The reference of the matching case, else null.
    const LinearRef* linearRef() const { return std::get_if<LinearRef>(&payload); }
    const SlackRef* slackRef() const { return std::get_if<SlackRef>(&payload); }
    const GitHubRef* githubRef() const { return std::get_if<GitHubRef>(&payload); }

    // Same case and equal payloads.
    bool operator==(const TaskSource&) const = default;

    static TaskSource decode(json::ObjectReader& r);
    void encode(json::ObjectWriter& w) const;
};

size_t qHash(const TaskSource& source, size_t seed = 0);
