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

Beside beside(const Edges& anchor, const Edges& page, double width, double height, double gap, double margin) {
    const auto inside = [&](double y) {
        return std::max(page.top + margin, std::min(y, page.bottom - margin - height));
    };
    const double after = anchor.right + gap;
    if (after + width <= page.right - margin) return {after, inside(anchor.top), Beside::Side::trailing};
    const double before = anchor.left - gap - width;
    if (before >= page.left + margin) return {before, inside(anchor.top), Beside::Side::leading};
    // No room on either side (a block as wide as the page): under or over it.
    const Placement p = place(anchor, page, width, height, gap, margin);
    if (p.below) return {p.x, inside(anchor.bottom + gap), Beside::Side::below};
    return {p.x, inside(anchor.top - gap - height), Beside::Side::above};
}

}  // namespace popover
