#pragma once

// Hashing helpers for records whose equality is member-wise.

#include <QHashFunctions>

#include <optional>

// An absent value hashes apart from every present one.
template <class T>
size_t qHashOptional(const std::optional<T>& value, size_t seed = 0) {
    return value ? qHashMulti(seed, 1, *value) : qHash(0, seed);
}
