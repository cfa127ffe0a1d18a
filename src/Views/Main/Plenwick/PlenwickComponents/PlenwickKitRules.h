#pragma once

// The assistant kit's plain rules: its palette, its duration, clock, "when"
// and range texts, the source marks, the outlines of its sparkle and check,
// how far a self-drawing check has got, and the shimmer's band. Every function
// reads only its arguments (the texts the current locale and zone too, at the
// call), so the views recompute them as the store moves.

#include "Models/PlenwickTriageSource.h"
#include "Support/Kit/ColorPair.h"

#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QTimeZone>

#include <optional>

namespace pk {

// ---- palette -------------------------------------------------------------------------------------

const kit::ColorPair& card();        // V8.raised
const kit::ColorPair& cardRim();     // V8.line
const kit::ColorPair& ghost();       // V8.lineSoft
const kit::ColorPair& ghostHover();  // V8.hover
const kit::ColorPair& well();        // V8.lineSoft
const kit::ColorPair& ink();         // V8.button
const kit::ColorPair& onInk();       // V8.onButton
const kit::ColorPair& divider();     // V8.lineSoft
const kit::ColorPair& linear();      // #5E6AD2 / #8B93F0
const kit::ColorPair& github();      // #18181B / #F0F0F0
const kit::ColorPair& invite();      // V8.plum's bar

// ---- texts ----------------------------------------------------------------------------------------

// "45m", "1h", "1h 30m"; negative lengths keep the sign on both parts ("-1h -30m").
QString plenwickDuration(int minutes);
// "9:05 am", "12:00 pm": the 12-hour clock with a lower-case day period.
QString plenwickTime(const QDateTime& date, const QTimeZone& zone, const QLocale& locale);
// "3:07" today, "Yesterday", else the short weekday; empty for no date.
QString plenwickClock(const std::optional<QDateTime>& date, const QDateTime& now, const QTimeZone& zone,
                      const QLocale& locale);
// "9:00 – 10:30": both ends as "h:mm", however they lie.
QString plenwickRange(const QDateTime& start, const QDateTime& end, const QTimeZone& zone, const QLocale& locale);

// ---- source marks ---------------------------------------------------------------------------------

struct SourceMark {
    enum class Kind { slackLogo, brand, icon };
    Kind kind = Kind::icon;
    // The brand asset ("brand-linear") or the line icon ("calendar-plus").
    QString name;
    // The single colour of a brand mask or an icon; unused for the Slack logo.
    kit::ColorPair tint;
};
SourceMark sourceMark(PlenwickTriageSource source);
// The source's raw value with its first letter upper-cased ("Github").
QString sourceLabel(PlenwickTriageSource source);

// ---- outlines ----------------------------------------------------------------------------------------

// A four-pointed star in the largest square centred in `rect`: tips at the
// middle of each side, arms curved through control points `pinch` × radius out
// from the centre. An SVG path ("M … Q … Z").
QString sparklePath(const QRectF& rect, double pinch);
// The glyph's two sparkles in a `size` square: large (pinch 0.2) and small
// (pinch 0.24), their square frames and outline widths.
struct GlyphSparkle {
    QRectF frame;
    double pinch;
    double lineWidth;
};
QList<GlyphSparkle> glyphSparkles(double size);
// The glyph as an SVG document in `size` points, the large sparkle in `color`
// and the small one at 55 %: a picture many views can share.
QString glyphSvg(double size, const QString& color);

// The open check polyline in `rect`, following its proportions.
QList<QPointF> checkPoints(const QRectF& rect);
// The first `fraction` (0 to 1) of a polyline's length.
QList<QPointF> trimPolyline(const QList<QPointF>& points, double fraction);
// A polyline as an SVG path ("M x y L …"); empty for fewer than two points.
QString polylinePath(const QList<QPointF>& points);

// A check that draws itself as `progress` goes from 0 to 1: the disc's
// opacity, and the drawn fractions of the ring and of the check.
struct CheckDraw {
    double discOpacity = 0;
    double ring = 0;
    double check = 0;
};
CheckDraw checkDrawOn(double progress);

// ---- shimmer --------------------------------------------------------------------------------------

// The band that sweeps a shimmering text `textWidth` wide: its width, and its
// leading edge at the start and at the end of a sweep.
struct ShimmerBand {
    double width = 0;
    double from = 0;
    double to = 0;
};
ShimmerBand shimmerBand(double textWidth, double rest);
// Where the band's leading edge is `elapsed` seconds into a run of sweeps.
double shimmerOffset(const ShimmerBand& band, double elapsed, double period);

}  // namespace pk
