/*
 * Helpers for faces drawn straight into the scene graph: fading colours, a clip node, filling a
 * text node from laid-out lines, and a store of textures by window and key. The store creates a
 * texture on first request and frees a window's textures when its scene graph is invalidated or
 * the window is destroyed, all under one lock.
 */
#include "CardFace.h"

#include <QQuickWindow>
#include <QSGTexture>
#include <QtQuick/private/qquicktext_p.h>
#include <QtQuick/private/qquicktextnode_p.h>

#include <algorithm>

namespace cardface {

namespace {
// A text item's defaults, which plain text never shows.
const QColor textStyleColor = QColor::fromRgba(0xFF000000);
const QColor textLinkColor = QColor::fromRgba(0xFF0000FF);
}  // namespace

QColor withOpacity(QColor color, double opacity) {
    color.setAlphaF(float(std::clamp(color.alphaF() * opacity, 0.0, 1.0)));
    return color;
}

RectClip::RectClip() : m_geometry(QSGGeometry::defaultAttributes_Point2D(), 4) {
    setGeometry(&m_geometry);
    setIsRectangular(true);
}

void RectClip::setRect(const QRectF& rect) {
    // An unchanged rectangle leaves the node clean. Otherwise the clip rectangle and the geometry
    // change together, since the renderer may use either one.
    if (rect == clipRect()) return;
    setClipRect(rect);
    QSGGeometry::updateRectGeometry(&m_geometry, rect);
    markDirty(DirtyGeometry);
}

void drawTexts(QQuickTextNode* node, std::initializer_list<FaceText*> texts, QPointF origin, double opacity) {
    node->setUseNativeRenderer(QQuickWindow::textRenderType() == QQuickWindow::NativeTextRendering);
    // Emptying the node first is what makes a text that is no longer shown disappear.
    node->deleteContent();
    for (FaceText* line : texts) {
        if (!line || !line->shown || !line->text.drawn()) continue;
        // Laid out again when drawn anew (a new scene graph) without a new layout.
        line->text.restore();
        // Colours are kept as a text item keeps them, in 8 bits a channel.
        const QColor color = QColor::fromRgba(withOpacity(line->color, opacity).rgba());
        const QPointF at = origin + line->position;
        const int unelided = line->text.unelidedLineCount();
        if (unelided > 0) {
            node->addTextLayout(at, line->text.layout(), color, QQuickText::Normal, textStyleColor, textLinkColor,
                                QColor(), QColor(), -1, -1, 0, unelided);
        }
        if (QTextLayout* elided = line->text.elideLayout())
            node->addTextLayout(at, elided, color, QQuickText::Normal, textStyleColor, textLinkColor);
        line->text.resetFontCaches();
    }
}

QSGTexture* WindowTextures::get(QQuickWindow* window, const QString& key, const std::function<QImage()>& image) {
    // The lock is held while the image is made, so the callback must not call get on the same
    // store: the mutex is not recursive.
    const QMutexLocker lock(&m_mutex);
    auto windowIt = m_byWindow.find(window);
    if (windowIt == m_byWindow.end()) {
        windowIt = m_byWindow.insert(window, {});
        // The direct connection runs drop on the thread that emits the signal, while the textures'
        // graphics resources can still be released.
        windowIt->invalidated = QObject::connect(
            window, &QQuickWindow::sceneGraphInvalidated, window, [this, window] { drop(window, false); },
            Qt::DirectConnection);
        windowIt->destroyed = QObject::connect(
            window, &QObject::destroyed, window, [this, window] { drop(window, true); }, Qt::DirectConnection);
    }
    QSGTexture*& texture = windowIt->textures[key];
    if (!texture) {
        const QImage made = image();
        // The entry stays null, so the next request tries again.
        if (made.isNull()) return nullptr;
        texture = window->createTextureFromImage(made, QQuickWindow::TextureCanUseAtlas);
        if (texture) texture->setFiltering(QSGTexture::Linear);
    }
    return texture;
}

WindowTextures::~WindowTextures() {
    for (const Window& window : std::as_const(m_byWindow)) {
        QObject::disconnect(window.invalidated);
        QObject::disconnect(window.destroyed);
    }
}

void WindowTextures::drop(QQuickWindow* window, bool windowGone) {
    const QMutexLocker lock(&m_mutex);
    const auto it = m_byWindow.find(window);
    if (it == m_byWindow.end()) return;
    qDeleteAll(it->textures);
    it->textures.clear();
    // While the window lives its emptied entry stays, so a new scene graph does not connect a
    // second time. A destroyed window's entry must go, as its address may be used again.
    if (windowGone) m_byWindow.erase(it);
}

}  // namespace cardface
