/*
 * Measures and places wrapped rows in two separate passes. Both must break lines by the same test,
 * or the frames would not match the measured height.
 */
#include "Views/Main/Plenwick/AssistantPanel/PlenwickFlowRules.h"

#include <algorithm>
#include <limits>

namespace pw::flow {

// Widths 50, 40 and 30, all 20 high, with spacing 6 and width 100: the first two take 96, the
// third would end at 132 and wraps, giving 96 by 46.
QSizeF sizeThatFits(const QList<QSizeF>& children, std::optional<double> width, double spacing) {
    const double available = width.value_or(std::numeric_limits<double>::infinity());
    double x = 0, y = 0, lineHeight = 0, widest = 0;
    for (const QSizeF& c : children) {
        if (x > 0 && x + c.width() > available) {
            y += lineHeight + spacing;
            x = 0;
            lineHeight = 0;
        }
        x += c.width() + spacing;
        lineHeight = std::max(lineHeight, c.height());
        widest = std::max(widest, x - spacing);
    }
    if (children.isEmpty()) return {0, 0};
    return {std::min(available, widest), y + lineHeight};
}

QList<QRectF> place(const QList<QSizeF>& children, const QRectF& bounds, double spacing) {
    QList<QRectF> out;
    out.reserve(children.size());
    double x = bounds.left(), y = bounds.top(), lineHeight = 0;
    for (const QSizeF& c : children) {
        // The first test keeps a child wider than the bounds from wrapping off an empty line.
        if (x > bounds.left() && x + c.width() > bounds.right()) {
            y += spacing + lineHeight;
            x = bounds.left();
            lineHeight = 0;
        }
        out.append(QRectF(QPointF(x, y), c));
        x += c.width() + spacing;
        lineHeight = std::max(lineHeight, c.height());
    }
    return out;
}

}  // namespace pw::flow
