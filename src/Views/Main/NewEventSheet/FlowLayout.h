#pragma once

// Chips left to right, wrapping onto further lines `spacing` apart (FlowMetrics):
// each child at its implicit size, except that a chip wider than the layout is
// narrowed to it. Its width is the line width (400 when nobody sets one); its
// implicit height is what the lines take. Hidden children and repeaters take no place.

#include "Views/Main/ChildFlowItem.h"

#include <QtQmlIntegration/qqmlintegration.h>

class FlowLayout : public ChildFlowItem {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit FlowLayout(QQuickItem* parent = nullptr);

protected:
    void layOut(const QList<QQuickItem*>& items, const QList<QSizeF>& sizes) override;
};
