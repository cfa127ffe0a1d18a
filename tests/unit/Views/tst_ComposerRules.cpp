// The event composer's rules: the calendar a draft names and its colour, the
// calendars by account, the footer's summary, and the when card's labels,
// time lists and picks (in New York, so a clock change can be crossed).

#include "Views/Main/NewEventSheet/ComposerRules.h"

#include "ReadModelFixtures.h"
#include "Support/Calendar.h"
#include "TimeZoneScope.h"

#include <QTest>

namespace tst_ComposerRules {
using namespace Qt::StringLiterals;

namespace {

// Wall-clock time ("2026-03-06 14:30", seconds allowed) in the zone in force.
QDateTime wall(const QString& text) {
    // "2026-03-06 14:30" is 16 characters long, so a longer text, such as "2026-03-04 09:07:30",
    // is read with the seconds format.
    const QDateTime w =
        QDateTime::fromString(text, text.size() > 16 ? u"yyyy-MM-dd HH:mm:ss"_s : u"yyyy-MM-dd HH:mm"_s);
    Q_ASSERT(w.isValid());
    return Calendar::current().date(w.date(), w.time());
}

// Undoes wall() to the minute. Seconds are dropped, and so is which pass of a repeated hour the
// instant lies in, so a test that cares about the pass has to compare UTC as well.
QString wallOf(const QDateTime& t) {
    const Calendar c = Calendar::current();
    return c.day(t).toString(u"yyyy-MM-dd"_s) + u' ' + c.wallTime(t).toString(u"HH:mm"_s);
}

}  // namespace

// The zone and locale scopes are members, so they cover every slot and its data function. A test
// that needs another zone puts its own TimeZoneScope on top for the length of one row.
class TestComposerRules : public QObject {
    Q_OBJECT

    TimeZoneScope m_zone{"America/New_York"};
    // Expected texts such as "Fri, Mar 6" and "9:15 am" are compared letter for letter, so the
    // locale is fixed rather than taken from the machine.
    LocaleScope m_locale{QLocale(QLocale::English, QLocale::UnitedStates)};

private slots:
    // ---- calendars -----------------------------------------------------------------------------

    void calendarsAndTheirColour() {
        GCalendar work = readmodel::calendar(u"ann@acme.com"_s, u"work"_s, u"owner"_s, u"#9fe1e7"_s);
        GCalendar reader = readmodel::calendar(u"ann@acme.com"_s, u"holidays"_s, u"reader"_s, u"#123456"_s);
        // Found by the exact key, writable or not; another letter case is another calendar.
        QCOMPARE(composer::calendar({work, reader}, u"ann@acme.com|holidays"_s), std::optional(reader));
        // Only the capital A differs from the key of work, and the lookup finds nothing.
        QCOMPARE(composer::calendar({work}, u"Ann@acme.com|work"_s), std::nullopt);
        // An older Google colour in its current form; any other colour as it is; the default without a calendar.
        QCOMPARE(composer::calendarColor(work), u"#039BE5"_s);
        QCOMPARE(composer::calendarColor(reader), u"#123456"_s);
        QCOMPARE(composer::calendarColor(std::nullopt), u"#7A7AE8"_s);
        QCOMPARE(composer::calendarName(std::nullopt), u"Choose a calendar"_s);
    }

    void groupsFollowFirstAppearance() {
        const GCalendar work = readmodel::calendar(u"a@x.com"_s, u"work"_s);
        const GCalendar home = readmodel::calendar(u"b@y.com"_s, u"home"_s);
        const GCalendar team = readmodel::calendar(u"a@x.com"_s, u"team"_s);
        const QList<composer::CalendarGroup> groups = composer::groupedCalendars({work, home, team});
        QCOMPARE(groups, (QList<composer::CalendarGroup>{{u"a@x.com"_s, {work, team}}, {u"b@y.com"_s, {home}}}));
        QVERIFY(composer::groupedCalendars({}).isEmpty());
    }

    // The line needs two things: a second argument above 1 (1 hides it, 2 shows it) and a calendar
    // not itself named by the account's address. No calendar gives an empty string, not a failure.
    void accountLine() {
        GCalendar named = readmodel::calendar(u"a@x.com"_s, u"team"_s);
        GCalendar primary = readmodel::calendar(u"a@x.com"_s, u"a@x.com"_s);
        // Set by hand so that account, id and summary are all the same address, the case where the
        // line stays empty even with 2.
        primary.summary = u"a@x.com"_s;
        QCOMPARE(composer::accountLine(named, 1), QString());
        QCOMPARE(composer::accountLine(named, 2), u"a@x.com"_s);
        QCOMPARE(composer::accountLine(primary, 2), QString());
        QCOMPARE(composer::accountLine(std::nullopt, 2), QString());
    }

    // ---- the footer ------------------------------------------------------------------------------

    void summary_data() {
        // Qt Test checks each streamed value against its column's exact type when the test runs.
        // That is why the rows write qint64(45), as a plain 45 would be an int and stop the run.
        QTest::addColumn<qint64>("minutes");
        QTest::addColumn<int>("guests");
        QTest::addColumn<bool>("addMeet");
        // An empty optional stands for a calendar that offers no call.
        QTest::addColumn<std::optional<QString>>("meeting");
        QTest::addColumn<QString>("summary");

        const std::optional<QString> meet = u"Google Meet"_s;
        QTest::newRow("45 minutes, nobody, no call") << qint64(45) << 0 << false << meet << u"45 min"_s;
        QTest::newRow("a guest on Google with the call")
            << qint64(45) << 1 << true << meet << u"45 min · 1 guest · Meet"_s;
        // 90 minutes split into 1 hr and 30 min, "guests" takes its plural from 3, and "Teams
        // meeting" is cut to "Teams".
        QTest::newRow("90 minutes, three guests, Teams")
            << qint64(90) << 3 << true << std::optional(u"Teams meeting"_s) << u"1 hr 30 min · 3 guests · Teams"_s;
        QTest::newRow("Skype") << qint64(60) << 2 << true << std::optional(u"Skype meeting"_s)
                               << u"1 hr · 2 guests · Skype"_s;
        // addMeet is true but there is no meeting name, so the call is left out. With 0 guests
        // that part goes too, leaving the length alone.
        QTest::newRow("a call the calendar does not offer")
            << qint64(30) << 0 << true << std::optional<QString>() << u"30 min"_s;
    }

    void summary() {
        QFETCH(qint64, minutes);
        QFETCH(int, guests);
        QFETCH(bool, addMeet);
        QFETCH(std::optional<QString>, meeting);
        QTEST(composer::summary(minutes, guests, addMeet, meeting), "summary");
    }

    void createLabelAndError() {
        QCOMPARE(composer::createLabel(0), u"Create"_s);
        QCOMPARE(composer::createLabel(1), u"Create & Send"_s);
        // Only the message of a failed create passes through, unchanged. The failed update below
        // belongs to another action and gives nothing, so the composer does not show it.
        QCOMPARE(composer::createError(u"Couldn't create event: HTTP 500: down"_s),
                 std::optional(u"Couldn't create event: HTTP 500: down"_s));
        QCOMPARE(composer::createError(u"Couldn't update Standup: down"_s), std::nullopt);
        QCOMPARE(composer::createError(std::nullopt), std::nullopt);
    }

    // ---- the when card ---------------------------------------------------------------------------

    void shortDuration_data() {
        QTest::addColumn<qint64>("minutes");
        QTest::addColumn<QString>("text");
        // A remainder of exactly 30 after at least one hour becomes ½ (90 is 1½h, 150 is 2½h).
        // Other remainders are spelled out (75 is 1h 15m), and whole hours drop the minutes.
        const QList<std::pair<qint64, QString>> rows{{15, u"15m"_s},    {45, u"45m"_s},  {60, u"1h"_s},
                                                     {75, u"1h 15m"_s}, {90, u"1½h"_s},  {105, u"1h 45m"_s},
                                                     {120, u"2h"_s},    {150, u"2½h"_s}, {720, u"12h"_s}};
        for (const auto& [m, t] : rows) QTest::newRow(qPrintable(t)) << m << t;
    }

    void shortDuration() {
        QFETCH(qint64, minutes);
        QTEST(composer::shortDuration(minutes), "text");
    }

    void dayLabel_data() {
        QTest::addColumn<QString>("day");
        QTest::addColumn<QString>("label");
        QTest::newRow("any time today") << u"2026-03-04 23:59"_s << u"Today"_s;
        // Only one minute after the row above, and 14 hours after the "now" of 10:00. The label
        // goes by calendar day, not by 24 hours passed.
        QTest::newRow("tomorrow") << u"2026-03-05 00:00"_s << u"Tomorrow"_s;
        QTest::newRow("later") << u"2026-03-06 09:00"_s << u"Fri, Mar 6"_s;
        QTest::newRow("yesterday has no word") << u"2026-03-03 09:00"_s << u"Tue, Mar 3"_s;
    }

    void dayLabel() {
        QFETCH(QString, day);
        // The second argument is the "now" that Today and Tomorrow are counted from. Fixing it
        // keeps the rows true on whatever day the tests run.
        QTEST(composer::dayLabel(wall(day), wall(u"2026-03-04 10:00"_s), Calendar::current()), "label");
    }

    void timeLists_data() {
        QTest::addColumn<QString>("start");
        QTest::addColumn<qint64>("minutes");
        QTest::addColumn<bool>("endList");
        QTest::addColumn<QString>("centre");  // the row the list opens on: its text and note
        QTest::addColumn<QStringList>("marked");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");

        // 9:10 is 5 minutes from 9:15 and 10 from 9:00, so 9:15 is nearest. It is off the
        // quarter-hour grid, so no row is marked.
        QTest::newRow("9:10 marks nothing and opens on 9:15")
            << u"2026-03-04 09:10"_s << qint64(30) << false << u"9:15 am"_s << QStringList() << u"12:00 am"_s
            << u"11:45 pm"_s;
        // 9:07:30 is 7 and a half minutes from both 9:00 and 9:15. The tie needs the seconds, and
        // it goes to the earlier row.
        QTest::newRow("9:07:30 opens on the earlier of two")
            << u"2026-03-04 09:07:30"_s << qint64(30) << false << u"9:00 am"_s << QStringList() << u"12:00 am"_s
            << u"11:45 pm"_s;
        // End rows run from 15 minutes to 12 hours after the start, across midnight. The chosen
        // end, 12:00 am, is the second row and so is marked.
        QTest::newRow("11:30 pm plus 30: ends from 11:45 pm to the next noon")
            << u"2026-03-04 23:30"_s << qint64(30) << true << u"12:00 am 30m"_s << QStringList{u"12:00 am 30m"_s}
            << u"11:45 pm 15m"_s << u"11:30 am 12h"_s;
        // The end is 10:40, 5 minutes from 10:45 and 10 from 10:30.
        QTest::newRow("100 minutes: no end marked, opens on 1h 45m")
            << u"2026-03-04 09:00"_s << qint64(100) << true << u"10:45 am 1h 45m"_s << QStringList() << u"9:15 am 15m"_s
            << u"9:00 pm 12h"_s;
        // 800 minutes after 8:00 am is 9:20 pm, beyond the last row at 8:00 pm, so that row is the
        // nearest and none is marked.
        QTest::newRow("over 12 hours: the last row") << u"2026-03-04 08:00"_s << qint64(800) << true << u"8:00 pm 12h"_s
                                                     << QStringList() << u"8:15 am 15m"_s << u"8:00 pm 12h"_s;
    }

    void timeLists() {
        QFETCH(QString, start);
        QFETCH(qint64, minutes);
        QFETCH(bool, endList);
        const QDateTime s = wall(start);
        // For an end list the chosen time is the start plus the length. For a start list it is the
        // start itself, and the row's minutes play no part.
        const QDateTime selected = endList ? s.addSecs(minutes * 60) : s;
        const QList<composer::TimeOption> options =
            endList ? composer::endOptions(s) : composer::startOptions(s, Calendar::current());
        // Quarter hours: 48 make 12 hours and 96 make a day of 24. A wrong size ends the test
        // here, so the at() further down does not meet the -1 of an empty list.
        QCOMPARE(options.size(), endList ? 48 : 96);
        const auto text = [](const composer::TimeOption& o) {
            return composer::timeText(o.date) + (o.note ? u' ' + *o.note : QString());
        };
        QStringList marked;
        for (const auto& o : options)
            if (composer::marked(o.date, selected)) marked << text(o);
        QTEST(marked, "marked");
        QTEST(text(options.at(composer::nearestOption(options, selected))), "centre");
        QTEST(text(options.first()), "first");
        QTEST(text(options.last()), "last");
    }

    void anEmptyListOpensNowhere() { QCOMPARE(composer::nearestOption({}, wall(u"2026-03-04 09:00"_s)), -1); }

    // The start list holds the day's clock times: the hour the clocks skip is
    // missing, the one they go back over is there for both passes, named by the
    // zone, and a start in the second pass opens on its own row.
    void aClockChangeDayListsItsClockTimes_data() {
        // The expected counts start from 96 quarter hours: a skipped hour leaves 92, a repeated
        // hour makes 100, and a repeated half hour makes 98.
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QString>("start");  // an instant with its offset
        QTest::addColumn<int>("count");
        QTest::addColumn<QStringList>("rows");  // consecutive rows from the first of them
        QTest::addColumn<QString>("centre");
        QTest::newRow("New York spring") << QByteArray("America/New_York") << u"2026-03-08T14:00:00-04:00"_s << 92
                                         << QStringList{u"1:45 am"_s, u"3:00 am"_s} << u"2:00 pm"_s;
        // The rows cross the point where the clocks go back: 1:45 am EDT is followed, 15 minutes
        // later, by 1:00 am EST.
        QTest::newRow("New York autumn, the second 1:30")
            << QByteArray("America/New_York") << u"2026-11-01T01:30:00-05:00"_s << 100
            << QStringList{u"1:45 am EDT"_s, u"1:00 am EST"_s, u"1:15 am EST"_s, u"1:30 am EST"_s} << u"1:30 am EST"_s;
        // Same clock time as the row above but one hour earlier as an instant, as only the offset
        // shows. The list must open on the EDT row.
        QTest::newRow("New York autumn, the first 1:30")
            << QByteArray("America/New_York") << u"2026-11-01T01:30:00-04:00"_s << 100
            << QStringList{u"1:00 am EDT"_s, u"1:15 am EDT"_s, u"1:30 am EDT"_s} << u"1:30 am EDT"_s;
        QTest::newRow("Berlin spring") << QByteArray("Europe/Berlin") << u"2026-03-29T12:00:00+02:00"_s << 92
                                       << QStringList{u"1:45 am"_s, u"3:00 am"_s} << u"12:00 pm"_s;
        QTest::newRow("Berlin autumn") << QByteArray("Europe/Berlin") << u"2026-10-25T12:00:00+01:00"_s << 100
                                       << QStringList{u"2:45 am CEST"_s, u"2:00 am CET"_s} << u"12:00 pm"_s;
        QTest::newRow("Adelaide autumn") << QByteArray("Australia/Adelaide") << u"2026-04-05T12:00:00+09:30"_s << 100
                                         << QStringList{u"2:45 am ACDT"_s, u"2:00 am ACST"_s} << u"12:00 pm"_s;
        // At 2:00 the clocks return to 1:30, so only 1:30 and 1:45 come twice. The passes are told
        // apart by their UTC offsets.
        QTest::newRow("Lord Howe's half hour back")
            << QByteArray("Australia/Lord_Howe") << u"2026-04-05T12:00:00+10:30"_s << 98
            << QStringList{u"1:45 am UTC+11"_s, u"1:30 am UTC+10:30"_s} << u"12:00 pm"_s;
    }
    void aClockChangeDayListsItsClockTimes() {
        QFETCH(QByteArray, zone);
        QFETCH(QString, start);
        QFETCH(QStringList, rows);
        // Must stand before Calendar::current(), so that the calendar is made in the row's zone
        // and not in New York.
        TimeZoneScope scope(zone);
        const Calendar cal = Calendar::current();
        // The offset in the text fixes the instant, where a wall-clock text could not say which
        // 1:30 is meant.
        const QDateTime s = QDateTime::fromString(start, Qt::ISODate);
        const QList<composer::TimeOption> options = composer::startOptions(s, cal);
        QTEST(int(options.size()), "count");
        QStringList texts;
        for (const composer::TimeOption& o : options) {
            QVERIFY(!o.note);
            QVERIFY(cal.isSameDay(o.date, s));
            texts << composer::optionText(o.date, cal);
        }
        QCOMPARE(texts.first(), u"12:00 am"_s);
        QCOMPARE(texts.last(), u"11:45 pm"_s);
        const qsizetype first = texts.indexOf(rows.first());
        QVERIFY2(first >= 0, qPrintable(texts.join(u", "_s)));
        // Comparing a consecutive run also proves that nothing stands between its rows, such as a
        // 2:00 am between 1:45 am and 3:00 am in spring.
        QCOMPARE(texts.mid(first, rows.size()), rows);
        // Instants must rise strictly even where the clock texts step back, so no row is doubled
        // or out of order.
        for (qsizetype i = 1; i < options.size(); ++i) QVERIFY(options[i - 1].date < options[i].date);
        QTEST(texts.value(composer::nearestOption(options, s)), "centre");
        QStringList marked;
        for (const composer::TimeOption& o : options)
            if (composer::marked(o.date, s)) marked << composer::optionText(o.date, cal);
        // Exactly one row is marked, and it is the one the list opens on. Marking by clock time
        // alone would give two rows for a repeated 1:30.
        QCOMPARE(marked, QStringList{texts.value(composer::nearestOption(options, s))});
    }

    // An end list across the repeated hour says which pass each row is.
    void theEndListNamesEachPass() {
        const Calendar cal = Calendar::current();
        const QList<composer::TimeOption> options =
            composer::endOptions(QDateTime::fromString(u"2026-11-01T01:00:00-04:00"_s, Qt::ISODate));
        QStringList texts;
        for (const composer::TimeOption& o : options.mid(0, 6))
            texts << composer::optionText(o.date, cal) + u' ' + *o.note;
        // The notes count time passed, not the difference on the clock: from 1:00 am EDT to 1:30
        // am EST is 90 minutes, hence 1½h.
        QCOMPARE(texts, (QStringList{u"1:15 am EDT 15m"_s, u"1:30 am EDT 30m"_s, u"1:45 am EDT 45m"_s,
                                     u"1:00 am EST 1h"_s, u"1:15 am EST 1h 15m"_s, u"1:30 am EST 1½h"_s}));
    }

    void pickedDay_data() {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("day");
        QTest::addColumn<QString>("moved");
        QTest::newRow("Tuesday 2:30 pm to Friday")
            << u"2026-03-03 14:30"_s << u"2026-03-06 00:00"_s << u"2026-03-06 14:30"_s;
        // 2:30 am does not exist on March 8. The result is 3:00 am, the first moment after the
        // gap, not 3:30.
        QTest::newRow("2:30 am onto the day the clocks jump")
            << u"2026-03-07 02:30"_s << u"2026-03-08 00:00"_s << u"2026-03-08 03:00"_s;
        QTest::newRow("1:30 am onto the day it happens twice")
            << u"2026-10-31 01:30"_s << u"2026-11-01 00:00"_s << u"2026-11-01 01:30"_s;
    }

    void pickedDay() {
        QFETCH(QString, start);
        QFETCH(QString, day);
        const QDateTime moved = composer::pickedDay(wall(day), wall(start), Calendar::current());
        // In the repeated-hour row this passes for either 1:30, so UTC decides below: the first,
        // at UTC-4, is 5:30, while the second would be 6:30.
        QTEST(wallOf(moved), "moved");
        // The first of two 1:30s is the one before the clocks go back.
        if (QTest::currentDataTag() == QByteArray("1:30 am onto the day it happens twice"))
            QCOMPARE(moved.toUTC().time(), QTime(5, 30));
    }

    void pickedEnd() {
        const QDateTime start = wall(u"2026-03-04 10:00"_s);
        // 45 minutes and 59 seconds count as 45, as part minutes are dropped and not rounded.
        QCOMPARE(composer::durationTo(start, start.addSecs(45 * 60 + 59)), qint64(45));
        // Five minutes is the least length: an end 2 minutes after the start gives 5, and so does
        // one 10 minutes before it.
        QCOMPARE(composer::durationTo(start, start.addSecs(120)), qint64(5));
        QCOMPARE(composer::durationTo(start, start.addSecs(-600)), qint64(5));
    }

    // A field past its lines scrolls just enough to keep the caret in view.
    void caretScroll_data() {
        QTest::addColumn<double>("offset");
        QTest::addColumn<double>("caretStart");
        QTest::addColumn<double>("content");
        QTest::addColumn<double>("scroll");
        // A 3-line field 78 high over lines 26 high.
        QTest::newRow("caret in view: unchanged") << 0.0 << 26.0 << 104.0 << 0.0;
        // The caret's line ends at 78 + 26 = 104, and 104 less the field's 78 is a scroll of 26.
        QTest::newRow("a fourth line typed: down one line") << 0.0 << 78.0 << 104.0 << 26.0;
        QTest::newRow("back to the first line: up") << 26.0 << 0.0 << 104.0 << 0.0;
        // The caret at 78 to 104 is already in view from offset 60, but the furthest scroll is 104
        // - 78 = 26, so the offset is pulled back.
        QTest::newRow("never past the end") << 60.0 << 78.0 << 104.0 << 26.0;
        // 52 of text in a field of 78 leaves nothing to scroll, so the limit is 0 and not the
        // negative difference.
        QTest::newRow("text shorter than the field") << 10.0 << 26.0 << 52.0 << 0.0;
    }
    void caretScroll() {
        QFETCH(double, offset);
        QFETCH(double, caretStart);
        QFETCH(double, content);
        QTEST(composer::caretScroll(offset, 78, caretStart, 26, content), "scroll");
    }
};

QTEST_GUILESS_MAIN(TestComposerRules)
}  // namespace tst_ComposerRules
#include "tst_ComposerRules.moc"
