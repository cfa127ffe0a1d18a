#pragma once

// The calendar toolbar's period title and its one-line summary of meetings and
// held focus time.

#include "Models/CalendarEvent.h"
#include "Models/CalendarMode.h"
#include "Support/Calendar.h"

#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

namespace toolbar {

// The title: the period's name and, apart, its year.
struct TitleParts {
    QString main;
    std::optional<QString> year;

    // Names the title for its transition: the same with or without the year shown.
    QString key() const { return main + year.value_or(QString()); }
    // The whole title as a screen reader says it, the year after a space.
    QString spoken() const { return year ? main + u' ' + *year : main; }
    bool operator==(const TitleParts&) const = default;
};

// `displayed`: the days the week grid shows (ignored in day and month mode,
// which name the selected date).
TitleParts titleParts(CalendarMode mode, const QDateTime& selected, const QList<QDateTime>& displayed,
                      const Calendar& calendar, const QLocale& locale);

// The locale's long date pattern without its year: "dddd, MMMM d" in en_US.
QString longDateWithoutYear(const QLocale& locale);

// A text's width in the font it is drawn in.
using Advance = std::function<double(const QString&)>;

// The room a title of `mode` takes whatever period it names, so the buttons
// beside it stay put while the user steps: the widest main text of any period
// by `main`, and the widest year by `year`.
struct TitleRoom {
    double main = 0;
    double year = 0;
};
TitleRoom titleRoom(CalendarMode mode, const QLocale& locale, const Advance& main, const Advance& year);

// "2 meetings  ·  1h 30m focus held". `timedEventsByDay`: the user's own timed
// events of each displayed day; events whose key is `held` count as focus.
// Empty in month mode.
QString summaryText(CalendarMode mode, const QList<QList<CalendarEvent>>& timedEventsByDay, const QSet<QString>& held);

// "45m", "2h", "1h 30m".
QString focusDuration(qint64 minutes);

}  // namespace toolbar
