/*
 * Checks which start times SlotFinder::suggest offers for an event of a given length near a wanted
 * time, and in which order. Table rows hold times as text; each test first sets a time zone and a
 * locale, and only then turns the text into instants, because at() reads the zone in force at the
 * moment of the call. The clock-change tests use UTC text instead, since a wall time can be
 * skipped or occur twice there. Results are compared as whole lists, so order and length count as
 * much as the times themselves.
 */
#include "Views/Main/NewEventSheet/SlotFinder.h"

#include "Support/Calendar.h"
#include "TimeZoneScope.h"

#include <QTest>

namespace tst_SlotFinder {
using namespace Qt::Literals::StringLiterals;
using calendarwriter::BusyInterval;

namespace {

// Wall-clock times ("2025-01-14 10:00", seconds allowed) in the zone in force.
QDateTime at(const QString& text) {
    // The plain form is 16 characters long, so a longer text must carry seconds. The value parsed
    // here only carries a date and a time of day; the calendar turns them into the instant.
    const QDateTime wall =
        QDateTime::fromString(text, text.size() > 16 ? u"yyyy-MM-dd HH:mm:ss"_s : u"yyyy-MM-dd HH:mm"_s);
    Q_ASSERT(wall.isValid());
    return Calendar::current().date(wall.date(), wall.time());
}

QList<QDateTime> times(const QStringList& texts) {
    QList<QDateTime> out;
    for (const QString& t : texts) out.append(at(t));
    return out;
}

// The spans are passed on in the order given, neither sorted nor merged, so a row can hand the
// finder overlapping and unordered busy times.
QList<BusyInterval> busy(const QList<std::pair<QString, QString>>& spans) {
    QList<BusyInterval> out;
    for (const auto& [from, to] : spans) out.append({at(from), at(to)});
    return out;
}

// The texts end in Z, so the instants do not depend on the zone in force.
QList<QDateTime> utc(const QStringList& isoTexts) {
    QList<QDateTime> out;
    for (const QString& t : isoTexts) out.append(QDateTime::fromString(t, Qt::ISODate));
    return out;
}

using Spans = QList<std::pair<QString, QString>>;

}  // namespace

// The week of Tuesday 14 January 2025: Wednesday 15 … Saturday 18, Monday 20.
class TestSlotFinder : public QObject {
    Q_OBJECT

private slots:
    // Rows keep times as text because this function runs before suggests() sets the zone; calling
    // at() here would resolve them in another one.
    void suggests_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<Spans>("spans");
        // Seconds, as a double. Qt Test checks the type of each streamed value against its column,
        // hence 1800.0 and not 1800.
        QTest::addColumn<double>("duration");
        QTest::addColumn<QString>("near");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QStringList>("expected");

        const QString us = u"en_US"_s;
        // The wanted 10:00 itself is not offered. 09:45 and 10:15 are both 15 minutes off, so the
        // earlier leads; 09:30 is too close to 09:45, and 09:15 comes next, ahead of 10:45 at the
        // same distance. The wanted day gives at most three, so the fourth place goes to the 15th.
        QTest::newRow("free week: nearest first, earlier on a tie, then one later day")
            << us << Spans{} << 1800.0 << u"2025-01-14 10:00"_s << u"2025-01-14 08:00"_s << u"2025-01-18 00:00"_s << 4
            << QStringList{u"2025-01-14 09:45"_s, u"2025-01-14 10:15"_s, u"2025-01-14 09:15"_s, u"2025-01-15 09:00"_s};
        // 09:20 is rounded up to 09:30, and a half hour from there ends just as the next busy time
        // begins. After 11:00, the start at 11:15 is passed over because it is less than 30
        // minutes away from it.
        QTest::newRow("a busy end off the quarter hour; touching is free")
            << us
            << Spans{{u"2025-01-14 09:00"_s, u"2025-01-14 09:20"_s}, {u"2025-01-14 10:00"_s, u"2025-01-14 11:00"_s}}
            << 1800.0 << u"2025-01-14 10:00"_s << u"2025-01-14 08:00"_s << u"2025-01-18 00:00"_s << 4
            << QStringList{u"2025-01-14 09:30"_s, u"2025-01-14 11:00"_s, u"2025-01-14 11:30"_s, u"2025-01-15 09:00"_s};
        // Starts on the wanted day must also lie at least the event's length apart: after 16:15
        // the next would be 17:15, which would end at 18:15, past the 18:00 close. Monday fills
        // the other three places.
        QTest::newRow("Friday afternoon, an hour: the weekend is skipped")
            << us << Spans{} << 3600.0 << u"2025-01-17 16:00"_s << u"2025-01-17 16:00"_s << u"2025-01-22 00:00"_s << 4
            << QStringList{u"2025-01-17 16:15"_s, u"2025-01-20 09:00"_s, u"2025-01-20 10:00"_s, u"2025-01-20 11:00"_s};
        QTest::newRow("from 10:07 starts at 10:15")
            << us << Spans{} << 1800.0 << u"2025-01-14 08:00"_s << u"2025-01-14 10:07"_s << u"2025-01-15 00:00"_s << 1
            << QStringList{u"2025-01-14 10:15"_s};
        // On later days the starts are an hour apart even for a half-hour event, so 09:30 is not
        // offered.
        QTest::newRow("from 19:00 leaves the day nothing")
            << us << Spans{} << 1800.0 << u"2025-01-14 19:00"_s << u"2025-01-14 19:00"_s << u"2025-01-16 00:00"_s << 2
            << QStringList{u"2025-01-15 09:00"_s, u"2025-01-15 10:00"_s};
        // The end only decides which days are searched: a day counts in full if its midnight lies
        // before the end. Midnight of the 14th is before noon, so 17:30 is still offered, but the
        // 15th is out.
        QTest::newRow("an end at noon still searches the whole day, and no later one")
            << us << Spans{} << 1800.0 << u"2025-01-14 18:00"_s << u"2025-01-14 08:00"_s << u"2025-01-14 12:00"_s << 4
            << QStringList{u"2025-01-14 17:30"_s, u"2025-01-14 17:00"_s, u"2025-01-14 16:30"_s};
        // Here the end is that very midnight, which is not before itself, so not even the first
        // day is searched.
        QTest::newRow("day of from at the end: nothing")
            << us << Spans{} << 1800.0 << u"2025-01-14 10:00"_s << u"2025-01-14 08:00"_s << u"2025-01-14 00:00"_s << 4
            << QStringList{};
        QTest::newRow("limit 0: nothing") << us << Spans{} << 1800.0 << u"2025-01-14 10:00"_s << u"2025-01-14 08:00"_s
                                          << u"2025-01-18 00:00"_s << 0 << QStringList{};
        // The window from 09:00 to 18:00 is 32400 s long; one second more fits on no day.
        QTest::newRow("longer than nine hours: nothing")
            << us << Spans{} << 32401.0 << u"2025-01-14 10:00"_s << u"2025-01-14 08:00"_s << u"2025-01-18 00:00"_s << 4
            << QStringList{};
        QTest::newRow("exactly nine hours: 09:00 of each weekday")
            << us << Spans{} << 32400.0 << u"2025-01-14 08:00"_s << u"2025-01-14 08:00"_s << u"2025-01-18 00:00"_s << 4
            << QStringList{u"2025-01-14 09:00"_s, u"2025-01-15 09:00"_s, u"2025-01-16 09:00"_s, u"2025-01-17 09:00"_s};
        // Monday the 13th is in the range and free but is ignored. The end leaves no later day, so
        // the result stays at three although four were asked for.
        QTest::newRow("days before the wanted one are dropped and do not count")
            << us << Spans{} << 1800.0 << u"2025-01-14 10:00"_s << u"2025-01-13 08:00"_s << u"2025-01-15 00:00"_s << 4
            << QStringList{u"2025-01-14 09:45"_s, u"2025-01-14 10:15"_s, u"2025-01-14 09:15"_s};
        QTest::newRow("wanted on a Saturday: later days only, from Monday")
            << us << Spans{} << 1800.0 << u"2025-01-18 10:00"_s << u"2025-01-18 08:00"_s << u"2025-01-22 00:00"_s << 4
            << QStringList{u"2025-01-20 09:00"_s, u"2025-01-20 10:00"_s, u"2025-01-20 11:00"_s, u"2025-01-20 12:00"_s};
        // The only gap that day is 10:00 to 10:30, so 10:00 is the sole possible start. At 30 s
        // from the wanted time it counts as the wanted time itself and is left out.
        QTest::newRow("30 s from the wanted time is not offered")
            << us
            << Spans{{u"2025-01-14 09:00"_s, u"2025-01-14 10:00"_s}, {u"2025-01-14 10:30"_s, u"2025-01-14 18:00"_s}}
            << 1800.0 << u"2025-01-14 10:00:30"_s << u"2025-01-14 08:00"_s << u"2025-01-15 00:00"_s << 4
            << QStringList{};
        // The same single gap, with the wanted time moved to 10:01: a full minute apart is enough
        // for 10:00 to be a different suggestion.
        QTest::newRow("60 s from it is") << us
                                         << Spans{{u"2025-01-14 09:00"_s, u"2025-01-14 10:00"_s},
                                                  {u"2025-01-14 10:30"_s, u"2025-01-14 18:00"_s}}
                                         << 1800.0 << u"2025-01-14 10:01"_s << u"2025-01-14 08:00"_s
                                         << u"2025-01-15 00:00"_s << 4 << QStringList{u"2025-01-14 10:00"_s};
        // The 15th is free only from 09:00 to 10:00, with quarter-hour starts at 09:00, 09:15,
        // 09:30 and 09:45. The event lasts 15 minutes, yet the starts on the wanted day still keep
        // 30 minutes between them.
        QTest::newRow("a later day with four raw starts ends the search")
            << us << Spans{{u"2025-01-15 10:00"_s, u"2025-01-15 18:00"_s}} << 900.0 << u"2025-01-14 10:00"_s
            << u"2025-01-14 08:00"_s << u"2025-01-18 00:00"_s << 4
            << QStringList{u"2025-01-14 09:45"_s, u"2025-01-14 10:15"_s, u"2025-01-14 09:15"_s, u"2025-01-15 09:00"_s};
        // Together the three spans cover Monday 09:00 to Tuesday 17:00, one of them beginning the
        // day before. Only the last hour is left, which holds two half hours.
        QTest::newRow("overlapping busy times in any order")
            << us
            << Spans{{u"2025-01-14 11:00"_s, u"2025-01-14 17:00"_s},
                     {u"2025-01-14 09:00"_s, u"2025-01-14 12:00"_s},
                     {u"2025-01-13 09:00"_s, u"2025-01-14 09:40"_s}}
            << 1800.0 << u"2025-01-14 10:00"_s << u"2025-01-14 08:00"_s << u"2025-01-15 00:00"_s << 4
            << QStringList{u"2025-01-14 17:00"_s, u"2025-01-14 17:30"_s};
        // The week starts on Monday there; the weekend is still Saturday and Sunday.
        QTest::newRow("Monday-first week")
            << u"de_DE"_s << Spans{} << 1800.0 << u"2025-01-14 10:00"_s << u"2025-01-14 08:00"_s
            << u"2025-01-18 00:00"_s << 4
            << QStringList{u"2025-01-14 09:45"_s, u"2025-01-14 10:15"_s, u"2025-01-14 09:15"_s, u"2025-01-15 09:00"_s};
        // The region's weekend is Friday and Saturday: Friday offers nothing, Sunday is a working day.
        QTest::newRow("a Friday-Saturday weekend")
            << u"he_IL"_s << Spans{} << 3600.0 << u"2025-01-17 16:00"_s << u"2025-01-17 16:00"_s
            << u"2025-01-22 00:00"_s << 4
            << QStringList{u"2025-01-19 09:00"_s, u"2025-01-19 10:00"_s, u"2025-01-19 11:00"_s, u"2025-01-19 12:00"_s};
    }
    void suggests() {
        QFETCH(QString, locale);
        QFETCH(Spans, spans);
        QFETCH(double, duration);
        QFETCH(QString, near);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(int, limit);
        QFETCH(QStringList, expected);
        // Both scopes must be in place before at(), busy() and times() run in the comparison, and
        // they are named so that they last until the end of the test.
        TimeZoneScope zone("America/New_York");
        // The braces matter: with parentheses the line would declare a function taking a QLocale
        // named locale.
        LocaleScope inLocale{QLocale(locale)};
        QCOMPARE(SlotFinder::suggest(busy(spans), duration, at(near), at(from), at(to), limit), times(expected));
    }

    // A zone whose clocks change on a Tuesday at 09:00 (to 10:00) and on another
    // at 19:00 (back to 18:00): the window opens at the next existing time and
    // closes at the first of the two 18:00s.
    void clockChangeDays_data() {
        QTest::addColumn<QString>("near");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QStringList>("expected");
        // 08:00 at UTC-3 is 11:00 UTC. An hour later the clocks jump from 09:00 to 10:00, so the
        // window opens at 12:00 UTC, the instant at which 09:00 would have come.
        QTest::newRow("09:00 skipped: opens at 10:00 summer time")
            << u"2025-03-11T11:00:00Z"_s << u"2025-03-11T11:00:00Z"_s << u"2025-03-12T02:00:00Z"_s
            << QStringList{u"2025-03-11T12:00:00Z"_s, u"2025-03-11T12:30:00Z"_s, u"2025-03-11T13:00:00Z"_s};
        // The first 18:00 is 20:00 UTC, the second 21:00 UTC. The last half hour before the first
        // starts at 19:30 UTC; closing at the second would give 20:30 UTC, which is nearer to the
        // wanted time.
        QTest::newRow("18:00 twice: closes at the first")
            << u"2025-11-05T01:00:00Z"_s << u"2025-11-04T11:00:00Z"_s << u"2025-11-05T03:00:00Z"_s
            << QStringList{u"2025-11-04T19:30:00Z"_s};
    }
    void clockChangeDays() {
        QFETCH(QString, near);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QStringList, expected);
        // In this POSIX rule the 3 means three hours behind UTC, so the zone is at UTC-3 in
        // standard time and UTC-2 in summer. In 2025 the changes fall on 11 March and 4 November.
        TimeZoneScope zone("XST3XDT,M3.2.2/9,M11.1.2/19");
        LocaleScope inLocale{QLocale(u"en_US"_s)};
        const auto instant = [](const QString& t) { return QDateTime::fromString(t, Qt::ISODate); };
        // The limit equals the number of expected starts, so a row states only the nearest ones
        // and leaves out the rest of the day.
        const int limit = int(expected.size());
        QCOMPARE(SlotFinder::suggest({}, 1800, instant(near), instant(from), instant(to), limit), utc(expected));
    }

    void negativeInputsGiveNothingOrCountAsZero() {
        TimeZoneScope zone("America/New_York");
        LocaleScope inLocale{QLocale(u"en_US"_s)};
        QCOMPARE(SlotFinder::suggest({}, 1800, at(u"2025-01-14 10:00"_s), at(u"2025-01-14 08:00"_s),
                                     at(u"2025-01-18 00:00"_s), -1),
                 QList<QDateTime>{});
        // A length of -60 s must give the same list as a length of 0, so the two calls are
        // compared with each other instead of with a fixed time.
        QCOMPARE(SlotFinder::suggest({}, -60, at(u"2025-01-14 10:00"_s), at(u"2025-01-14 08:00"_s),
                                     at(u"2025-01-18 00:00"_s), 1),
                 SlotFinder::suggest({}, 0, at(u"2025-01-14 10:00"_s), at(u"2025-01-14 08:00"_s),
                                     at(u"2025-01-18 00:00"_s), 1));
    }
};

QTEST_GUILESS_MAIN(TestSlotFinder)
}  // namespace tst_SlotFinder
#include "tst_SlotFinder.moc"
