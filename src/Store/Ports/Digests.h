#pragma once

#include "Models/Notice.h"

namespace ports {

// The morning-brief and end-of-day schedule.
class Digests {
public:
    virtual ~Digests() = default;
    // Runs the schedule again (after a settings change or a sign-in or sign-out).
    virtual void refresh() = 0;
    // Today's notice of the kind (morning or eod), posted first when there is none.
    virtual Notice notice(Notice::Kind kind) = 0;
};

}  // namespace ports
