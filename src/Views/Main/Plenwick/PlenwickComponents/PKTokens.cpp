/*
 * Gives QML access to the kit's drawing and text rules. Apart from mediumRun(), which builds its
 * rich text here, the methods forward to pk functions and repack the results as colours, strings,
 * numbers or value types. Those that write times add the current calendar's zone and the app's
 * locale, so QML passes only the dates. The colour getters go through pick(), whereas sourceMark()
 * takes the dark flag from its caller.
 */
#include "Views/Main/Plenwick/PlenwickComponents/PKTokens.h"

#include "Models/PlenwickTriage.h"
#include "Support/Calendar.h"
#include "Support/Fmt.h"
#include "Views/Main/Plenwick/PlenwickComponents/PlenwickKitRules.h"

using namespace Qt::StringLiterals;

PKTokens::PKTokens(QObject* parent) : AppearanceBound(parent) {}

QColor PKTokens::card() const { return pick(pk::card()); }
QColor PKTokens::cardRim() const { return pick(pk::cardRim()); }
QColor PKTokens::ghost() const { return pick(pk::ghost()); }
QColor PKTokens::ghostHover() const { return pick(pk::ghostHover()); }
QColor PKTokens::well() const { return pick(pk::well()); }
QColor PKTokens::ink() const { return pick(pk::ink()); }
QColor PKTokens::onInk() const { return pick(pk::onInk()); }
QColor PKTokens::divider() const { return pick(pk::divider()); }
QColor PKTokens::linear() const { return pick(pk::linear()); }
QColor PKTokens::github() const { return pick(pk::github()); }
QColor PKTokens::invite() const { return pick(pk::invite()); }

QString PKTokens::plenwickDuration(int minutes) const { return pk::plenwickDuration(minutes); }

QString PKTokens::plenwickTime(const QDateTime& date) const {
    return pk::plenwickTime(date, Calendar::current().timeZone(), Fmt::locale());
}

QString PKTokens::plenwickClock(const QVariant& date, const QDateTime& now) const {
    // Taking a QVariant lets QML pass undefined or null for no date; that converts to an invalid
    // QDateTime, which becomes nullopt below.
    const QDateTime d = date.toDateTime();
    return pk::plenwickClock(d.isValid() ? std::optional(d) : std::nullopt, now, Calendar::current().timeZone(),
                             Fmt::locale());
}

QString PKTokens::plenwickRange(const QDateTime& start, const QDateTime& end) const {
    return pk::plenwickRange(start, end, Calendar::current().timeZone(), Fmt::locale());
}

SourceMarkLook PKTokens::sourceMark(const QString& source, bool dark) const {
    // An unknown source name counts as `other`, so the caller still gets a mark and a label.
    const PlenwickTriageSource s = triageSourceFromRaw(source).value_or(PlenwickTriageSource::other);
    const pk::SourceMark mark = pk::sourceMark(s);
    const SourceMarkKind::Kind kind = mark.kind == pk::SourceMark::Kind::slackLogo ? SourceMarkKind::Slack
                                      : mark.kind == pk::SourceMark::Kind::brand   ? SourceMarkKind::Brand
                                                                                   : SourceMarkKind::Icon;
    return {kind, mark.name, mark.tint.resolve(dark), pk::sourceLabel(s)};
}

QVariantList PKTokens::glyphSparkles(double size) const {
    QVariantList out;
    for (const pk::GlyphSparkle& s : pk::glyphSparkles(size))
        out.append(
            QVariant::fromValue(GlyphSparkleShape{s.frame.x(), s.frame.y(), s.frame.width(), s.lineWidth,
                                                  pk::sparklePath(QRectF(QPointF(0, 0), s.frame.size()), s.pinch)}));
    return out;
}

QString PKTokens::glyphImage(double size, const QColor& color) const {
    // HexRgb drops the alpha, so a half-transparent red is drawn as opaque #ff0000.
    const QString svg = pk::glyphSvg(size, color.name(QColor::HexRgb));
    // Base64 matters here: the # of a colour left raw in a data address would start a fragment and
    // cut the image short.
    return u"data:image/svg+xml;base64,"_s + QString::fromLatin1(svg.toUtf8().toBase64());
}

QString PKTokens::sparklePath(double width, double height, double pinch) const {
    return pk::sparklePath(QRectF(0, 0, width, height), pinch);
}

QString PKTokens::checkPath(double width, double height, double fraction) const {
    // The check is laid out in the full box first and trimmed afterwards, so its points stay put
    // while `fraction` changes.
    return pk::polylinePath(pk::trimPolyline(pk::checkPoints(QRectF(0, 0, width, height)), fraction));
}

CheckDrawLook PKTokens::checkDrawOn(double progress) const {
    const pk::CheckDraw d = pk::checkDrawOn(progress);
    return {d.discOpacity, d.ring, d.check};
}

ShimmerBandLook PKTokens::shimmerBand(double textWidth, double rest) const {
    const pk::ShimmerBand b = pk::shimmerBand(textWidth, rest);
    return {b.width, b.from, b.to};
}

double PKTokens::shimmerOffset(double textWidth, double rest, double elapsed, double period) const {
    // The band is worked out again from textWidth and rest, so pass the same two values as to
    // shimmerBand() or the offset won't match the band drawn.
    return pk::shimmerOffset(pk::shimmerBand(textWidth, rest), elapsed, period);
}

QString PKTokens::mediumRun(const QString& before, const QString& medium, const QString& after) const {
    // Escaping comes before the newlines are replaced; the other way round, the inserted break
    // tags would be escaped and show as text.
    const auto escaped = [](const QString& t) { return t.toHtmlEscaped().replace(u'\n', u"<br>"_s); };
    QString out = escaped(before);
    // An empty middle part adds no span, leaving just the two outer texts joined.
    if (!medium.isEmpty()) out += u"<span style=\"font-weight:500\">"_s + escaped(medium) + u"</span>"_s;
    return out + escaped(after);
}
