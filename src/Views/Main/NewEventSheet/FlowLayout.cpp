#include "Views/Main/NewEventSheet/FlowLayout.h"

#include "Views/Main/NewEventSheet/FlowMetrics.h"

FlowLayout::FlowLayout(QQuickItem* parent) : ChildFlowItem(8, parent) {
    // Without a width of its own it lays out lines of the open width.
    setImplicitWidth(flow::kOpenWidth);
}

void FlowLayout::layOut(const QList<QQuickItem*>& items, const QList<QSizeF>& sizes) {
    setImplicitHeight(flow::measure(sizes, width(), spacing()).height());
    setFrames(items, flow::place(sizes, QRectF(0, 0, width(), height()), spacing()));
}
