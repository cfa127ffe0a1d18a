#pragma once

// A rounded rectangle's outline drawn inside its edge, solid or dashed 4 on,
// 3 off, over an optional fill, painted with antialiasing into the item's own
// texture. A shape would need a multisampled layer of its own to be smooth:
// each such layer costs a render pass with its own pipelines, and inside a day
// column's texture (a drag's placeholder, a declined event) it redrew the
// column several frames running.

#include <QColor>
#include <QPainterPath>
#include <QQuickPaintedItem>
#include <QtQmlIntegration/qqmlintegration.h>

class DashedOutline : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY radiusChanged)
    Q_PROPERTY(QColor strokeColor READ strokeColor WRITE setStrokeColor NOTIFY strokeColorChanged)
    Q_PROPERTY(qreal strokeWidth READ strokeWidth WRITE setStrokeWidth NOTIFY strokeWidthChanged)
    Q_PROPERTY(bool dashed READ dashed WRITE setDashed NOTIFY dashedChanged)
    // Inside the outline only (the painted item's own fill colour would fill
    // the whole box, corners included).
    Q_PROPERTY(QColor fillColor READ insideColor WRITE setInsideColor NOTIFY insideColorChanged)

public:
    explicit DashedOutline(QQuickItem* parent = nullptr);

    qreal radius() const { return m_radius; }
    void setRadius(qreal radius);
    QColor strokeColor() const { return m_strokeColor; }
    void setStrokeColor(const QColor& color);
    qreal strokeWidth() const { return m_strokeWidth; }
    void setStrokeWidth(qreal width);
    bool dashed() const { return m_dashed; }
    void setDashed(bool dashed);
    QColor insideColor() const { return m_insideColor; }
    void setInsideColor(const QColor& color);

    // The outline's path for a `size` box: the stroke's centre line, half the
    // stroke inside the edge, starting at the top edge's left end and going
    // clockwise (where the dashes start).
    static QPainterPath outline(QSizeF size, qreal radius, qreal strokeWidth);

    void paint(QPainter* painter) override;

signals:
    void radiusChanged();
    void strokeColorChanged();
    void strokeWidthChanged();
    void dashedChanged();
    void insideColorChanged();

private:
    qreal m_radius = 6;
    QColor m_strokeColor = Qt::black;
    qreal m_strokeWidth = 1;
    bool m_dashed = false;
    QColor m_insideColor = Qt::transparent;
};
