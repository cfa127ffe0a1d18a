/*
 * Passes each post straight on as a signal of one shared center, which is never deleted.
 */
#include "Support/NotificationCenter.h"

NotificationCenter& NotificationCenter::defaultCenter() {
    static NotificationCenter* const center = new NotificationCenter();  // kept for the process lifetime
    return *center;
}

void NotificationCenter::post(const QString& name, const QVariant& object) { emit posted(name, object); }
