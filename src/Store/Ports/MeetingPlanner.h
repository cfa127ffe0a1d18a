#pragma once

#include "Models/FindTimePlan.h"

#include <QCoroTask>
#include <QDateTime>
#include <QString>

#include <optional>

namespace ports {

// The server's meeting planner behind the find-time card: a plan for a request
// in the user's words, for the day the server picks or for `day`. Throws
// FindTimeNeedsInput when the server asks for more, else the client's error.
// Filled by the assistant's store with its client.
class MeetingPlanner {
public:
    virtual ~MeetingPlanner() = default;
    virtual QCoro::Task<FindTimePlan> findTime(QString text, std::optional<QDateTime> day) = 0;
};

}  // namespace ports
