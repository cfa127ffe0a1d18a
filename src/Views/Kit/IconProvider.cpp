/*
 * Draws an icon or brand mark for an image request. The id is split at its question mark into a
 * name and a query, the name is resolved to an SVG path, and the SVG is painted on a transparent
 * canvas before the query's colour goes over it. An unknown name, an absent file and an unreadable
 * SVG all end in the blank canvas, still at the size asked for.
 */
#include "Views/Kit/IconProvider.h"

#include "Support/Kit/IconNames.h"
#include "Support/Kit/LogoMark.h"

#include <QFile>
#include <QPainter>

#include <QSvgRenderer>
#include <QUrlQuery>
#include <algorithm>
#include <cctype>

IconProvider::IconProvider(Set set) : QQuickImageProvider(QQuickImageProvider::Image), m_set(set) {}

QImage IconProvider::requestImage(const QString& id, QSize* size, const QSize& requestedSize) {
    const QImage image = render(m_set, id, requestedSize);
    if (size) *size = image.size();
    return image;
}

QImage IconProvider::render(Set set, const QString& id, QSize requestedSize) {
    const qsizetype query = id.indexOf(u'?');
    const QString name = query < 0 ? id : id.left(query);
    const QUrlQuery params(query < 0 ? QString() : id.mid(query + 1));
    // Each side falls back to 24 on its own, so an unset size gives 24 by 24 and 48 by 0 gives 48
    // by 24.
    const QSize size(requestedSize.width() > 0 ? requestedSize.width() : 24,
                     requestedSize.height() > 0 ? requestedSize.height() : 24);
    QImage out(size, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);

    // This mark has no SVG path to look up and returns before the tint, so a colour in its query
    // has no effect.
    if (set == Set::brand && name == u"plenwick-logo-mark")
        return V8LogoMark::render(std::min(size.width(), size.height()));

    const auto path = set == Set::lucide ? IconNames::lucidePath(name) : IconNames::brandPath(name);
    if (!path || !QFile::exists(*path)) return out;
    QSvgRenderer svg(*path);
    if (!svg.isValid()) return out;

    QPainter p(&out);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QRectF target(QPointF(0, 0), size);
    if (set == Set::brand) {
        // Marks keep their proportions inside the square; icons fill it.
        QSizeF natural = svg.viewBoxF().size();
        if (natural.isEmpty()) natural = svg.defaultSize();
        const QSizeF fitted = natural.scaled(size, Qt::KeepAspectRatio);
        // In a 24 by 24 canvas, a 48 by 24 mark shrinks to 24 by 12 and starts at y = 6.
        target = QRectF(QPointF((size.width() - fitted.width()) / 2, (size.height() - fitted.height()) / 2), fitted);
    }
    svg.render(&p, target);

    // "color=AARRGGBB" (or RRGGBB); anything else leaves the mark in its own colours.
    const QString colour = params.queryItemValue(QStringLiteral("color"), QUrl::FullyDecoded);
    const bool hexOnly =
        (colour.size() == 6 || colour.size() == 8) &&
        std::all_of(colour.begin(), colour.end(), [](QChar c) { return isxdigit(c.unicode()) && c.unicode() < 128; });
    // QColor reads eight digits alpha first: 80FF0000 is red at about half strength.
    const QColor tint = hexOnly ? QColor(u'#' + colour) : QColor();
    if (tint.isValid()) {
        // SourceIn scales the tint by the alpha already drawn, so smooth edges survive and the
        // empty canvas stays clear.
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(out.rect(), tint);
    }
    return out;
}
