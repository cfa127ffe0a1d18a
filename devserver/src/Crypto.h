#pragma once

#include <string>

namespace devserver::crypto {

// Strength of new password hashes. `interactive` is libsodium's interactive
// Argon2id limits (the default); `fast` is its minimum, for test suites only.
enum class HashCost { interactive, fast };

// crypto_pwhash_str (Argon2id). Throws std::runtime_error when out of memory.
std::string hashPassword(const std::string& password, HashCost cost);
// Constant-time check against a crypto_pwhash_str string (its own limits apply).
bool verifyPassword(const std::string& hash, const std::string& password);

// 32 random bytes as unpadded base64url text.
std::string randomToken();
// `bytes` random bytes as lower-case hex.
std::string randomHex(size_t bytes);
// Lower-case hex SHA-256 of the text: how tokens are stored.
std::string sha256Hex(const std::string& text);

}  // namespace devserver::crypto
