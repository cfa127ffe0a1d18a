/*
 * Turns the state of the local store's writes into one sentence for the user, chosen by the system
 * error code.
 */
#include "Store/Errors/SaveProblem.h"

#include <cerrno>

using namespace Qt::StringLiterals;

std::optional<QString> saveProblemText(const Persistence::WriteHealth& health) {
    // The list of failing writes decides, not the error code, so a code left over from earlier
    // shows nothing.
    if (health.failing.isEmpty()) return std::nullopt;
    // Ends the messages except those for a full disk or quota, which speak of space instead.
    const QString kept = u" It keeps them and saves them as soon as it can."_s;
    switch (health.error) {
    case ENOSPC:
        return u"Plenwick can\u2019t save your changes: the disk is full. It keeps them and saves them as soon as there\u2019s space."_s;
    case EDQUOT:
        return u"Plenwick can\u2019t save your changes: your disk quota is used up. It keeps them and saves them as soon as there\u2019s space."_s;
    case EROFS: return u"Plenwick can\u2019t save your changes: the disk is read-only."_s + kept;
    case EACCES:
    case EPERM: return u"Plenwick can\u2019t save your changes: it may not write to its data folder."_s + kept;
    default: break;
    }
    return u"Plenwick can\u2019t save your changes ("_s + qt_error_string(health.error) + u")."_s + kept;
}
