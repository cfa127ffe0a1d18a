#pragma once

#include "Models/JsonCodec.h"

#include <QHashFunctions>

// The sections of the task list; its raw text is its identity.
enum class SidebarItem { inbox, someday, linear, completed, trashed };

constexpr auto jsonRawValues(SidebarItem) {
    using E = SidebarItem;
    return std::array{json::Raw{E::inbox, "inbox"}, json::Raw{E::someday, "someday"}, json::Raw{E::linear, "linear"},
                      json::Raw{E::completed, "completed"}, json::Raw{E::trashed, "trashed"}};
}

inline size_t qHash(SidebarItem s, size_t seed = 0) { return qHash(int(s), seed); }
