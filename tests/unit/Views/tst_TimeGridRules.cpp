/*
 * Checks the arithmetic behind the calendar's time grid, its drag and drop, its keys, the trash
 * pill and the day strip, without creating a widget. Most tests feed plain numbers from a table
 * into a free function and compare the result with a column of the same row. Vertical positions
 * are in points from the top of a day column at 56 points an hour, so minute 540 lies at 504.
 * Drops go the other way: a pointer position and an optional grab offset become a start minute,
 * and from there a date that respects clock changes.
 */
#include "Views/Calendar/CalendarView/Drag/DragTrashLook.h"
#include "Views/Calendar/CalendarView/Drag/GridDrop.h"
#include "Views/Calendar/CalendarView/Grid/GridGeometry.h"
#include "Views/Calendar/CalendarView/Grid/GridKeys.h"
#include "Views/Calendar/DayStrip/DayStripGeometry.h"

#include <QTest>

namespace tst_TimeGridRules {
using namespace Qt::Literals::StringLiterals;

namespace {
// The expected positions below are worked out for this hour height, so changing it means
// recalculating them.
constexpr double kHour = 56;
// Lets the drop tests give pointer positions in minutes: 540 becomes 504 points and a full day of
// 1440 becomes 1344.
double yOfMinute(double minute) { return minute * kHour / 60; }
}  // namespace

class TestTimeGridRules : public QObject {
    Q_OBJECT

private slots:
    void cardFrames_data() {
        // The test reads these columns by name. A row's values must follow the column order and
        // have exactly the column's type, which is why whole numbers are written as 300.0.
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("indent");
        QTest::addColumn<double>("lead");
        QTest::addColumn<double>("span");
        QTest::addColumn<int>("depth");
        QTest::addColumn<bool>("atTop");
        QTest::addColumn<double>("start");
        QTest::addColumn<double>("end");
        QTest::addColumn<QRectF>("frame");
        // The frame is inset from its slot: 09:00 is at 504 and the card starts at 505, while the
        // 56-point hour leaves 53 of height. Across, 4 points stay free on each side, so 300
        // leaves 292.
        QTest::newRow("09:00-10:00 full width")
            << 300.0 << 14.0 << 0.0 << 1.0 << 0 << false << 540.0 << 600.0 << QRectF(4, 505, 292, 53);
        QTest::newRow("left of two") << 300.0 << 14.0 << 0.0 << 0.5 << 0 << false << 540.0 << 600.0
                                     << QRectF(4, 505, 144, 53);
        // Lead and span are shares of the width less 4, here 296: the left edge is 4 + 0.5 * 296 =
        // 152 and the width is 148 - 4 = 144.
        QTest::newRow("right of two") << 300.0 << 14.0 << 0.5 << 0.5 << 0 << false << 540.0 << 600.0
                                      << QRectF(152, 505, 144, 53);
        // A quarter hour is 14 points, which the inset would cut to 11, so the minimum height of
        // 20 applies.
        QTest::newRow("15 minutes is 20 points")
            << 300.0 << 14.0 << 0.0 << 1.0 << 0 << false << 540.0 << 555.0 << QRectF(4, 505, 292, 20);
        // One level of nesting moves the left edge by the indent, from 4 to 18. The right edge
        // stays at 296, so the width drops by the same 14.
        QTest::newRow("nested in week view")
            << 300.0 << 14.0 << 0.0 << 1.0 << 1 << false << 540.0 << 600.0 << QRectF(18, 505, 278, 53);
        // The indent is 0 in these rows with atTop set, so the shift comes from atTop alone. A
        // shift of 40 takes the left edge to 44 and leaves 96 - 40 = 56 of width.
        QTest::newRow("at the parent's top, room 100: 40 right")
            << 104.0 << 0.0 << 0.0 << 1.0 << 1 << true << 540.0 << 600.0 << QRectF(44, 505, 56, 53);
        QTest::newRow("room 20: 4 right")
            << 24.0 << 0.0 << 0.0 << 1.0 << 1 << true << 540.0 << 600.0 << QRectF(8, 505, 12, 53);
        // Here the width less both margins would be 6, so the minimum of 10 applies and no shift
        // is made.
        QTest::newRow("room 10: not shifted, 10 wide")
            << 14.0 << 0.0 << 0.0 << 1.0 << 1 << true << 540.0 << 600.0 << QRectF(4, 505, 10, 53);
        // A card that runs past both midnights is given as minutes 0 to 1440 and keeps the usual
        // inset: it starts at 1 and is 1344 - 3 = 1341 high.
        QTest::newRow("from the day before, to the next")
            << 300.0 << 14.0 << 0.0 << 1.0 << 0 << false << 0.0 << 1440.0 << QRectF(4, 1, 292, 1341);
    }
    void cardFrames() {
        QFETCH(double, width);
        QFETCH(double, indent);
        gridgeo::CardInput card;
        QFETCH(double, lead);
        QFETCH(double, span);
        QFETCH(int, depth);
        QFETCH(bool, atTop);
        QFETCH(double, start);
        QFETCH(double, end);
        // The last field is the live edge, left empty here; liveEdgeAndIndents covers it.
        card = {lead, span, depth, atTop, start, end, std::nullopt};
        QTEST(gridgeo::cardFrame(card, width, kHour, indent), "frame");
    }

    // Roadmap review 10-12 holding Focus 10-11 at its top, a proposal at 10-11
    // beside them: both cards keep to the left half, clear of the ghost, and a
    // card later in the day keeps its frame.
    void cardsBesideGhosts() {
        const double width = 208;
        const QRectF roadmap = gridgeo::cardFrame({0, 1, 0, false, 600, 720, std::nullopt}, width, kHour, 14);
        const QRectF focus = gridgeo::cardFrame({0, 1, 1, true, 600, 660, std::nullopt}, width, kHour, 14);
        const QRectF later = gridgeo::cardFrame({0, 1, 0, false, 840, 900, std::nullopt}, width, kHour, 14);
        // The ghost takes the right half, from x 104 to 204, and the hour from 10:00 with the same
        // inset as a card, y 561 to 614. The later card starts at 785 and so does not meet it.
        const QRectF ghost(width / 2, kHour * 10 + 1, width / 2 - 4, kHour - 3);
        // Under the ghost as laid out: all but a sliver of Focus is covered.
        QVERIFY(focus.left() + 15 > ghost.left());

        // The result has one frame for each card passed in, in the same order, so the indexes
        // below match roadmap, focus and later.
        const QList<QRectF> placed = gridgeo::besideGhosts({roadmap, focus, later}, {ghost}, width);
        QCOMPARE(placed.size(), 3);
        for (const QRectF& card : {placed[0], placed[1]}) {
            // Cards must end 4 points before the ghost, at x 100 or less. The 1e-9 absorbs
            // floating-point rounding.
            QVERIFY2(card.right() <= ghost.left() - 4 + 1e-9, qPrintable(QString::number(card.right())));
            QVERIFY(card.width() >= 10);
        }
        QCOMPARE(placed[0].left(), 4.0);
        // Focus still stands right of its parent's left part, and in sight.
        QVERIFY(placed[1].left() > placed[0].left());
        QVERIFY(placed[1].width() > 30);
        // Making room is a sideways change: these two lines check that the vertical position and
        // height survive it.
        QCOMPARE(placed[0].y(), roadmap.y());
        QCOMPARE(placed[1].height(), focus.height());
        QCOMPARE(placed[2], later);
        // No ghost in the right half: nothing moves.
        QCOMPARE(gridgeo::besideGhosts({roadmap, focus}, {}, width), (QList<QRectF>{roadmap, focus}));
    }

    void liveEdgeAndIndents() {
        // The last field is a live edge in points, not minutes. The card ends at 10:00, whose line
        // is at 560, but is drawn down to 2 points above 700, which makes it 193 high instead of
        // 53.
        gridgeo::CardInput card{0, 1, 0, false, 540, 600, 700.0};
        QCOMPARE(gridgeo::cardFrame(card, 300, kHour, 14).height(), 700 - 505 - 2);
        // With true the results fit 24 percent of the width, held between 14 and 160: 300 gives
        // 72, 1000 would give 240 and is cut to 160, and 40 would give 9.6 and is raised to 14.
        // With false the indent is 14 even at 1000.
        QCOMPARE(gridgeo::nestIndent(1000, true), 160);
        QCOMPARE(gridgeo::nestIndent(300, true), 72);
        QCOMPARE(gridgeo::nestIndent(40, true), 14);
        QCOMPARE(gridgeo::nestIndent(1000, false), 14);
        // The result is in seconds: the time that 24 points cover at this hour height, about 1543
        // seconds or just under 26 minutes.
        QCOMPARE(gridgeo::minDuration(56), 24.0 / 56 * 3600);
    }

    // A change of the clocks' label sits under its line unless cards cover
    // that; then under them, or above the line when they reach the foot.
    void clockLabels_data() {
        QTest::addColumn<QList<QRectF>>("cards");
        QTest::addColumn<double>("y");
        // The line at 168 (3 AM of the night the clocks go back), a column of 25 hours.
        QTest::newRow("no cards: under the line") << QList<QRectF>{} << 170.0;
        QTest::newRow("a card elsewhere") << QList<QRectF>{{4, 600, 200, 53}} << 170.0;
        // The card spans 85 to 194, across the line at 168, so the label goes 2 points below its
        // foot, at 196.
        QTest::newRow("a card over the line: under it") << QList<QRectF>{{4, 85, 200, 109}} << 196.0;
        // The search goes on from card to card: 196 would run into the card at 197, and 252, below
        // that one, into the card from 240 to 260. Only 262 is clear.
        QTest::newRow("cards on down from it: under the last")
            << QList<QRectF>{{4, 85, 200, 109}, {4, 197, 200, 53}, {152, 240, 140, 20}} << 262.0;
        // The card reaches the foot at 1400, so nothing below is free. The label ends 2 points
        // above the card's top at 160 and, being 14 high, starts at 144.
        QTest::newRow("covered to the foot: above the line") << QList<QRectF>{{4, 160, 200, 1240}} << 144.0;
        // With the whole column covered the label falls back to its usual place, 168 + 2, and
        // accepts the overlap.
        QTest::newRow("no room anywhere: under the line, under the cards") << QList<QRectF>{{4, 0, 200, 1400}} << 170.0;
    }
    void clockLabels() {
        QFETCH(QList<QRectF>, cards);
        // 168 is three hours of 56 points, 14 is the label's height, and the column is 25 * 56 =
        // 1400 points tall.
        QTEST(gridgeo::clockLabelY(168, 14, cards, 25 * kHour), "y");
    }

    void boxes() {
        // A sweep that has not moved yet still gets a height of 18. The next line sweeps upwards
        // from 10:00 to 09:00: the ends may come in either order, and the box starts at the
        // earlier one.
        QCOMPARE(gridgeo::sweepBox(540, 540, kHour), (gridgeo::Box{504, 18}));
        QCOMPARE(gridgeo::sweepBox(600, 540, kHour), (gridgeo::Box{504, 56}));
        // A 10-minute task at 23:45 ends at midnight and is drawn 22 high.
        QCOMPARE(gridgeo::dropPreviewBox(1425, 1440, kHour), (gridgeo::Box{1331, 22}));
        // A normal preview has the same inset as a card frame, 505 and 53, so it shows where the
        // dropped card will be.
        QCOMPARE(gridgeo::dropPreviewBox(540, 600, kHour), (gridgeo::Box{505, 53}));
        // Ten minutes would be about 9 points, so the marker is raised to 22. A full hour keeps
        // its whole 56, without the card's inset.
        QCOMPARE(gridgeo::slotMarkerHeight(10, kHour), 22);
        QCOMPARE(gridgeo::slotMarkerHeight(60, kHour), 56);
    }

    void slotCard_data() {
        QTest::addColumn<double>("visible");
        QTest::addColumn<double>("cover");
        QTest::addColumn<double>("panelCover");
        QTest::addColumn<int>("column");
        QTest::addColumn<double>("slot");
        QTest::addColumn<double>("scrollY");
        QTest::addColumn<double>("viewport");
        QTest::addColumn<QSizeF>("card");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::addColumn<bool>("flipped");
        // Width 1400, top inset 40 throughout.
        QTest::newRow("fits right of its column")
            << 7.0 << 0.0 << 0.0 << 2 << 540.0 << 0.0 << 880.0 << QSizeF() << 612.0 << 342.0 << false;
        // Column 6 ends at the right edge of 1400, which leaves no room beside it. The card goes
        // left of the column's start at 1200: 788 fits a card 400 wide with the same gap of 12.
        QTest::newRow("last column flips left")
            << 7.0 << 0.0 << 0.0 << 6 << 540.0 << 0.0 << 880.0 << QSizeF() << 788.0 << 342.0 << true;
        QTest::newRow("day view: inside its column")
            << 1.0 << 300.0 << 316.0 << 0 << 540.0 << 0.0 << 880.0 << QSizeF() << 290.0 << 342.0 << true;
        QTest::newRow("a wider panel flips sooner")
            << 7.0 << 0.0 << 400.0 << 4 << 540.0 << 0.0 << 880.0 << QSizeF() << 388.0 << 342.0 << true;
        QTest::newRow("a 16-point panel changes nothing")
            << 7.0 << 0.0 << 16.0 << 3 << 540.0 << 0.0 << 880.0 << QSizeF() << 812.0 << 342.0 << false;
        // The card would rise above the scrolled view, so it is held below the covered strip:
        // scroll 300, inset 40 and a gap of 8 make 348.
        QTest::newRow("midnight slot under the covered top")
            << 7.0 << 0.0 << 0.0 << 2 << 0.0 << 300.0 << 800.0 << QSizeF() << 612.0 << 348.0 << false;
        // The view shows only 1200 to 1400, and 984 lies above it. Keeping the card inside the
        // day, which ends at 1344, outranks keeping its top in view.
        QTest::newRow("23:30, short viewport: the day's end wins")
            << 7.0 << 0.0 << 0.0 << 2 << 1410.0 << 1200.0 << 200.0 << QSizeF() << 612.0 << 984.0 << false;
        QTest::newRow("measured card") << 7.0 << 0.0 << 0.0 << 2 << 540.0 << 0.0 << 880.0 << QSizeF(300, 200) << 612.0
                                       << 342.0 << false;
    }
    void slotCard() {
        gridgeo::SlotCardInput in;
        QFETCH(double, visible);
        QFETCH(double, cover);
        QFETCH(double, panelCover);
        QFETCH(int, column);
        QFETCH(double, slot);
        QFETCH(double, scrollY);
        QFETCH(double, viewport);
        QFETCH(QSizeF, card);
        in.visible = visible;
        in.cover = cover;
        in.panelCover = panelCover;
        in.column = column;
        in.slotMinutes = slot;
        in.scrollY = scrollY;
        in.viewportHeight = viewport;
        // A default QSizeF is invalid and has -1 for both sides, so every row but the measured one
        // passes -1 for width and height.
        in.cardWidth = card.width();
        in.cardHeight = card.height();
        // The single-column row uses a width of 1000; the other rows use 1400.
        in.width = visible == 1 ? 1000 : 1400;
        in.topInset = 40;
        const auto p = gridgeo::placeSlotCard(in);
        QTEST(p.x, "x");
        QTEST(p.y, "y");
        QTEST(p.flipped, "flipped");
    }

    // The start under a card grabbed some minutes below its top.
    void dropStarts_data() {
        QTest::addColumn<double>("pointer");  // minute of the day under the pointer
        QTest::addColumn<double>("grab");     // -1: none
        QTest::addColumn<int>("start");
        QTest::newRow("no grab: the slot under the pointer") << 557.0 << -1.0 << 555;
        // The grab is taken off before snapping: 790 - 40 = 750 is already a quarter hour.
        QTest::newRow("grabbed 40 below: the top's quarter hour") << 790.0 << 40.0 << 750;
        // 802 - 30 = 772 snaps to 765, so the card's start lands on a quarter hour rather than the
        // pointer.
        QTest::newRow("grabbed in the middle moves by whole quarters") << 802.0 << 30.0 << 765;
        // 20 - 40 is negative and is held at 0, so a card cannot be dropped before its column's
        // day.
        QTest::newRow("above midnight: 00:00") << 20.0 << 40.0 << 0;
        // The bottom edge is minute 1440, which belongs to the next day, so the start is held at
        // the last quarter hour.
        QTest::newRow("at the column's bottom: 23:45") << 1440.0 << -1.0 << 1425;
        QTest::newRow("grabbed near the end of a long card at the bottom") << 1440.0 << 10.0 << 1425;
    }
    void dropStarts() {
        QFETCH(double, pointer);
        QFETCH(double, grab);
        // The table column is a plain double, so a negative number stands for no grab and becomes
        // an empty optional here.
        const std::optional<double> g = grab < 0 ? std::nullopt : std::optional(grab);
        QTEST(griddrop::startMinute(yOfMinute(pointer), kHour, g), "start");
    }

    void grabOffsets_data() {
        QTest::addColumn<double>("pointer");
        QTest::addColumn<double>("anchor");
        QTest::addColumn<double>("duration");
        QTest::addColumn<double>("grab");
        // The result is the pointer's minute less the anchor's, held between 0 and the duration:
        // 40 here, -10 raised to 0 above the card, and 100 cut to 60 below it.
        QTest::newRow("inside the card") << 640.0 << 600.0 << 60.0 << 40.0;
        QTest::newRow("above the card") << 590.0 << 600.0 << 60.0 << 0.0;
        QTest::newRow("below the card: its length") << 700.0 << 600.0 << 60.0 << 60.0;
    }
    void grabOffsets() {
        QFETCH(double, pointer);
        QFETCH(double, anchor);
        QFETCH(double, duration);
        QTEST(griddrop::grabMinutes(pointer, anchor, duration), "grab");
    }

    // A drop lands the real time under the pointer after the start of the
    // column's day (the column is 23 hours tall the day the clocks go forward,
    // 25 the day they go back), and never leaves that day. `pointer` is in
    // minutes of that real time.
    void dropDates_data() {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<double>("pointer");
        QTest::addColumn<QString>("wall");
        // The wall time alone cannot tell the two 02:30s of the night the clocks go back apart;
        // the UTC hour can.
        QTest::addColumn<qint64>("utcHour");
        QTest::newRow("winter day 10:00") << QDate(2025, 3, 29) << 600.0 << u"2025-03-29 10:00"_s << 9LL;
        // This day starts at 23:00 UTC on the 29th. Ten real hours later it is 09:00 UTC, which is
        // 11:00 in summer time.
        QTest::newRow("forward: ten hours in is 11:00") << QDate(2025, 3, 30) << 600.0 << u"2025-03-30 11:00"_s << 9LL;
        QTest::newRow("forward: two hours in is 03:00") << QDate(2025, 3, 30) << 120.0 << u"2025-03-30 03:00"_s << 1LL;
        QTest::newRow("forward: 150 in is 03:30") << QDate(2025, 3, 30) << 150.0 << u"2025-03-30 03:30"_s << 1LL;
        // The day is only 1380 minutes long, so 1500 lies beyond its end and is held at the last
        // slot.
        QTest::newRow("across midnight stays at 23:45")
            << QDate(2025, 3, 30) << 1500.0 << u"2025-03-30 23:45"_s << 21LL;
        QTest::newRow("back: ten hours in is 09:00") << QDate(2025, 10, 26) << 600.0 << u"2025-10-26 09:00"_s << 8LL;
        // The day starts at 22:00 UTC, so 150 minutes in is 00:30 UTC, still summer time. The next
        // row is an hour later, 01:30 UTC, and reads the same on the clock.
        QTest::newRow("back: the first 02:30") << QDate(2025, 10, 26) << 150.0 << u"2025-10-26 02:30"_s << 0LL;
        QTest::newRow("back: the second 02:30") << QDate(2025, 10, 26) << 210.0 << u"2025-10-26 02:30"_s << 1LL;
        QTest::newRow("back: the 25th hour's last slot")
            << QDate(2025, 10, 26) << 1500.0 << u"2025-10-26 23:45"_s << 22LL;
    }
    void dropDates() {
        QFETCH(QDate, day);
        QFETCH(double, pointer);
        const Calendar berlin(QTimeZone("Europe/Berlin"), Qt::Monday);
        // The start of the day goes in as a real moment, from which the offset is counted. Adding
        // minutes to a wall time would be an hour off after a clock change.
        const QDateTime dayStart = berlin.startOfDay(day);
        const QDateTime start = griddrop::startDate(yOfMinute(pointer), kHour, std::nullopt, dayStart, berlin);
        QTEST(start.toTimeZone(QTimeZone("Europe/Berlin")).toString(u"yyyy-MM-dd HH:mm"_s), "wall");
        // The cast matches the column's qint64, as QTEST needs the actual value to have the
        // column's type.
        QTEST(qint64(start.toUTC().time().hour()), "utcHour");
    }

    void previews() {
        const QDateTime day(QDate(2025, 1, 14), QTime(0, 0), Qt::UTC);
        const QDateTime start = day.addSecs(9 * 3600);
        CalendarEvent five;
        five.title = u"Standup"_s;
        five.start = day.addSecs(8 * 3600);
        five.end = five.start.addSecs(300);
        TaskItem t;
        t.title = u"Write"_s;
        t.durationMinutes = 50;
        // The event lasts 5 minutes, but its preview is raised to 15.
        QCOMPARE(griddrop::preview(day, start, std::nullopt, five), (DropPreview{day, start, 15, u"Standup"_s}));
        // With both a task and an event given, the task wins, in title and in length. Its 50
        // minutes are not rounded to quarter hours.
        QCOMPARE(griddrop::preview(day, start, t, five), (DropPreview{day, start, 50, u"Write"_s}));
        QVERIFY(!griddrop::preview(day, start, std::nullopt, std::nullopt));
        // Here the real 5 minutes come back, without the preview's minimum of 15.
        QCOMPARE(griddrop::draggedDuration(std::nullopt, five), 5.0);
        QCOMPARE(griddrop::draggedDuration(t, std::nullopt), 50.0);
        // The task has no scheduled start, so there is no anchor to measure a grab from.
        QVERIFY(!griddrop::draggedAnchor(t, std::nullopt));
    }

    void zoomKey_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("sameWindow");
        QTest::addColumn<bool>("zooms");
        // Columns hold int, so the flags are combined as numbers and turned back into
        // Qt::KeyboardModifiers in the test.
        const int cs = int(Qt::ControlModifier | Qt::ShiftModifier);
        QTest::newRow("ctrl shift +") << int(Qt::Key_Plus) << cs << u"+"_s << true << true;
        // The text is empty here, so the key code alone must be enough to zoom in.
        QTest::newRow("ctrl shift = key") << int(Qt::Key_Equal) << cs << QString() << true << true;
        QTest::newRow("with alt") << int(Qt::Key_Plus) << (cs | int(Qt::AltModifier)) << u"+"_s << true << false;
        QTest::newRow("with meta") << int(Qt::Key_Plus) << (cs | int(Qt::MetaModifier)) << u"+"_s << true << false;
        // The keypad flag is the one extra modifier that does not stop the zoom; Alt and Meta do.
        QTest::newRow("keypad flag ignored")
            << int(Qt::Key_Plus) << (cs | int(Qt::KeypadModifier)) << u"+"_s << true << true;
        QTest::newRow("ctrl only") << int(Qt::Key_Plus) << int(Qt::ControlModifier) << u"+"_s << true << false;
        QTest::newRow("another window") << int(Qt::Key_Plus) << cs << u"+"_s << false << false;
        QTest::newRow("another key") << int(Qt::Key_Minus) << cs << u"-"_s << true << false;
    }
    void zoomKey() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, text);
        QFETCH(bool, sameWindow);
        QTEST(gridkeys::isZoomIn(key, Qt::KeyboardModifiers(modifiers), text, sameWindow), "zooms");
    }

    void deleteKey_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("sameWindow");
        QTest::addColumn<bool>("editing");
        QTest::addColumn<bool>("taken");
        QTest::newRow("backspace") << int(Qt::Key_Backspace) << 0 << true << false << true;
        QTest::newRow("delete") << int(Qt::Key_Delete) << 0 << true << false << true;
        QTest::newRow("with shift") << int(Qt::Key_Backspace) << int(Qt::ShiftModifier) << true << false << false;
        // Unlike zooming, deleting accepts no modifier at all, so the keypad flag is enough to
        // refuse the key.
        QTest::newRow("keypad") << int(Qt::Key_Delete) << int(Qt::KeypadModifier) << true << false << false;
        // While text is being edited the key must be left to the editor, or correcting a word
        // would delete something in the calendar.
        QTest::newRow("editing text") << int(Qt::Key_Backspace) << 0 << true << true << false;
        QTest::newRow("another window") << int(Qt::Key_Delete) << 0 << false << false << false;
        QTest::newRow("another key") << int(Qt::Key_X) << 0 << true << false << false;
    }
    void deleteKey() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, sameWindow);
        QFETCH(bool, editing);
        QTEST(gridkeys::isCalendarDelete(key, Qt::KeyboardModifiers(modifiers), sameWindow, editing), "taken");
    }

    void zoomIndicator() {
        const QList<double> steps = gridkeys::zoomSteps();
        QCOMPARE(steps.size(), 9);
        QCOMPARE(steps.first(), 0.8);
        QCOMPARE(steps.last(), 1.6);
        QCOMPARE(gridkeys::zoomLabel(1.2), u"120%"_s);
        QCOMPARE(gridkeys::zoomLabel(1.6), u"160%"_s);
        QCOMPARE(gridkeys::zoomLabel(0.9), u"90%"_s);
        QCOMPARE(gridkeys::stepKind(1.6, 1.6), gridkeys::StepKind::current);
        // 1.0 is marked as normal even while another zoom is current; 0.9 is neither and gets the
        // plain kind.
        QCOMPARE(gridkeys::stepKind(1.0, 1.6), gridkeys::StepKind::normal);
        QCOMPARE(gridkeys::stepKind(0.9, 1.6), gridkeys::StepKind::other);
        // When 1.0 is itself the current step it keeps a height of 10, more than the 7 of a
        // current step elsewhere.
        QCOMPARE(gridkeys::stepSize(1.0, 1.0).height, 10);
        QCOMPARE(gridkeys::stepSize(1.2, 1.2).width, 5);
        QCOMPARE(gridkeys::stepSize(1.2, 1.2).height, 7);
    }

    void trashLooks_data() {
        QTest::addColumn<bool>("confirmed");
        QTest::addColumn<bool>("targeted");
        QTest::addColumn<bool>("event");
        QTest::addColumn<bool>("recurring");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("symbol");
        QTest::newRow("one-off event") << false << false << true << false << u"Cancel event"_s << u"trash"_s;
        QTest::newRow("recurring event") << false << false << true << true << u"Cancel this one"_s << u"trash"_s;
        QTest::newRow("task") << false << false << false << false << u"Move to Trash"_s << u"trash"_s;
        // Over the pill the wording no longer depends on recurrence: this event recurs, yet the
        // label is the general one.
        QTest::newRow("event over the pill")
            << false << true << true << true << u"Release to cancel"_s << u"trash.fill"_s;
        QTest::newRow("task over the pill")
            << false << true << false << false << u"Release to delete"_s << u"trash.fill"_s;
        // The look is also targeted here, so the row shows that confirmation outranks targeting.
        QTest::newRow("confirmed") << true << true << false << false << u"Moved to Trash"_s
                                   << u"checkmark.circle.fill"_s;
    }
    void trashLooks() {
        QFETCH(bool, confirmed);
        QFETCH(bool, targeted);
        QFETCH(bool, event);
        QFETCH(bool, recurring);
        // The fourth argument is simply the opposite of event, so each row drags either an event
        // or a task.
        const trash::Look look = trash::look(confirmed, targeted, event, !event, recurring);
        // The second argument is the text for the confirmed look; the other rows check that it
        // does not leak into their labels.
        QTEST(trash::label(look, u"Moved to Trash"_s), "label");
        QTEST(trash::symbol(look), "symbol");
    }

    void trashAcknowledgesOnlyAQuietCancel() {
        CalendarEvent mine;
        mine.accountEmail = u"ana@example.com"_s;
        // With no organizer, no attendees and no calendar record, the cancel is acknowledged. Each
        // case below changes one thing about this event and must turn the answer to no.
        QVERIFY(trash::acknowledgesCancel(mine, std::nullopt));
        CalendarEvent withGuests = mine;
        Attendee ana;
        ana.email = u"ana@example.com"_s;
        // The organizer is the account's own address, so the refusal comes from the other attendee
        // and not from who organises the event.
        withGuests.organizer = ana;
        withGuests.attendees.append(Attendee{});
        withGuests.attendees.last().email = u"ben@example.com"_s;
        QVERIFY(!trash::acknowledgesCancel(withGuests, std::nullopt));
        GCalendar reader;
        // The event is unchanged; read-only access to its calendar is enough to refuse.
        reader.accessRole = u"reader"_s;
        QVERIFY(!trash::acknowledgesCancel(mine, reader));
        CalendarEvent theirs = mine;
        Attendee ben;
        ben.email = u"ben@example.com"_s;
        // There are no attendees here, so the different organizer alone decides.
        theirs.organizer = ben;
        QVERIFY(!trash::acknowledgesCancel(theirs, std::nullopt));
    }

    void trashCrumbs() {
        // At progress 0 this crumb sits at half the width of 200, near the top of the 46-point
        // pill.
        QCOMPARE(trash::crumbCentre(2, 0, 200, 46), QPointF(100, 0.12 * 46));
        // At progress 1 the first crumb ends at x 26 and y 71.52, below the pill, where
        // crumbOpacity has reached 0.
        QCOMPARE(trash::crumbCentre(0, 1, 200, 46), QPointF(60 - 34, 0.12 * 46 - 26 + 92));
        QCOMPARE(trash::crumbOpacity(0), 1.0);
        QCOMPARE(trash::crumbOpacity(1), 0.0);
        QCOMPARE(trash::crumbRotation(1, 1), -120.0);
    }

    void dayStrip() {
        // The 100 is taken off before dividing: (700 - 100) / 6 = 100.
        QCOMPARE(daystrip::columnWidth(700, 100, 6), 100.0);
        QCOMPARE(daystrip::childX(0, 3, 3, 0, 100), 0.0);
        // The position is the first argument plus (second - third - offset) * width: half a column
        // of offset gives -50, and the next line gives 10 + (0 - 1) * 100 = -90.
        QCOMPARE(daystrip::childX(0, 3, 3, 0.5, 100), -50.0);
        QCOMPARE(daystrip::childX(10, 0, 1, 0, 100), -90.0);
        // With nothing left after the deduction, 1 point is shared among the 7 columns, so the
        // width stays above zero.
        QCOMPARE(daystrip::columnWidth(700, 700, 7), 1.0 / 7);
        // A count of 0 is raised to 0.01, so it too stays above zero; 5 passes through unchanged.
        QCOMPARE(daystrip::animatedVisible(0), 0.01);
        QCOMPARE(daystrip::animatedVisible(5), 5.0);
    }

    void dayStripWindow_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<double>("lead");
        QTest::addColumn<double>("offset");
        QTest::addColumn<double>("visible");
        QTest::addColumn<bool>("shows");
        // A week strip of ten columns leading at 1, seven shown.
        QTest::newRow("before the window") << 0 << 1.0 << 0.0 << 7.0 << false;
        QTest::newRow("first shown") << 1 << 1.0 << 0.0 << 7.0 << true;
        QTest::newRow("last shown") << 7 << 1.0 << 0.0 << 7.0 << true;
        QTest::newRow("after the window") << 8 << 1.0 << 0.0 << 7.0 << false;
        // The offset moves the range to 1.25 to 8.25, so a quarter of column 8 is in view.
        QTest::newRow("scrolled in from the right") << 8 << 1.0 << 0.25 << 7.0 << true;
        QTest::newRow("scrolled in from the left") << 0 << 1.0 << -0.5 << 7.0 << true;
        QTest::newRow("scrolled out to the left") << 1 << 1.0 << 1.0 << 7.0 << false;
        // While switching modes the visible count is fractional: the range ends at 4.5, so column
        // 4 is half in view and must be shown.
        QTest::newRow("a mode switch half way") << 4 << 1.0 << 0.0 << 3.5 << true;
    }

    void dayStripWindow() {
        QFETCH(int, index);
        QFETCH(double, lead);
        QFETCH(double, offset);
        QFETCH(double, visible);
        QFETCH(bool, shows);
        QCOMPARE(daystrip::inWindow(index, lead, offset, visible), shows);
    }
};

// The variant without a GUI is enough because nothing here opens a window; the key tests are
// simply told whether the window matches.
QTEST_GUILESS_MAIN(TestTimeGridRules)
}  // namespace tst_TimeGridRules
#include "tst_TimeGridRules.moc"
