#pragma once

// The task a QML value holds: a taskItem value as the views pass them.

#include "Models/TaskItem.h"

#include <QVariant>

#include <optional>

namespace tasks {

inline std::optional<TaskItem> taskValue(const QVariant& value) {
    if (value.metaType() == QMetaType::fromType<TaskItem>()) return value.value<TaskItem>();
    return std::nullopt;
}

}  // namespace tasks
