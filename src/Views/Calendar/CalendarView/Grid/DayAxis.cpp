/*
 * Relates the real minutes elapsed since a day's start to the hours its wall clock reads, so that
 * days with a clock change get their hour lines in the right places. Both hours and changes look
 * for the offset changes inside the day; hours then walks the stretches between them. An even day
 * skips that search and gets 24 evenly spaced marks. The gutter's labels are built from these
 * marks.
 */
#include "DayAxis.h"

#include "Support/Fmt.h"
#include "Support/GridTexts.h"

#include <QTimeZone>

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace gridgeo {

namespace {

constexpr qint64 kHourMs = 3'600'000;

// Division truncates towards zero, so 1 is added only for a remainder with both signs alike: 7 / 2
// gives 4, -7 / 2 gives -3.
qint64 ceilDiv(qint64 a, qint64 b) { return a / b + (a % b != 0 && (a < 0) == (b < 0)); }

qint64 offsetAt(const QTimeZone& zone, qint64 ms) {
    return qint64(zone.offsetFromUtc(QDateTime::fromMSecsSinceEpoch(ms, QTimeZone::utc()))) * 1000;
}

// The instants within [from, to) at which the zone's offset changes.
QList<qint64> transitionsWithin(const QTimeZone& zone, qint64 from, qint64 to) {
    QList<qint64> out;
    if (!zone.hasTransitions()) return out;
    const QTimeZone::OffsetDataList list = zone.transitions(QDateTime::fromMSecsSinceEpoch(from, QTimeZone::utc()),
                                                            QDateTime::fromMSecsSinceEpoch(to, QTimeZone::utc()));
    for (const QTimeZone::OffsetData& t : list) {
        const qint64 at = t.atUtc.toMSecsSinceEpoch();
        // The end is left out, so a change at the closing midnight belongs to the next day.
        if (at < from || at >= to) continue;
        // A change of the zone's name alone moves no clock.
        if (offsetAt(zone, at - 1) == offsetAt(zone, at)) continue;
        out.append(at);
    }
    // Callers pair neighbouring cuts into stretches, which needs them in order and without
    // duplicates.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

}  // namespace

DayAxis::DayAxis(const Calendar& calendar, const QDateTime& day, double hourHeight)
    : m_calendar(calendar), m_day(calendar, day), m_hourHeight(hourHeight) {}

int DayAxis::lastStartMinute() const { return gridtext::lastStartMinute(lengthMinutes()); }

int DayAxis::snappedMinute(double y) const { return gridtext::snappedMinute(y, m_hourHeight, lengthMinutes()); }

QList<HourMark> DayAxis::hours() const {
    QList<HourMark> out;
    if (!m_day.start().isValid()) return out;
    // A day whose end is not valid is drawn like an even one, as there is no range to search.
    if (m_day.even() || !m_day.end().isValid()) {
        out.reserve(24);
        for (int h = 0; h < 24; ++h) out.append({60.0 * h, h, false});
        return out;
    }
    const QTimeZone& zone = m_calendar.timeZone();
    const qint64 start = m_day.start().toMSecsSinceEpoch();
    const qint64 end = m_day.end().toMSecsSinceEpoch();
    // Searches from just after the start, which is added as a cut below; a change at that very
    // instant would otherwise give an empty stretch.
    QList<qint64> cuts = transitionsWithin(zone, start + 1, end);
    cuts.prepend(start);
    cuts.append(end);
    // Within each stretch of one offset, the instants its wall clock reads a whole hour.
    for (qsizetype i = 0; i + 1 < cuts.size(); ++i) {
        const qint64 from = cuts[i];
        const qint64 to = cuts[i + 1];
        const qint64 offset = offsetAt(zone, from);
        // Here `wall` is UTC plus the offset, so taking the offset off gives the instant back. If
        // clocks go from 03:00 back to 02:00, the first stretch gives hours 0, 1, 2 at minutes 0,
        // 60, 120, and the second starts with hour 2 again at minute 180. If they go from 02:00 to
        // 03:00, hour 3 follows at minute 120 and no mark has hour 2.
        for (qint64 wall = ceilDiv(from + offset, kHourMs) * kHourMs; wall - offset < to; wall += kHourMs) {
            // The second modulo keeps the hour within 0 to 23 for instants before 1970, where
            // `wall` can be negative.
            const int hour = int(((wall / kHourMs) % 24 + 24) % 24);
            out.append({double(wall - offset - start) / 60'000.0, hour, false});
        }
    }
    // Needs the full list, since the two marks of a repeated hour come from different stretches;
    // both get flagged.
    for (HourMark& mark : out)
        mark.repeated =
            std::count_if(out.cbegin(), out.cend(), [&](const HourMark& m) { return m.hour == mark.hour; }) > 1;
    return out;
}

QList<ClockChange> DayAxis::changes() const {
    QList<ClockChange> out;
    if (m_day.even() || !m_day.start().isValid() || !m_day.end().isValid()) return out;
    const QTimeZone& zone = m_calendar.timeZone();
    const qint64 start = m_day.start().toMSecsSinceEpoch();
    for (const qint64 at : transitionsWithin(zone, start, m_day.end().toMSecsSinceEpoch())) {
        // Offset after minus offset before: from +2 h to +1 h gives -60. Unlike in hours, a change
        // at the day's very start counts, at minute 0.
        const int shift = int((offsetAt(zone, at) - offsetAt(zone, at - 1)) / 60'000);
        out.append({double(at - start) / 60'000.0, shift});
    }
    return out;
}

QList<GutterLabel> gutterLabels(const DayAxis& axis) {
    QList<GutterLabel> out;
    const QList<HourMark> hours = axis.hours();
    out.reserve(hours.size());
    for (const HourMark& mark : hours) {
        GutterLabel label{axis.yOfMinute(mark.minute), mark.hour, {}, {}};
        // The mark at the top of the day keeps an empty text, whatever its hour.
        if (mark.minute > 0) label.text = gridtext::gutterHourLabel(mark.hour);
        // The zone's suffix tells the two marks of a repeated hour apart, as their hour text is
        // the same.
        if (mark.repeated) label.zone = Fmt::zoneSuffix(axis.at(mark.minute), axis.calendar().timeZone()).trimmed();
        out.append(label);
    }
    return out;
}

// The same labels without an axis, for a day of 24 plain hours; no hour repeats, so the zone stays
// empty.
QList<GutterLabel> ordinaryGutterLabels(double hourHeight) {
    QList<GutterLabel> out;
    out.reserve(24);
    for (int hour = 0; hour < 24; ++hour)
        out.append({hour * hourHeight, hour, hour > 0 ? gridtext::gutterHourLabel(hour) : QString(), {}});
    return out;
}

QString clockChangeText(const ClockChange& change) {
    const int minutes = std::abs(change.shiftMinutes);
    QString amount;
    // Only whole hours are told in hours: 120 gives "2 hours", 90 gives "90 minutes".
    if (minutes % 60 == 0) amount = minutes == 60 ? u"1 hour"_s : QString::number(minutes / 60) + u" hours"_s;
    else amount = QString::number(minutes) + u" minutes"_s;
    return (change.shiftMinutes < 0 ? u"Clocks go back "_s : u"Clocks go forward "_s) + amount;
}

// Rows count elapsed hours, not wall hours, so a 25-hour day reaches row 24. Rounding down puts an
// instant 30 minutes before the day in row -1 instead of row 0.
int rowOf(const DayAxis& axis, const QDateTime& t) { return int(std::floor(axis.minutes(t) / 60)); }

}  // namespace gridgeo
