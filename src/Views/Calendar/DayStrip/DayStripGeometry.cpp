/*
 * Works in column units: a child's place is index − lead − offset, which childX() scales by the
 * column width.
 */
#include "DayStripGeometry.h"

#include <algorithm>

namespace daystrip {

double columnWidth(double width, double cover, double visible) { return std::max(width - cover, 1.0) / visible; }

double childX(double minX, int index, double lead, double offset, double columnWidth) {
    return minX + columnWidth * (index - lead - offset);
}

bool inWindow(int index, double lead, double offset, double visible) {
    const double left = index - lead - offset;
    // Touching an edge is not enough: with lead 2 and offset 0, child 1 ends at 0 and is out.
    return left < visible && left + 1 > 0;
}

double animatedVisible(double visible) { return visible <= 0.01 ? 0.01 : visible; }

}  // namespace daystrip
