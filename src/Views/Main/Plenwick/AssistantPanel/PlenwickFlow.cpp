/*
 * Measures the children without a width limit for the implicit width, then at the set width for
 * the implicit height, so narrowing the flow makes it taller but leaves its implicit width alone.
 */
#include "Views/Main/Plenwick/AssistantPanel/PlenwickFlow.h"

#include "Views/Main/Plenwick/AssistantPanel/PlenwickFlowRules.h"

void PlenwickFlow::layOut(const QList<QQuickItem*>& items, const QList<QSizeF>& sizes) {
    const QSizeF open = pw::flow::sizeThatFits(sizes, std::nullopt, spacing());
    setImplicitWidth(open.width());
    const bool sized = widthValid();
    const QSizeF fits = pw::flow::sizeThatFits(sizes, sized ? std::optional(width()) : std::nullopt, spacing());
    setImplicitHeight(fits.height());
    setFrames(items, pw::flow::place(sizes, QRectF(0, 0, sized ? width() : open.width(), fits.height()), spacing()));
}
