/*
 * Draws one two-glyph mark from a single set of path data and hands it out as an SVG text, a tray
 * glyph, images and an icon. The path data is parsed and fitted into a 22-unit design space once,
 * on first use, and the painted forms share those fitted paths. The SVG keeps the raw path data
 * and leaves the stretching to the viewer. The icon engine draws on request with the same painting
 * routine as the images.
 */
#include "Support/Kit/LogoMark.h"

#include "Support/Kit/SVGPath.h"
#include "Support/Kit/Tokens.h"

#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QTransform>

#include <algorithm>
#include <charconv>

using namespace Qt::Literals::StringLiterals;

namespace V8LogoMark {

namespace {

QPainterPath fitted(const Part& part) {
    const QPainterPath path = SVGPath::parse(part.pathData);
    const QRectF b = path.boundingRect();
    // An empty or flat path would make the scale below divide by zero. The test is written so that
    // NaN fails it as well.
    if (!(b.width() > 0 && b.height() > 0)) return {};
    QTransform t;
    // QTransform applies the last call first: the path's bounds move to the origin, are scaled to
    // the box, then move to the box's corner. The two axes scale separately; the first glyph is 56
    // by 76 units, so its factors are about 0.1371 and 0.1376.
    t.translate(part.box.x(), part.box.y());
    t.scale(part.box.width() / b.width(), part.box.height() / b.height());
    t.translate(-b.x(), -b.y());
    return t.map(path);
}

// Leaves the painter scaled and with its pen, brush and hints changed, so a caller that goes on
// using the painter must save and restore it.
void drawMark(QPainter& p, double size) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(kit::V8::logo().light);
    // The square is drawn before the scaling, so its radius is worked out in the target's units:
    // 10 for a size of 44.
    const double radius = size * 5.0 / kDesignSize;
    p.drawRoundedRect(QRectF(0, 0, size, size), radius, radius);
    p.scale(size / kDesignSize, size / kDesignSize);
    p.setBrush(kit::V8::logoGlyph().light);
    // A copy, because the fill rule is set on it and letters() returns a shared list. Each glyph
    // is filled by itself: the ring reaches x = 11.36 while the stem starts at 10.062, and one
    // joint path under the even-odd rule would leave a gap where they overlap.
    for (QPainterPath glyph : letters()) {
        glyph.setFillRule(Qt::OddEvenFill);
        p.drawPath(glyph);
    }
}

}  // namespace

const QList<Part>& parts() {
    static const QList<Part> all{
        {u"M0 76l0-76l32 0c13.255 0 24 10.745 24 24c0 13.255-10.745 24-24 24l-8 0l0-16l8 0c4.418 0 8-3.582 "
         "8-8c0-4.418-3.582-8-8-8l-16 0l0 60z"_s,
         QRectF(10.062, 5.72, 7.6773, 10.4541)},
        {u"M0 36c0 19.883 16.117 36 36 36c19.883 0 36-16.117 36-36c0-19.883-16.117-36-36-36c-19.883 0-36 "
         "16.117-36 36zm22 0c0 7.732 6.268 14 14 14c7.732 0 14-6.268 14-14c0-7.732-6.268-14-14-14c-7.732 "
         "0-14 6.268-14 14z"_s,
         QRectF(4.2607, 9.2107, 7.1031, 7.0693)},
    };
    return all;
}

// Built on the first call and kept, in the order of parts(); the reference stays valid until the
// program's statics are destroyed.
const QList<QPainterPath>& letters() {
    static const QList<QPainterPath> all = [] {
        QList<QPainterPath> out;
        for (const Part& part : parts()) out.append(fitted(part));
        return out;
    }();
    return all;
}

QString shortestDecimal(double value) {
    char buffer[64];
    // to_chars without a precision writes the shortest text that reads back the same and ignores
    // the locale, so the point is never a comma. It writes no terminator, hence the length from
    // result.ptr.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    QString text = QString::fromLatin1(buffer, result.ptr - buffer);
    // 22 becomes "22.0"; a text with an exponent is left alone, as adding a fraction after it
    // would break the number.
    if (!text.contains(u'.') && !text.contains(u'e')) text += u".0"_s;
    return text;
}

QString svg(double size) {
    const long long n = static_cast<long long>(size);
    QString out = u"<svg viewBox=\"0 0 22 22\" width=\"%1\" height=\"%1\" aria-hidden=\"true\">"_s.arg(n);
    out += u"<rect width=\"22\" height=\"22\" rx=\"5\" fill=\"#0F1B2D\"/><g fill=\"#EDE6D6\">"_s;
    for (const Part& part : parts()) {
        // The nested svg has the glyph's own bounds as its viewBox and its box as the viewport.
        // With preserveAspectRatio "none" the viewer then stretches each axis by itself, as
        // fitted() does for the painter.
        const QRectF b = SVGPath::parse(part.pathData).boundingRect();
        out += u"<svg x=\""_s + shortestDecimal(part.box.x()) + u"\" y=\""_s + shortestDecimal(part.box.y()) +
               u"\" width=\""_s + shortestDecimal(part.box.width()) + u"\" height=\""_s +
               shortestDecimal(part.box.height()) + u"\" viewBox=\""_s + shortestDecimal(b.x()) + u' ' +
               shortestDecimal(b.y()) + u' ' + shortestDecimal(b.width()) + u' ' + shortestDecimal(b.height()) +
               u"\" preserveAspectRatio=\"none\"><path fill-rule=\"evenodd\" d=\""_s + part.pathData + u"\"/></svg>"_s;
    }
    out += u"</g></svg>"_s;
    return out;
}

const QImage& statusGlyph() {
    static const QImage image = [] {
        QRectF u;
        for (const QPainterPath& glyph : letters()) u = u.united(glyph.boundingRect());
        QImage out(32, 32, QImage::Format_ARGB32_Premultiplied);
        // From here the painter counts in points: 32 pixels at ratio 2 are 16 units a side, which
        // the 14 and 16 below refer to.
        out.setDevicePixelRatio(2.0);
        out.fill(Qt::transparent);
        if (u.isEmpty()) return out;
        // The longer side sets one scale for both axes. The glyphs together are about 13.48 by
        // 10.56 units, so the factor is about 1.039, leaving 1 unit free at the left and right and
        // about 2.5 above and below.
        const double s = 14.0 / std::max(u.width(), u.height());
        QTransform t;
        t.translate((16.0 - u.width() * s) * 0.5, (16.0 - u.height() * s) * 0.5);
        t.scale(s, s);
        t.translate(-u.x(), -u.y());
        QPainter p(&out);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        for (QPainterPath glyph : letters()) {
            glyph.setFillRule(Qt::OddEvenFill);
            p.drawPath(t.map(glyph));
        }
        return out;
    }();
    return image;
}

QImage render(int pixels) {
    QImage out(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, and the corners outside the rounded square are never
    // painted.
    out.fill(Qt::transparent);
    QPainter p(&out);
    drawMark(p, pixels);
    return out;
}

const QList<int>& iconSizes() {
    static const QList<int> sizes{16, 22, 24, 32, 48, 64, 128, 256, 512};
    return sizes;
}

namespace {

// The mark drawn at whatever size is asked for, when asked: a set of ready
// pixmaps up to 512 × 512 would stay in memory for the program's whole run.
class MarkIconEngine final : public QIconEngine {
public:
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) override {
        const int side = std::min(rect.width(), rect.height());
        if (side <= 0) return;
        painter->save();
        // Centres the square in the rectangle: 40 by 20 gives a side of 20, moved 10 to the right.
        painter->translate(rect.x() + (rect.width() - side) / 2, rect.y() + (rect.height() - side) / 2);
        drawMark(*painter, side);
        painter->restore();
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return scaledPixmap(size, mode, state, 1.0);
    }

    QPixmap scaledPixmap(const QSize& size, QIcon::Mode, QIcon::State, qreal scale) override {
        // The shorter side times the scale gives the pixels: 16 by 16 at scale 2 renders 32
        // pixels, tagged with ratio 2 so that it still measures 16 units.
        const int side = qRound(std::min(size.width(), size.height()) * scale);
        if (side <= 0) return {};
        QPixmap pixmap = QPixmap::fromImage(render(side));
        pixmap.setDevicePixelRatio(scale);
        return pixmap;
    }

    // Reports the square that paint() would fill, and 0 by 0 for an empty or negative size.
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        const int side = std::max(0, std::min(size.width(), size.height()));
        return {side, side};
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        QList<QSize> sizes;
        // Up to 256: the window system is handed every listed size as the
        // window shows, and a 512 one costs the window's first expose.
        for (int size : iconSizes())
            if (size <= 256) sizes.append(QSize(size, size));
        return sizes;
    }

    // The engine has no fields, so a new one is a full copy.
    QIconEngine* clone() const override { return new MarkIconEngine; }
    QString key() const override { return u"plenwick-logo-mark"_s; }
};

}  // namespace

// QIcon takes ownership of the engine and deletes it.
QIcon applicationIcon() { return QIcon(new MarkIconEngine); }

}  // namespace V8LogoMark
