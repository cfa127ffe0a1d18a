#pragma once

namespace ports {

// The task time blocks kept on the calendars.
class TaskBlocks {
public:
    virtual ~TaskBlocks() = default;
    virtual void reconcileTaskBlocksSoon() = 0;
    // A block is being written right now.
    virtual bool isWritingBlocks() const = 0;
};

}  // namespace ports
