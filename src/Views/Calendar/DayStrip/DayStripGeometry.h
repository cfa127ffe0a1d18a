#pragma once

// The geometry of a day strip: equal columns sharing the width the cover leaves,
// the first visible one at the left edge, scrolled by a fraction of a column.

namespace daystrip {

// max(width − cover, 1) ÷ visible.
double columnWidth(double width, double cover, double visible);
// The left edge of the child at `index`.
double childX(double minX, int index, double lead, double offset, double columnWidth);
// Whether any of the child at `index` lies in the strip's window of `visible` columns.
bool inWindow(int index, double lead, double offset, double visible);
// While `visible` animates it never reaches 0, so the column width stays finite.
double animatedVisible(double visible);

}  // namespace daystrip
