#pragma once

// The line breaking of PlenwickFlow: children at their ideal sizes, left to
// right, a new line when a child would pass the right edge and the line
// already holds one; both halves break lines by the same rule.

#include <QList>
#include <QRectF>
#include <QSizeF>

#include <optional>

namespace pw::flow {

// The size the flow asks for at a proposed width (none: unlimited).
QSizeF sizeThatFits(const QList<QSizeF>& children, std::optional<double> width, double spacing);
// Each child's frame inside `bounds`, at its own size.
QList<QRectF> place(const QList<QSizeF>& children, const QRectF& bounds, double spacing);

}  // namespace pw::flow
