#pragma once

#include "Models/JsonCodec.h"

#include <QHashFunctions>

// The calendar page's view; its raw text is its identity.
enum class CalendarMode { day, week, month };

constexpr auto jsonRawValues(CalendarMode) {
    using E = CalendarMode;
    return std::array{json::Raw<E>{E::day, "day"}, json::Raw<E>{E::week, "week"}, json::Raw<E>{E::month, "month"}};
}

inline size_t qHash(CalendarMode m, size_t seed = 0) { return qHash(int(m), seed); }
