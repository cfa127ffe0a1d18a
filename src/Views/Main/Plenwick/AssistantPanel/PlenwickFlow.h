#pragma once

// The chips' wrapping layout (PlenwickFlow): children left to right at their
// implicit sizes, `spacing` apart, a child starting a new line when it would
// pass the right edge and the line already holds one; lines `spacing` apart,
// left-aligned, children top-aligned, none stretched or squeezed (a child wider
// than the flow sits alone on its line and sticks out). Its implicit size is
// what the lines take for its width (no width set: one line).

#include "Views/Main/ChildFlowItem.h"

#include <QtQmlIntegration/qqmlintegration.h>

class PlenwickFlow : public ChildFlowItem {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit PlenwickFlow(QQuickItem* parent = nullptr) : ChildFlowItem(6, parent) {}

protected:
    void layOut(const QList<QQuickItem*>& items, const QList<QSizeF>& sizes) override;
};
