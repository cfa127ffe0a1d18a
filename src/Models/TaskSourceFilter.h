#pragma once

#include "Models/JsonCodec.h"

#include <QHashFunctions>

// Which tasks of a list are shown by where they come from; its raw text is its identity.
//   all: every task; local: neither Linear, Slack nor GitHub (Fireflies action
//   items included); linear, slack, github: tasks of that source.
enum class TaskSourceFilter { all, local, linear, slack, github };

constexpr auto jsonRawValues(TaskSourceFilter) {
    using E = TaskSourceFilter;
    return std::array{json::Raw<E>{E::all, "all"}, json::Raw<E>{E::local, "local"}, json::Raw<E>{E::linear, "linear"},
                      json::Raw<E>{E::slack, "slack"}, json::Raw<E>{E::github, "github"}};
}

inline size_t qHash(TaskSourceFilter f, size_t seed = 0) { return qHash(int(f), seed); }
