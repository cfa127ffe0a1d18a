#pragma once

#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringView>
#include <QTimeZone>

// Date, time and duration texts shown in the interface.
//
// Every text is written in the locale of Fmt::locale() (the default QLocale)
// and in the time zone of Calendar::current(), both read at the moment of
// formatting, so a change of either is seen at once.
namespace Fmt {

// The locale of every formatted text.
QLocale locale();

// A fixed date pattern in the Unicode (LDML) syntax: y, M, d, E, h, H, m, s, a
// and 'quoted' text. The clock of "h" is always the 12-hour clock; month,
// weekday and AM/PM names come from the locale.
class DateFormatter {
public:
    explicit DateFormatter(QStringView pattern);

    const QString& pattern() const { return m_pattern; }
    // The text of `date` in the current locale and time zone.
    QString string(const QDateTime& date) const;
    QString string(const QDateTime& date, const QLocale& locale, const QTimeZone& zone) const;

private:
    struct Field {
        char16_t letter;  // 0 for literal text
        int width;
        QString text;
    };
    QString m_pattern;
    QList<Field> m_fields;
};

// The shared formatters, each built once on first use.
const DateFormatter& time();           // "h:mm a"           9:05 AM
const DateFormatter& shortTime();      // "h:mm"             9:05
const DateFormatter& monthYearFull();  // "MMMM yyyy"        March 2026
const DateFormatter& weekday();        // "EEE"              Tue
const DateFormatter& dayNumber();      // "d"                3
const DateFormatter& fullDay();        // "EEEE, MMMM d"     Tuesday, March 3
const DateFormatter& messageStamp();   // "MMM d 'at' h:mm a" Mar 3 at 9:05 AM
const DateFormatter& hourOnly();       // "h"                9 (the calendar grid)

// "9:00 am – 10:30 am": both times lower-cased.
QString range(const QDateTime& start, const QDateTime& end);
// The one written form of a time of day: the 12-hour clock with the locale's
// day period on the side the locale puts it, the minutes left out on the hour.
// "9 AM", "9:30 AM", "12 PM" in English; "오전 9:30" in Korean.
QString clock(const QDateTime& date);
QString clock(QTime wallTime, const QLocale& locale);
// clock() of both ends joined by " – ": "9:30 AM – 10 AM".
QString clockRange(const QDateTime& start, const QDateTime& end);
// After a time of day whose wall-clock reading occurs twice on its day (the
// hour the clocks go back over), a space and the name of its offset, so the
// text says which of the two is meant: " CEST" for the first 2:30 of that
// night in Berlin, " CET" for the second. Where the zone gives both the same
// name, or a bare number, the offset from UTC: " UTC+10:30". Empty for every
// other time, and in `zone` rather than the current calendar's when given.
QString zoneSuffix(const QDateTime& t);
QString zoneSuffix(const QDateTime& t, const QTimeZone& zone);
// "now", "5m ago", "2h ago", "in 5m", "in 1h 30m", "in 2h".
QString relative(const QDateTime& date, const QDateTime& from);
// "45 min", "2 hr", "1 hr 30 min".
QString duration(int minutes);
// A short hour in lower case: "8 am" on the hour, "5:30 pm" otherwise.
QString hourish(const QDateTime& date);

}  // namespace Fmt
