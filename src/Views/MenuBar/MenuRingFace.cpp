/*
 * Paints a track circle and, over it, a clockwise arc with the same pen width. Each setter stores
 * a changed value, signals it and asks for a repaint; paint() reads the fields afresh, so the
 * order of property writes does not matter.
 */
#include "MenuRingFace.h"

#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>

MenuRingFace::MenuRingFace(QQuickItem* parent) : QQuickPaintedItem(parent) { setAntialiasing(true); }

void MenuRingFace::setProgress(double progress) {
    if (progress == m_progress) return;
    m_progress = progress;
    emit progressChanged();
    update();
}

void MenuRingFace::setLineWidth(double lineWidth) {
    if (lineWidth == m_lineWidth) return;
    m_lineWidth = lineWidth;
    emit lineWidthChanged();
    update();
}

void MenuRingFace::setTrackColor(const QColor& color) {
    if (color == m_trackColor) return;
    m_trackColor = color;
    emit trackColorChanged();
    update();
}

void MenuRingFace::setArcColor(const QColor& color) {
    if (color == m_arcColor) return;
    m_arcColor = color;
    emit arcColorChanged();
    update();
}

void MenuRingFace::paint(QPainter* painter) {
    const double size = std::min(width(), height());
    if (size <= 0 || m_lineWidth <= 0) return;
    // Half the stroke lies outside the path, so the radius gives up half a line width: a size of
    // 20 with a line of 2 gives r = 9, and the stroke's outer edge lands on 10.
    const double r = (size - m_lineWidth) / 2;
    if (r <= 0) return;
    const QRectF circle(width() / 2 - r, height() / 2 - r, 2 * r, 2 * r);
    painter->setRenderHint(QPainter::Antialiasing);
    QPen pen(m_trackColor, m_lineWidth, Qt::SolidLine, Qt::FlatCap);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    painter->drawEllipse(circle);
    // The property keeps its raw value; only the drawing is limited. A progress of 0.25 gives a
    // span of -1440, a quarter turn clockwise.
    const double p = std::clamp(m_progress, 0.0, 1.0);
    if (p <= 0.0005) return;
    pen.setColor(m_arcColor);
    painter->setPen(pen);
    // Angles in sixteenths of a degree, counter-clockwise from three o'clock.
    painter->drawArc(circle, 90 * 16, -int(std::lround(p * 360 * 16)));
}
