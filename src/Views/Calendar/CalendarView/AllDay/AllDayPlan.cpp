/*
 * Sorts a day's all-day events into absences and the rest, decides which fit the compact row, and
 * supplies the row's height, labels and anchor names. compactPlan() works on the result of
 * split(); the other functions stand alone, and none keeps state between calls.
 */
#include "Views/Calendar/CalendarView/AllDay/AllDayPlan.h"

#include "Models/JsonCodec.h"

#include <QLocale>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace allday {

bool isOutOfOffice(const QString& title) {
    static const QStringList words{u"ooo"_s,      u"pto"_s,     u"paid time off"_s, u"out of office"_s,
                                   u"vacation"_s, u"holiday"_s, u"on leave"_s,      u"time off"_s};
    // Only the title is lowered, so the words in the list must be lower case to match.
    const QString lower = title.toLower();
    return std::any_of(words.begin(), words.end(), [&](const QString& w) { return lower.contains(w); });
}

Split split(const QList<CalendarEvent>& dayEvents) {
    Split out;
    for (const CalendarEvent& event : dayEvents) {
        if (!event.isAllDay) continue;
        (isOutOfOffice(event.title) ? out.ooo : out.normal).append(event);
    }
    return out;
}

CompactPlan compactPlan(const Split& day) {
    // All of a day's absences share one slot.
    const qsizetype slotCount = day.normal.size() + (day.ooo.isEmpty() ? 0 : 1);
    if (slotCount <= 2) return {day.normal, !day.ooo.isEmpty(), 0};
    // More than two slots means at least two normal events, so there is a first one to show. Two
    // normal events and three absences make three slots: one event is shown and 1 + 3 = 4 are
    // counted as more.
    return {day.normal.mid(0, 1), false, int(day.normal.size() - 1 + day.ooo.size())};
}

double laneHeight(AllDayRowMode mode, double contentHeight) {
    switch (mode) {
    case AllDayRowMode::compact: return 60;
    // Short content still gets the compact height, and anything above 196 is cut to it.
    case AllDayRowMode::expanded: return std::clamp(contentHeight, 60.0, 196.0);
    case AllDayRowMode::hidden: return 26;
    }
    return 60;
}

QString moreLabel(int more) { return u"+"_s + QString::number(more) + u" more"_s; }

QString showTooltip(int total) {
    if (total == 0) return u"Show all-day events"_s;
    return u"Show "_s + QString::number(total) + u" all-day event"_s + (total == 1 ? QString() : u"s"_s);
}

QString anchor(const QString& prefix, const std::optional<QDateTime>& day) {
    // A missing or invalid day becomes 0.0, the same anchor as the reference moment itself.
    const double seconds =
        day && day->isValid() ? double(day->toMSecsSinceEpoch()) / 1000.0 - double(json::kReferenceEpochOffset) : 0.0;
    QString text = QString::number(seconds, 'f', QLocale::FloatingPointShortest);
    // Whole seconds print without a point, so ".0" is added: 86400 becomes "86400.0", while 0.5
    // stays as it is.
    if (!text.contains(u'.')) text += u".0"_s;
    return prefix + text;
}

}  // namespace allday
