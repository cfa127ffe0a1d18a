#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

namespace devserver {

// Slows password guessing down without ever locking an owner out for long.
//
// Every sign-in attempt is counted as a failure before its password is checked
// (so a burst of attempts sent at once is counted in full), and forgiven once
// the password proves right. After a few failures the next attempt must wait,
// twice as long after each further failure, up to a cap:
//   - per address: 3 attempts free, then 1 s, 2 s, 4 s … up to 15 minutes;
//   - per client (the peer's address), across all addresses: 10 free, then the same.
// A device that has signed in to the account before is counted apart, per address
// and device, and not against its client: someone guessing at an address does not
// slow its owner's own devices down. Counts are forgotten after an hour without a failure.
class LoginThrottle {
public:
    struct Attempt {
        std::string address;
        std::string client;
        // The "deviceId" of the request, when that device has signed in to this address before.
        std::string knownDevice;
    };

    // 0 when the attempt may go ahead (it is now counted as a failure), otherwise
    // the milliseconds to wait (and nothing was counted). `nowMs`: the server's clock.
    std::int64_t begin(const Attempt& a, std::int64_t nowMs);
    // The password was right: the address's failures are forgotten and the
    // client's count gets this attempt back.
    void succeeded(const Attempt& a);
    // The attempt was never checked (the server was too busy): it does not count.
    void refund(const Attempt& a);
    // A new password was set for the address.
    void forgetAddress(const std::string& address);
    void clear();

    static constexpr int kFreePerAddress = 3;
    static constexpr int kFreePerClient = 10;
    static constexpr std::int64_t kMaxWaitMs = 15 * 60 * 1000;
    static constexpr std::int64_t kForgetAfterMs = 60 * 60 * 1000;

private:
    struct Counter {
        int failures = 0;
        std::int64_t last = 0;
    };
    using Counters = std::unordered_map<std::string, Counter>;

    static std::int64_t waitFor(const Counters& counters, const std::string& key, int free, std::int64_t now);
    static void count(Counters& counters, const std::string& key, std::int64_t now);
    static void uncount(Counters& counters, const std::string& key);
    static void prune(Counters& counters, std::int64_t now);
    std::string addressKey(const Attempt& a) const;

    std::mutex m_mutex;
    Counters m_addresses;
    Counters m_clients;
};

// Sign-ups per client, apart from sign-ins: one at a time (each holds a password
// hash), and a burst of kBurst, then one every kEveryMs. A flood of sign-ups so
// takes one place in the hashing queue at most, and the owner's sign-ins the rest.
class SignupLimit {
public:
    // 0 when the sign-up may go ahead (it now holds its client's turn until
    // end()), otherwise the milliseconds to wait. `nowMs`: the server's clock.
    std::int64_t begin(const std::string& client, std::int64_t nowMs);
    // The sign-up is over: the client's turn is free. `counted` false: it was
    // never checked (the server was too busy) and does not use up the rate.
    void end(const std::string& client, bool counted);
    void clear();

    static constexpr double kBurst = 10;
    static constexpr std::int64_t kEveryMs = 6000;
    // What a client waits while one of its sign-ups runs.
    static constexpr std::int64_t kBusyWaitMs = 1000;

private:
    struct Bucket {
        double tokens = kBurst;
        std::int64_t last = 0;
        bool running = false;
    };

    std::mutex m_mutex;
    std::unordered_map<std::string, Bucket> m_clients;
};

}  // namespace devserver
