/*
 * Hashes and checks passwords on a small thread pool, makes random tokens and SHA-256 digests, and
 * seals stored text under a secret key. Password calls queue a job and block until a hashing
 * thread has finished it, or fail at once when the queue is full. The free functions make sure
 * libsodium is initialised before using it; seal and open rely on the SecretBox constructor having
 * done so.
 */
#include "Crypto.h"

#include <sodium.h>

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace devserver::crypto {

namespace {

struct Sodium {
    Sodium() {
        if (sodium_init() < 0) throw std::runtime_error("libsodium failed to initialise");
    }
};

// The static is built once even when several threads arrive together. If its constructor throws,
// the next call tries again.
void ensureSodium() { static const Sodium once; }

// The hashing threads and their bounded queue.
class HashPool {
public:
    static HashPool& shared() {
        static HashPool pool;
        return pool;
    }

    // Runs f on a hashing thread and waits for it; what f returns or throws comes back through the
    // future. Because the caller stays here until f is done, f may hold references to the caller's
    // locals.
    template <class F>
    auto run(F f) -> decltype(f()) {
        // std::function needs a copyable target and packaged_task can only be moved, so the task
        // is shared through a pointer.
        auto task = std::make_shared<std::packaged_task<decltype(f())()>>(std::move(f));
        auto result = task->get_future();
        {
            std::lock_guard lock(m_mutex);
            // Only waiting jobs count, not running ones. With two hashes in progress and eight
            // queued, the next caller gets HashBusy and nothing is queued for it.
            if (m_jobs.size() >= kHashQueue) throw HashBusy();
            m_jobs.push_back([task] { (*task)(); });
        }
        m_ready.notify_one();
        return result.get();
    }

    ~HashPool() {
        {
            std::lock_guard lock(m_mutex);
            // Set under the lock, so a worker cannot test the flag, miss the change and then sleep
            // through the notification.
            m_stopping = true;
        }
        m_ready.notify_all();
        for (auto& t : m_threads) t.join();
    }

private:
    HashPool() {
        for (size_t i = 0; i < kHashThreads; ++i)
            m_threads.emplace_back([this] {
                for (;;) {
                    std::function<void()> job;
                    {
                        std::unique_lock lock(m_mutex);
                        m_ready.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
                        // An empty queue here means the pool is stopping. Jobs still queued are
                        // run first, so their callers get a result.
                        if (m_jobs.empty()) return;
                        job = std::move(m_jobs.front());
                        m_jobs.pop_front();
                    }
                    // Run without the lock, so the other thread can take jobs meanwhile. The
                    // packaged task stores an exception instead of letting it end this thread.
                    job();
                }
            });
    }

    std::mutex m_mutex;
    std::condition_variable m_ready;
    std::deque<std::function<void()>> m_jobs;
    bool m_stopping = false;
    // Declared last: the workers use the members above as soon as they start.
    std::vector<std::thread> m_threads;
};

// sodium_bin2hex also writes a terminating zero, so the buffer has one extra byte that is cut off
// again: 32 bytes need 65 and give 64 digits.
std::string hex(const unsigned char* bytes, size_t n) {
    std::string out(n * 2 + 1, '\0');
    sodium_bin2hex(out.data(), out.size(), bytes, n);
    out.resize(n * 2);
    return out;
}

}  // namespace

namespace {

// The resulting text carries its own salt and limits, so checking it later needs no HashCost.
std::string hashNow(const std::string& password, HashCost cost) {
    const unsigned long long ops =
        cost == HashCost::fast ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE;
    const size_t mem = cost == HashCost::fast ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE;
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, password.data(), password.size(), ops, mem) != 0)
        throw std::runtime_error("password hashing ran out of memory");
    return out;
}

bool verifyNow(const std::string& hash, const std::string& password) {
    // A hash that would leave no room for the terminator is treated as a mismatch, not an error.
    if (hash.empty() || hash.size() >= crypto_pwhash_STRBYTES) return false;
    // copy() adds no terminator; the zero fill supplies it.
    char str[crypto_pwhash_STRBYTES] = {};
    hash.copy(str, hash.size());
    return crypto_pwhash_str_verify(str, password.data(), password.size()) == 0;
}

}  // namespace

std::string hashPassword(const std::string& password, HashCost cost) {
    ensureSodium();
    return HashPool::shared().run([&] { return hashNow(password, cost); });
}

bool verifyPassword(const std::string& hash, const std::string& password) {
    ensureSodium();
    return HashPool::shared().run([&] { return verifyNow(hash, password); });
}

void verifyAgainstDummy(const std::string& password, HashCost cost) {
    ensureSodium();
    // The jobs call hashNow directly. Going through hashPassword would make a pool thread wait for
    // the pool itself, and two such jobs could block both threads. The result of the check is
    // dropped.
    HashPool::shared().run([&] {
        // Made once per cost, on a hashing thread like any other hash.
        if (cost == HashCost::fast) {
            static const std::string fast = hashNow(randomToken(), HashCost::fast);
            return verifyNow(fast, password);
        }
        static const std::string interactive = hashNow(randomToken(), HashCost::interactive);
        return verifyNow(interactive, password);
    });
}

std::string randomToken() {
    ensureSodium();
    unsigned char bytes[32];
    randombytes_buf(bytes, sizeof bytes);
    // 32 bytes make 43 characters without padding; the encoded length also counts the terminator.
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

namespace {

// Part of the stored form: with another prefix, values sealed earlier would no longer be
// recognised by isSealed or open.
const std::string kSealedPrefix = "sbx1:";

[[noreturn]] void keyFileError(const std::string& path, const std::string& what) {
    throw std::runtime_error("secrets key file " + path + ": " + what);
}

// Reads exactly n bytes, or fewer at end of file.
size_t readFully(int fd, unsigned char* out, size_t n) {
    // A read error other than EINTR ends the loop just as end of file does, so callers must
    // compare the count with what they asked for.
    size_t got = 0;
    while (got < n) {
        const ssize_t r = ::read(fd, out + got, n - got);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) break;
        got += size_t(r);
    }
    return got;
}

// Fills key with crypto_secretbox_KEYBYTES bytes or throws. O_EXCL lets the first open succeed
// only when the file is new, so an existing key is never overwritten.
void loadOrCreateKey(const std::string& path, unsigned char* key) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
        randombytes_buf(key, crypto_secretbox_KEYBYTES);
        size_t written = 0;
        while (written < crypto_secretbox_KEYBYTES) {
            const ssize_t w = ::write(fd, key + written, crypto_secretbox_KEYBYTES - written);
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) break;
            written += size_t(w);
        }
        // The key counts as stored only once fsync succeeds. A partial file is removed, or the
        // next start would find it and reject it.
        const bool ok = written == crypto_secretbox_KEYBYTES && ::fsync(fd) == 0;
        ::close(fd);
        if (!ok) {
            ::unlink(path.c_str());
            keyFileError(path, "cannot be written");
        }
        return;
    }
    if (errno != EEXIST) keyFileError(path, std::strerror(errno));
    // O_NOFOLLOW refuses a symbolic link as the last part of the path.
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) keyFileError(path, std::strerror(errno));
    // Asked of the open descriptor, not the path, so the answer is about the very file that is
    // read below.
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        keyFileError(path, "is not a regular file");
    }
    // Only its owner may read it.
    if ((st.st_mode & 077) != 0) ::fchmod(fd, 0600);
    // One more read must meet end of file, so a file one byte too long fails just like one that is
    // too short.
    unsigned char extra = 0;
    const bool ok =
        readFully(fd, key, crypto_secretbox_KEYBYTES) == crypto_secretbox_KEYBYTES && readFully(fd, &extra, 1) == 0;
    ::close(fd);
    if (!ok) keyFileError(path, "does not hold a key");
}

}  // namespace

SecretBox::SecretBox(const std::string& keyFile) {
    ensureSodium();
    m_key = static_cast<unsigned char*>(sodium_malloc(crypto_secretbox_KEYBYTES));
    if (!m_key) throw std::runtime_error("out of memory for the secrets key");
    // The destructor does not run for an object whose constructor throws, so the key memory is
    // freed here.
    try {
        if (keyFile.empty()) randombytes_buf(m_key, crypto_secretbox_KEYBYTES);
        else loadOrCreateKey(keyFile, m_key);
    } catch (...) {
        sodium_free(m_key);
        throw;
    }
}

// sodium_free wipes the memory before releasing it.
SecretBox::~SecretBox() { sodium_free(m_key); }

bool SecretBox::isSealed(const std::string& text) { return text.rfind(kSealedPrefix, 0) == 0; }

// The box is nonce, authentication tag and ciphertext in one buffer. A 5-byte text gives 24 + 16 +
// 5 = 45 bytes, 60 base64 characters, 65 with the prefix.
std::string SecretBox::seal(const std::string& plain) const {
    std::string box(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + plain.size(), '\0');
    auto* nonce = reinterpret_cast<unsigned char*>(box.data());
    // A nonce must not repeat under one key. A fresh one also makes equal texts seal to different
    // results.
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES, reinterpret_cast<const unsigned char*>(plain.data()),
                          plain.size(), nonce, m_key);
    std::string out(sodium_base64_ENCODED_LEN(box.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(out.data(), out.size(), nonce, box.size(), sodium_base64_VARIANT_ORIGINAL);
    out.resize(std::strlen(out.c_str()));
    return kSealedPrefix + out;
}

std::optional<std::string> SecretBox::open(const std::string& sealed) const {
    if (!isSealed(sealed)) return std::nullopt;
    const std::string text = sealed.substr(kSealedPrefix.size());
    // Decoded base64 is shorter than its text, so this size is enough.
    std::string box(text.size(), '\0');
    size_t boxBytes = 0;
    // With no characters to ignore and no end pointer, anything that is not base64 fails the
    // decoding. The length check keeps the subtractions below from wrapping; a box of exactly
    // nonce and tag opens to an empty text.
    if (sodium_base642bin(reinterpret_cast<unsigned char*>(box.data()), box.size(), text.data(), text.size(), nullptr,
                          &boxBytes, nullptr, sodium_base64_VARIANT_ORIGINAL) != 0 ||
        boxBytes < crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES)
        return std::nullopt;
    const auto* nonce = reinterpret_cast<const unsigned char*>(box.data());
    const size_t cipherBytes = boxBytes - crypto_secretbox_NONCEBYTES;
    std::string plain(cipherBytes - crypto_secretbox_MACBYTES, '\0');
    // The tag is checked first, so a changed box or another key gives nothing, not garbled text.
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(plain.data()), nonce + crypto_secretbox_NONCEBYTES,
                                   cipherBytes, nonce, m_key) != 0)
        return std::nullopt;
    return plain;
}

}  // namespace devserver::crypto
