// The calendar's navigation: grid days with and without weekends, the strips
// the grids lay out, sideways scrolling, steps, today, modes and text zoom,
// on ordinary weeks and on the weeks the clocks change.

#include "ReadModelFixtures.h"
#include "Store/AppStoreSetup.h"
#include "Store/Navigation/CalendarNavigation.h"
#include "Store/Ports/AssistantRefresh.h"
#include "Support/AsyncClock.h"
#include "Support/Calendar.h"
#include "TimeZoneScope.h"

#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <limits>
#include <memory>

namespace tst_CalendarNavigation {
using namespace Qt::StringLiterals;
using namespace readmodel;

namespace {

// Local wall-clock texts of instants: "2025-03-31 00:00".
QStringList wall(const QList<QDateTime>& days) {
    // Turns the instants into the local time of the zone in effect, so a day that starts an hour
    // off after a clock change shows up as "01:00" or "23:00" in the comparison.
    QStringList out;
    for (const QDateTime& d : days) out << d.toLocalTime().toString(u"yyyy-MM-dd HH:mm"_s);
    return out;
}

QString wall(const QDateTime& d) { return d.toLocalTime().toString(u"yyyy-MM-dd HH:mm"_s); }

QDateTime local(const char* text) {
    // The text has no zone, so it is read in the local zone of the moment. Call this after the
    // test's TimeZoneScope is in place, or the instant will belong to another zone. The validity
    // check is an assertion and disappears in builds without them.
    const QDateTime t = QDateTime::fromString(QString::fromLatin1(text), u"yyyy-MM-dd HH:mm"_s);
    Q_ASSERT(t.isValid());
    return t.toUTC();
}

// Stands in for the assistant and records the delays it is asked to refresh after. The other calls
// of the interface do nothing, so a test cannot see whether they were made.
class AssistantCalls final : public ports::AssistantRefresh {
public:
    QList<std::chrono::milliseconds> refreshes;
    void refreshSoon(std::chrono::milliseconds delay) override { refreshes.append(delay); }
    void refreshIfStale(std::chrono::seconds) override {}
    void clearHandledFetched() override {}
    void noteDayChanged() override {}
};

}  // namespace

// There is no init() here: each test first fixes its zone, and its locale where the week matters,
// and then calls makeStore(). The order counts because the clock's text is read in local time and
// the first week is laid out from it.
class TestCalendarNavigation : public QObject {
    Q_OBJECT

    std::optional<ScratchData> m_data;
    // The store holds plain pointers to the clock and to the recorder. Both are declared before it
    // and therefore outlive it.
    std::unique_ptr<async::ManualClock> m_clock;
    AssistantCalls m_assistant;
    std::unique_ptr<AppStore> m_store;

    // Looks the part up on each call, so it follows makeStore() to the new store. A reference kept
    // from before that call would dangle.
    CalendarNavigation& nav() { return *m_store->navigationPart(); }

    // A store whose clock reads `now` (local time of the zone in effect).
    void makeStore(const char* now, bool hideWeekends) {
        // The old store must go first, because the next lines replace the scratch data and the
        // clock it was built on.
        m_store.reset();
        m_data.emplace();
        m_clock = std::make_unique<async::ManualClock>(local(now));
        // The recorder is a member and lives through all tests, so it is emptied here. Otherwise a
        // refresh from an earlier test would be counted in this one.
        m_assistant.refreshes.clear();
        m_store = std::make_unique<AppStore>(
            AppStore::Setup{.clock = m_clock.get(), .ports = {.assistantRefresh = &m_assistant}});
        // The weekend setting is written through the store like any later change, so the
        // navigation has to react to it; it is not there when the store is built.
        AppSettings settings = m_store->settings();
        settings.hideWeekends = hideWeekends;
        m_store->setSettings(settings);
    }

private slots:
    // The zone and locale scopes are locals of the test and have ended by now, so the store is
    // torn down under the machine's own zone.
    void cleanup() {
        m_store.reset();
        m_data.reset();
    }

    // ---- grid days ------------------------------------------------------------------------------

    void gridDays_data() {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<bool>("hide");
        // Kept as text and not as an instant: the rows are built before the row's zone is set, and
        // the test converts the text afterwards.
        QTest::addColumn<QString>("from");
        // Days wanted ahead of the starting day, on top of count. The answer therefore has before
        // + count entries: 1 and 2 give three days.
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("count");
        QTest::addColumn<QStringList>("expected");

        const QLocale germany(QLocale::German, QLocale::Germany);
        const QLocale us(QLocale::English, QLocale::UnitedStates);
        // 8 March is a Saturday. The first shown day from there is Monday the 10th, and the time
        // of day, 15:00, is dropped.
        QTest::newRow("a hidden Saturday starts on Monday")
            << QByteArray("Europe/Berlin") << germany << true << u"2025-03-08 15:00"_s << 0 << 5
            << QStringList{u"2025-03-10 00:00"_s, u"2025-03-11 00:00"_s, u"2025-03-12 00:00"_s, u"2025-03-13 00:00"_s,
                           u"2025-03-14 00:00"_s};
        // The days before are counted in shown days as well: one back from Monday the 10th is
        // Friday the 7th, not Sunday.
        QTest::newRow("one before a Monday is the Friday")
            << QByteArray("Europe/Berlin") << germany << true << u"2025-03-10 00:00"_s << 1 << 2
            << QStringList{u"2025-03-07 00:00"_s, u"2025-03-10 00:00"_s, u"2025-03-11 00:00"_s};
        QTest::newRow("shown weekends are days like others")
            << QByteArray("Europe/Berlin") << germany << false << u"2025-03-08 15:00"_s << 1 << 3
            << QStringList{u"2025-03-07 00:00"_s, u"2025-03-08 00:00"_s, u"2025-03-09 00:00"_s, u"2025-03-10 00:00"_s};
        QTest::newRow("nothing asked, nothing given")
            << QByteArray("Europe/Berlin") << germany << true << u"2025-03-10 00:00"_s << 0 << 0 << QStringList();
        // 30 March has 23 hours. Adding 24 hours to its midnight would give 01:00 on the 31st, and
        // the later days would carry the same error.
        QTest::newRow("Berlin's spring week: every day starts at midnight")
            << QByteArray("Europe/Berlin") << germany << false << u"2025-03-28 12:00"_s << 0 << 5
            << QStringList{u"2025-03-28 00:00"_s, u"2025-03-29 00:00"_s, u"2025-03-30 00:00"_s, u"2025-03-31 00:00"_s,
                           u"2025-04-01 00:00"_s};
        // Steps over the weekend with the 25-hour Sunday, 26 October. Counting 72 hours from
        // Friday's midnight would end at 23:00 on Sunday instead of Monday's midnight.
        QTest::newRow("Berlin's autumn week")
            << QByteArray("Europe/Berlin") << germany << true << u"2025-10-24 12:00"_s << 1 << 2
            << QStringList{u"2025-10-23 00:00"_s, u"2025-10-24 00:00"_s, u"2025-10-27 00:00"_s};
        QTest::newRow("New York's spring week")
            << QByteArray("America/New_York") << us << false << u"2025-03-08 22:00"_s << 0 << 3
            << QStringList{u"2025-03-08 00:00"_s, u"2025-03-09 00:00"_s, u"2025-03-10 00:00"_s};
        // 01:30 happens twice on this Sunday. Both readings fall on the same hidden day, so the
        // answer does not depend on which is taken: it starts on Monday the 3rd, with Friday the
        // 31st before it.
        QTest::newRow("New York's autumn week, weekends hidden")
            << QByteArray("America/New_York") << us << true << u"2025-11-02 01:30"_s << 1 << 2
            << QStringList{u"2025-10-31 00:00"_s, u"2025-11-03 00:00"_s, u"2025-11-04 00:00"_s};
        // Where the weekend is Friday and Saturday, Sunday is a working day.
        QTest::newRow("the locale's own weekend")
            << QByteArray("Asia/Riyadh") << QLocale(QLocale::Arabic, QLocale::SaudiArabia) << true
            << u"2025-03-06 10:00"_s << 0 << 3
            << QStringList{u"2025-03-06 00:00"_s, u"2025-03-09 00:00"_s, u"2025-03-10 00:00"_s};
    }

    void gridDays() {
        QFETCH(QByteArray, zone);
        QFETCH(QLocale, locale);
        QFETCH(bool, hide);
        QFETCH(QString, from);
        QFETCH(int, before);
        QFETCH(int, count);
        QFETCH(QStringList, expected);
        // Zone and locale come before the store and before local(). The locale decides which days
        // are the weekend, the zone where the midnights are.
        TimeZoneScope tz(zone);
        LocaleScope loc(locale);
        // The clock reads the same March morning for each row, the autumn ones too, so the answer
        // must come from the arguments and not from today.
        makeStore("2025-03-04 08:00", hide);
        QCOMPARE(wall(nav().gridDays(local(qPrintable(from)), before, count)), expected);
    }

    // ---- strips ---------------------------------------------------------------------------------

    void gridStripInWeekMode() {
        TimeZoneScope tz("Europe/Berlin");
        LocaleScope loc(QLocale(QLocale::German, QLocale::Germany));
        // 5 March is a Wednesday, and the German week begins on Monday the 3rd.
        makeStore("2025-03-05 10:00", true);
        const DayStripSpec strip = nav().gridStrip();
        QCOMPARE(wall(nav().weekAnchor()), u"2025-03-03 00:00"_s);
        // One weekday ahead of the week, the five shown, and four after it: 28 February, 3 to 7
        // March, 10 to 13 March. The extra days are there to scroll into.
        QCOMPARE(strip.days.size(), 10);
        QCOMPARE(wall(strip.days.first()), u"2025-02-28 00:00"_s);
        QCOMPARE(wall(strip.days.last()), u"2025-03-13 00:00"_s);
        // The index in days of the first shown day. visibleDays() then takes as many entries from
        // there as visible says.
        QCOMPARE(strip.lead, 1);
        QCOMPARE(strip.visible, 5);
        QCOMPARE(wall(strip.visibleDays()),
                 (QStringList{u"2025-03-03 00:00"_s, u"2025-03-04 00:00"_s, u"2025-03-05 00:00"_s,
                              u"2025-03-06 00:00"_s, u"2025-03-07 00:00"_s}));
    }

    void gridStripInDayMode() {
        TimeZoneScope tz("Europe/Berlin");
        LocaleScope loc(QLocale(QLocale::German, QLocale::Germany));
        makeStore("2025-03-05 10:00", false);
        nav().setMode(CalendarMode::day);
        DayStripSpec strip = nav().gridStrip();
        QCOMPARE(strip.days.size(), 12);
        QCOMPARE(wall(strip.days.at(strip.lead)), u"2025-03-05 00:00"_s);
        QCOMPARE(strip.visible, 1);

        // A hidden Saturday is on none of the grid's days: the four days around
        // it, weekends included.
        AppSettings settings = m_store->settings();
        settings.hideWeekends = true;
        m_store->setSettings(settings);
        // The setting is already on, so this selects a day that the grid's own days leave out. The
        // strip must still contain the selected day at its lead position, or there would be
        // nothing to show for it.
        nav().setSelectedDate(local("2025-03-08 00:00"));
        strip = nav().gridStrip();
        QCOMPARE(wall(strip.days), (QStringList{u"2025-03-07 00:00"_s, u"2025-03-08 00:00"_s, u"2025-03-09 00:00"_s,
                                                u"2025-03-10 00:00"_s}));
        QCOMPARE(strip.lead, 1);
        QCOMPARE(strip.visible, 1);
    }

    void monthStripAcrossTheSpringChange() {
        TimeZoneScope tz("America/New_York");
        LocaleScope loc(QLocale(QLocale::English, QLocale::UnitedStates));
        makeStore("2025-03-20 10:00", false);
        nav().setMode(CalendarMode::month);
        const DayStripSpec strip = nav().monthStrip();
        // In this strip an entry is the first of a month, with the selected month at the lead.
        // March begins in winter time and April in daylight time, and both entries must still be
        // at local midnight.
        QCOMPARE(wall(strip.days), (QStringList{u"2025-02-01 00:00"_s, u"2025-03-01 00:00"_s, u"2025-04-01 00:00"_s}));
        QCOMPARE(strip.lead, 1);
    }

    // ---- sideways scrolling -------------------------------------------------------------------

    void scrollingTheDayGrid() {
        TimeZoneScope tz("Europe/Berlin");
        LocaleScope loc(QLocale(QLocale::German, QLocale::Germany));
        makeStore("2025-03-07 10:00", true);
        nav().setMode(CalendarMode::day);
        const int generation = nav().navGeneration();

        // The scroll is kept as a whole day plus a fraction. Twice 0.4 gives 0.8 and the day
        // stays; the third makes 1.2, which moves one shown day on and leaves 0.2.
        nav().scrollCalendar(0.4);
        nav().scrollCalendar(0.4);
        QCOMPARE(wall(nav().selectedDate()), u"2025-03-07 00:00"_s);
        // 0.4 has no exact binary form, so the sums are compared with a small tolerance.
        QVERIFY(std::fabs(nav().dayScroll() - 0.8) < 1e-9);
        nav().scrollCalendar(0.4);
        // Friday to Monday: the hidden weekend is skipped.
        QCOMPARE(wall(nav().selectedDate()), u"2025-03-10 00:00"_s);
        QVERIFY(std::fabs(nav().dayScroll() - 0.2) < 1e-9);
        QCOMPARE(nav().navDirection(), 1);

        // 0.2 - 0.5 = -0.3. The fraction does not go negative: the day moves one back, over the
        // weekend to Friday, and 0.7 remains.
        nav().scrollCalendar(-0.5);
        QCOMPARE(wall(nav().selectedDate()), u"2025-03-07 00:00"_s);
        QVERIFY(std::fabs(nav().dayScroll() - 0.7) < 1e-9);
        QCOMPARE(nav().navDirection(), -1);
        // Scrolling is not counted as a navigation.
        QCOMPARE(nav().navGeneration(), generation);
    }

    void scrollingTheMonthView() {
        TimeZoneScope tz("Europe/Berlin");
        LocaleScope loc(QLocale(QLocale::German, QLocale::Germany));
        makeStore("2025-03-20 10:00", false);
        nav().setMode(CalendarMode::month);
        // Here a column is a month: 2.5 moves from March to May and leaves 0.5. The selection
        // lands on the first of the month, not on the 20th.
        nav().scrollCalendar(2.5);
        QCOMPARE(wall(nav().selectedDate()), u"2025-05-01 00:00"_s);
        QCOMPARE(nav().monthScroll(), 0.5);
        // 0.5 - 0.75 = -0.25, so one month back and 0.75 left. These fractions are exact in
        // binary, so they can be compared directly.
        nav().scrollCalendar(-0.75);
        QCOMPARE(wall(nav().selectedDate()), u"2025-04-01 00:00"_s);
        QCOMPARE(nav().monthScroll(), 0.75);
        QCOMPARE(nav().navDirection(), -1);
    }

    void scrollingTheWeekGridPagesByDays() {
        TimeZoneScope tz("America/New_York");
        LocaleScope loc(QLocale(QLocale::English, QLocale::UnitedStates));
        makeStore("2025-03-03 10:00", true);                        // Monday
        QCOMPARE(wall(nav().weekAnchor()), u"2025-03-02 00:00"_s);  // the Sunday the locale starts on
        nav().scrollCalendar(1.25);
        // The anchor moves past the hidden Sunday to Monday, then one weekday on.
        QCOMPARE(wall(nav().weekAnchor()), u"2025-03-04 00:00"_s);
        QCOMPARE(nav().weekScroll(), 0.25);
        // The selected Monday scrolled out: the first day shown is selected.
        QCOMPARE(wall(nav().selectedDate()), u"2025-03-04 00:00"_s);

        // Across the spring change, anchors stay at midnight.
        nav().scrollCalendar(4);
        QCOMPARE(wall(nav().weekAnchor()), u"2025-03-10 00:00"_s);
        // 0.25 - 5.25 = -5 exactly, so five weekdays back from the 10th to Monday the 3rd and no
        // fraction left.
        nav().scrollCalendar(-5.25);
        QCOMPARE(wall(nav().weekAnchor()), u"2025-03-03 00:00"_s);
        QCOMPARE(nav().weekScroll(), 0.0);
    }

    void scrollingByNothingOrNonsenseChangesNothing_data() {
        QTest::addColumn<double>("columns");
        QTest::newRow("zero") << 0.0;
        // NaN is unequal to everything, zero included, and neither it nor an infinity can be
        // converted to a whole number of columns. A test for zero alone would let them through.
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN();
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity();
        QTest::newRow("minus infinite") << -std::numeric_limits<double>::infinity();
    }

    void scrollingByNothingOrNonsenseChangesNothing() {
        QFETCH(double, columns);
        TimeZoneScope tz("Europe/Berlin");
        makeStore("2025-03-05 10:00", true);
        for (CalendarMode mode : {CalendarMode::day, CalendarMode::week, CalendarMode::month}) {
            nav().setMode(mode);
            // The spies are made after setMode(), whose own signals would otherwise be counted,
            // and anew for each mode.
            QSignalSpy date(&nav(), &CalendarNavigation::selectedDateChanged);
            QSignalSpy strips(&nav(), &CalendarNavigation::stripsChanged);
            nav().scrollCalendar(columns);
            QCOMPARE(date.count(), 0);
            QCOMPARE(strips.count(), 0);
        }
    }

    // ---- steps, jumps and today ------------------------------------------------------------------

    void stepKeepsTheAnchorsWeekdayAcrossTheClockChange_data() {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("now");
        QTest::addColumn<QString>("anchor");
        QTest::addColumn<QString>("selected");
        // All rows start on a Wednesday and expect the next one. 168 hours from 26 March would
        // give 01:00 on 2 April; from 22 October they would give 23:00 on the 28th, a day early.
        QTest::newRow("Berlin, into summer time")
            << QByteArray("Europe/Berlin") << QLocale(QLocale::German, QLocale::Germany) << u"2025-03-26 10:00"_s
            << u"2025-04-02 00:00"_s << u"2025-04-02 00:00"_s;
        QTest::newRow("Berlin, out of summer time")
            << QByteArray("Europe/Berlin") << QLocale(QLocale::German, QLocale::Germany) << u"2025-10-22 10:00"_s
            << u"2025-10-29 00:00"_s << u"2025-10-29 00:00"_s;
        QTest::newRow("New York, into daylight time")
            << QByteArray("America/New_York") << QLocale(QLocale::English, QLocale::UnitedStates)
            << u"2025-03-05 10:00"_s << u"2025-03-12 00:00"_s << u"2025-03-12 00:00"_s;
        QTest::newRow("New York, out of daylight time")
            << QByteArray("America/New_York") << QLocale(QLocale::English, QLocale::UnitedStates)
            << u"2025-10-29 10:00"_s << u"2025-11-05 00:00"_s << u"2025-11-05 00:00"_s;
    }

    void stepKeepsTheAnchorsWeekdayAcrossTheClockChange() {
        QFETCH(QByteArray, zone);
        QFETCH(QLocale, locale);
        QFETCH(QString, now);
        QFETCH(QString, anchor);
        QFETCH(QString, selected);
        TimeZoneScope tz(zone);
        LocaleScope loc(locale);
        makeStore(qPrintable(now), false);
        // Scrolled so the week begins on the selected Wednesday.
        const int weekday = Calendar::current().day(nav().weekAnchor()).dayOfWeek();
        // Weekdays run from 1 for Monday to 7 for Sunday, so 3 is Wednesday. A German week
        // anchored on Monday scrolls (3 - 1 + 7) % 7 = 2 columns, an American one anchored on
        // Sunday (3 - 7 + 7) % 7 = 3. Weekends are shown, so a column is one calendar day.
        nav().scrollCalendar(double((3 - weekday + 7) % 7));
        QCOMPARE(Calendar::current().day(nav().weekAnchor()).dayOfWeek(), 3);
        const int generation = nav().navGeneration();
        nav().step(1);
        QCOMPARE(wall(nav().weekAnchor()), anchor);
        QCOMPARE(wall(nav().selectedDate()), selected);
        QCOMPARE(nav().weekScroll(), 0.0);
        QCOMPARE(nav().navDirection(), 1);
        QCOMPARE(nav().navGeneration(), generation + 1);
        nav().step(-1);
        QCOMPARE(nav().navDirection(), -1);
        // One step forward and one back end on the starting day. The selection is a midnight, so
        // the clock's time is cut off the text before comparing.
        QCOMPARE(wall(nav().selectedDate()), wall(local(qPrintable(now))).left(10) + u" 00:00"_s);
    }

    void monthStepsKeepTheDayOrTheMonthsEnd() {
        TimeZoneScope tz("Europe/Berlin");
        makeStore("2025-01-31 10:00", false);
        nav().setMode(CalendarMode::month);
        // February 2025 has no 31st, so the step lands on its last day and does not run over into
        // March.
        nav().step(1);
        QCOMPARE(wall(nav().selectedDate()), u"2025-02-28 00:00"_s);
    }

    void jumpAndToday() {
        TimeZoneScope tz("Europe/Berlin");
        LocaleScope loc(QLocale(QLocale::German, QLocale::Germany));
        makeStore("2025-03-05 10:00", false);
        const int generation = nav().navGeneration();
        // Already on today's week and day, unscrolled: nothing moves.
        nav().goToToday();
        QCOMPARE(nav().navGeneration(), generation);

        // A Thursday outside the shown week: day and week anchor both move, yet the jump counts as
        // one navigation, unlike goToToday() below.
        nav().jump(local("2025-04-17 15:30"));
        QCOMPARE(wall(nav().selectedDate()), u"2025-04-17 00:00"_s);
        QCOMPARE(wall(nav().weekAnchor()), u"2025-04-14 00:00"_s);
        QCOMPARE(nav().navGeneration(), generation + 1);
        QCOMPARE(nav().navDirection(), 1);
        // A jump to the same day still counts.
        nav().jump(local("2025-04-17 09:00"));
        QCOMPARE(nav().navGeneration(), generation + 2);

        // Week mode: the anchor and the day move, each counted.
        nav().goToToday();
        QCOMPARE(wall(nav().selectedDate()), u"2025-03-05 00:00"_s);
        QCOMPARE(wall(nav().weekAnchor()), u"2025-03-03 00:00"_s);
        // Two from the jumps and two from going back to today, where the anchor and the day count
        // separately.
        QCOMPARE(nav().navGeneration(), generation + 4);
        QCOMPARE(nav().navDirection(), -1);
    }

    void modes() {
        TimeZoneScope tz("Europe/Berlin");
        makeStore("2025-03-05 10:00", false);
        nav().setMode(CalendarMode::day);
        // The direction follows the order day, week, month: towards a longer span it is 1, towards
        // a shorter one -1. The store starts in week mode, so going to day is -1.
        QCOMPARE(nav().navDirection(), -1);
        const QDateTime changedAt = nav().modeChangedAt();
        QCOMPARE(changedAt, m_clock->now());
        nav().setMode(CalendarMode::month);
        QCOMPARE(nav().navDirection(), 1);
        nav().setMode(CalendarMode::week);
        QCOMPARE(nav().navDirection(), -1);
        // The clock moves so that a new time stamp could be told from the old one. Setting the
        // mode already in use must not renew it.
        m_clock->advance(std::chrono::minutes(1));
        nav().setMode(CalendarMode::week);
        QCOMPARE(nav().modeChangedAt(), changedAt);

        // Opening a time changes the mode as well as the day, and the 18:00 is cut to midnight.
        nav().open(local("2025-03-09 18:00"));
        QCOMPARE(nav().calendarMode(), CalendarMode::day);
        QCOMPARE(wall(nav().selectedDate()), u"2025-03-09 00:00"_s);
    }

    // ---- the selected day's observer -------------------------------------------------------------

    void selectingADay() {
        TimeZoneScope tz("Europe/Berlin");
        LocaleScope loc(QLocale(QLocale::German, QLocale::Germany));
        makeStore("2025-03-05 10:00", true);
        // Leaves today first, since the store starts on it and coming back is what triggers the
        // refresh. Going to another day asks for none.
        nav().setSelectedDate(local("2025-03-04 00:00"));
        QVERIFY(m_assistant.refreshes.isEmpty());
        // Yesterday to today: the assistant looks again shortly.
        nav().setSelectedDate(local("2025-03-05 00:00"));
        QCOMPARE(m_assistant.refreshes, QList<std::chrono::milliseconds>{std::chrono::milliseconds(350)});
        // Neither a later time on today nor leaving for tomorrow counts as arriving on today, so
        // the one refresh stays the only one.
        nav().setSelectedDate(local("2025-03-05 14:00"));
        nav().setSelectedDate(local("2025-03-06 00:00"));
        QCOMPARE(m_assistant.refreshes.size(), 1);

        // A later time on the same day moves nothing else.
        nav().scrollCalendar(0.5);
        nav().setSelectedDate(local("2025-03-06 16:00"));
        QCOMPARE(nav().weekScroll(), 0.5);

        // A hidden Saturday is on no grid day: the grid moves to its week.
        nav().setSelectedDate(local("2025-03-15 00:00"));
        QCOMPARE(wall(nav().weekAnchor()), u"2025-03-10 00:00"_s);
        QCOMPARE(nav().weekScroll(), 0.0);
    }

    void bringingATimeIntoView() {
        TimeZoneScope tz("Europe/Berlin");
        LocaleScope loc(QLocale(QLocale::German, QLocale::Germany));
        makeStore("2025-03-05 10:00", true);
        const int generation = nav().navGeneration();
        // Friday the 7th is in the shown week, so there is nothing to do and nothing is counted.
        // The 12th is in the week after, and that call navigates and selects the day.
        nav().bringIntoView(local("2025-03-07 14:00"));
        QCOMPARE(nav().navGeneration(), generation);
        nav().bringIntoView(local("2025-03-12 14:00"));
        QCOMPARE(wall(nav().selectedDate()), u"2025-03-12 00:00"_s);
        QCOMPARE(nav().navGeneration(), generation + 1);
        QCOMPARE(nav().navDirection(), 1);
    }

    // ---- text zoom ------------------------------------------------------------------------------

    void zoomEventText_data() {
        QTest::addColumn<double>("from");
        QTest::addColumn<int>("steps");
        QTest::addColumn<double>("to");
        // A step is a tenth, and the result stays within 0.8 and 1.6. Zero steps does not mean no
        // change: it returns to 1.0, as the third row shows.
        QTest::newRow("larger") << 1.0 << 1 << 1.1;
        QTest::newRow("at the top") << 1.6 << 1 << 1.6;
        QTest::newRow("back to normal") << 1.4 << 0 << 1.0;
        QTest::newRow("smaller to the bottom") << 0.9 << -1 << 0.8;
        QTest::newRow("at the bottom") << 0.8 << -1 << 0.8;
        // 1.23 + 0.1 = 1.33, rounded to 1.3, so a size that is off the grid of tenths is back on
        // it after one step.
        QTest::newRow("rounded to a tenth") << 1.23 << 1 << 1.3;
    }

    void zoomEventText() {
        QFETCH(double, from);
        QFETCH(int, steps);
        QFETCH(double, to);
        // No zone or locale is set, because the text size depends on neither.
        makeStore("2025-03-05 10:00", true);
        AppSettings settings = m_store->settings();
        settings.eventTextScale = from;
        m_store->setSettings(settings);
        const int pulse = nav().eventTextZoomPulse();
        nav().zoomEventText(steps);
        QVERIFY(std::fabs(m_store->settings().eventTextScale - to) < 1e-9);
        // The pulse rises with each call, even at the top or bottom where the size stays the same,
        // so it cannot be used to tell whether the size changed.
        QCOMPARE(nav().eventTextZoomPulse(), pulse + 1);
    }
};

QTEST_GUILESS_MAIN(TestCalendarNavigation)
}  // namespace tst_CalendarNavigation
#include "tst_CalendarNavigation.moc"
