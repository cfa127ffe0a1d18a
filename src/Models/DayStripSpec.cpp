/*
 * Cuts the columns in view out of the full list; with 10 days, `lead` 8 and `visible` 3, clamping
 * leaves the last two.
 */
#include "Models/DayStripSpec.h"

#include <algorithm>

QList<QDateTime> DayStripSpec::visibleDays() const {
    const qsizetype count = days.size();
    const qsizetype from = std::clamp<qsizetype>(lead, 0, count);
    const qsizetype to = std::clamp<qsizetype>(from + visible + (offset > 0 ? 1 : 0), from, count);
    return days.mid(from, to - from);
}
