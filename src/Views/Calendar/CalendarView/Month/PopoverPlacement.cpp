#include "Views/Calendar/CalendarView/Month/PopoverPlacement.h"

#include <algorithm>

namespace popover {

Placement place(const Edges& anchor, const Edges& page, double width, double wanted, double gap, double margin) {
    // Centred on the button, pushed back inside the page; a page narrower than
    // the popover keeps its leading edge.
    const double centred = (anchor.left + anchor.right - width) / 2;
    const double x = std::max(page.left + margin, std::min(centred, page.right - margin - width));

    const double below = page.bottom - margin - (anchor.bottom + gap);
    const double above = anchor.top - gap - (page.top + margin);
    if (wanted <= below) return {true, wanted, x};
    if (wanted <= above) return {false, wanted, x};
    return below >= above ? Placement{true, std::max(below, 0.0), x} : Placement{false, std::max(above, 0.0), x};
}

}  // namespace popover
