#pragma once

// The rules of FlowLayout: chips left to right, wrapping onto further lines.
// A chip that would pass the line's end starts a new line unless it is the
// line's first, which stays however wide it is.

#include <QList>
#include <QRectF>
#include <QSizeF>

#include <optional>

namespace flow {

// The line width when the width is left open.
constexpr double kOpenWidth = 400;

// The size for a proposed width (open: 400): that width by the lines' heights
// with `spacing` between lines. The proposed height plays no part.
QSizeF measure(const QList<QSizeF>& childSizes, std::optional<double> proposedWidth, double spacing);

// Each child's frame in `bounds`, in order: at its ideal size, but never wider
// than the bounds.
QList<QRectF> place(const QList<QSizeF>& childSizes, const QRectF& bounds, double spacing);

}  // namespace flow
