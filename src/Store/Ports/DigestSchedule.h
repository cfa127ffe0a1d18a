#pragma once

namespace ports {

// Starts the morning-brief and end-of-day schedule.
class DigestSchedule {
public:
    virtual ~DigestSchedule() = default;
    virtual void start() = 0;
};

}  // namespace ports
