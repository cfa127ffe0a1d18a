#pragma once

// When the hub's recurring work last ran: a round began, the feed was pulled or
// asked for, the profile was read on activation, Slack was swept. Each stamp is
// taken on both of the store's clocks, the wall clock to show and elapsed time
// to measure ages by, so setting the wall clock stalls or hurries nothing.

#include "Support/AsyncClock.h"

#include <QDateTime>

#include <array>
#include <chrono>
#include <optional>

class RoundStamps {
public:
    enum class Of { round, feedAttempt, profileCheck, slackSweep };

    explicit RoundStamps(async::Clock& clock) : m_clock(clock) {}

    void stamp(Of of);
    // The wall-clock time of the stamp, or none.
    std::optional<QDateTime> at(Of of) const;
    // Time since the stamp; the longest possible when there is none.
    std::chrono::milliseconds age(Of of) const;

private:
    struct Stamp {
        QDateTime at;
        std::chrono::milliseconds elapsed{0};
    };

    async::Clock& m_clock;
    std::array<std::optional<Stamp>, 4> m_stamps;
};
