#pragma once

#include "Models/PlenwickTriage.h"

#include <QList>

namespace ports {

// What the menu-bar panel's strip reads from the assistant and asks of it: the
// items that need the user, in the assistant's order, and whether it can draft
// a recap now (its availability is "on" and no turn is being sent).
class AssistantTriage {
public:
    virtual ~AssistantTriage() = default;
    virtual QList<PlenwickTriageItem> needsYou() const = 0;
    virtual bool canDraft() const = 0;
    // Hides the item until it changes ("Skip for now").
    virtual void dismiss(const PlenwickTriageItem& item) = 0;
    // Never brings the item up again.
    virtual void ignore(const PlenwickTriageItem& item) = 0;
};

}  // namespace ports
