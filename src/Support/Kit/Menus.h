#pragma once

// Where the kit's tool tip goes beside the control it explains, and the kit's
// menu look for the menus drawn by widgets (the tray's).

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

namespace kit::Menus {

// The least room between a tip and the window's edges, and between a tip and
// its control.
inline constexpr double kToolTipMargin = 8;
inline constexpr double kToolTipGap = 6;

// The top-left corner of a `tip` explaining the control at `anchor` (both in
// the window's coordinates) in a window of `window`: centred under the
// control, else over it where there is no room under it, so it never covers
// the controls on the control's row; pulled inside the window's margins
// sideways. Where it fits on neither side it goes on the side with more room,
// as far from the control as the margin allows.
QPointF toolTipPosition(const QRectF& anchor, const QSizeF& tip, const QSizeF& window);

// A widget menu's style sheet in the kit's colours: the raised card with its
// line, rows in the ink, the hovered one on the hover fill, disabled ones in
// the faint ink, separators in the line colour.
QString styleSheet(bool dark);

}  // namespace kit::Menus
