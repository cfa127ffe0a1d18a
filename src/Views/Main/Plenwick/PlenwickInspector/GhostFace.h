#pragma once

// A proposal ghost at rest, in one C++ item: the raised block with its accent
// rim, the sparkle and the title lines (short: glyph and title; tall: the
// byline, the title with its range and the second line), drawn as scene-graph
// nodes of the item with the texts laid out as Text items lay them out. The
// pointer's hover is watched, not taken. What the ghost makes only when
// reached for (its answers, menu, details, glimmer, tooltip) is laid over it
// in QML, which leaves the face room at the trailing end for the answers.

#include "Views/Calendar/CalendarView/Cards/CardFace.h"

#include <QColor>
#include <QQuickItem>
#include <QString>

#include <optional>

class GhostFace : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY titleChanged)
    // The span as text, shown beside the title in the full tall row (empty: none).
    Q_PROPERTY(QString range READ range WRITE setRange NOTIFY rangeChanged)
    // The full tall row's second line (empty: none).
    Q_PROPERTY(QString secondary READ secondary WRITE setSecondary NOTIFY secondaryChanged)
    // The block is filled with the hover colour.
    Q_PROPERTY(bool lit READ lit WRITE setLit NOTIFY litChanged)
    // The rim is drawn thick and the shadow shows.
    Q_PROPERTY(bool emphasised READ emphasised WRITE setEmphasised NOTIFY emphasisedChanged)
    Q_PROPERTY(bool dark READ dark WRITE setDark NOTIFY darkChanged)
    // Room kept free at the trailing end of the title (the answers lie there).
    Q_PROPERTY(double reserved READ reserved WRITE setReserved NOTIFY reservedChanged)
    // The pointer is over the ghost.
    Q_PROPERTY(bool hovered READ hovered NOTIFY hoveredChanged)
    // 34 points high or more: the byline and title lines, aligned to the top.
    Q_PROPERTY(bool tall READ tall NOTIFY shapeChanged)
    // 320 points wide or more: the full row (range, second line, answers).
    Q_PROPERTY(bool full READ full NOTIFY shapeChanged)

public:
    explicit GhostFace(QQuickItem* parent = nullptr);

    static constexpr double tallHeight = 34;
    static constexpr double fullWidth = 320;

    QString title() const { return m_titleText; }
    void setTitle(const QString& title);
    QString range() const { return m_rangeText; }
    void setRange(const QString& range);
    QString secondary() const { return m_secondaryText; }
    void setSecondary(const QString& secondary);
    bool lit() const { return m_lit; }
    void setLit(bool lit);
    bool emphasised() const { return m_emphasised; }
    void setEmphasised(bool emphasised);
    bool dark() const { return m_dark; }
    void setDark(bool dark);
    double reserved() const { return m_reserved; }
    void setReserved(double reserved);
    bool hovered() const { return m_hovered; }
    bool tall() const { return height() >= tallHeight; }
    bool full() const { return width() >= fullWidth; }

    // Where each part was laid out, in the item (for tests): "glyph", "byline",
    // "title", "range", "secondary"; an empty rectangle for a part not shown.
    Q_INVOKABLE QRectF partRect(const QString& part) const;
    // The title's line count as laid out.
    Q_INVOKABLE int titleLines() const { return m_title.text.lineCount(); }

signals:
    void titleChanged();
    void rangeChanged();
    void secondaryChanged();
    void litChanged();
    void emphasisedChanged();
    void darkChanged();
    void reservedChanged();
    void hoveredChanged();
    void shapeChanged();

protected:
    void componentComplete() override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void hoverEnterEvent(QHoverEvent* event) override;
    void hoverMoveEvent(QHoverEvent* event) override;
    void hoverLeaveEvent(QHoverEvent* event) override;
    void updatePolish() override;
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData*) override;
    void releaseResources() override;

private:
    using Line = cardface::FaceText;

    void setHovered(bool hovered);
    void relayout();
    void repaint() { update(); }
    void releaseTexts();

    QString m_titleText;
    QString m_rangeText;
    QString m_secondaryText;
    bool m_lit = false;
    bool m_emphasised = false;
    bool m_dark = false;
    double m_reserved = 0;
    bool m_hovered = false;
    bool m_wasTall = false;
    bool m_wasFull = false;

    Line m_byline;
    Line m_title;
    Line m_range;
    Line m_secondary;
    QRectF m_glyph;
    // Some part reaches out of the block, which clips it.
    bool m_clips = false;
    bool m_textsChanged = false;
};
