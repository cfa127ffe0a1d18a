#pragma once

#include <optional>
#include <stdexcept>
#include <string>

namespace devserver::crypto {

// Strength of new password hashes. `interactive` is libsodium's interactive
// Argon2id limits (the default); `fast` is its minimum, for test suites only.
enum class HashCost { interactive, fast };

// Password hashing runs on its own two threads (each hash takes 64 MiB), never on
// the caller's; at most kHashQueue more wait for them. Beyond that the calls
// below throw HashBusy at once, so a burst of sign-ins cannot hold the server's workers.
inline constexpr size_t kHashThreads = 2;
inline constexpr size_t kHashQueue = 8;
struct HashBusy : std::runtime_error {
    HashBusy() : std::runtime_error("password hashing is busy") {}
};

// crypto_pwhash_str (Argon2id). Throws std::runtime_error when out of memory, HashBusy.
std::string hashPassword(const std::string& password, HashCost cost);
// Constant-time check against a crypto_pwhash_str string (its own limits apply). Throws HashBusy.
bool verifyPassword(const std::string& hash, const std::string& password);
// As long as a check against a real hash of this cost, and always false: for
// addresses without an account, so the time taken does not tell which have one.
// Throws HashBusy.
void verifyAgainstDummy(const std::string& password, HashCost cost);

// 32 random bytes as unpadded base64url text.
std::string randomToken();
// `bytes` random bytes as lower-case hex.
std::string randomHex(size_t bytes);
// Lower-case hex SHA-256 of the text: how tokens are stored.
std::string sha256Hex(const std::string& text);

// Authenticated encryption of stored values (libsodium secretbox: XSalsa20-Poly1305)
// under one key: kept in a file readable by its owner only, or made up for this
// process alone when there is no file.
class SecretBox {
public:
    // keyFile empty: a random key that dies with the process. Otherwise the file's
    // 32 bytes, created (mode 0600) when missing. Throws std::runtime_error when the
    // file cannot be made or read, or does not hold exactly one key.
    explicit SecretBox(const std::string& keyFile);
    ~SecretBox();
    SecretBox(const SecretBox&) = delete;
    SecretBox& operator=(const SecretBox&) = delete;

    // "sbx1:" followed by base64 of a fresh nonce and the ciphertext.
    std::string seal(const std::string& plain) const;
    // The plain text, or nothing when the text is not sealed under this key.
    std::optional<std::string> open(const std::string& sealed) const;
    // Whether a stored text is in the sealed form (JSON text never is).
    static bool isSealed(const std::string& text);

private:
    unsigned char* m_key = nullptr;  // locked, guarded memory
};

}  // namespace devserver::crypto
