/*
 * Marks the window icon with a pill-shaped badge when the server address counts as local, and
 * leaves it alone otherwise. Both forms of badged end in drawBadge, which lays everything out in
 * canvas units and scales them to its target. The image form draws once at 1024 pixels, while the
 * icon form wraps the base in an engine that draws the badge afresh at whatever size is asked for.
 * A null base is allowed throughout and gives the badge alone on a clear ground.
 */
#include "Support/DevIcon.h"

#include "Support/ServerAddress.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QIconEngine>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>

namespace DevIcon {
namespace {

// The drawing is laid out on a 1024-point square with the origin at the top left.
constexpr qreal kCanvas = 1024;
// Spans x 162 to 862, so it is centred at 512, and y 738 to 928.
const QRectF kPill(162, kCanvas - 96 - 190, 700, 190);  // 96 points above the bottom edge
constexpr qreal kPillRadius = 95;                       // both ends fully round
constexpr qreal kShadowDrop = 8;
constexpr qreal kGlyphSize = 112;
constexpr qreal kGlyphAndGap = 140;  // the text starts this far right of the glyph's left edge
constexpr qreal kTextLift = 6;

// A filled hammer, drawn for this badge.
constexpr char kHammerSvg[] = R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="1 1 22 22">
<g transform="rotate(-45 12 12)">
<rect x="10.4" y="8.5" width="3.2" height="14" rx="1.6"/>
<path d="M4.5 3.5h11.75l3.25 3.25v3.25h-15z"/>
</g>
</svg>)svg";

// The glyph in white, or a null image when this system cannot render SVG; then
// its place stays empty and the text keeps its position.
QImage whiteHammer() {
    // Rendered on the first call and kept, a null result included, so a failed read is not tried
    // again.
    static const QImage glyph = [] {
        QByteArray bytes(kHammerSvg);
        QBuffer buffer(&bytes);
        QImageReader reader(&buffer, "svg");
        reader.setScaledSize(QSize(int(kGlyphSize), int(kGlyphSize)));
        QImage shape = reader.read();
        if (shape.isNull()) return QImage();
        shape = shape.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QPainter p(&shape);
        // SourceAtop keeps the shape's own alpha, so the white lands only on the hammer and its
        // soft edges survive.
        p.setCompositionMode(QPainter::CompositionMode_SourceAtop);
        p.fillRect(shape.rect(), Qt::white);
        return shape;
    }();
    return glyph;
}

// Draws the pill, glyph and text over `target` (the whole icon square).
void drawBadge(QPainter& p, const QRectF& target) {
    p.save();
    p.translate(target.topLeft());
    // From here on all lengths are canvas units: on a 64-pixel icon the factor is 0.0625 and the
    // pill about 12 pixels high.
    p.scale(target.width() / kCanvas, target.height() / kCanvas);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);

    QPainterPath pill;
    pill.addRoundedRect(kPill, kPillRadius, kPillRadius);

    // Painted back to front: shadow, fill, then an outline that reaches 5 units to either side of
    // the edge.
    p.fillPath(pill.translated(0, kShadowDrop), QColor::fromRgbF(0, 0, 0, 0.18f));
    p.fillPath(pill, QColor::fromRgbF(0.17f, 0.44f, 0.93f));
    p.strokePath(pill, QPen(QColor::fromRgbF(1, 1, 1, 0.92f), 10));

    QFont font = QGuiApplication::font();
    font.setPixelSize(118);
    font.setWeight(QFont::ExtraBold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 6);
    const QString text = QStringLiteral("LOCAL");
    const QFontMetricsF metrics(font);
    const qreal w = metrics.horizontalAdvance(text);
    const qreal h = metrics.height();

    const QPointF centre = kPill.center();
    // Centres glyph and text as one group: a text 500 wide gives 512 - 640 / 2 = 192, with the
    // text starting at 332.
    const qreal x0 = centre.x() - (w + kGlyphAndGap) / 2;

    if (const QImage glyph = whiteHammer(); !glyph.isNull())
        p.drawImage(QRectF(x0, centre.y() - kGlyphSize / 2, kGlyphSize, kGlyphSize), glyph);

    // The text box sits centred on the pill, lifted a little.
    const qreal top = centre.y() - h / 2 - kTextLift;
    p.setFont(font);
    p.setPen(Qt::white);
    // drawText takes the baseline, hence the ascent added to the top of the box.
    p.drawText(QPointF(x0 + kGlyphAndGap, top + metrics.ascent()), text);
    p.restore();
}

class BadgedIconEngine final : public QIconEngine {
public:
    explicit BadgedIconEngine(QIcon base) : m_base(std::move(base)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        // The rect is in logical units, so the device's ratio is passed along to get a base sharp
        // enough for dense screens.
        if (!m_base.isNull()) painter->drawPixmap(rect, m_base.pixmap(rect.size(), ratio, mode, state));
        drawBadge(*painter, rect);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return scaledPixmap(size, mode, state, 1.0);
    }

    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
        QPixmap pixmap(size * scale);
        pixmap.fill(Qt::transparent);
        {
            // Works in raw pixels (32 at scale 2 is 64), so the painter must be finished before
            // the ratio is set below.
            QPainter p(&pixmap);
            if (!m_base.isNull()) p.drawPixmap(pixmap.rect(), m_base.pixmap(pixmap.size(), 1.0, mode, state));
            drawBadge(p, pixmap.rect());
        }
        pixmap.setDevicePixelRatio(scale);
        return pixmap;
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }
    QIconEngine* clone() const override { return new BadgedIconEngine(m_base); }
    QString key() const override { return QStringLiteral("plenwick-dev-badge"); }

private:
    QIcon m_base;
};

}  // namespace

void applyIfLocal() { applyIfLocal(ServerAddress::configuredBaseURL()); }

void applyIfLocal(const QUrl& serverBaseURL) {
    if (!ServerAddress::isLocal(serverBaseURL)) return;
    // Takes whatever icon is set now, so a second call would draw another badge over the first.
    QIcon base = QGuiApplication::windowIcon();
    if (base.isNull()) base = QIcon::fromTheme(QGuiApplication::desktopFileName());
    QGuiApplication::setWindowIcon(badged(base));
}

QImage badged(const QImage& base) {
    const int side = static_cast<int>(kCanvas);
    QImage out(side, side, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!base.isNull()) p.drawImage(out.rect(), base);
    drawBadge(p, out.rect());
    p.end();
    return out;
}

// The QIcon takes ownership of the engine.
QIcon badged(const QIcon& base) { return QIcon(new BadgedIconEngine(base)); }

}  // namespace DevIcon
