#pragma once

// Member-wise hashing of records: hashRecord(seed, a, b, ...) agrees with a
// member-wise operator== (optionals hash their presence, then the value).

#include <QHashFunctions>

#include <cstddef>
#include <optional>
#include <type_traits>

namespace recordhash {

template <class T>
size_t one(const T& value, size_t seed) {
    if constexpr (std::is_enum_v<T>) {
        return ::qHash(static_cast<std::underlying_type_t<T>>(value), seed);
    } else {
        using ::qHash;
        return qHash(value, seed);
    }
}

template <class T>
size_t one(const std::optional<T>& value, size_t seed) {
    return value ? one(*value, seed ^ 0x9e3779b9u) : ::qHash(0, seed);
}

inline size_t mix(size_t seed, size_t h) { return seed ^ (h + 0x9e3779b9u + (seed << 6) + (seed >> 2)); }

template <class... Ts>
size_t combine(size_t seed, const Ts&... values) {
    ((seed = mix(seed, one(values, 0))), ...);
    return seed;
}

}  // namespace recordhash
