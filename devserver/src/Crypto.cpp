#include "Crypto.h"

#include <sodium.h>

#include <semaphore>
#include <stdexcept>

namespace devserver::crypto {

namespace {

struct Sodium {
    Sodium() {
        if (sodium_init() < 0) throw std::runtime_error("libsodium failed to initialise");
    }
};

void ensureSodium() { static const Sodium once; }

// Each interactive hash takes 64 MiB: a burst of sign-ins must not take the
// machine's memory, so only two run at once.
std::counting_semaphore<2> g_hashSlots{2};

struct Slot {
    Slot() { g_hashSlots.acquire(); }
    ~Slot() { g_hashSlots.release(); }
};

std::string hex(const unsigned char* bytes, size_t n) {
    std::string out(n * 2 + 1, '\0');
    sodium_bin2hex(out.data(), out.size(), bytes, n);
    out.resize(n * 2);
    return out;
}

}  // namespace

std::string hashPassword(const std::string& password, HashCost cost) {
    ensureSodium();
    const unsigned long long ops =
        cost == HashCost::fast ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE;
    const size_t mem = cost == HashCost::fast ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE;
    char out[crypto_pwhash_STRBYTES];
    Slot slot;
    if (crypto_pwhash_str(out, password.data(), password.size(), ops, mem) != 0)
        throw std::runtime_error("password hashing ran out of memory");
    return out;
}

bool verifyPassword(const std::string& hash, const std::string& password) {
    ensureSodium();
    if (hash.empty() || hash.size() >= crypto_pwhash_STRBYTES) return false;
    char str[crypto_pwhash_STRBYTES] = {};
    hash.copy(str, hash.size());
    Slot slot;
    return crypto_pwhash_str_verify(str, password.data(), password.size()) == 0;
}

std::string randomToken() {
    ensureSodium();
    unsigned char bytes[32];
    randombytes_buf(bytes, sizeof bytes);
    char out[sodium_base64_ENCODED_LEN(32, sodium_base64_VARIANT_URLSAFE_NO_PADDING)];
    sodium_bin2base64(out, sizeof out, bytes, sizeof bytes, sodium_base64_VARIANT_URLSAFE_NO_PADDING);
    return out;
}

std::string randomHex(size_t bytes) {
    ensureSodium();
    std::string raw(bytes, '\0');
    randombytes_buf(raw.data(), raw.size());
    return hex(reinterpret_cast<const unsigned char*>(raw.data()), raw.size());
}

std::string sha256Hex(const std::string& text) {
    ensureSodium();
    unsigned char digest[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(text.data()), text.size());
    return hex(digest, sizeof digest);
}

}  // namespace devserver::crypto
