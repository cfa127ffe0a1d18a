#pragma once

// Chips left to right, wrapping onto further lines `spacing` apart (FlowMetrics):
// each child at its implicit size, except that a chip wider than the layout is
// narrowed to it. Its width is the line width (400 when nobody sets one); its
// implicit height is what the lines take. Hidden children and repeaters take no place.

#include <QHash>
#include <QList>
#include <QMetaObject>
#include <QQuickItem>
#include <QtQmlIntegration/qqmlintegration.h>

class FlowLayout : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double spacing READ spacing WRITE setSpacing NOTIFY spacingChanged)

public:
    explicit FlowLayout(QQuickItem* parent = nullptr);

    double spacing() const { return m_spacing; }
    void setSpacing(double spacing);

signals:
    void spacingChanged();

protected:
    void updatePolish() override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    void watch(QQuickItem* child);
    QList<QQuickItem*> chips() const;

    double m_spacing = 8;
    QHash<QQuickItem*, QList<QMetaObject::Connection>> m_watched;
};
