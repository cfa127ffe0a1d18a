#pragma once

#include "Models/LinearRef.h"

#include <QCoroTask>
#include <QString>

namespace ports {

// Moves a Linear issue to a workflow state of a type ("completed", "canceled",
// "unstarted", "started") through the client of the issue's connection.
class LinearIssues {
public:
    virtual ~LinearIssues() = default;
    // Throws the Linear client's errors: no connection, a team without such a
    // state, an update Linear refused, network and token failures.
    virtual QCoro::Task<> setIssueState(LinearRef ref, QString stateType) = 0;
    // Moves the issue back to the open state of the team named `stateName` (the
    // one it had before it was completed); throws when the team has none.
    virtual QCoro::Task<> setIssueStateNamed(LinearRef ref, QString stateName) = 0;
};

}  // namespace ports
