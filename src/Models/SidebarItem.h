#pragma once

#include "Models/JsonCodec.h"

#include <QHashFunctions>

// The sections of the task list; its raw text is its identity.
enum class SidebarItem { inbox, someday, linear, completed, trashed };

constexpr auto jsonRawValues(SidebarItem) {
    using E = SidebarItem;
    return std::array{json::Raw<E>{E::inbox, "inbox"}, json::Raw<E>{E::someday, "someday"},
                      json::Raw<E>{E::linear, "linear"}, json::Raw<E>{E::completed, "completed"},
                      json::Raw<E>{E::trashed, "trashed"}};
}

inline size_t qHash(SidebarItem s, size_t seed = 0) { return qHash(int(s), seed); }
