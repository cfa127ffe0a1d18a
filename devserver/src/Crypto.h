#pragma once

#include <optional>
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
