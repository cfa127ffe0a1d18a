/*
 * Pins the rules behind the quick-create card: its time and day labels, time lists, day picker,
 * shortcuts, preview geometry and drag-to-stretch lengths. Most checks are tables: a slot ending
 * in _data adds rows, and the slot of the same name runs once per row, with QTEST comparing a
 * result with the expected column. Qt Test calls init before each of those runs and cleanup after
 * it, so a zone and a locale are in force only while a body runs. The tables therefore carry times
 * as text, and the bodies turn them into instants with at() and back with wall(). Cases about a
 * repeated hour use UTC or offset texts instead, because a wall-clock text can't say which pass it
 * means.
 */
#include "Views/Calendar/QuickCreate/QC.h"

#include "Views/Calendar/CalendarView/Month/MonthMatrix.h"

#include "Support/Calendar.h"
#include "TimeZoneScope.h"

#include <QTest>

namespace tst_QuickCreateRules {
using namespace Qt::Literals::StringLiterals;

namespace {

// A wall-clock time ("2025-01-14 10:00") in the zone in force.
QDateTime at(const QString& text) {
    // Only the date and time fields of this parse are used; the instant comes from the calendar,
    // so the same text gives another instant under another TimeZoneScope.
    const QDateTime wall = QDateTime::fromString(text, u"yyyy-MM-dd HH:mm"_s);
    Q_ASSERT(wall.isValid());
    return Calendar::current().date(wall.date(), wall.time());
}

// The inverse of at(), always date, space, time: the date fills the first 10 characters and the
// time starts at index 11, which described() and dayPicker() rely on when they cut the text. Both
// passes of a repeated hour give the same text here.
QString wall(const QDateTime& t) {
    const Calendar cal = Calendar::current();
    return cal.day(t).toString(u"yyyy-MM-dd"_s) + u' ' + cal.wallTime(t).toString(u"HH:mm"_s);
}

// "HH:mm" of each row, with its duration after a slash when it has one and a star when marked.
QStringList described(const QList<QC::TimeRow>& rows) {
    QStringList out;
    // A marked end-list row reads "10:00 / 0 min *", a plain start-list row just "00:15". The date
    // is dropped, so the closing midnight of an end list shows as "00:00", like the first row of a
    // start list.
    for (const QC::TimeRow& row : rows)
        out << wall(row.time).mid(11) + (row.duration ? u" / "_s + *row.duration : QString()) +
                   (row.marked ? u" *"_s : QString());
    return out;
}

}  // namespace

// Texts in en_US in New York; the clock-change cases in Berlin.
class TestQuickCreateRules : public QObject {
    Q_OBJECT

    std::optional<TimeZoneScope> m_zone;
    // Optional, because one test object serves all the runs while each scope has to begin in init
    // and end in cleanup.
    std::optional<LocaleScope> m_locale;

private slots:
    // Runs before each table row but after the _data slot, so a _data slot must not build instants
    // itself.
    void init() {
        m_zone.emplace("America/New_York");
        m_locale.emplace(QLocale(u"en_US"_s));
    }
    // The scopes end in the reverse of the order they began. A scope opened inside a test body has
    // already ended by now, since it is a local.
    void cleanup() {
        m_locale.reset();
        m_zone.reset();
    }

    // The day period is written once, at the end, when both times fall in the same half of the
    // same day; otherwise each time carries its own. Noon counts as PM, so 12:00 to 12:45 shares
    // one.
    void range_data() {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("text");
        QTest::newRow("one morning") << u"2025-01-14 09:00"_s << u"2025-01-14 09:30"_s << u"9:00 – 9:30 AM"_s;
        QTest::newRow("one afternoon") << u"2025-01-14 13:00"_s << u"2025-01-14 14:15"_s << u"1:00 – 2:15 PM"_s;
        QTest::newRow("across noon") << u"2025-01-14 11:30"_s << u"2025-01-14 12:15"_s << u"11:30 AM – 12:15 PM"_s;
        QTest::newRow("noon is the afternoon")
            << u"2025-01-14 12:00"_s << u"2025-01-14 12:45"_s << u"12:00 – 12:45 PM"_s;
        QTest::newRow("across midnight") << u"2025-01-14 23:30"_s << u"2025-01-15 00:15"_s << u"11:30 PM – 12:15 AM"_s;
        // Both times are PM but on different days, so comparing the halves alone would wrongly
        // shorten this to one PM.
        QTest::newRow("same half of two days")
            << u"2025-01-14 22:00"_s << u"2025-01-15 23:00"_s << u"10:00 PM – 11:00 PM"_s;
        QTest::newRow("no length") << u"2025-01-14 09:00"_s << u"2025-01-14 09:00"_s << u"9:00 – 9:00 AM"_s;
    }
    void range() {
        QFETCH(QString, start);
        QFETCH(QString, end);
        QTEST(QC::range(at(start), at(end)), "text");
    }

    // The slot card's time says which of two 1:30s it means, after the day period.
    void rangeTheNightTheClocksGoBack() {
        // 05:30 UTC is 1:30 AM EDT, half an hour before the clocks go back at 06:00 UTC. An hour
        // later it is 1:30 AM again, now EST. Starting from UTC picks the first pass without
        // doubt.
        const QDateTime first = QDateTime::fromString(u"2027-11-07T05:30:00Z"_s, Qt::ISODate);
        QCOMPARE(QC::range(first, first.addSecs(3600)), u"1:30 AM EDT – 1:30 AM EST"_s);
        // 2:00 AM happens once that night, so it names no zone. The start does, and then keeps its
        // own AM although both times share the morning.
        QCOMPARE(QC::range(first.addSecs(3600), first.addSecs(5400)), u"1:30 AM EST – 2:00 AM"_s);
        // 12:30 isn't repeated and needs no zone, so the shared AM still moves to the end,
        // followed by the end's zone.
        QCOMPARE(QC::range(first.addSecs(-3600), first), u"12:30 – 1:30 AM EDT"_s);
        // And so do the when line's fields to a screen reader.
        QCOMPARE(QC::whenFieldName(u"start", first.addSecs(3600), first.addSecs(5400)), u"Starts 1:30 AM EST"_s);
        QCOMPARE(QC::whenFieldName(u"end", first.addSecs(-3600), first), u"Ends 1:30 AM EDT"_s);
    }

    // The when line's fields as a screen reader names them: the end in full
    // even where the line shortens the start.
    void whenFieldName_data() {
        // The field is chosen by a text key: "day", "start" or "end". Each row uses the same
        // event, 23:30 to 00:15, so the day named is that of the start and the end shows the
        // period of the following morning.
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("name");
        QTest::newRow("day") << u"day"_s << u"Day, Tue, Jan 14"_s;
        QTest::newRow("start") << u"start"_s << u"Starts 11:30 PM"_s;
        QTest::newRow("end past midnight") << u"end"_s << u"Ends 12:15 AM"_s;
    }
    void whenFieldName() {
        QFETCH(QString, field);
        QTEST(QC::whenFieldName(field, at(u"2025-01-14 23:30"_s), at(u"2025-01-15 00:15"_s)), "name");
    }

    // Minutes are left out when they are zero, the period is lower case without a space, and a
    // weekday goes in front when the time lies on another day than the reference, whether earlier
    // or later.
    void freeLabel_data() {
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("label");
        QTest::newRow("on the hour") << u"2025-01-14 15:00"_s << u"3pm"_s;
        QTest::newRow("with minutes") << u"2025-01-14 14:05"_s << u"2:05pm"_s;
        QTest::newRow("noon") << u"2025-01-14 12:00"_s << u"12pm"_s;
        QTest::newRow("midnight") << u"2025-01-14 00:00"_s << u"12am"_s;
        QTest::newRow("the next day carries its weekday") << u"2025-01-15 09:00"_s << u"Wed 9am"_s;
        QTest::newRow("an earlier day too") << u"2025-01-13 09:30"_s << u"Mon 9:30am"_s;
    }
    // The second argument is the reference, Tuesday 10:12. Only its day shows in the expected
    // labels: 15:00 that same day is plain "3pm".
    void freeLabel() {
        QFETCH(QString, time);
        QTEST(QC::freeLabel(at(time), at(u"2025-01-14 10:12"_s)), "label");
    }

    void freeLabelKeepsItsOwnDayPeriodInAnotherLocale() {
        // Nested over the en_US scope from init. The weekday follows the locale ("Mi."), while the
        // 12-hour clock and "pm" stay as they are.
        LocaleScope german(QLocale(u"de_DE"_s));
        QCOMPARE(QC::freeLabel(at(u"2025-01-15 15:00"_s), at(u"2025-01-14 10:12"_s)), u"Mi. 3pm"_s);
    }

    // A 260-point popover under a field of a 400-point card, kept 8 points inside.
    void popoverPlace_data() {
        // x is measured from the field's left edge, not the card's. Centred: the field's middle is
        // 150 + 50 = 200, the popover starts at 200 - 130 = 70, and 70 - 150 = -80. The third row
        // would start at 230, but the last start that fits is 400 - 8 - 260 = 132, giving 132 -
        // 330 = -198.
        QTest::addColumn<double>("fieldLeft");
        QTest::addColumn<double>("fieldWidth");
        QTest::addColumn<double>("x");
        QTest::newRow("centred where it fits") << 150.0 << 100.0 << -80.0;
        QTest::newRow("a field near the leading edge: kept inside it") << 43.0 << 96.0 << -35.0;
        QTest::newRow("near the trailing edge") << 330.0 << 60.0 << -198.0;
    }
    void popoverPlace() {
        QFETCH(double, fieldLeft);
        QFETCH(double, fieldWidth);
        QTEST(QC::popoverX(fieldLeft, fieldWidth, 260, 400, 8), "x");
        // Wider than the card: at its leading inset.
        QCOMPARE(QC::popoverX(fieldLeft, fieldWidth, 420, 400, 8), 8 - fieldLeft);
    }

    // An empty "after" asks for a start list, any other for an end list with durations. An end
    // list leaves out "after" itself and includes the midnight that closes the day: from 10:00
    // that is 14 hours of 4 quarters, 56 rows. A selected time not among the rows adds one.
    void timeLists_data() {
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("count");
        QTest::addColumn<QStringList>("head");
        QTest::addColumn<QStringList>("tail");
        QTest::newRow("start list: 96 quarter hours, the chosen marked")
            << u"2025-01-14 09:00"_s << QString() << 96 << QStringList{u"00:00"_s, u"00:15"_s}
            << QStringList{u"23:30"_s, u"23:45"_s};
        QTest::newRow("end list after 10:00 runs to the closing midnight")
            << u"2025-01-14 11:00"_s << u"2025-01-14 10:00"_s << 56
            << QStringList{u"10:15 / 15 min"_s, u"10:30 / 30 min"_s}
            << QStringList{u"23:45 / 13 hr 45 min"_s, u"00:00 / 14 hr"_s};
        QTest::newRow("selected equal to after comes first at 0 min")
            << u"2025-01-14 10:00"_s << u"2025-01-14 10:00"_s << 57
            << QStringList{u"10:00 / 0 min *"_s, u"10:15 / 15 min"_s} << QStringList{u"00:00 / 14 hr"_s};
        // Rows stay on the clock's quarter hours rather than counting from "after", so the first
        // length is the odd 8 minutes from 10:07 to 10:15.
        QTest::newRow("after 10:07 starts at 10:15")
            << u"2025-01-14 11:00"_s << u"2025-01-14 10:07"_s << 56 << QStringList{u"10:15 / 8 min"_s}
            << QStringList{u"00:00 / 13 hr 53 min"_s};
        QTest::newRow("after 23:45: midnight alone") << u"2025-01-15 00:00"_s << u"2025-01-14 23:45"_s << 1
                                                     << QStringList{u"00:00 / 15 min *"_s} << QStringList{};
        // Empty head and tail match trivially, so this row checks the count and the general rules
        // in the body; offGridTimeSitsBetweenItsNeighbours looks at the position.
        QTest::newRow("a chosen time off the grid takes its place")
            << u"2025-01-14 10:05"_s << QString() << 97 << QStringList{} << QStringList{};
        // The selected time is kept even when it lies before "after", so the list can always mark
        // one row; its length is then negative.
        QTest::newRow("before after: first, with a negative length")
            << u"2025-01-14 09:30"_s << u"2025-01-14 10:00"_s << 57
            << QStringList{u"09:30 / -30 min *"_s, u"10:15 / 15 min"_s} << QStringList{};
    }
    void timeLists() {
        QFETCH(QString, selected);
        QFETCH(QString, after);
        QFETCH(int, count);
        QFETCH(QStringList, head);
        QFETCH(QStringList, tail);
        const std::optional<QDateTime> from = after.isEmpty() ? std::nullopt : std::optional(at(after));
        // The first argument picks the day that is listed, and noon lies well inside it. The
        // selected time can lie outside that day, as in the row where it is the following
        // midnight.
        const QList<QC::TimeRow> rows =
            QC::timeRows(at(u"2025-01-14 12:00"_s), at(selected), from, Calendar::current());
        const QStringList texts = described(rows);
        QCOMPARE(texts.size(), count);
        QCOMPARE(texts.mid(0, head.size()), head);
        QCOMPARE(texts.mid(texts.size() - tail.size()), tail);
        // Ascending, each time once, the chosen one marked exactly once.
        for (qsizetype i = 1; i < rows.size(); ++i) QVERIFY(rows[i - 1].time < rows[i].time);
        QCOMPARE(std::count_if(rows.cbegin(), rows.cend(), [](const QC::TimeRow& r) { return r.marked; }), 1);
        // Durations are all or nothing: each row of an end list has one and no row of a start list
        // does.
        QVERIFY(std::all_of(rows.cbegin(), rows.cend(),
                            [&](const QC::TimeRow& r) { return r.duration.has_value() == !!from; }));
    }

    void offGridTimeSitsBetweenItsNeighbours() {
        const auto rows =
            QC::timeRows(at(u"2025-01-14 12:00"_s), at(u"2025-01-14 10:05"_s), std::nullopt, Calendar::current());
        const auto marked = std::find_if(rows.cbegin(), rows.cend(), [](const QC::TimeRow& r) { return r.marked; });
        // 10:05 is in the middle of the day, so the marked row has a neighbour on both sides and
        // stepping the iterator either way stays within the list.
        QCOMPARE(marked->text, u"10:05 AM"_s);
        QCOMPARE((marked - 1)->text, u"10:00 AM"_s);
        QCOMPARE((marked + 1)->text, u"10:15 AM"_s);
    }

    // Berlin: 2024-03-31 02:00 → 03:00, 2024-10-27 03:00 → 02:00.
    void clockChangeDaysListEachInstantOnce_data() {
        // The counts follow the real length of the day: 23 hours give 92 quarters and 25 hours
        // give 100.
        QTest::addColumn<QString>("day");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("count");
        QTest::addColumn<QStringList>("head");
        QTest::newRow("spring: the skipped hour is 03:00 once")
            << u"2024-03-31 12:00"_s << QString() << 92 << QStringList{u"01:30"_s, u"01:45"_s, u"03:00"_s, u"03:15"_s};
        // From 01:30 to 03:00 on the clock is only 30 real minutes here. The 86 rows are 01:45,
        // then the 84 quarters from 03:00 to 23:45, then midnight.
        QTest::newRow("spring end list counts real minutes") << u"2024-03-31 12:00"_s << u"2024-03-31 01:30"_s << 86
                                                             << QStringList{u"01:45 / 15 min"_s, u"03:00 / 30 min"_s};
        QTest::newRow("autumn: the repeated hour twice")
            << u"2024-10-27 12:00"_s << QString() << 100
            << QStringList{u"01:45"_s, u"02:00"_s, u"02:15"_s, u"02:30"_s, u"02:45"_s, u"02:00"_s, u"02:15"_s};
    }
    void clockChangeDaysListEachInstantOnce() {
        QFETCH(QString, day);
        QFETCH(QString, after);
        QFETCH(int, count);
        QFETCH(QStringList, head);
        // Has to come before the first at(), which would otherwise read the texts in New York
        // time.
        TimeZoneScope berlin("Europe/Berlin");
        const std::optional<QDateTime> from = after.isEmpty() ? std::nullopt : std::optional(at(after));
        // Noon is on the grid and, in the end list, after the start, so selecting it adds no row
        // to the counts.
        const QDateTime selected = at(day);
        QStringList texts = described(QC::timeRows(selected, selected, from, Calendar::current()));
        // Takes the star off the selected row, so the comparison is about times and durations
        // alone.
        texts.replaceInStrings(u" *"_s, QString());
        QCOMPARE(texts.size(), count);
        const qsizetype first = texts.indexOf(head.first());
        QVERIFY(first >= 0);
        QCOMPARE(texts.mid(first, head.size()), head);
    }

    // The night the clocks go back, each repeated quarter hour is offered for
    // both passes, named by its zone, and the second is its own instant; the
    // skipped hour of spring is never offered.
    void repeatedHourOffersBothPasses_data() {
        // A start list has 4 rows for each real hour of the day. A width of 128 goes with plain
        // times, 168 with times that name a zone, and 208 with zone and duration together.
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QString>("day");
        QTest::addColumn<QString>("after");  // an instant, or none for a start list
        QTest::addColumn<int>("count");
        QTest::addColumn<QStringList>("rows");  // consecutive rows from the first of them
        QTest::addColumn<QString>("second");    // the instant of rows[2]
        QTest::addColumn<double>("width");
        QTest::newRow("Berlin autumn") << QByteArray("Europe/Berlin") << u"2026-10-25"_s << QString() << 100
                                       << QStringList{u"2:45 AM CEST"_s, u"2:00 AM CET"_s, u"2:15 AM CET"_s}
                                       << u"2026-10-25T02:15:00+01:00"_s << 168.0;
        QTest::newRow("Los Angeles autumn")
            << QByteArray("America/Los_Angeles") << u"2026-11-01"_s << QString() << 100
            << QStringList{u"1:15 AM PDT"_s, u"1:30 AM PDT"_s, u"1:45 AM PDT"_s, u"1:00 AM PST"_s,
                           u"1:15 AM PST"_s, u"1:30 AM PST"_s, u"1:45 AM PST"_s, u"2:00 AM"_s}
            << u"2026-11-01T01:45:00-07:00"_s << 168.0;
        QTest::newRow("Adelaide autumn") << QByteArray("Australia/Adelaide") << u"2026-04-05"_s << QString() << 100
                                         << QStringList{u"2:45 AM ACDT"_s, u"2:00 AM ACST"_s, u"2:15 AM ACST"_s}
                                         << u"2026-04-05T02:15:00+09:30"_s << 168.0;
        // Only 30 minutes are repeated, so the day has 24.5 hours and 98 rows, and just 1:30 and
        // 1:45 come twice. Code that assumed a shift of a whole hour would fail here.
        QTest::newRow("Lord Howe's half hour back")
            << QByteArray("Australia/Lord_Howe") << u"2026-04-05"_s << QString() << 98
            << QStringList{u"1:30 AM UTC+11"_s, u"1:45 AM UTC+11"_s, u"1:30 AM UTC+10:30"_s, u"1:45 AM UTC+10:30"_s,
                           u"2:00 AM"_s}
            << u"2026-04-05T01:30:00+10:30"_s << 168.0;
        // The first 1:30 is 1.5 hours into a 25-hour day, leaving 23.5 hours or 94 rows; the
        // selected start itself, at 0 min, makes 95. From the second 1:30 it is 22.5 hours, 90
        // rows and the start, 91.
        QTest::newRow("an end list after the first 1:30 runs through the second")
            << QByteArray("America/Los_Angeles") << u"2026-11-01"_s << u"2026-11-01T01:30:00-07:00"_s << 95
            << QStringList{u"1:45 AM PDT / 15 min"_s, u"1:00 AM PST / 30 min"_s, u"1:15 AM PST / 45 min"_s}
            << u"2026-11-01T01:15:00-08:00"_s << 208.0;
        QTest::newRow("an end list after the second 1:30 starts after it")
            << QByteArray("America/Los_Angeles") << u"2026-11-01"_s << u"2026-11-01T01:30:00-08:00"_s << 91
            << QStringList{u"1:30 AM PST / 0 min"_s, u"1:45 AM PST / 15 min"_s, u"2:00 AM / 30 min"_s}
            << u"2026-11-01T02:00:00-08:00"_s << 208.0;
        QTest::newRow("Los Angeles spring: no 2 AM")
            << QByteArray("America/Los_Angeles") << u"2026-03-08"_s << QString() << 92
            << QStringList{u"1:30 AM"_s, u"1:45 AM"_s, u"3:00 AM"_s} << u"2026-03-08T03:00:00-07:00"_s << 128.0;
        QTest::newRow("Berlin spring: no 2 AM")
            << QByteArray("Europe/Berlin") << u"2026-03-29"_s << QString() << 92
            << QStringList{u"1:30 AM"_s, u"1:45 AM"_s, u"3:00 AM"_s} << u"2026-03-29T03:00:00+02:00"_s << 128.0;
    }
    void repeatedHourOffersBothPasses() {
        QFETCH(QByteArray, zone);
        QFETCH(QString, day);
        QFETCH(QString, after);
        QFETCH(QStringList, rows);
        QFETCH(QString, second);
        TimeZoneScope scope(zone);
        const Calendar cal = Calendar::current();
        const QDateTime noon = cal.date(QDate::fromString(day, Qt::ISODate), QTime(12, 0));
        // The offset in the text settles which 1:30 is meant; at() takes a wall-clock time and
        // couldn't.
        const std::optional<QDateTime> from =
            after.isEmpty() ? std::nullopt : std::optional(QDateTime::fromString(after, Qt::ISODate));
        // The selection is the start for an end list, noon for a start list.
        const QDateTime selected = from ? *from : noon;
        const QList<QC::TimeRow> list = QC::timeRows(noon, selected, from, cal);
        QTEST(int(list.size()), "count");
        QStringList texts;
        // Uses the row's own text, the only one that names the zone; wall() would make both passes
        // look alike.
        for (const QC::TimeRow& r : list) texts << r.text + (r.duration ? u" / "_s + *r.duration : QString());
        const qsizetype first = texts.indexOf(rows.first());
        QVERIFY2(first >= 0, qPrintable(texts.join(u", "_s)));
        // value() gives an empty text past the end, so a list that is too short fails the
        // comparison instead of reading out of range.
        for (qsizetype i = 1; i < rows.size(); ++i) QCOMPARE(texts.value(first + i), rows[i]);
        // The label alone could be right on a wrong instant, so the third expected row is also
        // compared as a point in time; the offset written in the table doesn't affect that
        // comparison.
        QCOMPARE(list.value(first + 2).time, QDateTime::fromString(second, Qt::ISODate));
        // Ascending, every row its own instant, each on the listed day or its closing midnight.
        for (qsizetype i = 1; i < list.size(); ++i) QVERIFY(list[i - 1].time < list[i].time);
        // Wider when a row names the zone, so the zone and the duration both fit.
        QTEST(QC::timeListWidth(list, from.has_value()), "width");
        // End lists are left out because their last row is midnight, which already belongs to the
        // next day.
        if (!from)
            QVERIFY(std::all_of(list.cbegin(), list.cend(),
                                [&](const QC::TimeRow& r) { return cal.isSameDay(r.time, noon); }));
    }

    void dayPicker_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("month");
        QTest::addColumn<QString>("firstCell");
        QTest::addColumn<int>("inMonthCount");
        QTest::addColumn<int>("rowsOfOtherMonth");  // whole rows at the end with no day of the month
        // June 2025 begins on a Sunday, so no days of May come first. Its 30 days end in the fifth
        // row and the sixth is all July. February 2015 fills exactly four rows and leaves two.
        QTest::newRow("a month starting on the first weekday")
            << u"en_US"_s << u"2025-06-17 10:00"_s << u"2025-06-01"_s << 30 << 1;
        QTest::newRow("a 28-day February on the first weekday")
            << u"en_US"_s << u"2015-02-10 10:00"_s << u"2015-02-01"_s << 28 << 2;
        QTest::newRow("Monday first") << u"de_DE"_s << u"2025-01-14 10:00"_s << u"2024-12-30"_s << 31 << 1;
        QTest::newRow("Sunday first") << u"en_US"_s << u"2025-01-14 10:00"_s << u"2024-12-29"_s << 31 << 1;
    }
    void dayPicker() {
        QFETCH(QString, locale);
        QFETCH(QString, month);
        QFETCH(int, inMonthCount);
        QFETCH(int, rowsOfOtherMonth);
        // Must be in force before the calendar is taken, because the first weekday comes from the
        // locale: January 2025 starts its grid on December 30 in German and December 29 in US
        // English.
        LocaleScope inLocale{QLocale(locale)};
        const Calendar cal = Calendar::current();
        const auto days = QC::pickerDays(at(month), at(u"2025-01-14 10:00"_s), at(u"2025-01-14 10:12"_s), cal);
        // Six full weeks for each month, even one that needs only four, so the grid keeps its
        // height.
        QCOMPARE(days.size(), 42);
        QTEST(wall(days.first().day).left(10), "firstCell");
        QCOMPARE(days.first().day, cal.startOfDay(days.first().day));
        QCOMPARE(std::count_if(days.cbegin(), days.cend(), [](const QC::PickerDay& d) { return d.inMonth; }),
                 inMonthCount);
        for (int r = 0; r < 6; ++r) QCOMPARE(cal.day(days[7 * r].day).dayOfWeek(), int(cal.firstWeekday()));
        int trailing = 0;
        // Counts from the last row upwards and stops at the first row holding a day of the month,
        // so days of the previous month at the top never count.
        for (int r = 5; r >= 0 && std::none_of(days.cbegin() + 7 * r, days.cbegin() + 7 * r + 7,
                                               [](const QC::PickerDay& d) { return d.inMonth; });
             --r)
            ++trailing;
        QCOMPARE(trailing, rowsOfOtherMonth);
    }

    void dayPickerMarksTheChosenDayAndToday() {
        const Calendar cal = Calendar::current();
        // The chosen time is 15:00 and the current one 10:12, while the cells are starts of days;
        // matching must go by day, not by instant.
        const auto days =
            QC::pickerDays(at(u"2025-01-01 00:00"_s), at(u"2025-01-20 15:00"_s), at(u"2025-01-14 10:12"_s), cal);
        // Dereferences the result without a check, so the date asked for must be in the grid.
        // December 31 is, as one of the days that lead into January.
        const auto find = [&](const QString& date) {
            return *std::find_if(days.cbegin(), days.cend(),
                                 [&](const QC::PickerDay& d) { return wall(d.day).startsWith(date); });
        };
        QVERIFY(find(u"2025-01-20"_s).chosen);
        QVERIFY(!find(u"2025-01-20"_s).today);
        QVERIFY(find(u"2025-01-14"_s).today);
        QCOMPARE(find(u"2025-01-14"_s).label, u"Tue, Jan 14"_s);
        QCOMPARE(find(u"2025-01-14"_s).number, u"14"_s);
        QCOMPARE(std::count_if(days.cbegin(), days.cend(), [](const QC::PickerDay& d) { return d.chosen; }), 1);
        QVERIFY(!find(u"2024-12-31"_s).inMonth);
    }

    // Letters repeat within a week, so the whole order is compared. The locale decides both the
    // letters and which weekday comes first.
    void weekdayLettersStartOnTheFirstWeekday_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QStringList>("letters");
        QTest::newRow("Sunday first") << u"en_US"_s
                                      << QStringList{u"S"_s, u"M"_s, u"T"_s, u"W"_s, u"T"_s, u"F"_s, u"S"_s};
        QTest::newRow("Monday first") << u"de_DE"_s
                                      << QStringList{u"M"_s, u"D"_s, u"M"_s, u"D"_s, u"F"_s, u"S"_s, u"S"_s};
    }
    void weekdayLettersStartOnTheFirstWeekday() {
        QFETCH(QString, locale);
        const QLocale loc(locale);
        LocaleScope inLocale{loc};
        QTEST(month::weekdaySymbols(Calendar::current(), loc, false, QLocale::NarrowFormat), "letters");
    }

    // Today and Tomorrow take the clock time of now, 10:12, while Next week is the selected time
    // seven days on. A shortcut is on when it falls on the selected day, whatever the hour: 16:30
    // still lights Today.
    void shortcuts_data() {
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QStringList>("days");
        QTest::addColumn<QList<bool>>("on");
        QTest::newRow("selected is today")
            << u"2025-01-14 16:30"_s << QStringList{u"2025-01-14 10:12"_s, u"2025-01-15 10:12"_s, u"2025-01-21 16:30"_s}
            << QList<bool>{true, false, false};
        // New York's clocks go forward on 2025-03-09, within these seven days. The time stays
        // 09:00, so the step counts calendar days, not 168 hours.
        QTest::newRow("next week follows the selected day, far from today")
            << u"2025-03-03 09:00"_s << QStringList{u"2025-01-14 10:12"_s, u"2025-01-15 10:12"_s, u"2025-03-10 09:00"_s}
            << QList<bool>{false, false, false};
        QTest::newRow("selected tomorrow")
            << u"2025-01-15 08:00"_s << QStringList{u"2025-01-14 10:12"_s, u"2025-01-15 10:12"_s, u"2025-01-22 08:00"_s}
            << QList<bool>{false, true, false};
    }
    void shortcuts() {
        QFETCH(QString, selected);
        QFETCH(QStringList, days);
        QFETCH(QList<bool>, on);
        const auto got = QC::shortcuts(at(u"2025-01-14 10:12"_s), at(selected), Calendar::current());
        QCOMPARE(got.size(), 3);
        QCOMPARE(got[0].title, u"Today"_s);
        QCOMPARE(got[1].title, u"Tomorrow"_s);
        QCOMPARE(got[2].title, u"Next week"_s);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(wall(got[i].day), days[i]);
            QCOMPARE(got[i].on, on[i]);
        }
    }

    // The result is midnight on the first of the target month, whatever day the step starts from.
    // January 31 plus one month gives February 1, although February has no 31st.
    void monthSteps_data() {
        QTest::addColumn<QString>("month");
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("first");
        QTest::newRow("next") << u"2025-01-31 10:00"_s << 1 << u"2025-02-01 00:00"_s;
        QTest::newRow("previous") << u"2025-03-31 10:00"_s << -1 << u"2025-02-01 00:00"_s;
        QTest::newRow("into the next year") << u"2025-12-05 00:00"_s << 1 << u"2026-01-01 00:00"_s;
    }
    void monthSteps() {
        QFETCH(QString, month);
        QFETCH(int, step);
        QTEST(wall(QC::monthStep(at(month), step, Calendar::current())), "first");
    }

    void previewTitles_data() {
        QTest::addColumn<std::optional<QuickCreateLook>>("look");
        QTest::addColumn<QString>("title");
        QTest::newRow("no look") << std::optional<QuickCreateLook>() << u"New event"_s;
        QTest::newRow("an event without a title")
            << std::optional(QuickCreateLook{QuickCreateKind::event, {}}) << u"New event"_s;
        QTest::newRow("a task without a title")
            << std::optional(QuickCreateLook{QuickCreateKind::task, {}}) << u"New task"_s;
        QTest::newRow("spaces stay as typed")
            << std::optional(QuickCreateLook{QuickCreateKind::task, u"  "_s}) << u"  "_s;
        QTest::newRow("typed") << std::optional(QuickCreateLook{QuickCreateKind::event, u"Lunch"_s}) << u"Lunch"_s;
    }
    void previewTitles() {
        QFETCH(std::optional<QuickCreateLook>, look);
        QTEST(QC::previewTitle(look), "title");
    }

    // The height is the time's share of the hour height less 3, but at least 20. At 56 per hour,
    // 30 minutes take 28 and give 25, while 15 minutes take 14, would give 11, and are raised to
    // 20.
    void previewHeights_data() {
        QTest::addColumn<double>("minutes");
        QTest::addColumn<double>("hourHeight");
        QTest::addColumn<double>("height");
        QTest::newRow("15 minutes: the least") << 15.0 << 56.0 << 20.0;
        QTest::newRow("30 minutes") << 30.0 << 56.0 << 25.0;
        QTest::newRow("45 minutes") << 45.0 << 56.0 << 39.0;
        QTest::newRow("an hour at 39") << 60.0 << 39.0 << 36.0;
    }
    void previewHeights() {
        QFETCH(double, minutes);
        QFETCH(double, hourHeight);
        QTEST(QC::previewHeight(minutes, hourHeight), "height");
    }

    // At 56 points per hour a quarter-hour step is 14 points. A drag of 7 is exactly half a step
    // and rounds away from zero both ways: 30 becomes 45 or 15.
    void stretches_data() {
        QTest::addColumn<QString>("start");
        QTest::addColumn<int>("base");
        QTest::addColumn<double>("dy");
        QTest::addColumn<int>("duration");
        QTest::newRow("half a step down rounds up") << u"2025-01-14 10:00"_s << 30 << 7.0 << 45;
        QTest::newRow("just under half: nothing") << u"2025-01-14 10:00"_s << 30 << 6.9 << 30;
        QTest::newRow("half a step up") << u"2025-01-14 10:00"_s << 30 << -7.0 << 15;
        QTest::newRow("an hour down") << u"2025-01-14 10:00"_s << 30 << 56.0 << 90;
        QTest::newRow("far above: 15 at least") << u"2025-01-14 10:00"_s << 60 << -500.0 << 15;
        QTest::newRow("23:00 stops at midnight") << u"2025-01-14 23:00"_s << 30 << 300.0 << 60;
        // Only 10 minutes are left until midnight, so the two limits conflict, and the 15-minute
        // minimum wins over the end of the day.
        QTest::newRow("23:50 stays at 15") << u"2025-01-14 23:50"_s << 15 << 100.0 << 15;
    }
    void stretches() {
        QFETCH(QString, start);
        QFETCH(int, base);
        QFETCH(double, dy);
        const QDateTime s = at(start);
        QTEST(int(QC::stretchedDuration(base, dy, 56, s, s, Calendar::current())), "duration");
    }

    void stretchOnASpringDayStopsAtItsShorterMidnight() {
        TimeZoneScope berlin("Europe/Berlin");
        // 22:00 on the day that lost an hour: two hours to midnight still.
        const QDateTime s = at(u"2024-03-31 22:00"_s);
        // A drag of 1000 points asks for about 18 hours, so the limit decides. Counting 24 hours
        // from the start of this 23-hour day would reach 01:00 the next day and allow 180 minutes
        // instead of 120.
        QCOMPARE(QC::stretchedDuration(30, 1000, 56, s, s, Calendar::current()), 120);
    }
};

// Runs the tests with a core application only, so no display is needed. The class is declared in a
// .cpp file, which is why its moc output is included below.
QTEST_GUILESS_MAIN(TestQuickCreateRules)
}  // namespace tst_QuickCreateRules
#include "tst_QuickCreateRules.moc"
