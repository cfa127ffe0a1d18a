#pragma once

// The chips' wrapping layout (PlenwickFlow): children left to right at their
// implicit sizes, `spacing` apart, a child starting a new line when it would
// pass the right edge and the line already holds one; lines `spacing` apart,
// left-aligned, children top-aligned, none stretched or squeezed (a child wider
// than the flow sits alone on its line and sticks out). Its implicit size is
// what the lines take for its width (no width set: one line).

#include "Views/Main/Plenwick/AssistantPanel/PlenwickFlowRules.h"

#include <QList>
#include <QMetaObject>
#include <QHash>
#include <QQuickItem>
#include <QRectF>
#include <QSizeF>
#include <QtQmlIntegration/qqmlintegration.h>

class PlenwickFlow : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double spacing READ spacing WRITE setSpacing NOTIFY spacingChanged)

public:
    explicit PlenwickFlow(QQuickItem* parent = nullptr);

    double spacing() const { return m_spacing; }
    void setSpacing(double spacing);

signals:
    void spacingChanged();

protected:
    void updatePolish() override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    QList<QQuickItem*> children() const;

    double m_spacing = 6;
    QHash<QQuickItem*, QList<QMetaObject::Connection>> m_watched;
};
