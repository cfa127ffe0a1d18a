#pragma once

#include "Models/SlotPrompt.h"
#include "Models/TaskItem.h"

#include <QSet>
#include <QString>
#include <QUuid>

#include <optional>

namespace ports {

// What the task and meeting operations read and change of the selection.
class TaskSelection {
public:
    virtual ~TaskSelection() = default;
    virtual std::optional<QUuid> selectedTaskID() const = 0;
    // Clears the task selection.
    virtual void clearTaskSelection() = 0;
    // Follow-up keys of the meetings whose follow-up offer was sent or dismissed.
    virtual QSet<QString> dismissedFollowUps() const = 0;
    virtual void setDismissedFollowUps(const QSet<QString>& keys) = 0;
};

}  // namespace ports
