#pragma once

// A grid card at rest, in one C++ item: its pointer (clicks, menu, drags, as
// CardPointer), its hover (the pointer over it makes the card live), the resize
// zone along its bottom edge (the up-down cursor, and a press there stretches
// the card as the resize grip does), and its face: the body, the accent bar, a
// task's check and the title, time and detail line, all drawn as scene-graph
// nodes of the card (the texts laid out as Text items lay them out, without
// an item each). The full live card is laid over it as a child while the card
// is live, and the face then draws nothing.

#include "CardFace.h"
#include "CardPointer.h"
#include "Cards.h"
#include "Models/GridBlock.h"

#include <QColor>
#include <QDateTime>
#include <QPointer>
#include <QRectF>

#include <memory>
#include <optional>

class CardLayer;
class ResizeEdge;

class RestCard : public CardPointer {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(GridBlock block READ block WRITE setBlock NOTIFY blockChanged)
    Q_PROPERTY(bool dayView READ dayView WRITE setDayView NOTIFY dayViewChanged)
    Q_PROPERTY(bool dark READ dark WRITE setDark NOTIFY darkChanged)
    Q_PROPERTY(double textScale READ textScale WRITE setTextScale NOTIFY textScaleChanged)
    Q_PROPERTY(QDateTime now READ now WRITE setNow NOTIFY nowChanged)
    Q_PROPERTY(double pixelRatio READ pixelRatio WRITE setPixelRatio NOTIFY pixelRatioChanged)
    // The face draws (no live card over it).
    Q_PROPERTY(bool faceShown READ faceShown WRITE setFaceShown NOTIFY faceShownChanged)
    Q_PROPERTY(bool canResize READ canResize WRITE setCanResize NOTIFY canResizeChanged)
    // The colour of the resize grip's bar, asked for as the grip first shows.
    Q_PROPERTY(QColor gripColor READ gripColor WRITE setGripColor NOTIFY gripColorChanged)
    Q_PROPERTY(bool hovered READ hovered NOTIFY hoveredChanged)
    Q_PROPERTY(bool compact READ compact NOTIFY compactChanged)
    Q_PROPERTY(bool hasBlock READ hasBlock NOTIFY blockChanged)
    Q_PROPERTY(bool isEvent READ isEvent NOTIFY blockChanged)
    Q_PROPERTY(QString cardId READ cardId NOTIFY lookChanged)
    Q_PROPERTY(bool declined READ declined NOTIFY lookChanged)
    // The assistant holds the card.
    Q_PROPERTY(bool held READ held WRITE setHeld NOTIFY lookChanged)
    // The face can draw the card's look (cards::restFaceDraws).
    Q_PROPERTY(bool faceDraws READ faceDraws NOTIFY lookChanged)

    // ---- in a column (CardLayer) ----
    // The column model's row (a dayColumnCard) and its key.
    Q_PROPERTY(QVariant item READ item NOTIFY itemChanged)
    Q_PROPERTY(QString key READ key CONSTANT)
    // The card drawn (the card itself).
    Q_PROPERTY(QQuickItem* view READ view CONSTANT)
    Q_PROPERTY(CardPointer* pointerArea READ pointerArea CONSTANT)
    Q_PROPERTY(QVariant day READ day WRITE setDay NOTIFY dayChanged)
    Q_PROPERTY(bool resizing READ resizing WRITE setResizing NOTIFY resizingChanged)
    Q_PROPERTY(int depth READ depth WRITE setDepth NOTIFY depthChanged)
    // The full card while the card is live, else null; its context menu; and
    // the card's stacking order among the column's cards (raised while
    // hovered, resized, selected or just landed).
    Q_PROPERTY(QQuickItem* cardView READ cardView NOTIFY cardViewChanged)
    Q_PROPERTY(QVariant contextMenu READ contextMenu NOTIFY contextMenuChanged)
    Q_PROPERTY(int stackingOrder READ stackingOrder NOTIFY stackingOrderChanged)

public:
    explicit RestCard(QQuickItem* parent = nullptr);
    ~RestCard() override;

    const GridBlock& block() const { return m_block; }
    void setBlock(const GridBlock& block);
    bool dayView() const { return m_dayView; }
    void setDayView(bool dayView);
    bool dark() const { return m_dark; }
    void setDark(bool dark);
    double textScale() const { return m_textScale; }
    void setTextScale(double scale);
    QDateTime now() const { return m_now; }
    void setNow(const QDateTime& now);
    double pixelRatio() const { return m_pixelRatio; }
    void setPixelRatio(double ratio);
    bool faceShown() const { return m_faceShown; }
    void setFaceShown(bool shown);
    bool canResize() const { return m_canResize; }
    void setCanResize(bool canResize);
    QColor gripColor() const { return m_gripColor; }
    void setGripColor(const QColor& color);
    bool hovered() const { return m_hovered; }
    bool compact() const { return m_compact; }
    bool hasBlock() const { return m_block.event() || m_block.task(); }
    bool isEvent() const { return m_block.event() != nullptr; }
    QString cardId() const;
    bool declined() const;
    bool held() const { return m_held; }
    void setHeld(bool held);
    // The assistant's note on the event, drawn by the full card.
    const std::optional<QString>& note() const { return m_note; }
    void setNote(const std::optional<QString>& note);
    bool faceDraws() const;
    // What a screen reader says of the card: its title and its time.
    QString spokenName() const;
    // Opens the card as a click on it does (the accessible press).
    void activate();

    QVariant item() const;
    QString key() const { return m_key; }
    QQuickItem* view() { return this; }
    CardPointer* pointerArea() { return this; }
    QVariant day() const { return m_day; }
    void setDay(const QVariant& day);
    bool resizing() const { return m_resizing; }
    void setResizing(bool resizing);
    int depth() const { return m_depth; }
    void setDepth(int depth);
    QQuickItem* cardView() const { return m_live; }
    QVariant contextMenu() const;
    int stackingOrder() const;

    // Set by the column that owns the card.
    void setLayer(CardLayer* layer, const QString& key);
    // The column's row changed.
    void rowChanged() { emit itemChanged(); }
    void setCards(Cards* cards) { m_cards = cards; }
    // What the column watches for all its cards.
    void setActivity(bool selected, bool dragSource, bool landing);
    bool landing() const { return m_landing; }
    // A ghost of the assistant left where this block starts: it lands with the accent burst.
    void setSolidified(bool solid);
    bool solidified() const { return m_solidified; }
    // The assistant's side column points at this event.
    void setGlimmering(bool glimmering);
    bool glimmering() const { return m_glimmering; }
    // Draws a card that stays through a drop anew, so it plays its landing.
    void reland();
    // Lays the face out now rather than before the next frame.
    void layoutFace() { updatePolish(); }
    // Where the column draws the texts of its cards that can be drawn over
    // them all (RestCardTexts); told whenever the face is laid out.
    void setTextsHolder(QQuickItem* holder);

public slots:
    // Makes or lets go of the full card as what happens to the card asks.
    void updateLife();

public:
signals:
    void blockChanged();
    void dayViewChanged();
    void darkChanged();
    void textScaleChanged();
    void nowChanged();
    void pixelRatioChanged();
    void faceShownChanged();
    void canResizeChanged();
    void gripColorChanged();
    void hoveredChanged();
    void compactChanged();
    void lookChanged();
    void itemChanged();
    void dayChanged();
    void resizingChanged();
    void depthChanged();
    void cardViewChanged();
    void contextMenuChanged();
    void stackingOrderChanged();
    // The grip shows for the first time: time to give it its colour.
    void gripShown();
    // The bottom edge's travel in scene points while stretched (past 3 points), and its end.
    void resizeMoved(qreal dy);
    void resizeEnded();

protected:
    void componentComplete() override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void hoverEnterEvent(QHoverEvent* event) override;
    void hoverMoveEvent(QHoverEvent* event) override;
    void hoverLeaveEvent(QHoverEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseUngrabEvent() override;
    void updatePolish() override;
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData*) override;

private:
    friend class RestCardTexts;
    const CardRestLook& look() const;
    // The texts are drawn by the column's holder, not by the face.
    void setTextsElsewhere(bool elsewhere);
    void makeLive();
    void dropLive();
    void pushToLive();
    void lookStale();
    void relayout();
    // Lets go of the texts' layouts once their nodes are made.
    void releaseTexts();
    void setHovered(bool hovered, qreal y);
    void pointAt(qreal y);
    ResizeEdge* edge();
    void finishResize();

    GridBlock m_block;
    QPointer<CardLayer> m_layer;
    QPointer<Cards> m_cards;
    QString m_key;
    QVariant m_day;
    QPointer<QQuickItem> m_live;
    int m_depth = 0;
    bool m_resizing = false;
    bool m_selected = false;
    bool m_dragSource = false;
    bool m_landing = false;
    bool m_solidified = false;
    bool m_glimmering = false;
    bool m_isLive = false;
    QDateTime m_now;
    double m_textScale = 1;
    double m_pixelRatio = 1;
    QColor m_gripColor = Qt::transparent;
    bool m_dayView = false;
    bool m_dark = false;
    bool m_held = false;
    std::optional<QString> m_note;
    bool m_faceShown = true;
    bool m_canResize = false;
    bool m_hovered = false;
    bool m_compact = false;
    bool m_inResizeZone = false;

    // The look is read from the block when first asked for after a change.
    mutable CardRestLook m_look;
    mutable bool m_lookStale = true;

    // The face's texts (placed in the content box), laid out by the first
    // layout that shows them.
    using FaceText = cardface::FaceText;
    FaceText m_title;
    std::unique_ptr<FaceText> m_time;
    std::unique_ptr<FaceText> m_detail;
    // The texts were laid out anew since their nodes were made.
    bool m_textsChanged = false;
    QPointer<QQuickItem> m_textsHolder;
    bool m_textsElsewhere = false;

    // What the face's nodes draw, set by the layout.
    struct Paint {
        bool shown = false;
        double opacity = 1;
        QColor body;
        QColor bar;
        double barOpacity = 1;
        QRectF barRect;
        QRectF content;
        // Some text reaches out of the content box.
        bool clipsTexts = false;
        QRectF check;
        QString checkIcon;
        QColor checkColor;
        int checkPixels = 0;
    } m_paint;

    // The grip over the live card, made the first time it is needed.
    QPointer<ResizeEdge> m_edge;
    // A stretch begun on the resting card (no grip under the pointer yet).
    EdgeStretch m_stretch;
};

// The texts of a column's resting cards, drawn over the cards of the first
// depth in one node: texts of one font, size and colour then draw in one batch
// across the cards, where each card's texts lying over its own body made them a
// batch apart, a few dozen draws a busy column. It takes only cards whose look
// it cannot change: unnested, shown, with texts inside their content box, over
// no other card of their depth; the others draw their own.
class RestCardTexts : public QQuickItem {
public:
    // Over the resting cards of the first depth, under raised and nested ones.
    static constexpr qreal stackingZ = 5;

    RestCardTexts(const QList<RestCard*>& cards, QQuickItem* parent);

protected:
    void updatePolish() override;
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData*) override;

private:
    const QList<RestCard*>& m_cards;
    QList<QPointer<RestCard>> m_taken;
};
