#pragma once

// The overlap band's hatch: thin lines rising at 45° every 4 points across the
// item, cut at its edges, in `color`. One line node with a flat colour, so the
// band needs neither a shape nor a clip.

#include <QColor>
#include <QQuickItem>
#include <QtQmlIntegration/qqmlintegration.h>

class MenuHatch : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)

public:
    explicit MenuHatch(QQuickItem* parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor& color);

    // The hatch's lines for a `size` item, each cut to the item's rectangle.
    static QList<QLineF> lines(const QSizeF& size);

signals:
    void colorChanged();

protected:
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData*) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    QColor m_color = Qt::black;
    bool m_geometryDirty = true;
};
