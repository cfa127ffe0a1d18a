/*
 * Draws a column's hour lines as coloured triangles in one scene graph node. Each setter stores
 * its value, signals and asks for an update; updatePaintNode then rebuilds the vertices from the
 * stored values.
 */
#include "HourLines.h"

#include <QSGGeometryNode>
#include <QSGVertexColorMaterial>

namespace {
// Premultiplied bytes, rounded as a plain rectangle's vertices are, so the lines
// blend to the very same pixels.
QSGGeometry::ColoredPoint2D vertex(qreal x, qreal y, const QColor& c) {
    // Red at alpha 51 of 255 becomes the bytes 51, 0, 0, 51.
    float r, g, b, a;
    c.getRgbF(&r, &g, &b, &a);
    QSGGeometry::ColoredPoint2D v;
    v.set(float(x), float(y), uchar(qRound(r * a * 255)), uchar(qRound(g * a * 255)), uchar(qRound(b * a * 255)),
          uchar(qRound(a * 255)));
    return v;
}
}  // namespace

// Without this flag the scene graph would not call updatePaintNode.
HourLines::HourLines(QQuickItem* parent) : QQuickItem(parent) { setFlag(ItemHasContents, true); }

void HourLines::setHourHeight(double hourHeight) {
    if (qFuzzyCompare(m_hourHeight, hourHeight)) return;
    m_hourHeight = hourHeight;
    emit hourHeightChanged();
    update();
}

void HourLines::setLines(const QList<double>& lines) {
    if (m_lines == lines) return;
    m_lines = lines;
    emit linesChanged();
    update();
}

void HourLines::setColor(const QColor& color) {
    if (m_color == color) return;
    m_color = color;
    emit colorChanged();
    update();
}

void HourLines::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // Height is left out because the lines' positions do not depend on it.
    if (newGeometry.width() != oldGeometry.width()) update();
}

QSGNode* HourLines::updatePaintNode(QSGNode* old, UpdatePaintNodeData*) {
    // Returning null after deleting the old node leaves nothing to draw; the next visible update
    // starts with a fresh node.
    if (width() <= 0 || m_color.alpha() == 0) {
        delete old;
        return nullptr;
    }
    QList<double> tops = m_lines;
    if (tops.isEmpty())
        for (int hour = 0; hour < hours; ++hour) tops.append(hour * m_hourHeight);
    auto* node = static_cast<QSGGeometryNode*>(old);
    // The node is reused, and its buffer is reallocated only when the number of lines changes. The
    // vertex pointer is therefore fetched afterwards.
    if (node && node->geometry()->vertexCount() != tops.size() * 6) node->geometry()->allocate(int(tops.size()) * 6);
    if (!node) {
        node = new QSGGeometryNode;
        auto* geometry = new QSGGeometry(QSGGeometry::defaultAttributes_ColoredPoint2D(), int(tops.size()) * 6);
        geometry->setDrawingMode(QSGGeometry::DrawTriangles);
        node->setGeometry(geometry);
        // The ownership flags make the node free its geometry and material, so deleting the node
        // is enough.
        node->setFlag(QSGNode::OwnsGeometry);
        node->setMaterial(new QSGVertexColorMaterial);
        node->setFlag(QSGNode::OwnsMaterial);
    }
    auto* v = node->geometry()->vertexDataAsColoredPoint2D();
    const qreal w = width();
    for (qsizetype hour = 0; hour < tops.size(); ++hour) {
        const qreal top = tops[hour];
        const qreal bottom = top + lineHeight;
        const auto tl = vertex(0, top, m_color), tr = vertex(w, top, m_color);
        const auto bl = vertex(0, bottom, m_color), br = vertex(w, bottom, m_color);
        QSGGeometry::ColoredPoint2D* q = v + hour * 6;
        // Two triangles per line that share the diagonal from bottom left to top right; 24 lines
        // take 144 vertices.
        q[0] = tl;
        q[1] = bl;
        q[2] = tr;
        q[3] = tr;
        q[4] = bl;
        q[5] = br;
    }
    // The vertices were written in place, so the renderer has to be told.
    node->markDirty(QSGNode::DirtyGeometry);
    return node;
}
