/*
 * Draws a calendar block's resting face with scene graph nodes and text items, and handles hover
 * and the drag in its resize zone. Setters that change what is shown call lookStale() or
 * relayout(), which ask for a polish. updatePolish() then reads the cached look, places the texts
 * and fills m_paint, and updatePaintNode() builds the nodes from m_paint, so that struct is the
 * hand-over between layout and rendering. Mouse events go to CardPointer unless a press began in
 * the resize zone; such a press is followed here until release or loss of the grab.
 */
#include "RestCard.h"

#include "CardRules.h"
#include "ResizeEdge.h"
#include "Support/Kit/Fonts.h"
#include "Support/Kit/Tokens.h"
#include "Views/Kit/IconProvider.h"

#include <QHash>
#include <QMouseEvent>
#include <QMutex>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGOpacityNode>
#include <QSGTransformNode>
#include <QtQuick/private/qquickitem_p.h>
#include <QtQuick/private/qquicktext_p.h>
#include <QtQuick/private/qsgadaptationlayer_p.h>
#include <QtQuick/private/qsgcontext_p.h>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {
constexpr qreal bodyRadius = 6;
constexpr qreal barX = 4;
constexpr qreal barWidth = 2;
constexpr qreal barRadius = 1;
constexpr qreal barTop = 5;
// Taken off the card's height, of which barTop is 5, so 6 stay free under the bar: on a card 60
// high it runs from 5 to 54.
constexpr qreal barBottomGap = 11;
constexpr qreal compactBarHeight = 16;
constexpr double waitingStrength = 0.5;
constexpr double pastStrength = 0.5;
// Over the live card, whatever it stacks inside.
constexpr qreal gripZ = 1000;

// Rounds as the layout's script did: halves up.
double roundHalfUp(double value) { return std::floor(value + 0.5); }

// Scales the alpha the colour already has instead of replacing it: a colour at 0.5 given 0.5 ends
// at 0.25.
QColor withOpacity(QColor color, double opacity) {
    color.setAlphaF(float(std::clamp(color.alphaF() * opacity, 0.0, 1.0)));
    return color;
}

// The check icons' textures, one per window, icon, colour and size, shared by
// every card of the window and let go with its scene graph.
class CheckTextures {
public:
    // The one instance is made on first use and outlives the windows, so the lambdas connected
    // below may capture it.
    static QSGTexture* get(QQuickWindow* window, const QString& id, int pixels) {
        static CheckTextures textures;
        return textures.texture(window, id, pixels);
    }

private:
    QSGTexture* texture(QQuickWindow* window, const QString& id, int pixels) {
        // With Qt's threaded render loop windows can render on different threads, and all of them
        // share this hash.
        const QMutexLocker lock(&m_mutex);
        auto windowIt = m_byWindow.find(window);
        if (windowIt == m_byWindow.end()) {
            windowIt = m_byWindow.insert(window, {});
            // Connected directly so that drop() runs inside the signal, on the thread that emits
            // it and while the textures can still be freed; a queued call would come too late.
            QObject::connect(window, &QQuickWindow::sceneGraphInvalidated, window, [this, window] { drop(window); },
                             Qt::DirectConnection);
            QObject::connect(window, &QObject::destroyed, window, [this, window] { drop(window); },
                             Qt::DirectConnection);
        }
        // The size is part of the key: a 14 pt icon at ratio 2 ends in @28, and at ratio 1 in @14
        // with a texture of its own.
        const QString key = id + u'@' + QString::number(pixels);
        // A reference into the hash, so the assignment below fills the cache. A texture that could
        // not be made leaves a null entry, and the next call tries again.
        QSGTexture*& texture = (*windowIt)[key];
        if (!texture) {
            const QImage image = IconProvider::render(IconProvider::Set::lucide, id, QSize(pixels, pixels));
            texture = window->createTextureFromImage(image, QQuickWindow::TextureCanUseAtlas);
            if (texture) texture->setFiltering(QSGTexture::Linear);
        }
        return texture;
    }

    void drop(QQuickWindow* window) {
        const QMutexLocker lock(&m_mutex);
        const auto it = m_byWindow.find(window);
        // Both signals may come for one window; the second finds no entry and deletes nothing
        // twice.
        if (it == m_byWindow.end()) return;
        qDeleteAll(*it);
        m_byWindow.erase(it);
    }

    QMutex m_mutex;
    // Owns the textures; the image nodes only borrow them.
    QHash<QQuickWindow*, QHash<QString, QSGTexture*>> m_byWindow;
};

// The face's nodes: everything under the card's past-event opacity.
class FaceNode : public QSGOpacityNode {
public:
    // These pointers are shortcuts to nodes in the tree below this one, which go with it when it
    // is deleted.
    QSGInternalRectangleNode* body = nullptr;
    QSGOpacityNode* barOpacity = nullptr;
    // The bar is drawn at its own origin, as an item of its own would be: its
    // antialiased edges fall on the same pixels.
    QSGTransformNode* barPlace = nullptr;
    QSGInternalRectangleNode* bar = nullptr;
    // Null while no check is drawn; unlike the other nodes it comes and goes with the icon.
    QSGImageNode* check = nullptr;
};

QQuickText* makeText(QQuickItem* parent) {
    auto* text = new QQuickText(parent);
    text->setElideMode(QQuickText::ElideRight);
    return text;
}
}  // namespace

RestCard::RestCard(QQuickItem* parent) : CardPointer(parent) {
    setAcceptHoverEvents(true);
    // Without this flag Qt never calls updatePaintNode().
    setFlag(ItemHasContents, true);
}

RestCard::~RestCard() = default;

// ---- inputs ----------------------------------------------------------------------------------------

void RestCard::setBlock(const GridBlock& block) {
    // Taken without a comparison, so setting an equal block reads the look again too.
    m_block = block;
    emit blockChanged();
    lookStale();
}

void RestCard::setDayView(bool dayView) {
    if (m_dayView == dayView) return;
    m_dayView = dayView;
    emit dayViewChanged();
    lookStale();
}

void RestCard::setDark(bool dark) {
    if (m_dark == dark) return;
    m_dark = dark;
    emit darkChanged();
    lookStale();
}

void RestCard::setTextScale(double scale) {
    if (qFuzzyCompare(m_textScale, scale)) return;
    m_textScale = scale;
    emit textScaleChanged();
    // A new scale can turn a card compact at the same height. This is settled before lookStale(),
    // because look() hands m_compact on.
    const bool compact = cards::isCompact(height(), m_textScale);
    if (compact != m_compact) {
        m_compact = compact;
        emit compactChanged();
    }
    lookStale();
}

// The end is compared strictly: an event ending at 10:00 is not past at 10:00 but is at any later
// moment. Times that leave this answer as it was keep the cached look; tasks and stale looks
// always go on to lookStale().
void RestCard::setNow(const QDateTime& now) {
    if (m_now == now) return;
    m_now = now;
    emit nowChanged();
    // Only whether an event is past can change; the rest is read again with it.
    if (!m_lookStale && m_look.isEvent && m_block.event() && (m_block.event()->end < now) == m_look.past) return;
    lookStale();
}

void RestCard::setPixelRatio(double ratio) {
    if (qFuzzyCompare(m_pixelRatio, ratio)) return;
    m_pixelRatio = ratio;
    // The ratio only sets the check texture's pixel size, so the look itself is kept.
    emit pixelRatioChanged();
    relayout();
}

void RestCard::setFaceShown(bool shown) {
    if (m_faceShown == shown) return;
    m_faceShown = shown;
    emit faceShownChanged();
    // The live card stretches by the grip, laid over it.
    if (!shown && m_canResize) edge();
    relayout();
}

// The grip is made only when needed: here if the face is already hidden, otherwise by
// setFaceShown() or by the first drag.
void RestCard::setCanResize(bool canResize) {
    if (m_canResize == canResize) return;
    m_canResize = canResize;
    emit canResizeChanged();
    if (m_edge) m_edge->setVisible(canResize);
    else if (canResize && !m_faceShown) edge();
}

void RestCard::setGripColor(const QColor& color) {
    if (m_gripColor == color) return;
    m_gripColor = color;
    emit gripColorChanged();
    if (m_edge) m_edge->setColor(color);
}

void RestCard::componentComplete() {
    CardPointer::componentComplete();
    // Laid out as it is made, with all its values given: its first frame only draws.
    updatePolish();
}

void RestCard::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    CardPointer::geometryChange(newGeometry, oldGeometry);
    // A card that only moves keeps its layout.
    if (newGeometry.size() == oldGeometry.size()) return;
    const bool compact = cards::isCompact(newGeometry.height(), m_textScale);
    if (compact != m_compact) {
        m_compact = compact;
        emit compactChanged();
        // The time texts differ between compact and tall cards.
        lookStale();
        // lookStale() has already asked for the new layout.
        return;
    }
    relayout();
}

// Reads the look on first use after a change, so several setters in a row cost one reading.
// Without a Cards object or a block it gives an empty look. The reference shows new contents after
// the next reading, so copy what must last.
const CardRestLook& RestCard::look() const {
    if (m_lookStale) {
        m_lookStale = false;
        Cards* cards = Cards::of(qmlEngine(this));
        m_look = cards && hasBlock() ? cards->restLookOf(m_block, m_compact, m_dayView, m_dark, m_now) : CardRestLook{};
    }
    return m_look;
}

void RestCard::lookStale() {
    // Marked before the signal, so whoever reads cardId() or declined() in answer to it gets new
    // values.
    m_lookStale = true;
    emit lookChanged();
    relayout();
}

QString RestCard::cardId() const { return look().id; }
bool RestCard::declined() const { return look().declined; }

bool RestCard::faceDraws() const {
    return hasBlock() && cards::restFaceDraws(isEvent(), look().declined, m_held, m_compact, m_dayView);
}

// Being held is no input of restLookOf(), so the cached look stays valid; the signal is for
// readers of faceDraws().
void RestCard::setHeld(bool held) {
    if (m_held == held) return;
    m_held = held;
    emit lookChanged();
}

void RestCard::relayout() {
    // Laid out once before the next frame, whatever changed meanwhile.
    polish();
}

// ---- the face -------------------------------------------------------------------------------------

void RestCard::updatePolish() {
    CardPointer::updatePolish();
    const bool shown = m_faceShown && hasBlock();
    // A hidden face returns before the update() at the end, so the change is announced here;
    // otherwise its old nodes would stay on screen.
    if (m_paint.shown != shown) update();
    m_paint.shown = shown;
    if (m_content) m_content->setVisible(shown);
    if (!shown) return;

    const CardRestLook& l = look();
    const bool isEvent = l.isEvent;
    const bool compact = m_compact;
    const bool day = m_dayView;
    const double scale = m_textScale;
    const double w = width();
    const double h = height();

    // The text items are made on the first layout that shows the face, and kept from then on.
    if (!m_content) {
        m_content = new QQuickItem(this);
        m_content->setClip(true);
        m_title = makeText(m_content);
        m_time = makeText(m_content);
        m_time->setMaximumLineCount(1);
    }
    m_content->setVisible(true);
    // The texts are child items and do not lie under the FaceNode, so the past opacity is given to
    // them here and to the node through m_paint.
    m_content->setOpacity(l.past ? pastStrength : 1);
    // The box inside the card's padding: a tall week card of 120 by 60 gets 99 by 49, starting at
    // 13, 5.
    const QRectF content(13, compact ? 0 : day ? 8 : 5, w - 13 - (day ? 10 : 8), h - (compact ? 0 : day ? 16 : 11));
    m_content->setPosition(content.topLeft());
    m_content->setSize(content.size());
    const double checkSize = isEvent ? 0 : day ? 14 : 12;

    // The time first: its width leaves the title its room.
    const bool beside = compact || (isEvent && day);
    // A compact event shows its time in the day view only; a tall one always does there, and in
    // the week when weekShowsTime() agrees. A task needs a time text, and then a width above 104
    // if compact and not struck, or a height of at least 36, both times the scale.
    const bool timeShown = isEvent ? (compact ? day : day || cards::weekShowsTime(h, scale))
                                   : l.time.has_value() && (compact ? !l.struck && w > 104 * scale : h >= 36 * scale);
    QFont timeFont = kit::Font::card(beside && (day || isEvent) ? 12 : 11, scale, QFont::Normal);
    m_time->setVisible(timeShown);
    m_time->setFont(timeFont);
    m_time->setColor(isEvent ? withOpacity(l.hue.ink, 0.7) : kit::V8::ink2().resolve(m_dark));
    m_time->setFontSizeMode(beside ? QQuickText::FixedSize : QQuickText::HorizontalFit);
    // Under the title the time may shrink to 85% of its size before it is elided, from 12 pixels
    // to 10 for example. Beside the title it keeps its size, since the title gives way instead.
    m_time->setMinimumPixelSize(int(std::floor(kit::Font::pixelSize(timeFont) * 0.85)));
    m_time->setElideMode(beside ? QQuickText::ElideNone : QQuickText::ElideRight);
    m_time->setText(timeShown && l.time ? *l.time : QString());
    const double timeWidth = m_time->implicitWidth();

    const double titleSize = isEvent ? (compact ? (day ? 13 : 12) : day ? 14 : 12) : (day ? 13 : 12);
    QFont titleFont = kit::Font::card(titleSize, scale, QFont::DemiBold);
    titleFont.setStrikeOut(l.struck);
    const int lines = compact || day ? 1 : isEvent ? cards::weekTitleLines(h, scale) : 3;
    m_title->setFont(titleFont);
    m_title->setColor(isEvent ? l.hue.ink : kit::V8::ink().resolve(m_dark));
    m_title->setMaximumLineCount(lines);
    m_title->setWrapMode(lines > 1 ? QQuickText::Wrap : QQuickText::NoWrap);
    m_title->setText(l.title);
    // The gaps taken off here, 6 or 8 between title and time, are added again in timeX and must
    // change together. A compact day event with 177 of content and a time 60 wide leaves the title
    // 111.
    const double room = isEvent ? content.width() - (compact && day ? timeWidth + 6 : !compact && day ? timeWidth + 8 : 0)
                        : compact ? content.width() - checkSize - 12 - (timeShown ? timeWidth + 6 : 0)
                                  : content.width() - checkSize - 4;
    const double titleX = isEvent ? 0 : checkSize + (compact ? 6 : 4);
    m_title->setX(titleX);
    // No wider than its text, so that a time beside it follows directly after the last letter.
    m_title->setWidth(std::min(m_title->implicitWidth(), room));

    const double rowHeight = std::max(m_title->implicitHeight(),
                                      isEvent ? 0 : std::max(checkSize, timeShown ? m_time->implicitHeight() : 0));
    // Each half is rounded by itself to land on a whole pixel: a row of 16 in a content height of
    // 25 starts at 13 - 8 = 5.
    const double rowY = compact ? roundHalfUp(content.height() / 2) - roundHalfUp(rowHeight / 2) : 0;
    m_title->setY(compact && !isEvent ? rowY + roundHalfUp((rowHeight - m_title->height()) / 2) : rowY);

    // A task's row is laid out on whole pixels.
    const double timeX = !beside ? titleX
                         : isEvent ? titleX + m_title->width() + (compact ? 6 : 8)
                                   : titleX + std::ceil(m_title->width()) + 6;
    m_time->setX(timeX);
    m_time->setWidth(beside ? m_time->implicitWidth() : content.width() - timeX);
    // Compact cards centre the time in the row. In a tall day event it shares the title's
    // baseline, as the two fonts differ in size; elsewhere it goes 2 under the title.
    m_time->setY(compact ? (isEvent ? rowY + roundHalfUp(rowHeight / 2) - roundHalfUp(m_time->height() / 2)
                                    : rowY + roundHalfUp((rowHeight - m_time->height()) / 2))
                 : beside ? m_title->baselineOffset() - m_time->baselineOffset()
                          : m_title->height() + 2);

    // A tall day card's detail line, made on the cards that have one.
    if (l.detail && !m_detail) {
        m_detail = makeText(m_content);
        m_detail->setMaximumLineCount(1);
    }
    // Once made the item is kept, so it is set on every pass and hidden when a later block has no
    // detail or the card gets too low.
    if (m_detail) {
        const bool detailShown = l.detail && h >= 44 * scale;
        m_detail->setVisible(detailShown);
        m_detail->setFont(kit::Font::card(12, scale, QFont::Normal));
        m_detail->setColor(withOpacity(l.hue.ink, 0.7));
        m_detail->setText(detailShown ? *l.detail : QString());
        m_detail->setY(std::max(m_title->implicitHeight(), m_time->implicitHeight()) + 3);
        m_detail->setWidth(content.width());
    }

    // The body and bar, as the card surface draws them.
    m_paint.opacity = l.past ? pastStrength : 1;
    // Multiplies with the past opacity on the parent node: the body of a past, waiting event is
    // drawn at a quarter of its own alpha.
    m_paint.body = withOpacity(l.hue.bg, l.waiting ? waitingStrength : 1.0);
    m_paint.bar = l.hue.bar;
    m_paint.barOpacity = l.waiting ? waitingStrength : 1.0;
    const double barHeight = compact ? compactBarHeight : std::max<double>(0, h - barBottomGap);
    // A compact bar is centred: on a card 22 high it starts at 3.
    m_paint.barRect = QRectF(barX, compact ? (h - barHeight) / 2 : barTop, barWidth, barHeight);
    m_paint.content = content;
    if (l.check) {
        const double checkY = compact ? rowY + roundHalfUp((rowHeight - checkSize) / 2) : 1;
        // In the card's coordinates, unlike the texts, which are placed inside the content box.
        m_paint.check = QRectF(content.x(), content.y() + checkY, checkSize, checkSize);
        m_paint.checkIcon = *l.check;
        m_paint.checkColor = kit::V8::accent().resolve(m_dark);
        // Rounded up so the texture is never smaller than the area it fills: 12 at a ratio of 1.1
        // gives 14 pixels.
        m_paint.checkPixels = int(std::ceil(checkSize * m_pixelRatio));
    } else {
        // The empty name alone tells updatePaintNode() to remove the check; the other check fields
        // keep old values.
        m_paint.checkIcon.clear();
    }
    update();
}

// With the threaded render loop this runs on the render thread while the GUI thread waits, so it
// may read the item's fields. The node it returns comes back as `old` the next time.
QSGNode* RestCard::updatePaintNode(QSGNode* old, UpdatePaintNodeData*) {
    if (!m_paint.shown) {
        delete old;
        return nullptr;
    }
    QSGContext* context = QQuickItemPrivate::get(this)->sceneGraphContext();
    // This method returns either a FaceNode or null, which makes the cast valid.
    auto* face = static_cast<FaceNode*>(old);
    if (!face) {
        face = new FaceNode;
        face->body = context->createInternalRectangleNode();
        face->body->setPenWidth(0);
        face->body->setRadius(bodyRadius);
        face->body->setAntialiasing(true);
        // Children are drawn in the order they are added: body, then bar, then the check on top.
        face->appendChildNode(face->body);
        face->barOpacity = new QSGOpacityNode;
        face->bar = context->createInternalRectangleNode();
        face->bar->setPenWidth(0);
        face->bar->setRadius(barRadius);
        face->bar->setAntialiasing(true);
        face->barPlace = new QSGTransformNode;
        face->barPlace->appendChildNode(face->bar);
        face->barOpacity->appendChildNode(face->barPlace);
        face->appendChildNode(face->barOpacity);
    }
    face->setOpacity(m_paint.opacity);
    face->body->setRect(QRectF(0, 0, width(), height()));
    face->body->setColor(m_paint.body);
    // The rectangle node takes up its new size and colour only on this call.
    face->body->update();
    face->barOpacity->setOpacity(m_paint.barOpacity);
    QTransform place;
    place.translate(m_paint.barRect.x(), m_paint.barRect.y());
    face->barPlace->setMatrix(place);
    face->bar->setRect(QRectF(QPointF(0, 0), m_paint.barRect.size()));
    face->bar->setColor(m_paint.bar);
    face->bar->update();

    // The check lies in the clipped content box, as the face's other parts do.
    const QRectF shown = m_paint.check.intersected(m_paint.content);
    QSGTexture* texture = nullptr;
    if (!m_paint.checkIcon.isEmpty() && !shown.isEmpty() && m_paint.checkPixels > 0 && window()) {
        // The name reads #AARRGGBB and loses its #. As the colour is part of the id, a switch
        // between light and dark picks another cached texture.
        const QString id = m_paint.checkIcon + u"?color="_s + m_paint.checkColor.name(QColor::HexArgb).mid(1);
        texture = CheckTextures::get(window(), id, m_paint.checkPixels);
    }
    if (texture) {
        if (!face->check) {
            face->check = window()->createImageNode();
            // The texture is shared between cards; a node that owned it would delete it under the
            // others.
            face->check->setOwnsTexture(false);
            face->appendChildNode(face->check);
        }
        face->check->setTexture(texture);
        face->check->setFiltering(QSGTexture::Linear);
        face->check->setRect(shown);
        const QSizeF size = texture->textureSize();
        const QRectF& full = m_paint.check;
        // Shows the matching part of the texture, so a cut icon is not squeezed: if the content
        // box leaves 6 of 12 points in height, a texture 24 pixels high is read for 12.
        face->check->setSourceRect(QRectF((shown.x() - full.x()) / full.width() * size.width(),
                                          (shown.y() - full.y()) / full.height() * size.height(),
                                          shown.width() / full.width() * size.width(),
                                          shown.height() / full.height() * size.height()));
    } else if (face->check) {
        face->removeChildNode(face->check);
        delete face->check;
        // Reset so that a later icon gets a new node.
        face->check = nullptr;
    }
    return face;
}

// ---- hover and the resize zone ----------------------------------------------------------------------

void RestCard::setHovered(bool hovered, qreal y) {
    // Minus one lies outside any resize zone, so leaving the card also gives the cursor back.
    pointAt(hovered ? y : -1);
    if (m_hovered == hovered) return;
    m_hovered = hovered;
    emit hoveredChanged();
}

void RestCard::pointAt(qreal y) {
    const bool inZone = y >= 0 && cards::inResizeZone(y, height(), m_canResize);
    // The cursor is touched only on entering or leaving the zone, not on each hover move.
    if (inZone == m_inResizeZone) return;
    m_inResizeZone = inZone;
    if (inZone) setCursor(Qt::SizeVerCursor);
    else unsetCursor();
}

// Hover is watched, not taken: what lies under the card still sees it.
void RestCard::hoverEnterEvent(QHoverEvent* event) {
    setHovered(true, event->position().y());
    event->ignore();
}

void RestCard::hoverMoveEvent(QHoverEvent* event) {
    setHovered(true, event->position().y());
    event->ignore();
}

void RestCard::hoverLeaveEvent(QHoverEvent* event) {
    setHovered(false, 0);
    event->ignore();
}

// Makes the grip on first use with the current colour and visibility; later changes reach it
// through the setters. Its signals are passed on as the card's own, so a listener sees the same
// resizeMoved() and resizeEnded() whether the grip or the card took the press.
ResizeEdge* RestCard::edge() {
    if (!m_edge) {
        m_edge = new ResizeEdge(this);
        m_edge->setZ(gripZ);
        m_edge->setVisible(m_canResize);
        m_edge->setColor(m_gripColor);
        connect(m_edge, &ResizeEdge::changed, this, &RestCard::resizeMoved);
        connect(m_edge, &ResizeEdge::ended, this, &RestCard::resizeEnded);
        connect(m_edge, &ResizeEdge::shownChanged, this, [this] {
            if (m_edge && m_edge->shown()) emit gripShown();
        });
    }
    return m_edge;
}

void RestCard::mousePressEvent(QMouseEvent* event) {
    // The grip takes presses on its band once it is there; before, the card does.
    if (!pressed() && !m_resizePressed && event->button() == Qt::LeftButton &&
        cards::inResizeZone(event->position().y(), height(), m_canResize)) {
        m_resizePressed = true;
        m_resizeDragging = false;
        // In scene coordinates, so the distance stays right if the card itself moves during the
        // drag.
        m_resizeStartY = event->scenePosition().y();
        // The grid must not scroll away under the edge being dragged.
        setKeepMouseGrab(true);
        event->accept();
        return;
    }
    if (m_resizePressed) {
        // Further presses during a resize are swallowed, so CardPointer never sees half of a
        // click.
        event->accept();
        return;
    }
    CardPointer::mousePressEvent(event);
}

void RestCard::mouseMoveEvent(QMouseEvent* event) {
    if (!m_resizePressed) {
        CardPointer::mouseMoveEvent(event);
        return;
    }
    const qreal dy = event->scenePosition().y() - m_resizeStartY;
    // Small movements are held back until the threshold is reached. The distance still counts from
    // the press, so the first one reported already includes it.
    if (!m_resizeDragging && std::abs(dy) < ResizeEdge::dragThreshold) return;
    if (!m_resizeDragging) {
        m_resizeDragging = true;
        // Makes the grip if the card took the press before there was one.
        edge()->showDragged(true);
    }
    emit resizeMoved(dy);
}

void RestCard::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_resizePressed) {
        CardPointer::mouseReleaseEvent(event);
        return;
    }
    // Another button was let go while the left one is still down; the resize goes on.
    if (event->buttons() & Qt::LeftButton) return;
    finishResize();
}

// Losing the grab ends the resize just as a release does, so a drag that was reported always gets
// its resizeEnded().
void RestCard::mouseUngrabEvent() {
    if (m_resizePressed) {
        finishResize();
        return;
    }
    CardPointer::mouseUngrabEvent();
}

void RestCard::finishResize() {
    // Cleared first, so an ungrab that follows the release goes to CardPointer and does not end
    // the resize twice.
    m_resizePressed = false;
    setKeepMouseGrab(false);
    // A press that never became a drag ends silently: resizeEnded() from here implies a drag had
    // begun.
    if (!m_resizeDragging) return;
    m_resizeDragging = false;
    if (m_edge) m_edge->showDragged(false);
    emit resizeEnded();
}
