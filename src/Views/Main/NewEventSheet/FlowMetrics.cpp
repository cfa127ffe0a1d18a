/*
 * Breaks the sizes into lines twice, once for the total height and once for the frames; both loops
 * follow the same break rule, so a change to one must be made in the other.
 */
#include "Views/Main/NewEventSheet/FlowMetrics.h"

#include <algorithm>

namespace flow {

QSizeF measure(const QList<QSizeF>& childSizes, std::optional<double> proposedWidth, double spacing) {
    const double lineWidth = proposedWidth.value_or(kOpenWidth);
    double x = 0;
    double y = 0;
    double h = 0;
    for (const QSizeF& size : childSizes) {
        // At width 400 and spacing 8, chips 200, 150 and 100 wide would start at 0, 208 and 366;
        // 366 + 100 passes 400, so the third opens a new line.
        if (x + size.width() > lineWidth && x > 0) {
            y += h + spacing;
            x = 0;
            h = 0;
        }
        x += size.width() + spacing;
        h = std::max(h, size.height());
    }
    return {lineWidth, y + h};
}

QList<QRectF> place(const QList<QSizeF>& childSizes, const QRectF& bounds, double spacing) {
    QList<QRectF> frames;
    frames.reserve(childSizes.size());
    double x = bounds.left();
    double y = bounds.top();
    double h = 0;
    for (const QSizeF& size : childSizes) {
        if (x + size.width() > bounds.right() && x > bounds.left()) {
            x = bounds.left();
            y += h + spacing;
            h = 0;
        }
        frames.append(QRectF(x, y, std::min(bounds.width(), size.width()), size.height()));
        x += size.width() + spacing;
        h = std::max(h, size.height());
    }
    return frames;
}

}  // namespace flow
