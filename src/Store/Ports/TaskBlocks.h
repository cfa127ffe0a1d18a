#pragma once

#include <QSet>
#include <QString>

namespace ports {

// The task time blocks kept on the calendars.
class TaskBlocks {
public:
    virtual ~TaskBlocks() = default;
    virtual void reconcileTaskBlocksSoon() = 0;
    // A block is being written right now.
    virtual bool isWritingBlocks() const = 0;
    // "<calendar key>|<event id>" of the blocks of removed tasks not yet gone
    // from their calendars; publishing hides them as it hides live blocks.
    virtual QSet<QString> blocksBeingDeleted() const { return {}; }
    // The last pass failed to write a block: the refresh timer asks for another.
    virtual bool blockRetryNeeded() const { return false; }
};

}  // namespace ports
