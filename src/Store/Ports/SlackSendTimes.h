#pragma once

#include "Models/PlenwickAction.h"

#include <QDateTime>
#include <QMetaObject>

#include <functional>
#include <optional>

class QObject;

namespace ports {

// When a Slack reply the assistant proposes goes out: the user's edit of the
// proposal, else the payload's time; for a reply already sent, the time it was
// scheduled for. None means at once.
class SlackSendTimes {
public:
    virtual ~SlackSendTimes() = default;
    virtual std::optional<QDateTime> slackSendAt(const PlenwickAction& action) const = 0;
    // Records the user's choice (none: send at once) as an edit of the proposal.
    virtual void setSlackSendAt(const PlenwickAction& action, const std::optional<QDateTime>& at) = 0;
    // Calls `changed` (in `context`'s thread) after every change of the edits,
    // until the connection is broken or `context` is destroyed.
    virtual QMetaObject::Connection watchSlackSendTimes(QObject* context, std::function<void()> changed) = 0;
};

}  // namespace ports
