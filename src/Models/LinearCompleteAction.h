#pragma once

#include "Models/JsonCodec.h"

#include <QHashFunctions>

// What completing a Linear task does to its issue. Stored as its raw text;
// json::rawValue / json::fromRawValue / json::allCases give the text, the case
// of a text and the cases in order; the raw text is also its identity.
enum class LinearCompleteAction { nothing, done, canceled };

constexpr auto jsonRawValues(LinearCompleteAction) {
    using E = LinearCompleteAction;
    return std::array{json::Raw<E>{E::nothing, "nothing"}, json::Raw<E>{E::done, "done"},
                      json::Raw<E>{E::canceled, "canceled"}};
}

inline size_t qHash(LinearCompleteAction a, size_t seed = 0) { return qHash(int(a), seed); }
