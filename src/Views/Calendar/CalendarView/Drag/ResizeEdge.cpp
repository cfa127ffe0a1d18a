/*
 * Keeps itself along its parent's bottom edge, turns vertical mouse travel into `changed` and
 * `ended`, and fades its bar in and out. Hovering and dragging together decide whether it shows,
 * and a change of either goes through showChanged, which runs the fade. A press opens the stretch,
 * moves feed it, and a release or a lost grab closes it in finish.
 */
#include "ResizeEdge.h"

#include <QMouseEvent>
#include <QPropertyAnimation>
#include <QQuickWindow>
#include <QSGRectangleNode>

#include <cmath>

namespace {
constexpr qreal gripWidth = 18;
constexpr qreal gripHeight = 2;
constexpr qreal gripBottomMargin = 2;
constexpr qreal gripOpacity = 0.55;
constexpr int fadeMs = 120;
}  // namespace

ResizeEdge::ResizeEdge(QQuickItem* parent) : QQuickItem(parent), m_color(Qt::transparent) {
    setAcceptedMouseButtons(Qt::LeftButton);
    setAcceptHoverEvents(true);
    setCursor(Qt::SizeVerCursor);
    // Hidden until first shown: an edge nobody points at draws nothing.
    setOpacity(0);
    setHeight(edgeHeight);
    // The base constructor sets the parent while this class's itemChange cannot be reached yet, so
    // the first parent is followed by hand.
    follow(parent);
}

void ResizeEdge::setColor(const QColor& color) {
    if (m_color == color) return;
    m_color = color;
    emit colorChanged();
    update();
}

void ResizeEdge::setBarShown(bool shown) {
    if (m_barShown == shown) return;
    m_barShown = shown;
    update();
}

void ResizeEdge::itemChange(ItemChange change, const ItemChangeData& data) {
    if (change == ItemParentHasChanged) follow(data.item);
    QQuickItem::itemChange(change, data);
}

void ResizeEdge::follow(QQuickItem* parent) {
    if (m_followed == parent) return;
    // Without this, a former parent's size changes would go on calling place.
    if (m_followed) disconnect(m_followed, nullptr, this, nullptr);
    m_followed = parent;
    if (parent) {
        connect(parent, &QQuickItem::widthChanged, this, &ResizeEdge::place);
        connect(parent, &QQuickItem::heightChanged, this, &ResizeEdge::place);
    }
    place();
}

void ResizeEdge::place() {
    if (!m_followed) return;
    setPosition(QPointF(0, m_followed->height() - edgeHeight));
    setSize(QSizeF(m_followed->width(), edgeHeight));
    update();
}

// Callers pass what shown() was before they changed a flag. Leaving the edge in mid-drag therefore
// emits nothing and starts no fade, as dragging still keeps it shown.
void ResizeEdge::showChanged(bool before) {
    if (before == shown()) return;
    emit shownChanged();
    if (!m_fade) {
        // Set at the first showing only, so an edge never pointed at or dragged costs no scene
        // graph node and no animation.
        setFlag(ItemHasContents, true);
        m_fade = new QPropertyAnimation(this, "opacity", this);
        m_fade->setDuration(fadeMs);
        m_fade->setEasingCurve(QEasingCurve::OutQuad);
    }
    m_fade->stop();
    // Starts from the present opacity, so a fade turned round halfway does not jump: left at 0.6,
    // it runs from 0.6 down to 0.
    m_fade->setStartValue(opacity());
    m_fade->setEndValue(shown() ? 1.0 : 0.0);
    m_fade->start();
}

void ResizeEdge::setHovered(bool hovered) {
    const bool before = shown();
    m_hovered = hovered;
    showChanged(before);
}

void ResizeEdge::setDragging(bool dragging) {
    if (m_dragging == dragging) return;
    const bool before = shown();
    m_dragging = dragging;
    emit draggingChanged();
    showChanged(before);
}

void ResizeEdge::hoverEnterEvent(QHoverEvent* event) {
    setHovered(true);
    event->accept();
}

void ResizeEdge::hoverLeaveEvent(QHoverEvent* event) {
    setHovered(false);
    event->accept();
}

void ResizeEdge::mousePressEvent(QMouseEvent* event) {
    // Scene coordinates, because the edge moves with the card's height: a y of its own would shift
    // under a still pointer.
    m_stretch.press(event->scenePosition().y());
    setDragging(false);
    // The grid must not scroll away under the edge being dragged.
    setKeepMouseGrab(true);
    event->accept();
}

void ResizeEdge::mouseMoveEvent(QMouseEvent* event) {
    if (!m_stretch.pressed()) {
        event->ignore();
        return;
    }
    const std::optional<qreal> dy = m_stretch.move(event->scenePosition().y(), dragThreshold);
    if (!dy) return;
    // Repeated on each reported move, but only the first one has an effect, since setDragging
    // ignores an unchanged value.
    setDragging(true);
    emit changed(*dy);
}

void ResizeEdge::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_stretch.pressed()) {
        event->ignore();
        return;
    }
    finish();
}

void ResizeEdge::mouseUngrabEvent() { finish(); }

// Reached from a release and from a lost grab, so it first checks that a press is still open.
// `ended` is emitted only when the stretch's release answers true.
void ResizeEdge::finish() {
    if (!m_stretch.pressed()) return;
    setKeepMouseGrab(false);
    if (!m_stretch.release()) return;
    setDragging(false);
    emit ended();
}

QSGNode* ResizeEdge::updatePaintNode(QSGNode* old, UpdatePaintNodeData*) {
    auto* node = static_cast<QSGRectangleNode*>(old);
    // The node is made once and reused; returning it hands it to the scene graph.
    if (!node) node = window()->createRectangleNode();
    node->setRect(
        QRectF(std::round((width() - gripWidth) / 2), height() - gripBottomMargin - gripHeight, gripWidth, gripHeight));
    QColor ink = m_color;
    // A bar not wanted is painted with alpha 0 rather than removed, so the node stays for when it
    // is wanted again.
    ink.setAlphaF(m_barShown ? ink.alphaF() * gripOpacity : 0);
    node->setColor(ink);
    return node;
}
