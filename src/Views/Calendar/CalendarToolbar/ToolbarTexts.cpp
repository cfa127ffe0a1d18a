#include "Views/Calendar/CalendarToolbar/ToolbarTexts.h"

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
        return {locale.toString(day, longDateWithoutYear(locale)), yearText(day.year(), locale)};
    }
    case CalendarMode::week: {
        if (displayed.isEmpty()) return {};
        const QDate first = calendar.day(displayed.first());
        const QDate last = calendar.day(displayed.last());
        if (first.year() == last.year() && first.month() == last.month())
            return {locale.standaloneMonthName(first.month(), QLocale::LongFormat), yearText(first.year(), locale)};
        return {locale.standaloneMonthName(first.month(), QLocale::ShortFormat) + u" \u2013 "_s +
                    locale.standaloneMonthName(last.month(), QLocale::ShortFormat),
                yearText(last.year(), locale)};
    }
    case CalendarMode::month: {
        const QDate day = calendar.day(selected);
        return {locale.standaloneMonthName(day.month(), QLocale::LongFormat), yearText(day.year(), locale)};
    }
    }
    return {};
}

QString focusDuration(qint64 minutes) {
    if (minutes < 60) return QString::number(minutes) + u'm';
    if (minutes % 60 == 0) return QString::number(minutes / 60) + u'h';
    return QString::number(minutes / 60) + u"h "_s + QString::number(minutes % 60) + u'm';
}

QString summaryText(CalendarMode mode, const QList<QList<CalendarEvent>>& timedEventsByDay,
                    const QSet<QString>& held) {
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
