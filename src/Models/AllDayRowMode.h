#pragma once

#include "Models/JsonCodec.h"

#include <QHashFunctions>

// How the all-day row above the time grid shows all-day events.
enum class AllDayRowMode { compact, expanded, hidden };

constexpr auto jsonRawValues(AllDayRowMode) {
    using E = AllDayRowMode;
    return std::array{json::Raw<E>{E::compact, "compact"}, json::Raw<E>{E::expanded, "expanded"},
                      json::Raw<E>{E::hidden, "hidden"}};
}

inline size_t qHash(AllDayRowMode m, size_t seed = 0) { return qHash(int(m), seed); }
