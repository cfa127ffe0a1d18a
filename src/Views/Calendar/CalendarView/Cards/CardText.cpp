/*
 * Lays out one text the way a plain Text item would, using Qt's own layout engine, and keeps the
 * resulting size, baseline and line count. layOut() records the text, style and width, and
 * setupLayout() then runs passes over the lines until width, text variant and font size have
 * settled. Lines shown whole live in m_layout, while an elided last line gets a layout of its own,
 * so drawing needs both. release() drops the two layouts but keeps the inputs and results, from
 * which restore() can build the same lines again.
 */
#include "CardText.h"

#include <QFontMetricsF>
#include <QtGui/private/qtextengine_p.h>

#include <cfloat>
#include <cmath>

namespace {
// Marks the start of a shorter variant of the text, shown when the longer one
// would be elided.
const QChar multilengthMark(0x9c);

// Sizes snap to half points, as the Text item's do.
QFont itemFont(QFont font) {
    // pointSizeF() is -1 for a font sized in pixels, which passes through unchanged. A size of
    // 10.3 points doubles to 20.6, rounds to 21 and becomes 10.5.
    if (font.pointSizeF() != -1) font.setPointSizeF(std::round(font.pointSizeF() * 2.0) / 2.0);
    return font;
}

// Takes the characters from `from` up to but not including `eos`, or to the end when `eos` is -1.
// QTextLayout breaks lines at the line separator and not at a newline. One character replaces one,
// so positions stay the same, and setupLayout() later looks for that separator to tell a real
// break from a wrap.
QString layoutText(const QString& text, int from, int eos) {
    QString out = text.mid(from, eos != -1 ? eos - from : -1);
    out.replace(u'\n', QChar::LineSeparator);
    return out;
}

// The width comes first because a line has no height until it has been filled to a width. `height`
// is both the top of this line and, on return, the top of the next.
void setLineGeometry(QTextLine& line, qreal lineWidth, qreal& height) {
    line.setLineWidth(lineWidth);
    line.setPosition(QPointF(line.position().x(), height));
    height += line.height();
}
}  // namespace

// m_source, m_style, m_width and m_textRect stay, so drawn() still answers correctly and restore()
// has what it needs.
void CardText::release() {
    m_layout.reset();
    m_elideLayout.reset();
}

// Either layout may be absent: both after release(), the elided one whenever nothing is elided.
void CardText::resetFontCaches() {
    if (m_layout && m_layout->engine()) m_layout->engine()->resetFontEngineCache();
    if (m_elideLayout && m_elideLayout->engine()) m_elideLayout->engine()->resetFontEngineCache();
}

// Starts with the first variant only, the text before the first mark, or all of it when there is
// no mark.
void CardText::makeLayout() {
    m_layout = std::make_unique<QTextLayout>();
    m_layout->setCacheEnabled(true);
    m_layout->setText(layoutText(m_source, 0, m_multilengthEos));
}

// Does nothing while a layout still exists or when there is nothing to draw, so it can be called
// before every draw.
void CardText::restore() {
    if (m_layout || !drawn()) return;
    makeLayout();
    // The same text, style and width lay out the same lines: the implicit size
    // it had stays valid, so nothing else changes.
    m_textRect = setupLayout(m_style, m_width, m_requireImplicitSize);
}

// Compares with the stored style and text before replacing them, since a change in either is what
// makes the implicit size unknown. A new width alone leaves it valid.
void CardText::layOut(const QString& text, const Style& given, std::optional<qreal> width, bool requireImplicitSize) {
    Style style = given;
    style.font = itemFont(given.font);
    m_width = width;
    m_requireImplicitSize = requireImplicitSize;
    // A new text or style makes the implicit size unknown.
    if (style != m_style) {
        m_style = style;
        m_implicitValid = false;
    }
    const bool newText = text != m_source;
    if (newText) {
        m_implicitValid = false;
        m_source = text;
        m_multilengthEos = text.indexOf(multilengthMark);
    }
    // The layout is missing on the first call and after release().
    if (!m_layout) {
        makeLayout();
    } else if (newText || m_multilengthEos != -1) {
        // A text with variants is set again even when unchanged, because the last run may have
        // left a shorter variant in the layout.
        m_layout->setText(layoutText(m_source, 0, m_multilengthEos));
    }

    // With no characters there is nothing to measure, so the font's own height stands in. The text
    // rectangle is 0 wide, which makes drawn() false although the line count is 1.
    if (text.isEmpty() && !style.horizontalFit) {
        // An empty text is one line of the font high.
        const QFontMetricsF metrics(style.font);
        const qreal fontHeight = std::ceil(metrics.height());
        m_baseline = metrics.ascent();
        m_implicitWidth = 0;
        m_implicitHeight = fontHeight;
        m_textRect = QRectF(0, 0, 0, fontHeight);
        m_elideLayout.reset();
        m_lineCount = 1;
        return;
    }
    m_textRect = setupLayout(style, width, requireImplicitSize);
}

// Expects m_layout to hold the first variant of m_source. Returns the extent of the shown lines
// and, on the way, sets the baseline, line count, implicit size and elided layout.
QRectF CardText::setupLayout(const Style& style, std::optional<qreal> width, bool requireImplicitSize) {
    const bool widthValid = width.has_value();
    const qreal itemWidth = width.value_or(m_implicitValid ? m_implicitWidth : 0);
    const bool maximumLineCountValid = style.maximumLineCount != INT_MAX;
    const int maxLineCount = style.maximumLineCount;

    bool singlelineElide = style.elideRight && widthValid;
    bool multilineElide = style.elideRight && widthValid && maximumLineCountValid;

    // When the implicit size is wanted but unknown, the full layout below runs even at width 0,
    // because only that measures it.
    if ((!requireImplicitSize || m_implicitValid) && singlelineElide && itemWidth <= 0.) {
        // No room: nothing drawn, one line of the font high.
        m_lineCount = 0;
        m_elideLayout.reset();
        const QFontMetricsF metrics(style.font);
        m_baseline = metrics.ascent();
        return QRectF(0, 0, 0, std::ceil(metrics.height()));
    }

    QTextLayout& layout = *m_layout;
    const QString& source = m_source;
    QTextOption option = layout.textOption();
    const Qt::Alignment alignment = source.isRightToLeft() ? Qt::AlignRight : Qt::AlignLeft;
    const auto wrapMode = style.wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap;
    if (option.alignment() != alignment || option.wrapMode() != wrapMode ||
        option.useDesignMetrics() != style.designMetrics) {
        option.setAlignment(alignment);
        option.setWrapMode(wrapMode);
        option.setUseDesignMetrics(style.designMetrics);
        layout.setTextOption(option);
    }
    if (layout.font() != style.font) layout.setFont(style.font);

    // With no width, or one of 0, lines are in effect unbounded and break only at separators,
    // which gives the natural size.
    qreal lineWidth = widthValid && itemWidth > 0 ? itemWidth : FLT_MAX;
    bool canWrap = style.wrap && widthValid;
    bool horizontalFit = style.horizontalFit && widthValid;

    const bool pixelSize = style.font.pixelSize() != -1;
    QString text = layout.text();

    qreal largeFont = pixelSize ? style.font.pixelSize() : style.font.pointSizeF();
    // The minimum never enlarges the font: 10 pixels given with a minimum of 12 makes both ends
    // 10, and the search below ends at once.
    qreal smallFont = style.horizontalFit
                          ? std::min<qreal>(pixelSize ? style.minimumPixelSize : style.minimumPointSize, largeFont)
                          : largeFont;
    qreal scaledFontSize = largeFont;
    // Sizes closer than this are as good a fit.
    constexpr qreal sizeFittingThreshold = 0.01;

    bool widthChanged = false;
    bool widthExceeded = false;

    QRectF br;
    QFont scaledFont = style.font;
    int visibleCount = 0;
    bool elide = false;
    qreal height = 0;
    QString elideText;
    bool once = true;
    int eos = m_multilengthEos;
    const bool noBreakLastLine = multilineElide && style.wrap;

    // Each turn lays the text out once. A turn is repeated for a changed width, then for a shorter
    // variant, then for another font size. The implicit size is taken on the first turn and its
    // height again after a change of width, so variants and shrinking don't alter it.
    for (;;) {
        if (!once) {
            // Pixel sizes are whole numbers, so a trial size of 13.5 is laid out at 13.
            if (pixelSize) scaledFont.setPixelSize(int(scaledFontSize));
            else scaledFont.setPointSizeF(scaledFontSize);
            if (layout.font() != scaledFont) layout.setFont(scaledFont);
        }

        layout.beginLayout();

        bool wrapped = false;
        elide = false;
        int unwrappedLineCount = 1;
        height = 0;
        qreal naturalHeight = 0;
        br = QRectF();

        QRectF unelidedRect;
        QTextLine line = layout.createLine();
        // `line` is always created one ahead: whether it is valid tells if text remains after the
        // line just placed, and where it starts tells how that line ended.
        for (visibleCount = 1;; ++visibleCount) {
            // The last line allowed breaks anywhere, so it fills the width before its mark.
            const bool lastAllowed = noBreakLastLine && visibleCount == maxLineCount;
            // The mode is changed on the engine for this single line and put back at once, so the
            // other lines still wrap at words.
            if (lastAllowed) layout.engine()->option.setWrapMode(QTextOption::WrapAnywhere);
            setLineGeometry(line, lineWidth, naturalHeight);
            if (lastAllowed) layout.engine()->option.setWrapMode(wrapMode);
            // `br` and `height` take this line in only once it is known to be shown whole. An
            // elided line stays out of both and is added from its own layout at the end.
            unelidedRect = br.united(line.naturalTextRect());

            const QTextLine previousLine = line;
            line = layout.createLine();
            if (!line.isValid()) {
                if (singlelineElide && visibleCount == 1 && previousLine.naturalTextWidth() > previousLine.width()) {
                    // One line wider than the width: elided.
                    elide = true;
                    widthExceeded = true;
                    // A shorter variant is still to come and will replace this text, so no elided
                    // text is built.
                    if (eos != -1) break;
                    elideText = layout.engine()->elidedText(Qt::ElideRight, QFixed::fromReal(previousLine.width()), 0,
                                                            previousLine.textStart(), previousLine.textLength());
                } else {
                    br = unelidedRect;
                    height = naturalHeight;
                }
                break;
            }
            // The character before the next line decides: a separator means the text broke there
            // itself, anything else means the line wrapped.
            const bool wrappedLine = text.at(line.textStart() - 1) != QChar::LineSeparator;
            wrapped |= wrappedLine;
            if (!wrappedLine) ++unwrappedLineCount;

            // The last line allowed ends in the mark when the rest of its
            // paragraph follows; one that ends its paragraph is shown whole.
            if (visibleCount == maxLineCount) {
                if (multilineElide && wrappedLine) {
                    elide = true;
                    if (eos != -1) break;
                    // The line and the next, elided to the width.
                    elideText = layout.engine()->elidedText(Qt::ElideRight, QFixed::fromReal(previousLine.width()), 0,
                                                            previousLine.textStart(),
                                                            previousLine.textLength() + line.textLength());
                } else {
                    br = unelidedRect;
                    height = naturalHeight;
                }
                break;
            }
            br = unelidedRect;
            height = naturalHeight;
        }
        widthExceeded |= wrapped;

        if (once) {
            once = false;
            // The implicit size counts the lines up to the limit, and the
            // unwrapped rest of the text for its width.
            if (requireImplicitSize && line.isValid() && unwrappedLineCount < maxLineCount) {
                // Lines past those already laid out still count for the implicit height, up to the
                // limit.
                for (int count = layout.lineCount(); count < maxLineCount; ++count) {
                    line = layout.createLine();
                    if (!line.isValid()) break;
                    if (text.at(line.textStart() - 1) == QChar::LineSeparator) ++unwrappedLineCount;
                    setLineGeometry(line, lineWidth, naturalHeight);
                }
                const int eol = line.isValid() ? line.textStart() + line.textLength() : int(text.size());
                if (eol < text.size() && text.at(eol) != QChar::LineSeparator) line = layout.createLine();
                // These lines get no width and no position: they count towards the natural width
                // but not the height.
                for (; line.isValid() && unwrappedLineCount <= maxLineCount; ++unwrappedLineCount)
                    line = layout.createLine();
            }
            layout.endLayout();

            const qreal naturalWidth = layout.maximumWidth();
            m_implicitWidth = naturalWidth;
            m_implicitHeight = naturalHeight;
            m_implicitValid = true;
            const qreal shownWidth = widthValid ? itemWidth : naturalWidth;

            singlelineElide = style.elideRight && widthValid;
            multilineElide = style.elideRight && widthValid && maximumLineCountValid;
            canWrap = style.wrap && widthValid;
            horizontalFit = style.horizontalFit && widthValid;

            const qreal oldWidth = lineWidth;
            // With no width given, the natural width just measured becomes the line width.
            // Left-aligned text is then finished, while right-to-left text needs a second turn,
            // since its lines are placed from the right edge.
            lineWidth = widthValid && shownWidth > 0 ? shownWidth : naturalWidth;
            // A width other than the one laid out at changes what wraps, elides or fits.
            if ((!qFuzzyCompare(lineWidth, oldWidth) || (widthExceeded && lineWidth > oldWidth)) &&
                (singlelineElide || multilineElide || canWrap || horizontalFit || alignment != Qt::AlignLeft)) {
                widthChanged = true;
                widthExceeded = lineWidth >= std::min(oldWidth, naturalWidth);
                continue;
            }
        } else if (widthChanged) {
            widthChanged = false;
            if (line.isValid()) {
                for (int count = layout.lineCount(); count < maxLineCount; ++count) {
                    line = layout.createLine();
                    if (!line.isValid()) break;
                    setLineGeometry(line, lineWidth, naturalHeight);
                }
            }
            layout.endLayout();
            // Wrapping at the new width can change the number of lines, so the height is replaced.
            // The implicit width stays the one from the first turn.
            m_implicitHeight = naturalHeight;
        } else {
            layout.endLayout();
        }

        // Too long: the next, shorter variant.
        if (eos != -1 && elide) {
            // For "Team offsite, Friday", the mark and "Offsite", the mark is at 20: characters 0
            // to 19 are tried first. If they would be elided, the text from 21 on follows with
            // `eos` now -1, and that last variant may be elided.
            const int start = eos + 1;
            eos = m_source.indexOf(multilengthMark, start);
            layout.setText(layoutText(m_source, start, eos));
            text = layout.text();
            continue;
        }

        br.moveTop(0);

        if (!horizontalFit) break;
        if (qFuzzyCompare(smallFont, largeFont)) break;

        // The largest size between the smallest and the given one that fits the
        // width, found by halving.
        if (unelidedRect.width() > lineWidth || wrapped) {
            widthExceeded = true;
            largeFont = scaledFontSize;
            scaledFontSize = (smallFont + largeFont) / 2;
            continue;
        }
        smallFont = scaledFontSize;
        // This exit comes right after a size that fitted, so the layout already holds the result.
        if (largeFont - smallFont < sizeFittingThreshold) break;
        scaledFontSize = (smallFont + largeFont) / 2;
    }

    if (elide) {
        if (!m_elideLayout) {
            m_elideLayout = std::make_unique<QTextLayout>();
            m_elideLayout->setCacheEnabled(true);
        }
        m_elideLayout->setFont(layout.font());
        m_elideLayout->setTextOption(layout.textOption());
        m_elideLayout->setText(elideText);
        m_elideLayout->beginLayout();
        QTextLine elidedLine = m_elideLayout->createLine();
        // `height` covers just the lines shown whole, so the elided line goes directly beneath
        // them, and its own height is then added.
        elidedLine.setPosition(QPointF(0, height));
        setLineGeometry(elidedLine, lineWidth, height);
        m_elideLayout->endLayout();
        br = br.united(elidedLine.naturalTextRect());
        // The only line is the elided one, so the full line is cleared and can't be drawn as well.
        if (visibleCount == 1) layout.clearLayout();
    } else {
        m_elideLayout.reset();
    }

    // When the sole line is elided the main layout has been cleared, and the baseline must come
    // from the other one.
    const QTextLine firstLine = visibleCount == 1 && m_elideLayout ? m_elideLayout->lineAt(0) : layout.lineAt(0);
    if (firstLine.isValid()) m_baseline = firstLine.y() + firstLine.ascent();
    // The height is the sum of the line heights, not the extent of the text within them. The line
    // count includes an elided line, which unelidedLineCount() takes off again.
    br.setHeight(height);
    m_lineCount = visibleCount;
    return br;
}
