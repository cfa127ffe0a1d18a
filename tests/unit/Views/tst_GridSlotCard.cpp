/*
 * Checks where the grid's slot card goes: keptSlotCardY for a card that changes height under the
 * pointer, and slotCardFor for whether a prompt gets a card and at what place. The static helpers
 * build the prompt's dates, a seven-day strip and the view's measurements. Expected places come
 * from placeSlotCard, fed by hand with the column and minutes slotCardFor should have worked out,
 * or from plain arithmetic on hour heights. Dates depend on the current zone, so a TimeZoneScope
 * has to stand before a date is built.
 */
#include "Views/Calendar/CalendarView/Grid/GridGeometry.h"

#include "Support/Calendar.h"
#include "TimeZoneScope.h"

#include <QTest>

namespace tst_GridSlotCard {
using namespace Qt::Literals::StringLiterals;

// Which card the grid shows for the open prompt, and where, on a week strip of
// 13–19 January 2025 in a 1400-point columns area.
class TestGridSlotCard : public QObject {
    Q_OBJECT

    static QDateTime at(int day, int hour, int minute = 0) {
        // Day 0 is Monday 13 January, so 1 is Tuesday and 8 is Tuesday of the week after, outside
        // the strip.
        return Calendar::current().date(QDate(2025, 1, 13).addDays(day), QTime(hour, minute));
    }

    // With no lead and seven visible days, a day's index in the strip is also its column on
    // screen.
    static DayStripSpec week(double cover = 0) {
        DayStripSpec strip;
        for (int d = 0; d < 7; ++d) strip.days.append(at(d, 0));
        strip.lead = 0;
        strip.visible = 7;
        strip.cover = cover;
        return strip;
    }

    // At the default width each of the seven columns is 1400 / 7 = 200 points wide, and an hour is
    // 56 points high.
    static gridgeo::SlotCardInput area(double width = 1400) {
        gridgeo::SlotCardInput in;
        in.width = width;
        in.hourHeight = 56;
        in.viewportHeight = 880;
        in.topInset = 40;
        return in;
    }

private slots:
    // The card grows from 300 to 360 (or shrinks back) at y 200: what the pointer is on stays.
    void keptUnderThePointer_data() {
        QTest::addColumn<double>("oldHeight");
        QTest::addColumn<double>("newHeight");
        QTest::addColumn<std::optional<double>>("pointerY");
        QTest::addColumn<std::optional<double>>("kept");
        // A typed variable, because a bare std::nullopt streamed into a row would not have the
        // column's type.
        const std::optional<double> none;
        QTest::newRow("no pointer: placed by the rule") << 300.0 << 360.0 << none << none;
        // The pointer is measured from the card's top: 320 lies below a card 300 high, so nothing
        // needs to be kept and the result is empty.
        QTest::newRow("pointer beside the card") << 300.0 << 360.0 << std::optional(320.0) << none;
        QTest::newRow("on the title: the top stays") << 300.0 << 360.0 << std::optional(40.0) << std::optional(200.0);
        // The old bottom is 200 + 300 = 500, so a card of 360 must start at 500 - 360 = 140 to
        // keep it.
        QTest::newRow("on the foot: the bottom stays")
            << 300.0 << 360.0 << std::optional(280.0) << std::optional(140.0);
        QTest::newRow("shrinking under the foot") << 360.0 << 300.0 << std::optional(340.0) << std::optional(260.0);
        // Keeping the bottom would give 500 - 600 = -100, which is held at the upper limit of 48.
        QTest::newRow("never above the covered top") << 300.0 << 600.0 << std::optional(280.0) << std::optional(48.0);
        // Keeping the top would end the card at 200 + 700 = 900, past the lower limit of 856, so
        // it starts at 856 - 700 = 156.
        QTest::newRow("grown past the visible foot: it rises")
            << 300.0 << 700.0 << std::optional(40.0) << std::optional(156.0);
        // Both limits cannot hold: 856 - 900 = -44 is raised to 48, and the foot runs past 856.
        QTest::newRow("taller than the view: the top wins")
            << 300.0 << 900.0 << std::optional(40.0) << std::optional(48.0);
    }
    void keptUnderThePointer() {
        QFETCH(double, oldHeight);
        QFETCH(double, newHeight);
        QFETCH(std::optional<double>, pointerY);
        QTEST(gridgeo::keptSlotCardY(200, oldHeight, newHeight, pointerY, 48, 856), "kept");
    }

    void shown_data() {
        QTest::addColumn<SlotPrompt>("prompt");
        QTest::addColumn<double>("width");
        QTest::addColumn<bool>("shown");
        TimeZoneScope zone("America/New_York");
        const SlotPrompt tuesday{at(1, 0), at(1, 9), 30, std::nullopt, false};
        SlotPrompt docked = tuesday;
        docked.docked = true;
        const SlotPrompt nextWeek{at(8, 0), at(8, 9), 30, std::nullopt, false};
        const SlotPrompt lateInTheDay{at(1, 0), at(1, 23, 30), 30, std::nullopt, false};
        QTest::newRow("a prompt on a day of the strip") << tuesday << 1400.0 << true;
        QTest::newRow("its day named at another time of it") << lateInTheDay << 1400.0 << true;
        QTest::newRow("docked") << docked << 1400.0 << false;
        QTest::newRow("a day not in the strip") << nextWeek << 1400.0 << false;
        QTest::newRow("an area 1 point wide") << tuesday << 1.0 << false;
    }
    void shown() {
        QFETCH(SlotPrompt, prompt);
        QFETCH(double, width);
        // The data function's scope ended with it; the zone is set again so that week() builds the
        // same midnights as the prompts carry.
        TimeZoneScope zone("America/New_York");
        QTEST(gridgeo::slotCardFor(prompt, week(), area(width), Calendar::current()).has_value(), "shown");
    }

    // The prompt's day picks the column and its start the height; the strip's
    // cover counts as the side panel's.
    void placedBesideItsColumn() {
        TimeZoneScope zone("America/New_York");
        const SlotPrompt thursday{at(3, 0), at(3, 9), 30, std::nullopt, false};
        const auto p = gridgeo::slotCardFor(thursday, week(), area(), Calendar::current());
        QVERIFY(p);
        gridgeo::SlotCardInput in = area();
        in.visible = 7;
        in.column = 3;
        // 9 AM as minutes from midnight: 9 × 60 = 540. Friday's prompt below starts at the same
        // hour and reuses it.
        in.slotMinutes = 540;
        QCOMPARE(*p, gridgeo::placeSlotCard(in));
        // Thursday is column 3, so its right edge is at 4 × 200 = 800 and the card stands 12
        // points beyond, at 812.
        QCOMPARE(p->x, 4 * 200.0 + 12);
        QVERIFY(!p->flipped);

        // A 300-point cover: no room right of Friday, so left of it.
        const SlotPrompt friday{at(4, 0), at(4, 9), 30, std::nullopt, false};
        const auto covered = gridgeo::slotCardFor(friday, week(300), area(), Calendar::current());
        QVERIFY(covered && covered->flipped);
        // Friday's right edge is at 1000, while the cover leaves only 1400 - 300 = 1100 points in
        // view.
        in.column = 4;
        in.cover = 300;
        // The expected input needs both covers set, the panel's being 16 points more than the
        // strip's 300.
        in.panelCover = 316;
        QCOMPARE(*covered, gridgeo::placeSlotCard(in));
    }

    // The nights the clocks change, a slot sits at its real time in its column
    // and the card's floor is that column's end, 23 or 25 hours down: with the
    // grid scrolled to the foot a late slot's card stands on it.
    void placedOnTheNightsTheClocksChange_data() {
        // Rows carry a plain date and hour rather than a QDateTime, so the moment is built in the
        // test, after Berlin's zone is set.
        QTest::addColumn<QDate>("date");
        QTest::addColumn<int>("hour");
        QTest::addColumn<double>("scrollY");
        QTest::addColumn<double>("y");
        // The repeated hour puts 11 PM 23 + 1 = 24 hours after midnight. The day is 25 × 56 = 1400
        // points high, and the card starts 360 above that end, at 1040.
        QTest::newRow("back: 11 PM is 24 hours down, the floor 25")
            << QDate(2027, 10, 31) << 23 << 1000.0 << 25 * 56.0 - 360;
        // The skipped hour puts 10 PM 22 - 1 = 21 hours after midnight, and the day ends at 23 ×
        // 56 = 1288, so the card starts at 928.
        QTest::newRow("forward: 10 PM is 21 hours down, the floor 23")
            << QDate(2027, 3, 28) << 22 << 1000.0 << 23 * 56.0 - 360;
        // 10 hours down: 560 + 28 - 190.
        QTest::newRow("back: 9 AM in the view") << QDate(2027, 10, 31) << 9 << 300.0 << 398.0;
    }
    void placedOnTheNightsTheClocksChange() {
        QFETCH(QDate, date);
        QFETCH(int, hour);
        QFETCH(double, scrollY);
        TimeZoneScope zone("Europe/Berlin");
        const Calendar cal = Calendar::current();
        DayStripSpec strip;
        strip.days = {cal.startOfDay(date)};
        // The prompt's day is the very value in the strip, so the match cannot fail on how
        // midnight was worked out.
        const SlotPrompt prompt{strip.days[0], cal.date(date, QTime(hour, 0)), 30, std::nullopt, false};
        gridgeo::SlotCardInput in = area();
        in.scrollY = scrollY;
        const auto p = gridgeo::slotCardFor(prompt, strip, in, cal);
        QVERIFY(p);
        QTEST(p->y, "y");
    }
};

QTEST_GUILESS_MAIN(TestGridSlotCard)
}  // namespace tst_GridSlotCard
#include "tst_GridSlotCard.moc"
