#pragma once

// Where a scrolling list moves so that the control the keyboard has just
// reached shows: by the least distance that brings the control, with a margin
// around it, inside the visible part; a control taller than the view shows its
// start. Lengths along one axis, in points, in the list's content coordinates.

namespace kit::focusinview {

struct View {
    double offset = 0;     // the content's offset at the view's start (contentY)
    double length = 0;     // the visible length (height)
    double minOffset = 0;  // the offsets the list can take
    double maxOffset = 0;
};

// The offset that shows [start, start + length] with `margin` around it.
double offsetShowing(const View& view, double start, double length, double margin);

}  // namespace kit::focusinview
