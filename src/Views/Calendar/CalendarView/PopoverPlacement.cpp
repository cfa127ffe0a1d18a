/*
 * Compares the room left above and below a button to place a popover.
 */
#include "Views/Calendar/CalendarView/PopoverPlacement.h"

#include <algorithm>

namespace popover {

Placement place(double anchorTop, double anchorBottom, double windowHeight, double wanted, double gap, double margin) {
    // A button from 500 to 530 in a 600 window leaves 56 below, 486 above.
    const double below = windowHeight - margin - (anchorBottom + gap);
    const double above = anchorTop - gap - margin;
    if (wanted <= below) return {true, wanted};
    if (wanted <= above) return {false, wanted};
    return below >= above ? Placement{true, std::max(below, 0.0)} : Placement{false, std::max(above, 0.0)};
}

}  // namespace popover
