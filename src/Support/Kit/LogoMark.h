#pragma once

// The product's logo mark: a dark rounded square with two light glyphs, drawn
// from one set of path data as a view, a menu-bar glyph, an SVG document (the
// browser pages after a connect) and the application's icon images.

#include <QIcon>
#include <QImage>
#include <QList>
#include <QPainterPath>
#include <QRectF>
#include <QString>

namespace V8LogoMark {

// The mark's design space is 22 × 22, origin top left.
inline constexpr double kDesignSize = 22.0;

struct Part {
    QString pathData;
    QRectF box;  // where the glyph's bounds land in the design space
};
// The two glyphs: the tall one (one closed outline) and the short one (an outline
// with a hole under the even-odd rule).
const QList<Part>& parts();

// The glyphs fitted into their boxes (design space), parsed once.
const QList<QPainterPath>& letters();

// A self-contained one-line SVG document of the mark, `size` truncated to whole pixels.
QString svg(double size);

// The two glyphs alone, black on transparent, 14 of 16 points, at scale 2
// (32 × 32 pixels), for the tray.
const QImage& statusGlyph();

// The whole mark drawn at `pixels` × `pixels`.
QImage render(int pixels);

// The application icon: the mark drawn when a size is asked for, offered at the
// usual icon-theme sizes.
const QList<int>& iconSizes();
// The window icon: the mark at the icon-theme sizes up to 256. Every size of it
// goes to the window system as the window maps (on X11 the 512 one alone is a
// megabyte, and drawing and sending it took a tenth of the launch); desktops
// draw window icons far smaller, and take the large ones from the icon theme.
QIcon applicationIcon();

// Shortest decimal text that reads back as the same double, with at least one
// digit after the point ("5.72", "10.062", "0.0").
QString shortestDecimal(double value);

}  // namespace V8LogoMark
