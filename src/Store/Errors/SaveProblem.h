#pragma once

#include "Services/Sync/Persistence.h"

#include <QString>

#include <optional>

// What the window says while the local store cannot write: why, and that
// nothing is lost. Absent while every write reaches the disk.
std::optional<QString> saveProblemText(const Persistence::WriteHealth& health);
