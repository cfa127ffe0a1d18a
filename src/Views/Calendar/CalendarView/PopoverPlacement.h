#pragma once

// Where a popover opens beside its button inside the window: below when it
// fits, else above when it fits there, else on the roomier side, cut to the
// room there. Popovers live inside the window, so they never overlap their
// button to find room.

namespace popover {

struct Placement {
    bool below = true;
    // The height the popover may take.
    double height = 0;
    bool operator==(const Placement&) const = default;
};

// anchorTop and anchorBottom: the button's edges in window coordinates;
// `wanted`: the popover's natural height; `gap` between button and popover,
// `margin` kept from the window's edges.
Placement place(double anchorTop, double anchorBottom, double windowHeight, double wanted, double gap = 6,
                double margin = 8);

}  // namespace popover
