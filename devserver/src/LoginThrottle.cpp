/*
 * Keeps failure counts and token buckets in memory and answers each attempt with 0 or a wait in
 * milliseconds. A sign-in is counted by begin() before its outcome is known, then settled by
 * succeeded() or refund(); with neither call it stays a failure. A sign-up that begin() lets
 * through must be closed with end(), or its client stays busy. Each class guards its maps with its
 * own mutex, and the static helpers expect it to be held.
 */
#include "LoginThrottle.h"

#include <algorithm>

namespace devserver {

namespace {

constexpr size_t kPruneAbove = 4096;

}  // namespace

std::string LoginThrottle::addressKey(const Attempt& a) const {
    return a.knownDevice.empty() ? a.address : a.address + '\n' + a.knownDevice;
}

std::int64_t LoginThrottle::waitFor(const Counters& counters, const std::string& key, int free, std::int64_t now) {
    const auto it = counters.find(key);
    if (it == counters.end()) return 0;
    const Counter& c = it->second;
    if (now - c.last >= kForgetAfterMs || c.failures < free) return 0;
    // With 3 free, the 3rd failure gives 0 doublings (1 s) and the 5th gives 2 (4 s); the 13th
    // would give 1024 s and is cut to 900 s. The limit of 20 keeps the shift within range however
    // high the count goes.
    const int doublings = std::min(c.failures - free, 20);
    const std::int64_t delay = std::min<std::int64_t>(std::int64_t(1000) << doublings, kMaxWaitMs);
    return std::max<std::int64_t>(0, c.last + delay - now);
}

void LoginThrottle::count(Counters& counters, const std::string& key, std::int64_t now) {
    if (counters.size() > kPruneAbove) prune(counters, now);
    Counter& c = counters[key];
    if (now - c.last >= kForgetAfterMs) c.failures = 0;
    ++c.failures;
    c.last = now;
}

void LoginThrottle::uncount(Counters& counters, const std::string& key) {
    const auto it = counters.find(key);
    if (it != counters.end() && it->second.failures > 0) --it->second.failures;
}

void LoginThrottle::prune(Counters& counters, std::int64_t now) {
    std::erase_if(counters, [now](const auto& entry) { return now - entry.second.last >= kForgetAfterMs; });
}

std::int64_t LoginThrottle::begin(const Attempt& a, std::int64_t now) {
    std::lock_guard lock(m_mutex);
    const std::string address = addressKey(a);
    std::int64_t wait = waitFor(m_addresses, address, kFreePerAddress, now);
    // Both waits are worked out before anything is counted, so a refused attempt changes neither
    // count.
    if (a.knownDevice.empty()) wait = std::max(wait, waitFor(m_clients, a.client, kFreePerClient, now));
    if (wait > 0) return wait;
    count(m_addresses, address, now);
    if (a.knownDevice.empty()) count(m_clients, a.client, now);
    return 0;
}

void LoginThrottle::succeeded(const Attempt& a) {
    std::lock_guard lock(m_mutex);
    m_addresses.erase(addressKey(a));
    // Only this attempt is given back: one success must not wipe the client's failures at other
    // addresses.
    if (a.knownDevice.empty()) uncount(m_clients, a.client);
}

void LoginThrottle::refund(const Attempt& a) {
    std::lock_guard lock(m_mutex);
    uncount(m_addresses, addressKey(a));
    if (a.knownDevice.empty()) uncount(m_clients, a.client);
}

void LoginThrottle::forgetAddress(const std::string& address) {
    std::lock_guard lock(m_mutex);
    std::erase_if(m_addresses, [&](const auto& entry) {
        // The newline in the prefix keeps "ann" from also matching "anna".
        return entry.first == address || entry.first.rfind(address + '\n', 0) == 0;
    });
}

void LoginThrottle::clear() {
    std::lock_guard lock(m_mutex);
    m_addresses.clear();
    m_clients.clear();
}

std::int64_t SignupLimit::begin(const std::string& client, std::int64_t now) {
    std::lock_guard lock(m_mutex);
    if (m_clients.size() > kPruneAbove)
        std::erase_if(m_clients, [now](const auto& entry) {
            const Bucket& b = entry.second;
            // A bucket that is idle and full again equals a new one, so dropping it loses nothing.
            return !b.running && b.tokens + double(now - b.last) / double(kEveryMs) >= kBurst;
        });
    const auto [it, added] = m_clients.try_emplace(client);
    Bucket& b = it->second;
    if (added) b.last = now;
    b.tokens = std::min(kBurst, b.tokens + double(std::max<std::int64_t>(0, now - b.last)) / double(kEveryMs));
    b.last = now;
    if (b.running) return kBusyWaitMs;
    // With 0.25 tokens the wait is 0.75 * 6000 = 4500 ms. At least 1 is returned, since 0 would
    // mean go ahead.
    if (b.tokens < 1) return std::max<std::int64_t>(1, std::int64_t((1 - b.tokens) * double(kEveryMs)));
    b.tokens -= 1;
    b.running = true;
    return 0;
}

void SignupLimit::end(const std::string& client, bool counted) {
    std::lock_guard lock(m_mutex);
    const auto it = m_clients.find(client);
    if (it == m_clients.end()) return;
    it->second.running = false;
    if (!counted) it->second.tokens = std::min(kBurst, it->second.tokens + 1);
}

void SignupLimit::clear() {
    std::lock_guard lock(m_mutex);
    m_clients.clear();
}

}  // namespace devserver
