/*
 * Turns sources, times and sizes into the colours, short texts, SVG outlines and animation values
 * that the assistant's views draw. The functions keep no state apart from local statics, which are
 * colour pairs and formatters built on first use. An outline starts as plain geometry and becomes
 * path text through pathPoint and pathNumber. The check goes through that in stages: checkPoints
 * gives the corners, trimPolyline cuts them to a fraction and polylinePath writes them out.
 * glyphSvg joins glyphSparkles and sparklePath into one picture, and shimmerOffset moves along the
 * band that shimmerBand measures.
 */
#include "Views/Main/Plenwick/PlenwickComponents/PlenwickKitRules.h"

#include "Support/Calendar.h"
#include "Support/Fmt.h"
#include "Support/Kit/Integration.h"
#include "Support/Kit/Tokens.h"

#include <QLineF>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace pk {

// ---- palette -------------------------------------------------------------------------------------

const kit::ColorPair& card() { return kit::V8::raised(); }
const kit::ColorPair& cardRim() { return kit::V8::line(); }
const kit::ColorPair& ghost() { return kit::V8::lineSoft(); }
const kit::ColorPair& ghostHover() { return kit::V8::hover(); }
const kit::ColorPair& well() { return kit::V8::lineSoft(); }
const kit::ColorPair& ink() { return kit::V8::button(); }
const kit::ColorPair& onInk() { return kit::V8::onButton(); }
const kit::ColorPair& divider() { return kit::V8::lineSoft(); }

// The pair is static because callers get a reference, which has to stay valid after the call
// returns.
const kit::ColorPair& linear() {
    static const kit::ColorPair pair = kit::hexPair(u"#5E6AD2", u"#8B93F0");
    return pair;
}

const kit::ColorPair& github() {
    static const kit::ColorPair pair = kit::hexPair(u"#18181B", u"#F0F0F0");
    return pair;
}

const kit::ColorPair& invite() { return kit::V8::plum().bar; }

// ---- texts ----------------------------------------------------------------------------------------

QString plenwickDuration(int minutes) {
    // Division truncates toward zero, so the rest keeps the sign of the minutes: 135 gives 2 and
    // 15, "2h 15m", and -45 gives 0 and -45, "-45m". The test for zero hours comes first, so 0
    // reads "0m" and not "0h".
    const int hours = minutes / 60;
    const int rest = minutes - 60 * hours;
    if (hours == 0) return QString::number(rest) + u'm';
    if (rest == 0) return QString::number(hours) + u'h';
    return QString::number(hours) + u"h "_s + QString::number(rest) + u'm';
}

QString plenwickTime(const QDateTime& date, const QTimeZone& zone, const QLocale& locale) {
    if (!date.isValid()) return {};
    static const Fmt::DateFormatter clock(u"h:mm");
    // The day period comes from the hour in the same zone as the digits, otherwise the two could
    // disagree. It is fixed English text whatever the locale; hour 0 is am and hour 12 is pm.
    const int hour = Calendar(zone, Qt::Monday).wallTime(date).hour();
    return clock.string(date, locale, zone) + (hour < 12 ? u" am"_s : u" pm"_s);
}

QString plenwickClock(const std::optional<QDateTime>& date, const QDateTime& now, const QTimeZone& zone,
                      const QLocale& locale) {
    if (!date || !date->isValid()) return {};
    const Calendar calendar(zone, Qt::Monday);
    // Both moments become calendar days in `zone`, so midnight counts and not 24 hours: 23:50 seen
    // at 0:10 is already "Yesterday". Days after today get their weekday like older ones.
    const QDate day = calendar.day(*date);
    const QDate today = calendar.day(now);
    static const Fmt::DateFormatter clock(u"h:mm");
    static const Fmt::DateFormatter weekday(u"EEE");
    if (day == today) return clock.string(*date, locale, zone);
    if (day == today.addDays(-1)) return u"Yesterday"_s;
    return weekday.string(*date, locale, zone);
}

QString plenwickRange(const QDateTime& start, const QDateTime& end, const QTimeZone& zone, const QLocale& locale) {
    static const Fmt::DateFormatter clock(u"h:mm");
    return clock.string(start, locale, zone) + u" \u2013 "_s + clock.string(end, locale, zone);
}

// ---- source marks ---------------------------------------------------------------------------------

SourceMark sourceMark(PlenwickTriageSource source) {
    using S = PlenwickTriageSource;
    using K = SourceMark::Kind;
    // There is no default case, so a compiler that checks enum switches can point out a newly
    // added source. A value without a case of its own ends at the inbox icon below the switch.
    switch (source) {
    case S::slack: return {K::slackLogo, u"brand-slack-color"_s, {}};
    case S::linear: return {K::brand, u"brand-linear"_s, linear()};
    case S::github: return {K::brand, u"brand-github"_s, github()};
    case S::fireflies: return {K::brand, u"brand-fireflies"_s, kit::Integration::fireflies().markColor};
    case S::invite: return {K::icon, u"calendar-plus"_s, invite()};
    case S::conflict: return {K::icon, u"calendar"_s, kit::Theme::canvasWarn()};
    case S::calendar: return {K::icon, u"calendar-clock"_s, kit::GK::goldText()};
    case S::other: break;
    }
    return {K::icon, u"inbox"_s, kit::Theme::ink3()};
}

QString sourceLabel(PlenwickTriageSource source) {
    QString raw = rawValue(source);
    // An empty raw value has no first letter to index, hence the test.
    if (!raw.isEmpty()) raw[0] = raw[0].toUpper();
    return raw;
}

// ---- outlines ----------------------------------------------------------------------------------------

namespace {

QString pathNumber(double v) {
    // Short and stable: three decimals, no trailing zeros, never "-0".
    const double rounded = std::round(v * 1000) / 1000;
    // A tiny negative such as -0.0004 rounds to -0.0, which equals 0 and is replaced by plain 0.0.
    // The 'g' format drops trailing zeros, and ten digits leave room for seven before the three
    // decimals.
    return QString::number(rounded == 0 ? 0.0 : rounded, 'g', 10);
}

QString pathPoint(const QPointF& p) { return pathNumber(p.x()) + u' ' + pathNumber(p.y()); }

}  // namespace

// Runs from the top tip clockwise, with one quadratic curve per quarter. In a 10 × 10 rect at the
// origin with pinch 0.2, r is 5 and p is 1, so the first curve goes from (5, 0) by control point
// (6, 4) to (10, 5). A smaller pinch pulls the arms closer to the centre.
QString sparklePath(const QRectF& rect, double pinch) {
    const QPointF c = rect.center();
    const double r = std::min(rect.width(), rect.height()) / 2;
    const double p = pinch * r;
    const QPointF top(c.x(), c.y() - r), right(c.x() + r, c.y()), bottom(c.x(), c.y() + r), left(c.x() - r, c.y());
    return u"M "_s + pathPoint(top) + u" Q "_s + pathPoint({c.x() + p, c.y() - p}) + u' ' + pathPoint(right) +
           u" Q "_s + pathPoint({c.x() + p, c.y() + p}) + u' ' + pathPoint(bottom) + u" Q "_s +
           pathPoint({c.x() - p, c.y() + p}) + u' ' + pathPoint(left) + u" Q "_s + pathPoint({c.x() - p, c.y() - p}) +
           u' ' + pathPoint(top) + u" Z"_s;
}

// At size 100 the large frame covers 4 to 78 across and 22 to 96 down, the small one 62 to 96 and
// 4 to 38, so their corners overlap. Keep the large one first: glyphSvg picks the opacity by
// index.
QList<GlyphSparkle> glyphSparkles(double size) {
    return {
        {QRectF(0.04 * size, 0.22 * size, 0.74 * size, 0.74 * size), 0.2, 0.09 * size},
        {QRectF(0.62 * size, 0.04 * size, 0.34 * size, 0.34 * size), 0.24, 0.06 * size},
    };
}

QList<QPointF> checkPoints(const QRectF& rect) {
    const double x = rect.x(), y = rect.y(), w = rect.width(), h = rect.height();
    return {{x + 0.18 * w, y + 0.54 * h}, {x + 0.42 * w, y + 0.76 * h}, {x + 0.84 * w, y + 0.28 * h}};
}

QList<QPointF> trimPolyline(const QList<QPointF>& points, double fraction) {
    // Written as a negated comparison so that a NaN fraction also yields an empty list.
    if (points.size() < 2 || !(fraction > 0)) return {};
    double total = 0;
    for (qsizetype i = 1; i < points.size(); ++i) total += QLineF(points[i - 1], points[i]).length();
    if (fraction >= 1 || total <= 0) return points;
    // `left` is the length still to be drawn. For (0, 0), (3, 0), (3, 4) at 0.5 the total is 7 and
    // left is 3.5; the first segment uses 3, and the remaining 0.5 of 4 ends the line at (3, 0.5).
    double left = fraction * total;
    QList<QPointF> out{points.first()};
    for (qsizetype i = 1; i < points.size(); ++i) {
        const QLineF segment(points[i - 1], points[i]);
        if (segment.length() >= left) {
            out.append(segment.pointAt(segment.length() > 0 ? left / segment.length() : 0));
            return out;
        }
        left -= segment.length();
        out.append(points[i]);
    }
    // Reached only when rounding in the subtractions leaves a little length over; the line is then
    // whole.
    return out;
}

QString polylinePath(const QList<QPointF>& points) {
    if (points.size() < 2) return {};
    QString out = u"M "_s + pathPoint(points.first());
    for (qsizetype i = 1; i < points.size(); ++i) out += u" L "_s + pathPoint(points[i]);
    return out;
}

CheckDraw checkDrawOn(double progress) {
    // The three parts overlap in time: the disc is full at progress 0.5, the ring closes at 0.625
    // and the check runs from 0.35 to 1. At 0.5 that makes 0.12, 0.8 and about 0.23. The clamp
    // holds each part at its end outside its own stretch.
    const auto unit = [](double v) { return std::clamp(v, 0.0, 1.0); };
    return {0.12 * unit(2 * progress), unit(1.6 * progress), unit((progress - 0.35) / 0.65)};
}

// ---- shimmer --------------------------------------------------------------------------------------

ShimmerBand shimmerBand(double textWidth, double rest) {
    // The band starts fully left of the text and ends beyond its right edge. For a width of 200
    // and rest 0.5 it is 90 wide and goes from -90 to 520; the way past 200 is the pause between
    // sweeps, so a larger rest lengthens it.
    const double w = std::max(0.45 * textWidth, 40.0);
    return {w, -w, textWidth * (1.1 + 3 * rest)};
}

double shimmerOffset(const ShimmerBand& band, double elapsed, double period) {
    // A zero or negative period, a negative time or a NaN leaves the band at its start and keeps
    // the division below valid.
    if (!(period > 0) || !(elapsed >= 0)) return band.from;
    const double phase = std::fmod(elapsed, period) / period;
    return band.from + phase * (band.to - band.from);
}

QString glyphSvg(double size, const QString& color) {
    QString body;
    const QList<GlyphSparkle> sparkles = glyphSparkles(size);
    for (qsizetype i = 0; i < sparkles.size(); ++i) {
        const GlyphSparkle& g = sparkles[i];
        // arg() fills the lowest marker still open, so the calls must follow the numbering. The
        // path is drawn from (0, 0) and the translate puts it into its frame.
        body += QStringLiteral(
                    "<path transform=\"translate(%1 %2)\" d=\"%3\" fill=\"%4\" stroke=\"%4\" "
                    "stroke-width=\"%5\" stroke-linejoin=\"round\" opacity=\"%6\"/>")
                    .arg(g.frame.x())
                    .arg(g.frame.y())
                    .arg(sparklePath(QRectF(QPointF(0, 0), g.frame.size()), g.pinch), color)
                    .arg(g.lineWidth)
                    .arg(i == 0 ? 1.0 : 0.55);
    }
    // The body goes in last, so its own text is not searched for markers.
    return QStringLiteral(
               "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%1\" viewBox=\"0 0 %1 %1\">%2</svg>")
        .arg(size)
        .arg(body);
}

}  // namespace pk
