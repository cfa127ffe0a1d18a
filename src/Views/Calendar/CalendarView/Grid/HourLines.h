#pragma once

// The hairlines under a day column, one on every hour, 1 point tall and the
// column's full width: one geometry node for all of them, where a rectangle
// item per hour cost 24 items a column. Given `lines` (the y of each), it draws
// those, as a day the clocks change on has its hours where they fall;
// otherwise one every `hourHeight` points, 24 of them.

#include <QColor>
#include <QQuickItem>
#include <QtQmlIntegration/qqmlintegration.h>

class HourLines : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double hourHeight READ hourHeight WRITE setHourHeight NOTIFY hourHeightChanged)
    Q_PROPERTY(QList<double> lines READ lines WRITE setLines NOTIFY linesChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)

public:
    static constexpr int hours = 24;
    static constexpr qreal lineHeight = 1;

    explicit HourLines(QQuickItem* parent = nullptr);

    double hourHeight() const { return m_hourHeight; }
    void setHourHeight(double hourHeight);
    const QList<double>& lines() const { return m_lines; }
    void setLines(const QList<double>& lines);
    QColor color() const { return m_color; }
    void setColor(const QColor& color);

signals:
    void hourHeightChanged();
    void linesChanged();
    void colorChanged();

protected:
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData*) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    double m_hourHeight = 0;
    QList<double> m_lines;
    QColor m_color = Qt::transparent;
};
