#pragma once

#include "Models/Notice.h"

namespace ports {

// Posting an in-app notice by the notices' own rules: one digest of a kind a
// day, and the cap on the list.
class NoticeBoard {
public:
    virtual ~NoticeBoard() = default;
    virtual void post(const Notice& notice) = 0;
};

}  // namespace ports
