/*
 * Paints a rounded outline with an optional fill into the item's texture. Each setter ignores an
 * unchanged value; otherwise it stores the new one, notifies bindings and schedules a repaint.
 * Painting rebuilds the path from the current size, radius and stroke width, and uses it for both
 * fill and stroke.
 */
#include "DashedOutline.h"

#include <QPainter>
#include <QPen>

#include <algorithm>

DashedOutline::DashedOutline(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAntialiasing(true);
    setOpaquePainting(false);
}

void DashedOutline::setRadius(qreal radius) {
    if (qFuzzyCompare(m_radius, radius)) return;
    m_radius = radius;
    emit radiusChanged();
    update();
}

void DashedOutline::setStrokeColor(const QColor& color) {
    if (m_strokeColor == color) return;
    m_strokeColor = color;
    emit strokeColorChanged();
    update();
}

void DashedOutline::setStrokeWidth(qreal width) {
    if (qFuzzyCompare(m_strokeWidth, width)) return;
    m_strokeWidth = width;
    emit strokeWidthChanged();
    update();
}

void DashedOutline::setDashed(bool dashed) {
    if (m_dashed == dashed) return;
    m_dashed = dashed;
    emit dashedChanged();
    update();
}

void DashedOutline::setInsideColor(const QColor& color) {
    if (m_insideColor == color) return;
    m_insideColor = color;
    emit insideColorChanged();
    update();
}

QPainterPath DashedOutline::outline(QSizeF size, qreal radius, qreal strokeWidth) {
    const qreal w = size.width();
    const qreal h = size.height();
    const qreal inset = strokeWidth / 2;
    // The radius shrinks by the inset so the stroke's outer edge keeps the requested curve, and is
    // capped so opposite corners never overlap: a 100 by 40 box with radius 6 and stroke 1 gives
    // inset 0.5 and r = min(5.5, 49.5, 19.5) = 5.5.
    const qreal r = std::max<qreal>(0, std::min({radius - inset, w / 2 - inset, h / 2 - inset}));
    const qreal d = 2 * r;
    QPainterPath path;
    path.moveTo(inset + r, inset);
    path.lineTo(w - inset - r, inset);
    // Qt counts angles counterclockwise from three o'clock, so a sweep of -90 turns clockwise.
    path.arcTo(QRectF(w - inset - d, inset, d, d), 90, -90);
    path.lineTo(w - inset, h - inset - r);
    path.arcTo(QRectF(w - inset - d, h - inset - d, d, d), 0, -90);
    path.lineTo(inset + r, h - inset);
    path.arcTo(QRectF(inset, h - inset - d, d, d), 270, -90);
    path.lineTo(inset, inset + r);
    path.arcTo(QRectF(inset, inset, d, d), 180, -90);
    return path;
}

void DashedOutline::paint(QPainter* painter) {
    if (width() <= 0 || height() <= 0) return;
    const QPainterPath path = outline(size(), m_radius, m_strokeWidth);
    painter->setRenderHint(QPainter::Antialiasing, true);
    if (m_insideColor.alpha() > 0) painter->fillPath(path, m_insideColor);
    // Leaving on a zero width also keeps the dash lengths below from dividing by zero.
    if (m_strokeWidth <= 0 || m_strokeColor.alpha() == 0) return;
    // The caps and joins a shape's path strokes with by default.
    QPen pen(m_strokeColor, m_strokeWidth, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    // Dash lengths are in stroke widths.
    if (m_dashed) pen.setDashPattern({4 / m_strokeWidth, 3 / m_strokeWidth});
    painter->strokePath(path, pen);
}
