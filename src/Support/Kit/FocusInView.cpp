/*
 * Picks the scroll offset that reveals a control, then limits it to what the list can reach.
 */
#include "Support/Kit/FocusInView.h"

#include <algorithm>

namespace kit::focusinview {

double offsetShowing(const View& view, double start, double length, double margin) {
    double offset = view.offset;
    const double end = start + length;
    // With offset 100, length 200 and margin 10, a control at 290 to 320 gives 320 + 10 - 200 =
    // 130.
    if (length + 2 * margin >= view.length || start - margin < view.offset) offset = start - margin;
    else if (end + margin > view.offset + view.length) offset = end + margin - view.length;
    // A list shorter than its view cannot move.
    const double top = std::max(view.minOffset, view.maxOffset);
    return std::clamp(offset, view.minOffset, top);
}

}  // namespace kit::focusinview
