#pragma once

// What the items that draw their face as scene-graph nodes share (a resting
// card of the calendar, a proposal ghost of the assistant): a text of the face
// with where and how it is drawn, the rectangular clip over what reaches out,
// the drawing of the texts as text items draw them, and the textures all the
// faces of a window share.

#include "CardText.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QMutex>
#include <QPointF>
#include <QRectF>
#include <QSGClipNode>
#include <QSGGeometry>
#include <QString>

#include <functional>
#include <initializer_list>
#include <optional>

class QQuickTextNode;
class QQuickWindow;
class QSGTexture;

namespace cardface {

// One of a face's texts: where it lies, its colour, and the width it was last
// given (none: its own, or not laid out yet).
struct FaceText {
    CardText text;
    std::optional<qreal> width;
    QPointF position;
    QColor color;
    bool shown = false;
};

// The colour with its alpha scaled by the opacity.
QColor withOpacity(QColor color, double opacity);

// A clip as an item's clip is made: a rectangle the renderer cuts by scissor.
class RectClip : public QSGClipNode {
public:
    RectClip();
    void setRect(const QRectF& rect);

private:
    QSGGeometry m_geometry;
};

// Draws the shown texts into the node anew, by the nodes text items draw with
// (the same glyphs at the same places): each at the origin plus its position,
// in its colour at the opacity. A null entry is passed over.
void drawTexts(QQuickTextNode* node, std::initializer_list<FaceText*> texts, QPointF origin = {}, double opacity = 1);

// Textures made once for each window and key, shared by all the faces of the
// window and let go with its scene graph. Each window's render thread reads
// them, so they are locked.
class WindowTextures {
public:
    WindowTextures() = default;
    WindowTextures(const WindowTextures&) = delete;
    WindowTextures& operator=(const WindowTextures&) = delete;
    // Stops listening to the windows, which may outlive it.
    ~WindowTextures();

    // The key's texture, made from the image the first time it is asked for
    // (none while there is no image).
    QSGTexture* get(QQuickWindow* window, const QString& key, const std::function<QImage()>& image);

private:
    struct Window {
        QHash<QString, QSGTexture*> textures;
        // Made as the window is first seen, so each window is listened to once.
        QMetaObject::Connection invalidated;
        QMetaObject::Connection destroyed;
    };
    void drop(QQuickWindow* window, bool windowGone);

    QMutex m_mutex;
    QHash<QQuickWindow*, Window> m_byWindow;
};

}  // namespace cardface
