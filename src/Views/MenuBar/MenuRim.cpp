#include "Views/MenuBar/MenuRim.h"

#include <QImage>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGTexture>

#include <algorithm>
#include <memory>

namespace {

// The edges' image nodes, and the pixel they stretch.
class RimNode : public QSGNode {
public:
    std::unique_ptr<QSGTexture> pixel;
};

}  // namespace

MenuRim::MenuRim(QQuickItem* parent) : QQuickItem(parent) { setFlag(ItemHasContents, true); }

void MenuRim::setColor(const QColor& color) {
    if (color == m_color) return;
    m_color = color;
    m_colorDirty = true;
    emit colorChanged();
    update();
}

QList<QRectF> MenuRim::edges(const QSizeF& size) {
    const double w = size.width(), h = size.height();
    if (w <= 0 || h <= 0) return {};
    const double line = std::min({1.0, w, h});
    // The sides run between the top and bottom edges, so no pixel is drawn twice.
    const double side = std::max(0.0, h - 2 * line);
    return {QRectF(0, 0, w, line), QRectF(0, h - line, w, line), QRectF(0, line, line, side),
            QRectF(w - line, line, line, side)};
}

void MenuRim::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size()) update();
}

QSGNode* MenuRim::updatePaintNode(QSGNode* old, UpdatePaintNodeData*) {
    auto* root = static_cast<RimNode*>(old);
    const QList<QRectF> rects = edges(size());
    if (rects.isEmpty() || m_color.alpha() == 0 || !window()) {
        delete root;
        m_colorDirty = true;
        return nullptr;
    }
    if (!root) {
        root = new RimNode;
        for (int i = 0; i < 4; ++i) {
            QSGImageNode* edge = window()->createImageNode();
            // Smooth, as the icons are: a different filter would be another program.
            edge->setFiltering(QSGTexture::Linear);
            root->appendChildNode(edge);
        }
        m_colorDirty = true;
    }
    if (m_colorDirty) {
        m_colorDirty = false;
        // Premultiplied and marked as having alpha, so the edges take the icons'
        // blended material whatever the colour's own alpha.
        QImage pixel(1, 1, QImage::Format_ARGB32_Premultiplied);
        pixel.fill(m_color);
        std::unique_ptr<QSGTexture> texture(window()->createTextureFromImage(
            pixel, QQuickWindow::CreateTextureOptions(QQuickWindow::TextureCanUseAtlas) |
                       QQuickWindow::TextureHasAlphaChannel));
        for (QSGNode* child = root->firstChild(); child; child = child->nextSibling()) {
            auto* edge = static_cast<QSGImageNode*>(child);
            edge->setTexture(texture.get());
            edge->setSourceRect(QRectF(QPointF(0, 0), texture->textureSize()));
        }
        root->pixel = std::move(texture);
    }
    int i = 0;
    for (QSGNode* child = root->firstChild(); child; child = child->nextSibling(), ++i) {
        auto* edge = static_cast<QSGImageNode*>(child);
        if (edge->rect() != rects[i]) edge->setRect(rects[i]);
    }
    return root;
}
