#pragma once

// How the user signed in to the product's server.

#include "Models/JsonCodec.h"

#include <array>
#include <cstddef>

enum class SignInProvider { password, google };

constexpr auto jsonRawValues(SignInProvider) {
    return std::array{json::Raw<SignInProvider>{SignInProvider::password, "password"},
                      json::Raw<SignInProvider>{SignInProvider::google, "google"}};
}

// Raw values: json::rawValue(provider) and json::fromRawValue<SignInProvider>(text),
// which gives nothing for any other text. Hashed as the raw text.
inline size_t qHash(SignInProvider provider, size_t seed = 0) { return qHash(json::rawValue(provider), seed); }
