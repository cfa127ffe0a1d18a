// The calendar toolbar's rules: the period title in each mode and locale, the
// meetings and focus summary, and the density chosen from measured widths.
#include "Views/Calendar/CalendarToolbar/ToolbarDensity.h"
#include "Views/Calendar/CalendarToolbar/ToolbarTexts.h"

#include <QTest>

namespace tst_CalendarToolbarRules {
using namespace Qt::Literals::StringLiterals;
using namespace toolbar;

namespace {

// Dates, weeks and events are all built in this one zone, the same that the calendar under test
// gets. A second zone here could move a midnight to another day and so change a title.
const QTimeZone kZone("America/New_York");

QDateTime at(int y, int m, int d, int h = 0, int min = 0) { return QDateTime(QDate(y, m, d), QTime(h, min), kZone); }

// Each entry is the local midnight of its own date. Stepping by date rather than by 24 hours keeps
// it at midnight when the clocks change inside the run. A count of zero gives an empty list.
QList<QDateTime> days(QDate first, int count) {
    QList<QDateTime> out;
    for (int i = 0; i < count; ++i) out.append(QDateTime(first.addDays(i), QTime(0, 0), kZone));
    return out;
}

// A width for each character, unlike from one to the next, summed: titles of
// equal length differ, and a title's parts add up as they do in a real font.
double advance(const QString& text) {
    // A character measures 4 to 16: 'a' (97) leaves remainder 12 and measures 16, 'b' (98) leaves
    // 1 and measures 5. The sums are whole numbers, which a double holds exactly, so a room can be
    // compared for equality. Empty text measures 0.
    double width = 0;
    for (const QChar c : text) width += 4 + (c.unicode() * 7919 % 13);
    return width;
}

// The length is in seconds and may be negative, which puts the end before the start. Without a
// response argument the event carries none, which differs from an explicit "declined".
CalendarEvent timed(const QString& id, QDateTime start, qint64 seconds, std::optional<QString> response = {}) {
    CalendarEvent e;
    e.id = id;
    e.start = start;
    e.end = start.addSecs(seconds);
    e.myResponse = response;
    return e;
}

}  // namespace

class TestCalendarToolbarRules : public QObject {
    Q_OBJECT

private slots:
    void title_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<CalendarMode>("mode");
        QTest::addColumn<QDateTime>("selected");
        QTest::addColumn<QList<QDateTime>>("displayed");
        QTest::addColumn<QString>("main");
        QTest::addColumn<QString>("year");

        QTest::newRow("day in en_US: weekday, month, day")
            << "en_US" << CalendarMode::day << at(2025, 1, 14, 10, 12) << QList<QDateTime>{} << "Tuesday, January 14"
            << "2025";
        QTest::newRow("day in en_GB keeps its order")
            << "en_GB" << CalendarMode::day << at(2025, 1, 14) << QList<QDateTime>{} << "Tuesday, 14 January"
            << "2025";
        QTest::newRow("day in de_DE") << "de_DE" << CalendarMode::day << at(2025, 1, 14) << QList<QDateTime>{}
                                      << "Dienstag, 14. Januar"
                                      << "2025";
        QTest::newRow("week inside one month")
            << "en_US" << CalendarMode::week << at(2025, 1, 14) << days(QDate(2025, 1, 12), 7) << "January"
            << "2025";
        // The days run from December 29 to January 4. The main part names both months, joined by
        // an en dash, but there is a single year; 2025 is that of the selected day and of the last
        // day shown.
        QTest::newRow("week across the new year takes January's year")
            << "en_US" << CalendarMode::week << at(2025, 1, 1) << days(QDate(2024, 12, 29), 7) << u"Dec \u2013 Jan"_s
            << "2025";
        QTest::newRow("five working days decide the month test")
            << "en_US" << CalendarMode::week << at(2025, 3, 3) << days(QDate(2025, 3, 3), 5) << "March"
            << "2025";
        QTest::newRow("month names the month")
            << "en_US" << CalendarMode::month << at(2025, 3, 17) << QList<QDateTime>{} << "March"
            << "2025";
        // German number formatting would write 2025 as "2.025", so the year must not pass through
        // the locale's ordinary integer format.
        QTest::newRow("a year of four digits has no group separator")
            << "de_DE" << CalendarMode::month << at(2025, 3, 17) << QList<QDateTime>{} << u"März"_s << "2025";
    }
    void title() {
        QFETCH(QString, locale);
        QFETCH(CalendarMode, mode);
        QFETCH(QDateTime, selected);
        QFETCH(QList<QDateTime>, displayed);
        QFETCH(QString, main);
        QFETCH(QString, year);
        const TitleParts parts = titleParts(mode, selected, displayed, Calendar(kZone, Qt::Sunday), QLocale(locale));
        QCOMPARE(parts.main, main);
        // The year is optional in the result, so the expected text is wrapped to give both sides
        // of the comparison the same type.
        QCOMPARE(parts.year, std::optional<QString>(year));
        // The key joins the parts with nothing between them, as in "January2025"; the spoken form
        // puts one space there.
        QCOMPARE(parts.key(), main + year);
        QCOMPARE(parts.spoken(), main + u' ' + year);
    }

    void weekWithoutDaysHasNoTitle() {
        // A selected day is given, yet the title stays empty: in week mode it rests on the
        // displayed days. The day and month rows above pass an empty list as well and still get a
        // title.
        const TitleParts parts =
            titleParts(CalendarMode::week, at(2025, 1, 14), {}, Calendar(kZone, Qt::Sunday), QLocale(u"en_US"_s));
        QCOMPARE(parts.main, QString());
        QCOMPARE(parts.year, std::nullopt);
        // With both parts missing, the spoken text must be empty too, without the joining space.
        QCOMPARE(parts.spoken(), QString());
    }

    // The title's room holds the widest title of every period in 28 years (every
    // weekday of every date), and is that wide exactly; every year fits its year room.
    void titleRoomHoldsEveryPeriod_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<CalendarMode>("mode");
        for (const char* locale : {"en_US", "en_GB", "de_DE", "fr_FR", "ja_JP"}) {
            // The column is declared as QString, and QTest requires the streamed value to have
            // exactly that type, so the C string is converted first.
            QTest::addRow("%s day", locale) << QString::fromLatin1(locale) << CalendarMode::day;
            QTest::addRow("%s week", locale) << QString::fromLatin1(locale) << CalendarMode::week;
            QTest::addRow("%s month", locale) << QString::fromLatin1(locale) << CalendarMode::month;
        }
    }
    void titleRoomHoldsEveryPeriod() {
        QFETCH(QString, locale);
        QFETCH(CalendarMode, mode);
        const QLocale loc(locale);
        const Calendar calendar(kZone, Qt::Sunday);
        // The room must be measured by the same function as the titles below, or the two widths
        // could not be compared.
        const TitleRoom room = titleRoom(mode, loc, advance, advance);

        double widest = 0;
        double widestYear = 0;
        QString widestTitle;
        // From 2024 to 2051 every fourth year is a leap year, so weekdays and dates go through
        // their full 28-year cycle: each date, February 29 included, meets each weekday.
        const QDate first(2024, 1, 1);
        for (QDate day = first; day < first.addYears(28); day = day.addDays(1)) {
            // A week starting on this day, and its five working days.
            for (const int count : {7, 5}) {
                // Qt numbers Monday 1 and Sunday 7. A run of seven days therefore starts on a
                // Sunday, as in the calendar above, and a run of five on a Monday; week mode skips
                // other starts.
                if (mode == CalendarMode::week && day.dayOfWeek() != (count == 7 ? 7 : 1)) continue;
                // The count matters to week mode alone here, so the other modes take one pass for
                // each date.
                if (mode != CalendarMode::week && count == 5) continue;
                const TitleParts parts =
                    titleParts(mode, QDateTime(day, QTime(12, 0), kZone), days(day, count), calendar, loc);
                // Checking inside the loop makes a failure print the first title that does not
                // fit.
                QVERIFY2(advance(parts.main) <= room.main, qPrintable(parts.main));
                if (advance(parts.main) > widest) {
                    widest = advance(parts.main);
                    widestTitle = parts.main;
                }
                // A missing year counts as empty text of width 0 and cannot raise the maximum.
                widestYear = std::max(widestYear, advance(parts.year.value_or(QString())));
            }
        }
        // The loop has shown that the room is not too small; equality also rules out one that is
        // too large.
        QCOMPARE(room.main, widest);
        // The year gets an upper bound, not equality, as these 28 years lack the widest digits: by
        // advance(), the digits 2033 measure 13 + 9 + 15 + 15 = 52, while 3333 would measure 60.
        QVERIFY2(widestYear <= room.year, qPrintable(widestTitle));
        // The step of 37 shares no factor with 10, so the last digit runs through all ten values
        // while the sample stays at 244 years, from 1000 to 9991.
        for (int year = 1000; year <= 9999; year += 37) {
            const TitleParts parts =
                titleParts(CalendarMode::month, QDateTime(QDate(year, 6, 1), QTime(12, 0), kZone), {}, calendar, loc);
            QVERIFY2(advance(*parts.year) <= room.year, qPrintable(*parts.year));
        }
    }

    void summary_data() {
        QTest::addColumn<CalendarMode>("mode");
        // The outer list has one entry for each day, the inner one that day's events.
        QTest::addColumn<QList<QList<CalendarEvent>>>("byDay");
        QTest::addColumn<QStringList>("held");
        QTest::addColumn<QString>("expected");
        const QDateTime nine = at(2025, 1, 14, 9);
        QTest::newRow("month mode has none")
            << CalendarMode::month << QList<QList<CalendarEvent>>{{timed("a", nine, 3600)}} << QStringList{}
            << QString();
        // Two days without events still give a text, and zero takes the plural.
        QTest::newRow("no events") << CalendarMode::week << QList<QList<CalendarEvent>>{{}, {}} << QStringList{}
                                   << "0 meetings";
        QTest::newRow("one meeting") << CalendarMode::day << QList<QList<CalendarEvent>>{{timed("a", nine, 3600)}}
                                     << QStringList{} << "1 meeting";
        // The second event is held, but its declined response wins: it adds neither a meeting nor
        // focus time.
        QTest::newRow("declined events count for nothing, held or not")
            << CalendarMode::day
            << QList<QList<CalendarEvent>>{{timed("a", nine, 3600, u"declined"_s),
                                            timed("h", nine, 3600, u"declined"_s)}}
            << QStringList{"h"} << "0 meetings";
        // Meetings are added up over the days, "a" on the first and "b" on the second, while the
        // 45 minutes of "h" go to focus.
        QTest::newRow("held events are focus, not meetings")
            << CalendarMode::week
            << QList<QList<CalendarEvent>>{{timed("a", nine, 1800), timed("h", nine, 45 * 60)},
                                           {timed("b", nine.addDays(1), 1800)}}
            << QStringList{"h"} << u"2 meetings  \u00b7  45m focus held"_s;
        // The total is formatted, not each event: 29 + 31 minutes make 60, shown as "1h" without
        // "0m". Both start at nine, and their overlap is not taken off.
        QTest::newRow("whole hours read as hours")
            << CalendarMode::week
            << QList<QList<CalendarEvent>>{{timed("h1", nine, 29 * 60), timed("h2", nine, 31 * 60)}}
            << QStringList{"h1", "h2"} << u"0 meetings  \u00b7  1h focus held"_s;
        QTest::newRow("hours and minutes")
            << CalendarMode::day << QList<QList<CalendarEvent>>{{timed("h", nine, 61 * 60)}} << QStringList{"h"}
            << u"0 meetings  \u00b7  1h 1m focus held"_s;
        // A minute and a half reads as "1m", so the part minute is dropped and not rounded up.
        QTest::newRow("90 seconds add one minute")
            << CalendarMode::day << QList<QList<CalendarEvent>>{{timed("h", nine, 90)}} << QStringList{"h"}
            << u"0 meetings  \u00b7  1m focus held"_s;
        // The event is still held, so it is no meeting either, and with no focus time the text
        // ends after the meetings.
        QTest::newRow("a held event ending before its start adds no focus")
            << CalendarMode::day << QList<QList<CalendarEvent>>{{timed("h", nine, -600)}} << QStringList{"h"}
            << "0 meetings";
    }
    void summary() {
        QFETCH(CalendarMode, mode);
        QFETCH(QList<QList<CalendarEvent>>, byDay);
        QFETCH(QStringList, held);
        QFETCH(QString, expected);
        QCOMPARE(summaryText(mode, byDay, QSet<QString>(held.begin(), held.end())), expected);
    }

    void density_data() {
        QTest::addColumn<double>("width");
        QTest::addColumn<bool>("summaryEmpty");
        QTest::addColumn<double>("options");
        QTest::addColumn<Density>("expected");
        // With the initial widths: lead 283, gaps 48; full needs 283+184+48+179+28+70+8 = 800.
        QTest::newRow("room for everything") << 800.0 << false << 28.0 << Density::full;
        QTest::newRow("one point short drops the summary") << 799.0 << false << 28.0 << Density::noSummary;
        // The summary accounts for 184 of the 800, and 800 - 184 = 616. With no summary text that
        // width is already enough for everything else.
        QTest::newRow("an empty summary needs no room") << 616.0 << true << 28.0 << Density::full;
        QTest::newRow("segmented control until 616") << 616.0 << false << 28.0 << Density::noSummary;
        QTest::newRow("menu and icon below") << 615.0 << false << 28.0 << Density::compact;
        QTest::newRow("compact down to 481") << 481.0 << false << 28.0 << Density::compact;
        // Compact needs 481, which is 135 less than the 616 of the step before; one point under it
        // the year gives way.
        QTest::newRow("the year goes last") << 480.0 << false << 28.0 << Density::tight;
        // Without the button, its 28 and one gap of 16 fall away: 616 - 28 - 16 = 572.
        QTest::newRow("no options button: one gap and its width less") << 572.0 << false << 0.0 << Density::noSummary;
        QTest::newRow("narrower than anything stays tight") << 10.0 << true << 28.0 << Density::tight;
    }
    void density() {
        QFETCH(double, width);
        QFETCH(bool, summaryEmpty);
        QFETCH(double, options);
        QFETCH(Density, expected);
        // The other widths keep their initial values, on which the limits in the rows depend.
        // Changing one of those defaults shifts the expected densities.
        Widths widths;
        widths.options = options;
        // The namespace is needed because this test method has the same name and would hide the
        // function.
        QCOMPARE(toolbar::density(widths, width, summaryEmpty), expected);
    }
};

// The macro stands inside the namespace, so the main it defines belongs to that namespace and does
// not clash with one from another test file in the same program.
QTEST_GUILESS_MAIN(TestCalendarToolbarRules)
}  // namespace tst_CalendarToolbarRules
#include "tst_CalendarToolbarRules.moc"
