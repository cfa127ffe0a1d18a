#include "Views/Calendar/CalendarToolbar/ToolbarTexts.h"

#include <algorithm>
#include <numeric>

using namespace Qt::Literals::StringLiterals;

namespace toolbar {
namespace {

// Years in their default digits: no group separator.
QString yearText(int year, const QLocale& locale) {
    QLocale plain = locale;
    plain.setNumberOptions(plain.numberOptions() | QLocale::OmitGroupSeparator);
    return plain.toString(year);
}

bool isSeparator(QChar c) { return c == u' ' || c == u',' || c == u'.' || c == u'/' || c == u'-' || c == u'\u00a0'; }

QString dayTitle(QDate day, const QLocale& locale) { return locale.toString(day, longDateWithoutYear(locale)); }

QString monthTitle(int month, const QLocale& locale) { return locale.standaloneMonthName(month, QLocale::LongFormat); }

// A week that runs from one month into the next.
QString spanTitle(int first, int last, const QLocale& locale) {
    return locale.standaloneMonthName(first, QLocale::ShortFormat) + u" \u2013 "_s +
           locale.standaloneMonthName(last, QLocale::ShortFormat);
}

// The indices of the `count` widest of `widths`, widest first.
QList<int> widestOf(const QList<double>& widths, int count) {
    QList<int> order(widths.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return widths[a] > widths[b]; });
    order.resize(std::min<qsizetype>(count, order.size()));
    return order;
}

// The days whose titles may be the widest. A day's title is made of its
// weekday, month and day number set apart by spaces or punctuation, so its
// width is the sum of theirs to within kerning: the few widest weekdays are
// put with the few widest month-and-day pairs, each found on a real date (28
// years hold every weekday of every date, 29 February included).
QList<QDate> widestDayCandidates(const QLocale& locale, const Advance& advance) {
    constexpr int kFirstYear = 2024;  // a leap year
    constexpr int kFew = 3;
    QList<double> weekdays;
    for (int weekday = 1; weekday <= 7; ++weekday) weekdays << advance(locale.dayName(weekday, QLocale::LongFormat));
    QList<double> months;
    for (int month = 1; month <= 12; ++month)
        months << advance(locale.toString(QDate(kFirstYear, month, 1), u"MMMM"_s));
    QList<double> numbers;
    for (int day = 1; day <= 31; ++day) numbers << advance(locale.toString(QDate(kFirstYear, 1, day), u"d"_s));
    QList<QDate> pairs;
    QList<double> pairWidths;
    for (int month = 1; month <= 12; ++month) {
        for (int day = 1; day <= QDate(kFirstYear, month, 1).daysInMonth(); ++day) {
            pairs << QDate(kFirstYear, month, day);
            pairWidths << months[month - 1] + numbers[day - 1];
        }
    }
    QList<QDate> out;
    for (const int weekday : widestOf(weekdays, kFew)) {
        for (const int pair : widestOf(pairWidths, kFew)) {
            const QDate date = pairs[pair];
            for (int year = kFirstYear; year < kFirstYear + 28; ++year) {
                const QDate candidate(year, date.month(), date.day());
                if (candidate.isValid() && candidate.dayOfWeek() == weekday + 1) {
                    out << candidate;
                    break;
                }
            }
        }
    }
    return out;
}

}  // namespace

QString longDateWithoutYear(const QLocale& locale) {
    QString pattern = locale.dateFormat(QLocale::LongFormat);
    // Quoted literals stay as they are; only an unquoted run of y is the year.
    bool quoted = false;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == u'\'') {
            quoted = !quoted;
            continue;
        }
        if (quoted || pattern[i] != u'y') continue;
        qsizetype end = i;
        while (end < pattern.size() && pattern[end] == u'y') ++end;
        // A CJK year marker belongs to the year.
        if (end < pattern.size() && (pattern[end] == u'年' || pattern[end] == u'년')) ++end;
        qsizetype start = i;
        if (end >= pattern.size()) {
            while (start > 0 && isSeparator(pattern[start - 1])) --start;
        } else {
            while (end < pattern.size() && isSeparator(pattern[end])) ++end;
        }
        pattern.remove(start, end - start);
        i = start - 1;
    }
    return pattern.trimmed();
}

TitleParts titleParts(CalendarMode mode, const QDateTime& selected, const QList<QDateTime>& displayed,
                      const Calendar& calendar, const QLocale& locale) {
    switch (mode) {
    case CalendarMode::day: {
        const QDate day = calendar.day(selected);
        return {dayTitle(day, locale), yearText(day.year(), locale)};
    }
    case CalendarMode::week: {
        if (displayed.isEmpty()) return {};
        const QDate first = calendar.day(displayed.first());
        const QDate last = calendar.day(displayed.last());
        if (first.year() == last.year() && first.month() == last.month())
            return {monthTitle(first.month(), locale), yearText(first.year(), locale)};
        return {spanTitle(first.month(), last.month(), locale), yearText(last.year(), locale)};
    }
    case CalendarMode::month: {
        const QDate day = calendar.day(selected);
        return {monthTitle(day.month(), locale), yearText(day.year(), locale)};
    }
    }
    return {};
}

TitleRoom titleRoom(CalendarMode mode, const QLocale& locale, const Advance& main, const Advance& year) {
    TitleRoom room;
    const auto fit = [&](const QString& text) { room.main = std::max(room.main, main(text)); };
    switch (mode) {
    case CalendarMode::day:
        for (const QDate& day : widestDayCandidates(locale, main)) fit(dayTitle(day, locale));
        break;
    case CalendarMode::week:
        // A week spans one month or runs into the next.
        for (int month = 1; month <= 12; ++month) {
            fit(monthTitle(month, locale));
            fit(spanTitle(month, month % 12 + 1, locale));
        }
        break;
    case CalendarMode::month:
        for (int month = 1; month <= 12; ++month) fit(monthTitle(month, locale));
        break;
    }
    // Every four-digit year fits in four of the widest digit.
    for (int digit = 0; digit <= 9; ++digit) room.year = std::max(room.year, 4 * year(yearText(digit, locale)));
    return room;
}

QString focusDuration(qint64 minutes) {
    if (minutes < 60) return QString::number(minutes) + u'm';
    if (minutes % 60 == 0) return QString::number(minutes / 60) + u'h';
    return QString::number(minutes / 60) + u"h "_s + QString::number(minutes % 60) + u'm';
}

QString summaryText(CalendarMode mode, const QList<QList<CalendarEvent>>& timedEventsByDay, const QSet<QString>& held) {
    if (mode == CalendarMode::month) return {};
    qint64 meetings = 0;
    qint64 focusMinutes = 0;
    for (const QList<CalendarEvent>& day : timedEventsByDay) {
        for (const CalendarEvent& event : day) {
            if (event.myResponse == u"declined"_s) continue;
            if (!held.isEmpty() && held.contains(event.id)) {
                // Whole minutes per event, cut toward zero.
                focusMinutes += event.start.secsTo(event.end) / 60;
            } else {
                ++meetings;
            }
        }
    }
    QString text = QString::number(meetings) + u" meeting"_s + (meetings == 1 ? QString() : u"s"_s);
    if (focusMinutes >= 1) text += u"  \u00b7  "_s + focusDuration(focusMinutes) + u" focus held"_s;
    return text;
}

}  // namespace toolbar
