/*
 * Draws a hatch of thin diagonal lines clipped to the item's bounds, as one scene graph node. A
 * size change marks the geometry dirty and a colour change just asks for a repaint;
 * updatePaintNode then rebuilds the vertices or updates the material as needed.
 */
#include "Views/MenuBar/MenuHatch.h"

#include "Views/MenuBar/MenuBarRules.h"

#include <QSGFlatColorMaterial>
#include <QSGGeometryNode>

#include <algorithm>
#include <optional>

namespace {

// `line` cut to `box` (Liang–Barsky); none when it lies outside.
std::optional<QLineF> clipped(const QLineF& line, const QRectF& box) {
    const double dx = line.dx(), dy = line.dy();
    double t0 = 0, t1 = 1;
    const auto edge = [&](double p, double q) {
        // A line parallel to this edge has no crossing; it passes if it lies on the inner side.
        // This also keeps the division below from seeing zero.
        if (p == 0) return q >= 0;
        const double t = q / p;
        // A negative p means the line enters across this edge, which raises t0; a positive one
        // means it leaves, which lowers t1.
        if (p < 0) {
            if (t > t1) return false;
            t0 = std::max(t0, t);
        } else {
            if (t < t0) return false;
            t1 = std::min(t1, t);
        }
        return true;
    };
    // The edges narrow t0 and t1 in turn. A line left with no length, such as one touching a
    // corner, is dropped.
    if (!edge(-dx, line.x1() - box.left()) || !edge(dx, box.right() - line.x1()) || !edge(-dy, line.y1() - box.top()) ||
        !edge(dy, box.bottom() - line.y1()) || t1 <= t0)
        return std::nullopt;
    return QLineF(line.pointAt(t0), line.pointAt(t1));
}

}  // namespace

// Without this flag Qt Quick does not call updatePaintNode.
MenuHatch::MenuHatch(QQuickItem* parent) : QQuickItem(parent) { setFlag(ItemHasContents, true); }

void MenuHatch::setColor(const QColor& color) {
    if (color == m_color) return;
    m_color = color;
    emit colorChanged();
    update();
}

QList<QLineF> MenuHatch::lines(const QSizeF& size) {
    const QRectF box(QPointF(0, 0), size);
    QList<QLineF> out;
    if (box.isEmpty()) return out;
    for (const QLineF& line : menubar::hatch(box))
        if (const auto cut = clipped(line, box)) out << *cut;
    return out;
}

void MenuHatch::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // Vertices are in the item's own coordinates, so a mere move needs no rebuild.
    if (newGeometry.size() != oldGeometry.size()) {
        m_geometryDirty = true;
        update();
    }
}

QSGNode* MenuHatch::updatePaintNode(QSGNode* old, UpdatePaintNodeData*) {
    auto* node = static_cast<QSGGeometryNode*>(old);
    // The lines are computed only when they will be used or when a first node may be needed.
    const QList<QLineF> hatch = m_geometryDirty || !node ? lines(size()) : QList<QLineF>();
    if (!node) {
        if (hatch.isEmpty()) return nullptr;
        node = new QSGGeometryNode;
        auto* geometry = new QSGGeometry(QSGGeometry::defaultAttributes_Point2D(), 0);
        geometry->setDrawingMode(QSGGeometry::DrawLines);
        geometry->setLineWidth(1);
        node->setGeometry(geometry);
        // With the ownership flags set, the node deletes its geometry and material along with
        // itself.
        node->setFlag(QSGNode::OwnsGeometry);
        node->setMaterial(new QSGFlatColorMaterial);
        node->setFlag(QSGNode::OwnsMaterial);
    }
    if (m_geometryDirty) {
        m_geometryDirty = false;
        QSGGeometry* geometry = node->geometry();
        // Two vertices per line; an emptied item allocates none and so draws nothing.
        geometry->allocate(int(hatch.size()) * 2);
        QSGGeometry::Point2D* v = geometry->vertexDataAsPoint2D();
        for (const QLineF& line : hatch) {
            (v++)->set(float(line.x1()), float(line.y1()));
            (v++)->set(float(line.x2()), float(line.y2()));
        }
        // The renderer has to be told that the vertices changed, or it may keep drawing the old
        // ones.
        node->markDirty(QSGNode::DirtyGeometry);
    }
    auto* material = static_cast<QSGFlatColorMaterial*>(node->material());
    if (material->color() != m_color) {
        material->setColor(m_color);
        node->markDirty(QSGNode::DirtyMaterial);
    }
    return node;
}
