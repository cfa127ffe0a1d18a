#pragma once

// The hero's countdown ring as one painted item: a full track circle and an arc
// from twelve o'clock running clockwise to `progress`, each `lineWidth` wide and
// centred on the circle inside the item's square. Painted in C++, so the panel
// makes no canvas and runs no script to draw it.

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQmlIntegration/qqmlintegration.h>

class MenuRingFace : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double progress READ progress WRITE setProgress NOTIFY progressChanged)
    Q_PROPERTY(double lineWidth READ lineWidth WRITE setLineWidth NOTIFY lineWidthChanged)
    Q_PROPERTY(QColor trackColor READ trackColor WRITE setTrackColor NOTIFY trackColorChanged)
    Q_PROPERTY(QColor arcColor READ arcColor WRITE setArcColor NOTIFY arcColorChanged)

public:
    explicit MenuRingFace(QQuickItem* parent = nullptr);

    double progress() const { return m_progress; }
    void setProgress(double progress);
    double lineWidth() const { return m_lineWidth; }
    void setLineWidth(double lineWidth);
    QColor trackColor() const { return m_trackColor; }
    void setTrackColor(const QColor& color);
    QColor arcColor() const { return m_arcColor; }
    void setArcColor(const QColor& color);

    void paint(QPainter* painter) override;

signals:
    void progressChanged();
    void lineWidthChanged();
    void trackColorChanged();
    void arcColorChanged();

private:
    double m_progress = 0;
    double m_lineWidth = 2;
    QColor m_trackColor = Qt::transparent;
    QColor m_arcColor = Qt::transparent;
};
