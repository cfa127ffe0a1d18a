#pragma once

#include "Models/JsonCodec.h"

#include <QHashFunctions>

// The application's light or dark look; its raw text is its identity. Putting it
// into effect belongs to the design system.
enum class Appearance { system, light, dark };

constexpr auto jsonRawValues(Appearance) {
    using E = Appearance;
    return std::array{json::Raw<E>{E::system, "system"}, json::Raw<E>{E::light, "light"},
                      json::Raw<E>{E::dark, "dark"}};
}

inline size_t qHash(Appearance a, size_t seed = 0) { return qHash(int(a), seed); }
