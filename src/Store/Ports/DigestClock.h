#pragma once

namespace ports {

// The morning-brief and end-of-day schedule's check; safe to call every minute.
class DigestClock {
public:
    virtual ~DigestClock() = default;
    virtual void tick() = 0;
};

}  // namespace ports
