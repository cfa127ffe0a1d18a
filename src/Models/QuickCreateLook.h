#pragma once

#include "Models/QuickCreateKind.h"

#include <QString>

// What the quick-create card has typed so far, and whether it makes a task or an event.
struct QuickCreateLook {
    QuickCreateKind kind = QuickCreateKind::event;
    QString title;

    bool operator==(const QuickCreateLook&) const = default;
};
