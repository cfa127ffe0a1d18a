#pragma once

// One line or paragraph of a resting card's face, laid out without an item: the
// same lines, elision, wrapping and sizes a plain-text Text item gives the same
// text, font and width (aligned to the start of the text's direction, no
// padding, line height 1, growing with its text), so the face draws exactly
// what an item would. Always plain text: titles come from other people and are
// never read as markup.

#include <QFont>
#include <QRectF>
#include <QString>
#include <QTextLayout>

#include <climits>
#include <memory>
#include <optional>

class CardText {
public:
    struct Style {
        QFont font;
        // At most this many lines (INT_MAX: no limit).
        int maximumLineCount = INT_MAX;
        bool wrap = false;
        bool elideRight = true;
        // Shrinks the font to fit the width, not under the minimum for how
        // its size is given.
        bool horizontalFit = false;
        int minimumPixelSize = 12;
        int minimumPointSize = 12;
        // Design metrics (all but native text rendering).
        bool designMetrics = true;

        bool operator==(const Style&) const = default;
    };

    CardText() = default;
    CardText(const CardText&) = delete;
    CardText& operator=(const CardText&) = delete;

    // Lays the text out in its style at the given width, or at its own width
    // when none is given. As an item's, the implicit size is kept from the
    // last full layout when the width leaves no room and neither text nor
    // style changed since; `requireImplicitSize` says the implicit size is
    // read (an item then lays out more lines for it).
    void layOut(const QString& text, const Style& style, std::optional<qreal> width, bool requireImplicitSize = true);

    qreal implicitWidth() const { return m_implicitWidth; }
    qreal implicitHeight() const { return m_implicitHeight; }
    // The first line's baseline from the top.
    qreal baselineOffset() const { return m_baseline; }
    // The lines' extent.
    QRectF textRect() const { return m_textRect; }
    int lineCount() const { return m_lineCount; }
    // Something to draw.
    bool drawn() const { return !m_source.isEmpty() && m_textRect.width() > 0; }

    // What draws it: the first `unelidedLineCount` lines of `layout`, then the
    // elided last line's layout when there is one.
    QTextLayout* layout() { return m_layout.get(); }
    int unelidedLineCount() const { return m_elideLayout ? m_lineCount - 1 : m_lineCount; }
    QTextLayout* elideLayout() { return m_elideLayout.get(); }
    // Lets go of the layouts once drawn (what they keep of the shaped text is
    // most of a text's memory); the results above stay.
    void release();
    // Lays the text out again as last laid out, when its layouts were let go
    // and are needed to draw it once more.
    void restore();
    // The layouts' engines cache fonts for the thread that last drew them.
    void resetFontCaches();

private:
    void makeLayout();
    QRectF setupLayout(const Style& style, std::optional<qreal> width, bool requireImplicitSize);

    QString m_source;
    Style m_style;
    std::optional<qreal> m_width;
    bool m_requireImplicitSize = true;
    std::unique_ptr<QTextLayout> m_layout;
    std::unique_ptr<QTextLayout> m_elideLayout;
    int m_multilengthEos = -1;
    qreal m_implicitWidth = 0;
    qreal m_implicitHeight = 0;
    bool m_implicitValid = false;
    qreal m_baseline = 0;
    QRectF m_textRect;
    int m_lineCount = 1;
};
