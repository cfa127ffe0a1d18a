/*
 * Lays out and paints a ghost in two stages. A changed text, size, colour scheme or reserved room
 * goes through relayout() to updatePolish(), which fills the lines, the glyph's rectangle and the
 * clip flag; updatePaintNode() then carries these into scene-graph nodes. Changes of lit and
 * emphasised skip the layout and only repaint. m_textsChanged ties the stages together: the layout
 * sets it, painting clears it, and releaseTexts(), queued after painting, drops the text layouts
 * unless a newer layout has set it again.
 */
#include "GhostFace.h"

#include "Support/Kit/Fonts.h"
#include "Support/Kit/Tokens.h"
#include "Views/Main/Plenwick/PlenwickComponents/PlenwickKitRules.h"

#include <QBuffer>
#include <QImageReader>
#include <QQuickWindow>
#include <QSGGeometryNode>
#include <QSGImageNode>
#include <QSGMaterial>
#include <QSGMaterialShader>
#include <QtQuick/private/qquickitem_p.h>
#include <QtQuick/private/qquicktextnode_p.h>
#include <QtQuick/private/qsgadaptationlayer_p.h>
#include <QtQuick/private/qsgcontext_p.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {
constexpr qreal ghostRadius = 6;
// Taken off at both sides of the row, so the text's room is the width less 14 and the reserved
// end.
constexpr qreal ghostInset = 7;
constexpr qreal ghostTallTop = 5;
constexpr qreal ghostGlyphSize = 10;
constexpr qreal ghostGlyphGap = 4;
constexpr qreal ghostLineGap = 2;
constexpr qreal ghostRangeGap = 8;
// The shadow while emphasised: blur 6, 4 points down, drawn over a margin
// wide enough for the blur.
constexpr float ghostShadowBlur = 6;
constexpr qreal ghostShadowOffsetY = 4;
constexpr qreal ghostShadowSpread = 14;

// Where a centre anchor puts a child's centre: an odd whole length is
// rounded up to the next pixel, as anchors align centred items.
qreal ghostAnchorCentre(qreal length) { return int(length) % 2 ? (length + 1) / 2 : length / 2; }

// The sparkle's texture for each colour and pixel size, shared by all the
// ghosts of a window.
QSGTexture* ghostGlyphTexture(QQuickWindow* window, const QColor& color, int pixels) {
    // Kept per window, since a texture belongs to the scene graph of the window that made it.
    static cardface::WindowTextures textures;
    // The name carries no alpha, so colours that differ only in alpha share an entry. An accent of
    // #3366cc at 20 pixels has the key "#3366cc@20".
    const QString name = color.name(QColor::HexRgb);
    return textures.get(window, name + u'@' + QString::number(pixels), [&] {
        // Read as an image of the picture at that size is read.
        QByteArray svg = pk::glyphSvg(ghostGlyphSize, name).toUtf8();
        // The buffer reads from svg without owning it, so svg has to outlive the reader. The
        // reader opens the buffer itself.
        QBuffer buffer(&svg);
        QImageReader reader(&buffer, "svg");
        reader.setScaledSize(QSize(pixels, pixels));
        return reader.read();
    });
}

// A soft shadow of the block, from the rounded box's distance field: the
// kit's shadow shader, so it falls as a shadow item's does.
class GhostShadowMaterial : public QSGMaterial {
public:
    // Each shadow has its own size in its uniforms, so none merge: drawn as they stand.
    GhostShadowMaterial() { setFlag(Blending | NoBatching); }
    // The renderer tells materials apart by this address, so there must be exactly one for the
    // class; it is also what makes the cast in compare() valid.
    QSGMaterialType* type() const override {
        static QSGMaterialType type;
        return &type;
    }
    QSGMaterialShader* createShader(QSGRendererInterface::RenderMode) const override;
    // Zero means the two draw alike. The bytes are compared, which works because the uniforms are
    // a plain array of floats with no padding.
    int compare(const QSGMaterial* other) const override {
        const auto* o = static_cast<const GhostShadowMaterial*>(other);
        return std::memcmp(uniforms, o->uniforms, sizeof(uniforms));
    }

    // itemSize (2), box (4), radius, softness, colour premultiplied (4), as the shader reads them.
    float uniforms[12] = {};
    // The area is the quad's size and the box lies within it, in the quad's own coordinates. The
    // colour is multiplied by its alpha here: white at alpha 0.5 is stored as 0.5, 0.5, 0.5, 0.5.
    void set(const QSizeF& area, const QRectF& box, float radius, float softness, const QColor& color) {
        const float a = color.alphaF();
        // The order is fixed by updateUniformData(), which copies by index: 0 and 1 the size, 2 to
        // 5 the box, 6 and 7 radius and softness, 8 to 11 the colour.
        const float values[12] = {float(area.width()),
                                  float(area.height()),
                                  float(box.x()),
                                  float(box.y()),
                                  float(box.width()),
                                  float(box.height()),
                                  radius,
                                  softness,
                                  color.redF() * a,
                                  color.greenF() * a,
                                  color.blueF() * a,
                                  a};
        std::memcpy(uniforms, values, sizeof(uniforms));
    }
};

class GhostShadowShader : public QSGMaterialShader {
public:
    GhostShadowShader() {
        setShaderFileName(VertexStage, QStringLiteral(":/plenwick/views/Main/Plenwick/shaders/ghostshadow.vert.qsb"));
        setShaderFileName(FragmentStage, QStringLiteral(":/plenwick/kit/shaders/roundedshadow.frag.qsb"));
    }
    bool updateUniformData(RenderState& state, QSGMaterial* newMaterial, QSGMaterial*) override {
        QByteArray* buffer = state.uniformData();
        // The last write below starts at 112 and takes 16 bytes, so 128 bytes are the least that
        // will do.
        if (buffer->size() < 128) return false;
        char* data = buffer->data();
        // The matrix fills bytes 0 to 63 and the opacity 64 to 67; each is written only when the
        // renderer reports it changed.
        if (state.isMatrixDirty()) std::memcpy(data, state.combinedMatrix().constData(), 64);
        if (state.isOpacityDirty()) {
            const float opacity = state.opacity();
            std::memcpy(data + 64, &opacity, 4);
        }
        // std140: itemSize at 72, box at 80, radius and softness at 96, colour at 112.
        const float* u = static_cast<GhostShadowMaterial*>(newMaterial)->uniforms;
        // The offsets follow std140 alignment: the opacity ends at 68, and a pair of floats starts
        // on a multiple of 8, hence 72. Groups of four start on multiples of 16, so the box is at
        // 80 and the colour, after radius and softness end at 104, is at 112.
        std::memcpy(data + 72, u, 8);
        std::memcpy(data + 80, u + 2, 16);
        std::memcpy(data + 96, u + 6, 8);
        std::memcpy(data + 112, u + 8, 16);
        return true;
    }
};

QSGMaterialShader* GhostShadowMaterial::createShader(QSGRendererInterface::RenderMode) const {
    return new GhostShadowShader;
}

class GhostShadowNode : public QSGGeometryNode {
public:
    // Geometry and material are members and go with the node, so the flags by which a node owns
    // and deletes them must stay unset. Four vertices make the quad as a triangle strip.
    GhostShadowNode() : m_geometry(QSGGeometry::defaultAttributes_TexturedPoint2D(), 4) {
        m_geometry.setDrawingMode(QSGGeometry::DrawTriangleStrip);
        setGeometry(&m_geometry);
        setMaterial(&m_material);
    }
    // For a block of 200 by 40 the quad is 228 by 68 at (-14, -10). The box sits at (14, 14)
    // inside it, which is (0, 4) in the item: the block's own shape, moved down by the offset.
    void set(const QSizeF& block, const QColor& color) {
        const qreal s = ghostShadowSpread;
        const QRectF area(-s, ghostShadowOffsetY - s, block.width() + 2 * s, block.height() + 2 * s);
        QSGGeometry::updateTexturedRectGeometry(&m_geometry, area, QRectF(0, 0, 1, 1));
        // The geometry is changed in place, which the renderer does not notice unless told; the
        // same goes for the material below.
        markDirty(DirtyGeometry);
        m_material.set(area.size(), QRectF(QPointF(s, s), block), float(ghostRadius), ghostShadowBlur, color);
        markDirty(DirtyMaterial);
    }

private:
    QSGGeometry m_geometry;
    GhostShadowMaterial m_material;
};

// The block, then what it holds (under a clip while some of it reaches out).
class GhostFaceNode : public QSGNode {
public:
    // The shadow (the software renderer, which runs no shaders, lays a plain
    // rectangle in its place).
    GhostShadowNode* shadow = nullptr;
    QSGInternalRectangleNode* plainShadow = nullptr;
    QSGInternalRectangleNode* block = nullptr;
    // Null while everything fits. When set, it is the parent of the glyph and the texts, while the
    // shadow and the block stay outside it.
    cardface::RectClip* clip = nullptr;
    QSGImageNode* glyph = nullptr;
    QQuickTextNode* texts = nullptr;

    // New content nodes have to be added through this, or they would land outside a clip that is
    // in use.
    QSGNode* holder() { return clip ? static_cast<QSGNode*>(clip) : this; }
    // Moves the glyph and the texts between this node and the clip without making them again. The
    // list takes the glyph first, so the texts still draw over it after the move.
    void setClipped(bool clipped) {
        if (clipped == (clip != nullptr)) return;
        QSGNode* from = holder();
        QList<QSGNode*> moved;
        for (QSGNode* n : {static_cast<QSGNode*>(glyph), static_cast<QSGNode*>(texts)})
            if (n) {
                // Taken out before the clip is deleted, because a node deletes the children it
                // still has.
                from->removeChildNode(n);
                moved.append(n);
            }
        if (clipped) {
            clip = new cardface::RectClip;
            appendChildNode(clip);
        } else {
            removeChildNode(clip);
            delete clip;
            clip = nullptr;
        }
        // The holder is asked for again here, since the clip has been made or dropped since the
        // nodes were taken out.
        for (QSGNode* n : moved) holder()->appendChildNode(n);
    }
};
}  // namespace

GhostFace::GhostFace(QQuickItem* parent) : QQuickItem(parent) {
    // Without this flag the scene graph does not call updatePaintNode().
    setFlag(ItemHasContents, true);
    setAcceptHoverEvents(true);
}

void GhostFace::setTitle(const QString& title) {
    if (m_titleText == title) return;
    m_titleText = title;
    emit titleChanged();
    relayout();
}

void GhostFace::setRange(const QString& range) {
    if (m_rangeText == range) return;
    m_rangeText = range;
    emit rangeChanged();
    relayout();
}

void GhostFace::setSecondary(const QString& secondary) {
    if (m_secondaryText == secondary) return;
    m_secondaryText = secondary;
    emit secondaryChanged();
    relayout();
}

// Only the fill depends on this, and updatePaintNode() picks it at each paint, so the layout can
// stay.
void GhostFace::setLit(bool lit) {
    if (m_lit == lit) return;
    m_lit = lit;
    emit litChanged();
    repaint();
}

void GhostFace::setEmphasised(bool emphasised) {
    if (m_emphasised == emphasised) return;
    m_emphasised = emphasised;
    emit emphasisedChanged();
    repaint();
}

void GhostFace::setDark(bool dark) {
    if (m_dark == dark) return;
    m_dark = dark;
    emit darkChanged();
    // The lines keep their resolved colours from updatePolish(), so a change of scheme needs a
    // layout and not just a repaint.
    relayout();
}

void GhostFace::setReserved(double reserved) {
    // The comparison is relative: at 100 a difference of 1e-11 is ignored, while against 0 only 0
    // itself is equal.
    if (qFuzzyCompare(m_reserved, reserved)) return;
    m_reserved = reserved;
    emit reservedChanged();
    relayout();
}

void GhostFace::componentComplete() {
    QQuickItem::componentComplete();
    m_wasTall = tall();
    m_wasFull = full();
    // Laid out as it is made, with all its values given: its first frame only draws.
    updatePolish();
}

void GhostFace::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // Everything is laid out in the item's own coordinates, so a mere move needs no new layout.
    if (newGeometry.size() == oldGeometry.size()) return;
    // Signals only when a threshold is crossed: growing from 30 to 33 high is silent, from 33 to
    // 34 is not. As relayout() merely schedules, a binding that answers by changing the reserved
    // room is served by the same layout.
    if (tall() != m_wasTall || full() != m_wasFull) {
        m_wasTall = tall();
        m_wasFull = full();
        emit shapeChanged();
    }
    relayout();
}

// Hover is watched, not taken: the cards under the ghost still see it.
void GhostFace::hoverEnterEvent(QHoverEvent* event) {
    setHovered(true);
    event->ignore();
}

void GhostFace::hoverMoveEvent(QHoverEvent* event) {
    // A move also counts as being over the ghost; setHovered() ignores it when that is already
    // known.
    setHovered(true);
    event->ignore();
}

void GhostFace::hoverLeaveEvent(QHoverEvent* event) {
    setHovered(false);
    event->ignore();
}

void GhostFace::setHovered(bool hovered) {
    if (m_hovered == hovered) return;
    m_hovered = hovered;
    emit hoveredChanged();
}

void GhostFace::relayout() {
    // Values set while the item is being created wait for componentComplete(), which lays out once
    // for all. Later, several changes before a frame share one polish.
    if (isComponentComplete()) polish();
}

QRectF GhostFace::partRect(const QString& part) const {
    // The byline and the range are given no width in updatePolish(), so they report their natural
    // one. The title and the second line report the width they were allotted, which can be wider
    // than their text.
    const auto extent = [](const Line& line) {
        return line.shown ? QRectF(line.position,
                                   QSizeF(line.width.value_or(line.text.implicitWidth()), line.text.implicitHeight()))
                          : QRectF();
    };
    if (part == u"glyph") return m_glyph;
    if (part == u"byline") return extent(m_byline);
    if (part == u"title") return extent(m_title);
    if (part == u"range") return extent(m_range);
    if (part == u"secondary") return extent(m_secondary);
    return {};
}

void GhostFace::updatePolish() {
    QQuickItem::updatePolish();
    const double w = width();
    const double h = height();
    const bool isTall = tall();
    const bool isFull = full();
    // A width of 320 with 60 reserved leaves 320 - 14 - 60 = 246.
    const double room = w - 2 * ghostInset - m_reserved;
    // Native rendering is measured differently from the other render types, so the layout follows
    // the kind of text the window will draw.
    const bool designMetrics = QQuickWindow::textRenderType() != QQuickWindow::NativeTextRendering;

    CardText::Style titleStyle;
    titleStyle.font = kit::Font::ui(11, QFont::DemiBold);
    titleStyle.maximumLineCount = 1;
    titleStyle.designMetrics = designMetrics;
    m_title.shown = true;
    m_title.color = kit::V8::ink().resolve(m_dark);

    // The lines outlive a layout, so what an earlier shape showed must be hidden before this one
    // picks its own.
    m_range.shown = false;
    m_secondary.shown = false;
    m_byline.shown = false;

    if (!isTall) {
        // One row: the glyph and the title beside it, centred in the block.
        const double titleWidth = room - ghostGlyphSize - ghostGlyphGap;
        m_title.text.layOut(m_titleText, titleStyle, titleWidth, true);
        m_title.width = titleWidth;
        const double rowHeight = std::max(ghostGlyphSize, m_title.text.implicitHeight());
        const double rowY = (h - rowHeight) / 2;
        // With a block 24 high and a title 15 high, rowY is 4.5 and the centre of 15 counts as 8.
        // The glyph then starts at 4.5 + 8 - 5 = 7.5 and the title at 4.5 + 8 - 8 = 4.5.
        m_glyph = QRectF(ghostInset, rowY + ghostAnchorCentre(rowHeight) - ghostGlyphSize / 2, ghostGlyphSize,
                         ghostGlyphSize);
        m_title.position =
            QPointF(ghostInset + ghostGlyphSize + ghostGlyphGap,
                    rowY + ghostAnchorCentre(rowHeight) - ghostAnchorCentre(m_title.text.implicitHeight()));
    } else {
        // The byline: the glyph and "Plenwick".
        CardText::Style bylineStyle;
        bylineStyle.font = kit::Font::ui(10, QFont::DemiBold);
        bylineStyle.designMetrics = designMetrics;
        m_byline.shown = true;
        m_byline.color = kit::V8::accent().resolve(m_dark);
        // Laid out without a width limit, so in a narrow block it can reach past the edge; the
        // clip check at the end catches that.
        m_byline.text.layOut(QStringLiteral("Plenwick"), bylineStyle, std::nullopt, true);
        const double bylineHeight = std::max(ghostGlyphSize, m_byline.text.implicitHeight());
        // A byline 13 high has its centre at 7: the glyph starts at 5 + 7 - 5 = 7, the byline at
        // 5, and the title line follows at 5 + 13 + 2 = 20.
        m_glyph = QRectF(ghostInset, ghostTallTop + ghostAnchorCentre(bylineHeight) - ghostGlyphSize / 2,
                         ghostGlyphSize, ghostGlyphSize);
        m_byline.position =
            QPointF(ghostInset + ghostGlyphSize + ghostGlyphGap,
                    ghostTallTop + ghostAnchorCentre(bylineHeight) - ghostAnchorCentre(m_byline.text.implicitHeight()));

        // The title line: the title at its natural width up to what the range leaves it.
        double y = ghostTallTop + bylineHeight + ghostLineGap;
        double rangeWidth = 0;
        if (isFull && !m_rangeText.isEmpty()) {
            CardText::Style rangeStyle;
            rangeStyle.font = kit::Font::ui(11, QFont::Normal);
            rangeStyle.designMetrics = designMetrics;
            m_range.shown = true;
            m_range.color = kit::V8::ink3().resolve(m_dark);
            // Measured before the title, which gets only what the range and its gap leave.
            m_range.text.layOut(m_rangeText, rangeStyle, std::nullopt, true);
            rangeWidth = m_range.text.implicitWidth();
        }
        // A narrow tall block has no range or second line, so the title may wrap to three lines
        // there; the full row keeps it to one.
        titleStyle.wrap = !isFull;
        titleStyle.maximumLineCount = isFull ? 1 : 3;
        // Laid out twice: this pass has no width limit and only finds the natural width, the next
        // one fits the title to the width it gets.
        m_title.text.layOut(m_titleText, titleStyle, std::nullopt, true);
        // With a room of 246 and a range of 80, at most 246 - 80 - 8 = 158 is left. A title of 200
        // is cut to that and the range starts at 173; a title of 100 keeps its width and the range
        // follows at 115.
        const double titleWidth =
            std::min(m_title.text.implicitWidth(), room - (m_range.shown ? rangeWidth + ghostRangeGap : 0));
        m_title.text.layOut(m_titleText, titleStyle, titleWidth, true);
        m_title.width = titleWidth;
        m_title.position = QPointF(ghostInset, y);
        double rowHeight = m_title.text.implicitHeight();
        if (m_range.shown) {
            m_range.position = QPointF(ghostInset + titleWidth + ghostRangeGap, y);
            // The taller of the two sets the row, so the second line clears both.
            rowHeight = std::max(rowHeight, m_range.text.implicitHeight());
        }
        y += rowHeight + ghostLineGap;

        if (isFull && !m_secondaryText.isEmpty()) {
            CardText::Style secondaryStyle;
            secondaryStyle.font = kit::Font::ui(11, QFont::Normal);
            secondaryStyle.maximumLineCount = 1;
            secondaryStyle.designMetrics = designMetrics;
            m_secondary.shown = true;
            m_secondary.color = kit::V8::ink2().resolve(m_dark);
            m_secondary.text.layOut(m_secondaryText, secondaryStyle, room, false);
            m_secondary.width = room;
            m_secondary.position = QPointF(ghostInset, y);
        }
    }

    // The block clips what reaches out of it; a clip of its own keeps a ghost's
    // texts out of the batch the others share, so it is made only then.
    const QRectF bounds(0, 0, w, h);
    // The glyph can reach out too: in a block 8 high with a title 15 high, rowY is -3.5 and the
    // glyph starts at -0.5.
    m_clips = !bounds.contains(m_glyph);
    for (const Line* line : {&m_byline, &m_title, &m_range, &m_secondary}) {
        if (!line->shown || !line->text.drawn()) continue;
        const QRectF extent = line->text.textRect().translated(line->position);
        // The right edge is tested one point early: in a block 200 wide, text ending at 199.5
        // already asks for the clip.
        if (extent.left() < 0 || extent.top() < 0 || extent.right() + 1 > w || extent.bottom() > h) m_clips = true;
    }
    // Tells the next paint to draw the texts again, and keeps a release still in the queue from
    // dropping these fresh layouts.
    m_textsChanged = true;
    update();
}

QSGNode* GhostFace::updatePaintNode(QSGNode* old, UpdatePaintNodeData*) {
    // Deleting the node takes its children along. The resize that brings the ghost back passes
    // through relayout(), so there are new layouts to draw from.
    if (width() <= 0 || height() <= 0) {
        delete old;
        return nullptr;
    }
    // Rectangle nodes made by the context suit whichever renderer is in use, the software one
    // included.
    QSGContext* context = QQuickItemPrivate::get(this)->sceneGraphContext();
    auto* node = static_cast<GhostFaceNode*>(old);
    if (!node) {
        node = new GhostFaceNode;
        node->block = context->createInternalRectangleNode();
        node->block->setRadius(ghostRadius);
        node->block->setAntialiasing(true);
        node->appendChildNode(node->block);
    }
    // As a rectangle item draws its border: inside its edge, on whole device pixels.
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1;
    const qreal pen = m_emphasised ? 1.5 : 1;
    node->block->setRect(QRectF(0, 0, width(), height()));
    node->block->setColor((m_lit ? kit::V8::hover() : kit::V8::raised()).resolve(m_dark));
    node->block->setPenColor(kit::V8::accent().resolve(m_dark));
    // Rounded to whole device pixels and turned back into points: 1.5 gives 2 at a ratio of 1 and
    // stays 1.5 at a ratio of 2, while 1 becomes 0.8 at a ratio of 1.25.
    node->block->setPenWidth(qRound(pen * ratio) / ratio);
    node->block->setAligned(true);
    // The setters above only record values; this call builds the geometry from them.
    node->block->update();

    // The shadow while emphasised, under the block.
    const bool software = window() && window()->rendererInterface()->graphicsApi() == QSGRendererInterface::Software;
    const QColor shadowColor = kit::V8::shadow().resolve(m_dark);
    // At most one of the two shadow nodes exists after this, and neither while the ghost is not
    // emphasised. Both are prepended, because children draw in order and the block has to cover
    // them.
    if (m_emphasised && !software) {
        if (!node->shadow) {
            node->shadow = new GhostShadowNode;
            node->prependChildNode(node->shadow);
        }
        node->shadow->set(size(), shadowColor);
    } else if (node->shadow) {
        node->removeChildNode(node->shadow);
        delete node->shadow;
        node->shadow = nullptr;
    }
    // The same offset and corner radius as the shaded shadow, but with hard edges, as nothing
    // blurs it.
    if (m_emphasised && software) {
        if (!node->plainShadow) {
            node->plainShadow = context->createInternalRectangleNode();
            node->plainShadow->setRadius(ghostRadius);
            node->plainShadow->setPenWidth(0);
            node->prependChildNode(node->plainShadow);
        }
        node->plainShadow->setRect(QRectF(QPointF(0, ghostShadowOffsetY), size()));
        node->plainShadow->setColor(shadowColor);
        node->plainShadow->update();
    } else if (node->plainShadow) {
        node->removeChildNode(node->plainShadow);
        delete node->plainShadow;
        node->plainShadow = nullptr;
    }

    // Settled before the glyph and the texts are made, so that new nodes go straight to the right
    // parent.
    node->setClipped(m_clips);
    if (node->clip) node->clip->setRect(QRectF(0, 0, width(), height()));

    // Rounded up so the texture is not smaller than its place on screen: at a ratio of 1.25, 12.5
    // becomes 13.
    const int pixels = int(std::ceil(ghostGlyphSize * ratio));
    QSGTexture* texture = window() ? ghostGlyphTexture(window(), kit::V8::accent().resolve(m_dark), pixels) : nullptr;
    if (texture) {
        if (!node->glyph) {
            node->glyph = window()->createImageNode();
            // Other ghosts of the window use the same texture, so deleting this node must not
            // delete it.
            node->glyph->setOwnsTexture(false);
            node->glyph->setTexture(texture);
            // Texts that are already there must stay after the glyph in the drawing order.
            if (node->texts) node->holder()->insertChildNodeBefore(node->glyph, node->texts);
            else node->holder()->appendChildNode(node->glyph);
        }
        // Set at each paint, since another scheme or pixel ratio brings another texture.
        node->glyph->setTexture(texture);
        node->glyph->setFiltering(QSGTexture::Linear);
        node->glyph->setRect(m_glyph);
        node->glyph->setSourceRect(QRectF(QPointF(0, 0), texture->textureSize()));
    }

    // A repaint for lit or emphasised leaves the text nodes alone; their layouts may have been
    // released by then.
    if (m_textsChanged || !node->texts) {
        m_textsChanged = false;
        if (!node->texts) {
            node->texts = new QQuickTextNode(this);
            node->holder()->appendChildNode(node->texts);
        }
        cardface::drawTexts(node->texts, {&m_byline, &m_title, &m_range, &m_secondary});
        // The nodes keep what they draw: the layouts go until the next layout.
        QMetaObject::invokeMethod(this, &GhostFace::releaseTexts, Qt::QueuedConnection);
    }
    return node;
}

void GhostFace::releaseTexts() {
    // A layout made since this call was queued has not been drawn yet and must be kept; painting
    // it queues another release.
    if (m_textsChanged) return;
    for (Line* line : {&m_byline, &m_title, &m_range, &m_secondary}) line->text.release();
}

void GhostFace::releaseResources() {
    QQuickItem::releaseResources();
    // A new scene graph draws the texts anew.
    m_textsChanged = true;
}
