#include "Views/Calendar/CalendarToolbar/ToolbarDensity.h"

namespace toolbar {

Density density(const Widths& w, double width, bool summaryEmpty) {
    // The options button is optional: it counts only once it has a width.
    const bool hasOptions = w.options > 0;
    const double options = hasOptions ? w.options : 0;
    const double lead = w.title + 16 + w.stepper;
    const double gaps = 16 * ((hasOptions ? 1 : 0) + 2);
    const double summary = summaryEmpty ? 0 : w.summary + 16;
    if (lead + summary + gaps + w.segmented + options + w.newFull + 8 <= width) return Density::full;
    if (lead + gaps + w.segmented + options + w.newFull + 8 <= width) return Density::noSummary;
    if (lead + gaps + w.menu + options + w.newIcon + 8 <= width) return Density::compact;
    return Density::tight;
}

}  // namespace toolbar
