/*
 * Builds the calendar grid's time labels and row ids on top of Fmt, and maps between vertical
 * positions and minutes of the day. Positions scale linearly with the hour height, and
 * snappedMinute() takes its upper bound from lastStartMinute(), so both follow the same day
 * length.
 */
#include "Support/GridTexts.h"

#include "Support/Calendar.h"
#include "Support/Fmt.h"

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace gridtext {

namespace {
const QString kDash = u" \u2013 "_s;
}

QString gridRange(const QDateTime& start, const QDateTime& end) {
    const QTimeZone zone = Calendar::current().timeZone();
    const auto t = [&](const QDateTime& d) { return Fmt::shortTime().string(d) + Fmt::zoneSuffix(d, zone); };
    return t(start) + kDash + t(end);
}

QString compactGridRange(const QDateTime& start, const QDateTime& end) {
    const Calendar calendar = Calendar::current();
    const auto t = [&](const QDateTime& d) {
        return (calendar.wallTime(d).minute() == 0 ? Fmt::hourOnly().string(d) : Fmt::shortTime().string(d)) +
               Fmt::zoneSuffix(d, calendar.timeZone());
    };
    return t(start) + kDash + t(end);
}

QString gutterHourLabel(int hour) { return Fmt::clock(QTime(hour, 0), Fmt::locale()); }

bool hourLabelCovered(int hour, int nowMinute, double hourHeight) {
    return labelCovered(hour * hourHeight, nowMinute / 60.0 * hourHeight);
}

bool labelCovered(double labelY, double badgeY) {
    constexpr double badgeHalf = 8.5;
    constexpr double labelHalf = 7;
    // Closer than this gap they read as one crowded smudge.
    constexpr double gap = 2;
    // The limit is 17.5 points between centres. At 48 points an hour, a badge at 9:20 lies 16
    // points below the 9:00 label and covers it; at 9:22 it is 17.6 away and does not.
    return std::abs(badgeY - labelY) < badgeHalf + labelHalf + gap;
}

QString hourID(int hour) { return u"hour-"_s + QString::number(hour); }

QString startHourID(const QDateTime& now) { return hourID(std::max(0, Calendar::current().wallTime(now).hour() - 1)); }

int revealHour(const QDateTime& date) { return std::max(0, Calendar::current().wallTime(date).hour() - 3); }

int lastStartMinute(double dayMinutes) {
    // An infinite or NaN length counts as 1440 minutes; the clamp keeps the integer conversion in
    // range.
    const double whole = std::isfinite(dayMinutes) ? std::clamp(std::floor(dayMinutes), 0.0, 100'000.0) : 1440.0;
    // Integer division rounds down to a quarter: 1380 minutes give 1365. Days under 30 minutes
    // give 0.
    return std::max(0, (int(whole) - 15) / 15 * 15);
}

int snappedMinute(double y, double hourHeight, double dayMinutes) {
    const double raw = y / hourHeight * 60;
    if (std::isnan(raw)) return 0;  // a zero hour height over zero, or a NaN position
    const int last = lastStartMinute(dayMinutes);
    // Clamp before the integer conversion so a huge value cannot overflow it.
    const double clamped = std::clamp(std::trunc(raw), 0.0, double(last + 15));
    // At 48 points an hour, y = 100 is minute 125 and snaps to 120.
    const int minute = int(clamped) / 15 * 15;
    return std::clamp(minute, 0, last);
}

}  // namespace gridtext
