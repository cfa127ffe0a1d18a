/*
 * Names the kind by elimination: neither Move nor EventEdits leaves only Cancel.
 */
#include "Store/Events/PendingEventChange.h"

using namespace Qt::StringLiterals;

QString PendingEventChange::kindName() const {
    if (std::holds_alternative<Move>(kind)) return u"move"_s;
    if (std::holds_alternative<EventEdits>(kind)) return u"edit"_s;
    return u"cancel"_s;
}
