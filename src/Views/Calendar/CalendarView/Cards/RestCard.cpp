#include "RestCard.h"

#include "CardAccessible.h"
#include "CardLayer.h"
#include "CardRules.h"
#include "Support/Kit/Fonts.h"
#include "Support/Kit/Tokens.h"
#include "Views/Calendar/CalendarView/Drag/ResizeEdge.h"
#include "Views/Kit/IconProvider.h"

#include <QAccessible>
#include <QMouseEvent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGOpacityNode>
#include <QSGTransformNode>
#include <QSet>
#include <QTimer>
#include <QtQuick/private/qquickitem_p.h>
#include <QtQuick/private/qquicktextnode_p.h>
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
constexpr qreal barBottomGap = 11;
constexpr qreal compactBarHeight = 16;
constexpr double waitingStrength = 0.5;
constexpr double pastStrength = 0.5;
// Over the live card, whatever it stacks inside.
constexpr qreal gripZ = 1000;
// A nested card stands out of its parent on the canvas colour.
constexpr qreal outlineMargin = 2;
constexpr qreal outlineRadius = 8;

// Rounds as the layout's script did: halves up.
double roundHalfUp(double value) { return std::floor(value + 0.5); }

using cardface::withOpacity;

// The check icons' textures, shared by every card of a window.
QSGTexture* checkTexture(QQuickWindow* window, const QString& id, int pixels) {
    static cardface::WindowTextures textures;
    return textures.get(window, id + u'@' + QString::number(pixels),
                        [&] { return IconProvider::render(IconProvider::Set::lucide, id, QSize(pixels, pixels)); });
}

// The face's nodes. A past card's and a waiting card's fading is in their
// colours, not in opacity nodes: nodes of one opacity and material draw in one
// batch, so the faces of a week share their draws instead of costing a few
// draws each. Only the check's image, which has no colour, sits under an
// opacity of its own.
class FaceNode;
// The card's nodes: the nested outline under the face.
class CardNode : public QSGNode {
public:
    QSGTransformNode* outlinePlace = nullptr;
    QSGInternalRectangleNode* outline = nullptr;
    FaceNode* face = nullptr;
};

class FaceNode : public QSGNode {
public:
    QSGInternalRectangleNode* body = nullptr;
    // The bar is drawn at its own origin, as an item of its own would be: its
    // antialiased edges fall on the same pixels.
    QSGTransformNode* barPlace = nullptr;
    QSGInternalRectangleNode* bar = nullptr;
    QSGOpacityNode* checkOpacity = nullptr;
    QSGImageNode* check = nullptr;
    // The texts' clip while they need one, else none: the texts are then the
    // face's own child.
    cardface::RectClip* clip = nullptr;
    QQuickTextNode* texts = nullptr;

    // Drawn elsewhere: the node stays, empty.
    void emptyTexts() {
        if (!texts) return;
        clipTexts(false);
        texts->deleteContent();
    }

    // What holds the texts (the face's last child), if anything does yet.
    QSGNode* textsHolder() const { return clip ? static_cast<QSGNode*>(clip) : texts; }
    void clipTexts(bool clipped) {
        if (clipped == (clip != nullptr)) return;
        if (clipped) {
            removeChildNode(texts);
            clip = new cardface::RectClip;
            clip->appendChildNode(texts);
            appendChildNode(clip);
        } else {
            clip->removeChildNode(texts);
            removeChildNode(clip);
            delete clip;
            clip = nullptr;
            appendChildNode(texts);
        }
    }
};

// A matrix known to be a translation: the renderer then merges the bar with the
// body (and with cards beside it) into one draw. A matrix made from a QTransform
// counts as a general one, and each rounded shape under it was drawn on its own.
QMatrix4x4 translation(qreal x, qreal y) {
    QMatrix4x4 matrix;
    matrix.translate(float(x), float(y));
    return matrix;
}

// Sets a placing node's translation only when it moves: a node marked moved
// without moving is drawn by the renderers at the origin of the scene.
void setTranslation(QSGTransformNode* node, qreal x, qreal y) {
    const QMatrix4x4 matrix = translation(x, y);
    if (node->matrix() != matrix) node->setMatrix(matrix);
}

}  // namespace

RestCard::RestCard(QQuickItem* parent) : CardPointer(parent) {
    cardaccessible::install();
    setAcceptHoverEvents(true);
    setFlag(ItemHasContents, true);
    connect(this, &CardPointer::pressedChanged, this, &RestCard::updateLife);
    connect(this, &RestCard::lookChanged, this, &RestCard::updateLife);
}

RestCard::~RestCard() {
    if (m_live) delete m_live.data();
}

// ---- inputs ----------------------------------------------------------------------------------------

void RestCard::setBlock(const GridBlock& block) {
    m_block = block;
    emit blockChanged();
    // The record follows the block: a resize in progress, or a sync while the
    // card is live, hands the column a new one.
    pushToLive();
    lookStale();
    if (QAccessible::isActive()) {
        QAccessibleEvent changed(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&changed);
    }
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
    if (m_live) m_live->setProperty("textScale", scale);
    const bool compact = cards::isCompact(height(), m_textScale);
    if (compact != m_compact) {
        m_compact = compact;
        if (m_edge) m_edge->setBarShown(!compact);
        emit compactChanged();
    }
    lookStale();
}

void RestCard::setNow(const QDateTime& now) {
    if (m_now == now) return;
    m_now = now;
    emit nowChanged();
    // Only whether an event is past can change with the time.
    if (!m_lookStale && (!m_look.isEvent || (m_block.event() && (m_block.event()->end < now) == m_look.past))) return;
    lookStale();
}

void RestCard::setPixelRatio(double ratio) {
    if (qFuzzyCompare(m_pixelRatio, ratio)) return;
    m_pixelRatio = ratio;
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
    if (QAccessible::isActive() && newGeometry != oldGeometry) {
        QAccessibleEvent moved(this, QAccessible::LocationChanged);
        QAccessible::updateAccessibility(&moved);
    }
    if (newGeometry.size() == oldGeometry.size()) return;
    if (m_live) m_live->setSize(newGeometry.size());
    if (m_depth >= 1) update();
    const bool compact = cards::isCompact(newGeometry.height(), m_textScale);
    if (compact != m_compact) {
        m_compact = compact;
        if (m_edge) m_edge->setBarShown(!compact);
        emit compactChanged();
        // The time texts differ between compact and tall cards.
        lookStale();
        return;
    }
    relayout();
}

const CardRestLook& RestCard::look() const {
    if (m_lookStale) {
        m_lookStale = false;
        Cards* cards = m_cards ? m_cards.data() : Cards::of(qmlEngine(this));
        m_look = cards && hasBlock() ? cards->restLookOf(m_block, m_compact, m_dayView, m_dark, m_now) : CardRestLook{};
    }
    return m_look;
}

void RestCard::lookStale() {
    m_lookStale = true;
    emit lookChanged();
    relayout();
}

QString RestCard::cardId() const { return look().id; }

QString RestCard::spokenName() const {
    std::optional<QString> time;
    if (const CalendarEvent* event = m_block.event()) {
        const QDateTime day = m_day.toDateTime();
        time = cards::eventSpokenTime(*event, cards::emphasis(*event, false),
                                      day.isValid() ? std::optional(day) : std::nullopt);
    } else if (const TaskItem* task = m_block.task()) time = cards::taskTimeText(*task, false, true);
    return cards::spokenName(look().title, time);
}

void RestCard::activate() {
    Cards* cards = m_cards ? m_cards.data() : Cards::of(qmlEngine(this));
    if (!cards) return;
    if (const CalendarEvent* event = m_block.event()) {
        cards->showPopover(*event, cards->anchorId(m_day));
    } else if (const TaskItem* task = m_block.task()) {
        cards->selectTask(*task);
        if (m_live) m_live->setProperty("showingDetails", true);
    }
}
bool RestCard::declined() const { return look().declined; }

bool RestCard::faceDraws() const {
    return hasBlock() &&
           cards::restFaceDraws(isEvent(), look().declined, m_held, m_compact, m_dayView, m_note.has_value());
}

void RestCard::setNote(const std::optional<QString>& note) {
    if (m_note == note) return;
    m_note = note;
    if (m_live && isEvent()) m_live->setProperty("note", note ? QVariant(*note) : QVariant());
    emit lookChanged();
}

void RestCard::setHeld(bool held) {
    if (m_held == held) return;
    m_held = held;
    if (m_live) m_live->setProperty("isHeld", held);
    emit lookChanged();
}

void RestCard::relayout() {
    // Laid out once before the next frame, whatever changed meanwhile.
    polish();
}

// ---- the face -------------------------------------------------------------------------------------

void RestCard::updatePolish() {
    CardPointer::updatePolish();
    // The holder sorts the column's texts after this layout, in the same pass.
    if (m_textsHolder) m_textsHolder->polish();
    const bool shown = m_faceShown && hasBlock();
    if (m_paint.shown != shown) update();
    m_paint.shown = shown;
    if (!shown) return;

    const CardRestLook& l = look();
    const bool isEvent = l.isEvent;
    const bool compact = m_compact;
    const bool day = m_dayView;
    const double scale = m_textScale;
    const double w = width();
    const double h = height();
    const bool designMetrics = QQuickWindow::textRenderType() != QQuickWindow::NativeTextRendering;

    const QRectF content(13, compact ? 0 : day ? 8 : 5, w - 13 - (day ? 10 : 8), h - (compact ? 0 : day ? 16 : 11));
    const double checkSize = isEvent ? 0 : day ? 14 : 12;

    // Each text is laid out at the width it had, where its natural size is
    // read, and again once it has its new width, as a text item would be.
    const auto layOut = [](FaceText& line, const QString& text, const CardText::Style& style, bool requireImplicit) {
        line.text.layOut(text, style, line.width, requireImplicit);
    };
    const auto resize = [](FaceText& line, const QString& text, const CardText::Style& style, qreal newWidth,
                           bool requireImplicit) {
        if (line.width && *line.width == newWidth) return;
        line.width = newWidth;
        line.text.layOut(text, style, newWidth, requireImplicit);
    };

    // The time first: its width leaves the title its room.
    const bool beside = compact || (isEvent && day);
    const bool timeShown = isEvent ? (compact ? day : day || cards::weekShowsTime(h, scale))
                                   : l.time.has_value() && (compact ? !l.struck && w > 104 * scale : h >= 36 * scale);
    // Laid out on the cards that show it (or place a detail line under it).
    if (!m_time && (timeShown || l.detail)) m_time = std::make_unique<FaceText>();
    CardText::Style timeStyle;
    QString timeText;
    if (m_time) {
        timeStyle.font = kit::Font::card(beside && (day || isEvent) ? 12 : 11, scale, QFont::Normal);
        timeStyle.maximumLineCount = 1;
        timeStyle.horizontalFit = !beside;
        timeStyle.minimumPixelSize = int(std::floor(kit::Font::pixelSize(timeStyle.font) * 0.85));
        timeStyle.elideRight = !beside;
        timeStyle.designMetrics = designMetrics;
        timeText = timeShown && l.time ? *l.time : QString();
        m_time->shown = timeShown;
        m_time->color = isEvent ? withOpacity(l.hue.ink, 0.7) : kit::V8::ink2().resolve(m_dark);
        layOut(*m_time, timeText, timeStyle, true);
    }
    const double timeWidth = timeShown ? m_time->text.implicitWidth() : 0;

    const double titleSize = isEvent ? (compact ? (day ? 13 : 12) : day ? 14 : 12) : (day ? 13 : 12);
    CardText::Style titleStyle;
    titleStyle.font = kit::Font::card(titleSize, scale, QFont::DemiBold);
    titleStyle.font.setStrikeOut(l.struck);
    const int lines = compact || day ? 1 : isEvent ? cards::weekTitleLines(h, scale) : 3;
    titleStyle.maximumLineCount = lines;
    titleStyle.wrap = lines > 1;
    titleStyle.designMetrics = designMetrics;
    m_title.shown = true;
    m_title.color = isEvent ? l.hue.ink : kit::V8::ink().resolve(m_dark);
    layOut(m_title, l.title, titleStyle, true);
    // Where the title and the time go. A task's row and the tall cards'
    // columns are layouts: they take each text's natural width rounded up and
    // put their cells on whole pixels. An event's title row is not a layout.
    const double natural = m_title.text.implicitWidth();
    double titleX = 0;
    double titleWidth = 0;
    double timeX = 0;
    // A tall card's time line, under the title.
    double columnWidth = 0;
    if (!isEvent && compact) {
        const double timeCell = timeShown ? std::ceil(timeWidth) : 0;
        const double others = checkSize + timeCell + 6 * (timeShown ? 3 : 2);
        const double titleCell = std::clamp(content.width() - others, 0.0, std::ceil(natural));
        std::vector<cards::LayoutCell> cells{{checkSize, checkSize}, {titleCell, 0}};
        if (timeShown) cells.push_back({timeCell, timeCell});
        cells.push_back({std::max(0.0, content.width() - others - titleCell), 0});
        const auto placed = cards::snapToPixels(cells, 6, content.width());
        titleX = placed[1].position;
        titleWidth = placed[1].size;
        timeX = timeShown ? placed[2].position : titleX;
    } else if (!isEvent) {
        const cards::LayoutCell cells[] = {{checkSize, checkSize}, {std::max(0.0, content.width() - checkSize - 4), 0}};
        const auto placed = cards::snapToPixels(cells, 4, content.width());
        titleX = timeX = placed[1].position;
        columnWidth = placed[1].size;
        titleWidth = std::min(std::ceil(natural), columnWidth);
    } else if (compact) {
        titleWidth = std::clamp(content.width() - (day ? timeWidth + 6 : 0), 0.0, natural);
        timeX = titleWidth + 6;
    } else if (day) {
        const double header = roundHalfUp(content.width());
        titleWidth = std::clamp(header - timeWidth - 8, 0.0, natural);
        timeX = titleWidth + 8;
    } else {
        // The title keeps its own width; the column is at least as wide as
        // that rounded up, and the time line fills it.
        titleWidth = std::clamp(content.width(), 0.0, natural);
        columnWidth = roundHalfUp(std::max({content.width(), std::ceil(titleWidth), 0.0}));
    }
    resize(m_title, l.title, titleStyle, titleWidth, true);
    const CardText& title = m_title.text;

    const double rowHeight = std::max(title.implicitHeight(),
                                      isEvent ? 0 : std::max(checkSize, timeShown ? m_time->text.implicitHeight() : 0));
    const double rowY = compact ? roundHalfUp(content.height() / 2) - roundHalfUp(rowHeight / 2) : 0;
    m_title.position =
        QPointF(titleX, compact && !isEvent ? rowY + roundHalfUp((rowHeight - title.implicitHeight()) / 2) : rowY);

    if (m_time) {
        resize(*m_time, timeText, timeStyle, beside ? m_time->text.implicitWidth() : columnWidth, true);
        const CardText& time = m_time->text;
        m_time->position = QPointF(
            timeX, compact  ? (isEvent ? rowY + roundHalfUp(rowHeight / 2) - roundHalfUp(time.implicitHeight() / 2)
                                       : rowY + roundHalfUp((rowHeight - time.implicitHeight()) / 2))
                   : beside ? title.baselineOffset() - time.baselineOffset()
                            : title.implicitHeight() + 2);
    }

    // A tall day card's detail line, laid out on the cards that have one.
    if (l.detail && !m_detail) m_detail = std::make_unique<FaceText>();
    if (m_detail) {
        const bool detailShown = l.detail && h >= 44 * scale;
        CardText::Style detailStyle;
        detailStyle.font = kit::Font::card(12, scale, QFont::Normal);
        detailStyle.maximumLineCount = 1;
        detailStyle.designMetrics = designMetrics;
        const QString detailText = detailShown ? *l.detail : QString();
        m_detail->shown = detailShown;
        m_detail->color = withOpacity(l.hue.ink, 0.7);
        m_detail->position =
            QPointF(0, std::max(title.implicitHeight(), m_time ? m_time->text.implicitHeight() : 0) + 3);
        // Given its width before its text, and its natural size never read.
        m_detail->width = roundHalfUp(content.width());
        m_detail->text.layOut(detailText, detailStyle, m_detail->width, false);
    }
    m_textsChanged = true;
    // The content box clips only texts that reach out of it (a short card's
    // line): a clip of its own makes a card's texts a batch apart from every
    // other card's, and a week of cards then costs a draw call for each.
    m_paint.clipsTexts = false;
    for (const FaceText* line : {&m_title, m_time.get(), m_detail.get()}) {
        if (!line || !line->shown || !line->text.drawn()) continue;
        const QRectF extent = line->text.textRect().translated(line->position);
        // A pixel to spare on the right, where a glyph's ink may pass its advance.
        if (extent.left() < 0 || extent.top() < 0 || extent.right() + 1 > content.width() ||
            extent.bottom() > content.height())
            m_paint.clipsTexts = true;
    }

    // The body and bar, as the card surface draws them.
    m_paint.opacity = l.past ? pastStrength : 1;
    m_paint.body = withOpacity(l.hue.bg, l.waiting ? waitingStrength : 1.0);
    m_paint.bar = l.hue.bar;
    m_paint.barOpacity = l.waiting ? waitingStrength : 1.0;
    const double barHeight = compact ? compactBarHeight : std::max<double>(0, h - barBottomGap);
    m_paint.barRect = QRectF(barX, compact ? (h - barHeight) / 2 : barTop, barWidth, barHeight);
    m_paint.content = content;
    if (l.check) {
        const double checkY = compact ? rowY + roundHalfUp((rowHeight - checkSize) / 2) : 1;
        m_paint.check = QRectF(content.x(), content.y() + checkY, checkSize, checkSize);
        m_paint.checkIcon = *l.check;
        m_paint.checkColor = kit::V8::accent().resolve(m_dark);
        m_paint.checkPixels = int(std::ceil(checkSize * m_pixelRatio));
    } else {
        m_paint.checkIcon.clear();
    }
    update();
}

QSGNode* RestCard::updatePaintNode(QSGNode* old, UpdatePaintNodeData*) {
    const bool outlined = m_depth >= 1 && hasBlock();
    if (!m_paint.shown && !outlined) {
        delete old;
        return nullptr;
    }
    QSGContext* context = QQuickItemPrivate::get(this)->sceneGraphContext();
    auto* card = static_cast<CardNode*>(old);
    if (!card) card = new CardNode;

    if (outlined) {
        if (!card->outline) {
            card->outlinePlace = new QSGTransformNode;
            card->outline = context->createInternalRectangleNode();
            card->outline->setPenWidth(0);
            card->outline->setRadius(outlineRadius);
            card->outline->setAntialiasing(true);
            card->outlinePlace->appendChildNode(card->outline);
            card->prependChildNode(card->outlinePlace);
        }
        setTranslation(card->outlinePlace, -outlineMargin, -outlineMargin);
        card->outline->setRect(QRectF(0, 0, width() + 2 * outlineMargin, height() + 2 * outlineMargin));
        card->outline->setColor(kit::V8::canvas().resolve(m_dark));
        card->outline->update();
    } else if (card->outline) {
        card->removeChildNode(card->outlinePlace);
        delete card->outlinePlace;
        card->outlinePlace = nullptr;
        card->outline = nullptr;
    }

    if (!m_paint.shown) {
        if (card->face) {
            card->removeChildNode(card->face);
            delete card->face;
            card->face = nullptr;
        }
        return card;
    }
    FaceNode* face = card->face;
    if (!face) {
        face = new FaceNode;
        card->face = face;
        face->body = context->createInternalRectangleNode();
        face->body->setPenWidth(0);
        face->body->setRadius(bodyRadius);
        face->body->setAntialiasing(true);
        face->appendChildNode(face->body);
        face->bar = context->createInternalRectangleNode();
        face->bar->setPenWidth(0);
        face->bar->setRadius(barRadius);
        face->bar->setAntialiasing(true);
        face->barPlace = new QSGTransformNode;
        face->barPlace->appendChildNode(face->bar);
        face->appendChildNode(face->barPlace);
        card->appendChildNode(face);
    }
    face->body->setRect(QRectF(0, 0, width(), height()));
    face->body->setColor(withOpacity(m_paint.body, m_paint.opacity));
    face->body->update();
    setTranslation(face->barPlace, m_paint.barRect.x(), m_paint.barRect.y());
    face->bar->setRect(QRectF(QPointF(0, 0), m_paint.barRect.size()));
    face->bar->setColor(withOpacity(m_paint.bar, m_paint.opacity * m_paint.barOpacity));
    face->bar->update();

    // The check lies in the clipped content box, as the face's other parts do.
    const QRectF shown = m_paint.check.intersected(m_paint.content);
    QSGTexture* texture = nullptr;
    if (!m_paint.checkIcon.isEmpty() && !shown.isEmpty() && m_paint.checkPixels > 0 && window()) {
        const QString id = m_paint.checkIcon + u"?color="_s + m_paint.checkColor.name(QColor::HexArgb).mid(1);
        texture = checkTexture(window(), id, m_paint.checkPixels);
    }
    if (texture) {
        // A node joins the tree only once it has its texture: a renderer may
        // read it as the node is added.
        const bool added = !face->check;
        if (added) {
            face->check = window()->createImageNode();
            face->check->setOwnsTexture(false);
            face->checkOpacity = new QSGOpacityNode;
            face->checkOpacity->appendChildNode(face->check);
        }
        face->checkOpacity->setOpacity(m_paint.opacity);
        face->check->setTexture(texture);
        face->check->setFiltering(QSGTexture::Linear);
        face->check->setRect(shown);
        const QSizeF size = texture->textureSize();
        const QRectF& full = m_paint.check;
        face->check->setSourceRect(QRectF((shown.x() - full.x()) / full.width() * size.width(),
                                          (shown.y() - full.y()) / full.height() * size.height(),
                                          shown.width() / full.width() * size.width(),
                                          shown.height() / full.height() * size.height()));
        if (added) {
            if (QSGNode* texts = face->textsHolder()) face->insertChildNodeBefore(face->checkOpacity, texts);
            else face->appendChildNode(face->checkOpacity);
        }
    } else if (face->check) {
        face->removeChildNode(face->checkOpacity);
        delete face->checkOpacity;
        face->checkOpacity = nullptr;
        face->check = nullptr;
    }

    // The texts over the rest, clipped to the content box where they reach out
    // of it, drawn by the nodes text items draw with: the same glyphs at the
    // same places.
    if (m_textsElsewhere) {
        face->emptyTexts();
    } else if (m_textsChanged || !face->texts) {
        m_textsChanged = false;
        if (!face->texts) {
            face->texts = new QQuickTextNode(this);
            face->appendChildNode(face->texts);
        }
        face->clipTexts(m_paint.clipsTexts);
        if (face->clip) face->clip->setRect(m_paint.content);
        cardface::drawTexts(face->texts, {&m_title, m_time.get(), m_detail.get()}, m_paint.content.topLeft(),
                            m_paint.opacity);
        // The nodes keep what they draw: the layouts go (on the thread that
        // made them) until the next layout.
        QMetaObject::invokeMethod(this, &RestCard::releaseTexts, Qt::QueuedConnection);
    }
    return card;
}

void RestCard::setTextsHolder(QQuickItem* holder) {
    if (m_textsHolder == holder) return;
    if (m_textsHolder) {
        disconnect(this, nullptr, m_textsHolder, nullptr);
        m_textsHolder->polish();
    }
    m_textsHolder = holder;
    // Its own until the holder takes them.
    setTextsElsewhere(false);
    if (!holder) return;
    // Which texts the holder takes follows where the cards lie.
    for (const auto changed : {&QQuickItem::xChanged, &QQuickItem::yChanged, &QQuickItem::visibleChanged})
        connect(this, changed, holder, &QQuickItem::polish);
    connect(this, &RestCard::depthChanged, holder, &QQuickItem::polish);
    holder->polish();
}

void RestCard::setTextsElsewhere(bool elsewhere) {
    if (m_textsElsewhere == elsewhere) return;
    m_textsElsewhere = elsewhere;
    // Drawn anew where they now go.
    m_textsChanged = true;
    update();
}

void RestCard::releaseTexts() {
    // A layout made since the nodes were is still to be drawn.
    if (m_textsChanged) return;
    for (FaceText* line : {&m_title, m_time.get(), m_detail.get()}) {
        if (line) line->text.release();
    }
}

// ---- the column's texts ------------------------------------------------------------------------------

namespace {
class TextsRoot : public QSGNode {
public:
    // Each taken card's texts at the card's place.
    QHash<const RestCard*, QSGTransformNode*> byCard;
};
}  // namespace

RestCardTexts::RestCardTexts(const QList<RestCard*>& cards, QQuickItem* parent) : QQuickItem(parent), m_cards(cards) {
    setFlag(ItemHasContents, true);
    setZ(stackingZ);
}

void RestCardTexts::updatePolish() {
    m_taken.clear();
    // The software renderer draws node by node, with no batches to share.
    const bool batched = QQuickWindow::graphicsApi() != QSGRendererInterface::Software;
    const auto unnested = [](const RestCard* card) { return card->isVisible() && card->depth() == 0; };
    for (RestCard* card : m_cards) {
        if (card->m_textsHolder != this) continue;
        bool take = batched && unnested(card) && card->m_paint.shown && !card->m_paint.clipsTexts;
        if (take) {
            const QRectF rect(card->position(), card->size());
            for (const RestCard* other : m_cards) {
                if (other != card && unnested(other) && rect.intersects(QRectF(other->position(), other->size()))) {
                    take = false;
                    break;
                }
            }
        }
        card->setTextsElsewhere(take);
        if (take) m_taken << card;
    }
    update();
}

QSGNode* RestCardTexts::updatePaintNode(QSGNode* old, UpdatePaintNodeData*) {
    auto* root = static_cast<TextsRoot*>(old);
    if (!root) root = new TextsRoot;
    QSet<const RestCard*> taken;
    for (const QPointer<RestCard>& held : std::as_const(m_taken)) {
        RestCard* card = held;
        if (!card || !card->m_textsElsewhere) continue;
        taken.insert(card);
        QSGTransformNode*& place = root->byCard[card];
        const bool made = !place;
        if (made) {
            place = new QSGTransformNode;
            place->appendChildNode(new QQuickTextNode(this));
        }
        setTranslation(place, card->x(), card->y());
        if (made || card->m_textsChanged) {
            card->m_textsChanged = false;
            cardface::drawTexts(static_cast<QQuickTextNode*>(place->firstChild()),
                                {&card->m_title, card->m_time.get(), card->m_detail.get()},
                                card->m_paint.content.topLeft(), card->m_paint.opacity);
            QMetaObject::invokeMethod(card, &RestCard::releaseTexts, Qt::QueuedConnection);
        }
        if (made) root->appendChildNode(place);
    }
    for (auto it = root->byCard.begin(); it != root->byCard.end();) {
        if (taken.contains(it.key())) {
            ++it;
            continue;
        }
        root->removeChildNode(it.value());
        delete it.value();
        it = root->byCard.erase(it);
    }
    return root;
}

// ---- hover and the resize zone ----------------------------------------------------------------------

void RestCard::setHovered(bool hovered, qreal y) {
    pointAt(hovered ? y : -1);
    if (m_hovered == hovered) return;
    m_hovered = hovered;
    emit hoveredChanged();
    if (m_live) {
        m_live->setProperty("hover", hovered);
        m_live->setProperty("pointerHovered", hovered);
    }
    updateLife();
}

void RestCard::pointAt(qreal y) {
    const bool inZone = y >= 0 && cards::inResizeZone(y, height(), m_canResize);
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

ResizeEdge* RestCard::edge() {
    if (!m_edge) {
        m_edge = new ResizeEdge(this);
        m_edge->setZ(gripZ);
        m_edge->setVisible(m_canResize);
        m_edge->setColor(m_gripColor);
        m_edge->setBarShown(!m_compact);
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
    if (!pressed() && !m_stretch.pressed() && event->button() == Qt::LeftButton &&
        cards::inResizeZone(event->position().y(), height(), m_canResize)) {
        m_stretch.press(event->scenePosition().y());
        // The grid must not scroll away under the edge being dragged.
        setKeepMouseGrab(true);
        event->accept();
        return;
    }
    if (m_stretch.pressed()) {
        event->accept();
        return;
    }
    CardPointer::mousePressEvent(event);
}

void RestCard::mouseMoveEvent(QMouseEvent* event) {
    if (!m_stretch.pressed()) {
        CardPointer::mouseMoveEvent(event);
        return;
    }
    const bool began = !m_stretch.stretching();
    const std::optional<qreal> dy = m_stretch.move(event->scenePosition().y(), ResizeEdge::dragThreshold);
    if (!dy) return;
    if (began) edge()->showDragged(true);
    emit resizeMoved(*dy);
}

void RestCard::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_stretch.pressed()) {
        CardPointer::mouseReleaseEvent(event);
        return;
    }
    if (event->buttons() & Qt::LeftButton) return;
    finishResize();
}

void RestCard::mouseUngrabEvent() {
    if (m_stretch.pressed()) {
        finishResize();
        return;
    }
    CardPointer::mouseUngrabEvent();
}

void RestCard::finishResize() {
    setKeepMouseGrab(false);
    if (!m_stretch.release()) return;
    if (m_edge) m_edge->showDragged(false);
    emit resizeEnded();
}

// ---- in a column ----------------------------------------------------------------------------------

void RestCard::setLayer(CardLayer* layer, const QString& key) {
    m_layer = layer;
    m_key = key;
    setObjectName(u"card:"_s + key);
    updateLife();
}

// Read from the column's model when asked: the card keeps no copy of its row.
QVariant RestCard::item() const { return m_layer ? m_layer->rowOf(this) : QVariant(); }

void RestCard::setDay(const QVariant& day) {
    if (m_day == day) return;
    m_day = day;
    emit dayChanged();
    if (m_live && isEvent()) m_live->setProperty("day", day);
}

void RestCard::setResizing(bool resizing) {
    if (m_resizing == resizing) return;
    m_resizing = resizing;
    emit resizingChanged();
    if (m_live) m_live->setProperty("resizing", resizing);
    updateLife();
}

void RestCard::setDepth(int depth) {
    if (m_depth == depth) return;
    const int order = stackingOrder();
    m_depth = depth;
    emit depthChanged();
    if (m_live) m_live->setProperty("blockDepth", depth);
    if (order != stackingOrder()) emit stackingOrderChanged();
    update();
}

void RestCard::setActivity(bool selected, bool dragSource, bool landing) {
    if (m_selected == selected && m_dragSource == dragSource && m_landing == landing) return;
    const bool landed = landing && !m_landing;
    m_selected = selected;
    m_dragSource = dragSource;
    m_landing = landing;
    if (m_live && isEvent()) m_live->setProperty("justLanded", landing);
    updateLife();
    // A card plays its landing once, as it comes on screen: one that stays in
    // its column through a drop is drawn anew, after the drop's own turn (its
    // pointer is still handling the release).
    if (landed) QTimer::singleShot(0, this, &RestCard::reland);
}

void RestCard::setSolidified(bool solid) {
    if (m_solidified == solid) return;
    m_solidified = solid;
    if (m_live) m_live->setProperty("solidified", solid);
    updateLife();
}

void RestCard::setGlimmering(bool glimmering) {
    if (m_glimmering == glimmering) return;
    m_glimmering = glimmering;
    if (m_live) m_live->setProperty("glimmering", glimmering);
    updateLife();
}

QVariant RestCard::contextMenu() const { return m_live ? m_live->property("contextMenu") : QVariant(); }

int RestCard::stackingOrder() const { return m_live ? int(m_live->z()) : cards::stackingOrder(m_depth, false); }

void RestCard::updateLife() {
    if (!m_layer) return;
    const bool busy = m_live && !m_live->property("atRest").toBool();
    const bool wanted = hasBlock() && cards::needsLiveCard({.faceDraws = faceDraws(),
                                                            .hovered = m_hovered,
                                                            .pressed = pressed(),
                                                            .selected = m_selected,
                                                            .dragSource = m_dragSource,
                                                            .resizing = m_resizing,
                                                            .landing = m_landing || m_solidified || m_glimmering,
                                                            .liveBusy = busy});
    // A card that wanted its full card before the component was ready asks again.
    if (wanted == m_isLive && (!wanted || m_live)) return;
    m_isLive = wanted;
    if (wanted) makeLive();
    else dropLive();
}

void RestCard::makeLive() {
    const int order = stackingOrder();
    QQuickItem* live = m_layer ? m_layer->makeLiveCard(this) : nullptr;
    if (!live) {
        // Until it comes, a look the face cannot draw is not drawn wrong.
        if (!faceDraws()) setFaceShown(false);
        return;
    }
    m_live = live;
    live->setParentItem(this);
    live->setSize(size());
    connect(live, SIGNAL(atRestChanged()), this, SLOT(updateLife()));
    connect(live, &QQuickItem::zChanged, this, &RestCard::stackingOrderChanged);
    connect(live, SIGNAL(contextMenuChanged()), this, SIGNAL(contextMenuChanged()));
    setFaceShown(false);
    emit cardViewChanged();
    emit contextMenuChanged();
    if (order != stackingOrder()) emit stackingOrderChanged();
}

void RestCard::dropLive() {
    const int order = stackingOrder();
    if (QQuickItem* live = m_live) {
        m_live = nullptr;
        disconnect(live, nullptr, this, nullptr);
        // Let go after the event it may be handling.
        live->setVisible(false);
        live->setParentItem(nullptr);
        live->deleteLater();
    }
    setFaceShown(true);
    emit cardViewChanged();
    emit contextMenuChanged();
    if (order != stackingOrder()) emit stackingOrderChanged();
}

void RestCard::reland() {
    if (!m_isLive) return;
    dropLive();
    makeLive();
}

void RestCard::pushToLive() {
    if (!m_live) return;
    if (const CalendarEvent* event = m_block.event(); event && isEvent())
        m_live->setProperty("event", QVariant::fromValue(*event));
    else if (m_block.task()) m_live->setProperty("task", QVariant::fromValue(*m_block.task()));
}
