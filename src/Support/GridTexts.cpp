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
    return Fmt::shortTime().string(start) + kDash + Fmt::shortTime().string(end);
}

QString compactGridRange(const QDateTime& start, const QDateTime& end) {
    const Calendar calendar = Calendar::current();
    const auto t = [&](const QDateTime& d) {
        return calendar.wallTime(d).minute() == 0 ? Fmt::hourOnly().string(d) : Fmt::shortTime().string(d);
    };
    return t(start) + kDash + t(end);
}

QString gutterHourLabel(int hour) { return Fmt::clock(QTime(hour, 0), Fmt::locale()); }

bool hourLabelCovered(int hour, int nowMinute, double hourHeight) {
    constexpr double badgeHalf = 8.5;
    constexpr double labelHalf = 7;
    // Closer than this gap they read as one crowded smudge.
    constexpr double gap = 2;
    const double badge = nowMinute / 60.0 * hourHeight;
    return std::abs(badge - hour * hourHeight) < badgeHalf + labelHalf + gap;
}

QString hourID(int hour) { return u"hour-"_s + QString::number(hour); }

QString startHourID(const QDateTime& now) { return hourID(std::max(0, Calendar::current().wallTime(now).hour() - 1)); }

int revealHour(const QDateTime& date) { return std::max(0, Calendar::current().wallTime(date).hour() - 3); }

int snappedMinute(double y, double hourHeight) {
    const double raw = y / hourHeight * 60;
    if (std::isnan(raw)) return 0;  // a zero hour height over zero, or a NaN position
    // Clamp before the integer conversion so a huge value cannot overflow it.
    const double clamped = std::clamp(std::trunc(raw), 0.0, 1440.0);
    const int minute = int(clamped) / 15 * 15;
    return std::clamp(minute, 0, 1425);
}

}  // namespace gridtext
