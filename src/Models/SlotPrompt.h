#pragma once

#include <QDateTime>
#include <QUuid>

#include <optional>

// The one open prompt to create an item at a slot of the time grid.
struct SlotPrompt {
    QDateTime day;
    QDateTime start;
    qint64 duration = 0;         // minutes
    std::optional<QUuid> taskID;  // the task being scheduled; absent for a new item
    bool docked = false;          // shown docked in the New tray instead of beside the slot

    bool operator==(const SlotPrompt&) const = default;
};
