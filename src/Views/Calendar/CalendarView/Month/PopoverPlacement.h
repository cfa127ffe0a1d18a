#pragma once

// Where a popover opens beside its button inside the page it belongs to (the
// calendar below its toolbar): below when it fits, else above when it fits
// there, else on the roomier side, cut to the room there; across, centred on
// the button but kept inside the page. Popovers never overlap their button to
// find room. beside() places one next to a block instead.

namespace popover {

// Edges in window coordinates.
struct Edges {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
};

struct Placement {
    bool below = true;
    // The height the popover may take.
    double height = 0;
    // Its left edge, in window coordinates.
    double x = 0;
    bool operator==(const Placement&) const = default;
};

// `anchor`: the button; `page`: what the popover stays inside; `width` and
// `wanted`: the popover's width and natural height; `gap` between button and
// popover, `margin` kept from the page's edges.
Placement place(const Edges& anchor, const Edges& page, double width, double wanted, double gap = 6, double margin = 8);

// A popover beside its anchor (a block on the grid) rather than below it:
// after its trailing edge when it fits there, else before its leading edge;
// its top level with the anchor's, moved up to keep its foot inside the page
// but never above the page's top. With room on neither side, below or above
// the anchor as place() puts it, kept inside the page.
struct Beside {
    enum class Side { trailing, leading, below, above };
    double x = 0;
    double y = 0;
    Side side = Side::trailing;
    bool operator==(const Beside&) const = default;
};
Beside beside(const Edges& anchor, const Edges& page, double width, double height, double gap = 8, double margin = 8);

}  // namespace popover
