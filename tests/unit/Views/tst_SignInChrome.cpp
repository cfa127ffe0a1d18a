// The sign-in chrome's geometry and motion, and the welcome curtain's timing,
// fill level and liquid shapes on a clock moved by hand.
#include "Support/AsyncClock.h"
#include "Views/Main/SignIn/SignInChrome.h"
#include "Views/Main/SignIn/WelcomeCurtain.h"

#include <QTest>

#include <cmath>

namespace tst_SignInChrome {
using namespace ob;
using namespace std::chrono_literals;

namespace {
// The tolerance is absolute, so an expected value of 0 works as well as any other, and a NaN on
// either side fails because the comparison is then false.
bool near(double a, double b, double tolerance = 1e-4) { return std::abs(a - b) < tolerance; }

// A curtain on a manual clock that notes when it finished and when it began to fade.
struct Curtain {
    // Declared before the curtain on purpose: members are built in declaration order and destroyed
    // in reverse, and the curtain takes this clock by reference. The counters and times below also
    // precede it because its callbacks write to them.
    async::ManualClock clock;
    int finished = 0;
    // Times are in milliseconds on the manual clock. Empty means the event has not been seen,
    // which keeps it apart from an event at 0 ms, as when reduced motion starts the top-up inside
    // run().
    std::optional<qint64> fadeAt;
    std::optional<qint64> finishedAt;
    std::optional<qint64> topUpAt;
    WelcomeCurtain curtain{clock, [this] { noteChanges(); },
                           [this] {
                               // Counting the calls, rather than setting a flag, lets a test catch
                               // a curtain that finishes twice.
                               ++finished;
                               finishedAt = clock.elapsed().count();
                           }};
    void noteChanges() {
        // The curtain reports that something changed, not what, so the state is polled here. The
        // empty check keeps the first sighting; later notices while still leaving must not
        // overwrite it.
        if (curtain.leaving() && !fadeAt) fadeAt = clock.elapsed().count();
        if (curtain.toppingUp() && !topUpAt) topUpAt = clock.elapsed().count();
    }
    // Takes a time since the start and turns it into a step: at 520 ms, advanceTo(3000ms) advances
    // by 2480 ms. Callers pass times in rising order, since an earlier one would give a negative
    // step.
    void advanceTo(std::chrono::milliseconds t) { clock.advance(t - clock.elapsed()); }
};
}  // namespace

class TestSignInChrome : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs shake() once per row. With f the fraction of travel past the last whole number,
    // the rows fit 9 × (1 − f) × sin(4πf): at 0.125 that is 9 × 0.875 = 7.875, and at 0.375 it is
    // −9 × 0.625 = −5.625. Whole numbers give 0, so a finished shake leaves no offset.
    void shake_data() {
        QTest::addColumn<double>("travel");
        QTest::addColumn<double>("offset");
        QTest::newRow("at rest") << 0.0 << 0.0;
        QTest::newRow("one") << 1.0 << 0.0;
        QTest::newRow("seven") << 7.0 << 0.0;
        QTest::newRow("an eighth in") << 0.125 << 7.875;
        QTest::newRow("three eighths in") << 0.375 << -5.625;
        QTest::newRow("the second swing") << 1.125 << 7.875;
    }
    void shake() {
        QFETCH(double, travel);
        QFETCH(double, offset);
        QVERIFY(near(shakeOffset(travel), offset));
    }

    void swaps() {
        const kit::Transition up = authSwap(1);
        // The incoming and outgoing offsets have opposite signs, so both halves of the swap travel
        // the same way. Direction 0 below drops the movement and leaves a plain fade.
        QCOMPARE(up.insertion.active.y, 9.0);
        QCOMPARE(up.removal.active.y, -9.0);
        QVERIFY(!up.insertion.curve && !up.removal.curve);
        const kit::Transition fade = authSwap(0);
        QCOMPARE(fade.insertion.active.y, 0.0);
        QCOMPARE(fade.insertion.active.opacity, 0.0);
        const kit::Transition back = stageTransition(-1);
        QCOMPARE(back.insertion.active.x, -30.0);
        QCOMPARE(back.removal.active.x, 30.0);
        const kit::Transition error = errorLineTransition();
        QCOMPARE(error.insertion.active.scale, 0.97);
        QCOMPARE(error.insertion.active.anchor, QPointF(0.5, 0));
        QCOMPARE(error.removal.active.y, -6.0);
    }

    void mark() {
        for (double size : {24.0, 44.0, 120.0}) {
            const MarkGeometry g = markGeometry(size, 0);
            const QRectF square(0, 0, size, size);
            QVERIFY(square.contains(g.back));
            QVERIFY(square.contains(g.front));
            QVERIFY(square.contains(g.gutter));
            QVERIFY(g.back.width() > g.back.height());
            QCOMPARE(g.back.size(), g.front.size());
            // The front card overlaps the back card's lower right part, with the band between.
            QVERIFY(g.back.intersects(g.front));
            QVERIFY(g.front.left() > g.back.left() && g.front.top() > g.back.top());
            QVERIFY(g.gutter.contains(g.front));
            // The gutter's corner radius exceeds the card's by exactly the band's width on one
            // side, which makes the two corners concentric and the band equally wide around the
            // bend.
            QVERIFY(near(g.gutterRadius - g.radius, (g.gutter.width() - g.front.width()) / 2));
        }
        // Spread pushes the cards apart along one line, by 0.2917 × size across and 0.3125 down per unit.
        const MarkGeometry rest = markGeometry(44, 0), apart = markGeometry(44, 1.15);
        const QPointF backMove = apart.back.topLeft() - rest.back.topLeft();
        const QPointF frontMove = apart.front.topLeft() - rest.front.topLeft();
        QVERIFY(backMove.x() < 0 && backMove.y() < 0);
        // For size 44 and spread 1.15 the cards separate by about 14.76 across and 15.81 down. The
        // difference of the two moves is measured, so the test does not fix how the distance is
        // shared between the cards.
        QVERIFY(near(frontMove.x() - backMove.x(), 0.2917 * 1.15 * 44));
        QVERIFY(near(frontMove.y() - backMove.y(), 0.3125 * 1.15 * 44));
        QCOMPARE(apart.gutter.center(), apart.front.center());
    }

    void showcase_data() {
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<double>("week");
        QTest::addColumn<double>("assistant");
        QTest::addColumn<double>("assistantVisible");
        // The rows fit a week width of 1.35 × the pane's width with a floor of 760: 500 gives 675,
        // so 760 is kept, while 800 gives 1080. The visible assistant height fits the smaller of
        // 0.74 × the pane's height and the assistant's width × 1349 / 600: here 518 against about
        // 629.5.
        QTest::newRow("narrow pane: the week keeps 760") << QSizeF(500, 700) << 760.0 << 280.0 << 518.0;
        QTest::newRow("wide pane: the assistant keeps 330")
            << QSizeF(800, 1200) << 1080.0 << 330.0 << 330 * 1349.0 / 600;
        QTest::newRow("short pane caps the kept height") << QSizeF(700, 600) << 945.0 << 330.0 << 444.0;
    }
    void showcase() {
        QFETCH(QSizeF, size);
        QFETCH(double, week);
        QFETCH(double, assistant);
        QFETCH(double, assistantVisible);
        const ShowcaseLayout l = showcaseLayout(size);
        QVERIFY(near(l.weekWidth, week));
        QVERIFY(near(l.assistantWidth, assistant));
        QVERIFY(near(l.assistantVisible, assistantVisible));
        QVERIFY(near(l.weekVisible, 0.86 * size.height()));
        QVERIFY(near(l.slab.width(), size.width() + 60));
        // The fade stop is a fraction of the slab's own width, not the pane's. A pane 500 wide has
        // a slab of 560, so the stop lies at 60 / 560, about 0.107.
        QVERIFY(near(l.slabFadeStop, 60 / (size.width() + 60)));
        QCOMPARE(l.weekOffset, QPointF(0.2 * size.width(), 0.08 * size.height()));
    }

    void fillLevel() {
        Curtain c;
        c.curtain.setWaitsForData(true);
        c.curtain.run(false);
        QCOMPARE(c.curtain.level(), 0.0);
        c.advanceTo(520ms);
        QVERIFY(c.curtain.fillBegan());
        // level() takes seconds since run(), and the fill starts at 0.52 s. The values fit 0.72 ×
        // (1 − e^(−t/1.5)), with t counted from the start of the fill: 1.5 s gives 0.4551 and 3 s
        // gives 0.6226. The curve approaches 0.72 without reaching it, leaving room for the
        // top-up.
        QVERIFY(near(c.curtain.level(0.52 + 1.5), 0.4551));
        QVERIFY(near(c.curtain.level(0.52 + 3.0), 0.6226));
        QVERIFY(c.curtain.level(10) < 0.72);
        QCOMPARE(c.curtain.accessibleName(), QStringLiteral("Loading your calendar"));
        c.advanceTo(3000ms);
        const double before = c.curtain.level();
        // The marks are assembled by 3 s, so readiness starts the top-up at once, from a level of
        // about 0.58. The accessible name drops its loading text at the same moment.
        c.curtain.setIsReady(true);
        QCOMPARE(c.curtain.accessibleName(), QStringLiteral("Plenwick"));
        // The top-up starts from the level on screen and reaches 1 in 0.4 s.
        QVERIFY(near(c.curtain.level(3.0), before));
        QVERIFY(c.curtain.level(3.2) > before);
        QCOMPARE(c.curtain.level(3.4), 1.0);
        QCOMPARE(c.curtain.level(3.6), 1.0);
    }

    // When the curtain tops up, fades and hands back, seconds after appearing.
    void timing_data() {
        QTest::addColumn<bool>("waits");
        QTest::addColumn<int>("readyAtMs");  // -1: never
        QTest::addColumn<bool>("reduce");
        QTest::addColumn<qint64>("topUp");
        QTest::addColumn<qint64>("fade");
        QTest::addColumn<qint64>("finish");
        // The top-up waits for assembly at 950 ms even with nothing to load. The fade follows 740
        // ms later and the finish 320 ms after that: 950, 1690, 2010.
        QTest::newRow("no data to wait for") << false << -1 << false << 950ll << 1690ll << 2010ll;
        QTest::newRow("ready before assembly") << true << 400 << false << 950ll << 1690ll << 2010ll;
        QTest::newRow("ready after assembly") << true << 3000 << false << 3000ll << 3740ll << 4060ll;
        // Patience runs for 10 s from assembly, so without data the top-up begins at 950 + 10000 =
        // 10950 ms.
        QTest::newRow("never ready") << true << -1 << false << 10950ll << 11690ll << 12010ll;
        // Reduced motion counts as assembled at 0 ms, so both top-up and patience are measured
        // from there. The 740 ms before the fade stay, but the fade itself takes 200 ms instead of
        // 320.
        QTest::newRow("reduce motion, data ready") << false << -1 << true << 0ll << 740ll << 940ll;
        QTest::newRow("reduce motion, never ready") << true << -1 << true << 10000ll << 10740ll << 10940ll;
    }
    void timing() {
        QFETCH(bool, waits);
        QFETCH(int, readyAtMs);
        QFETCH(bool, reduce);
        QFETCH(qint64, topUp);
        QFETCH(qint64, fade);
        QFETCH(qint64, finish);
        Curtain c;
        c.curtain.setWaitsForData(waits);
        c.curtain.run(reduce);
        if (reduce) {
            QVERIFY(c.curtain.marksIn() && c.curtain.named() && c.curtain.assembled());
            QCOMPARE(c.curtain.spread(), 0.0);
        }
        if (readyAtMs >= 0) {
            c.advanceTo(std::chrono::milliseconds(readyAtMs));
            c.curtain.setIsReady(true);
        }
        // One step past the latest finish, 12010 ms. The exact times below rely on the clock
        // showing each timer's due time while its callback runs, not the end of the step.
        c.advanceTo(20s);
        QCOMPARE(c.topUpAt, std::optional(topUp));
        QCOMPARE(c.fadeAt, std::optional(fade));
        QCOMPARE(c.finishedAt, std::optional(finish));
        QCOMPARE(c.finished, 1);
        QVERIFY(c.curtain.departed());
    }

    void entrance() {
        Curtain c;
        c.curtain.setWaitsForData(true);
        c.curtain.run(false);
        QVERIFY(c.curtain.marksIn());
        QCOMPARE(c.curtain.spread(), WelcomeCurtain::kStartSpread);
        c.advanceTo(120ms);
        QCOMPARE(c.curtain.spread(), 0.0);
        c.advanceTo(300ms);
        // The checks bracket the changes instead of fixing their instants: impact is on at 300 ms
        // and off again by 420 ms, and the name appears after 300 ms but no later than 380 ms.
        QVERIFY(c.curtain.impact());
        QVERIFY(!c.curtain.named());
        c.advanceTo(380ms);
        QVERIFY(c.curtain.named());
        c.advanceTo(420ms);
        QVERIFY(!c.curtain.impact());
        QVERIFY(!c.curtain.assembled());
        c.advanceTo(950ms);
        QVERIFY(c.curtain.assembled());
        // Assembly alone must not start the top-up while the curtain still waits for data.
        QVERIFY(!c.curtain.toppingUp());
    }

    void inputsIgnoredOnceLeaving() {
        Curtain c;
        c.curtain.setWaitsForData(true);
        c.curtain.run(false);
        c.advanceTo(2000ms);
        c.curtain.setIsReady(true);  // top-up from 2.0 s
        c.advanceTo(2100ms);
        // These changes arrive 100 ms into the top-up. Restarting it would move the finish beyond
        // 2000 + 740 + 320 = 3060 ms.
        c.curtain.setWaitsForData(false);
        c.curtain.setIsReady(false);
        c.curtain.setIsReady(true);
        c.advanceTo(20s);
        QCOMPARE(c.topUpAt, std::optional<qint64>(2000));
        QCOMPARE(c.finishedAt, std::optional<qint64>(2000 + 740 + 320));
        QCOMPARE(c.finished, 1);
    }

    void patienceDuringATopUpFinishesOnce() {
        Curtain c;
        c.curtain.setWaitsForData(true);
        c.curtain.run(false);
        c.advanceTo(10900ms);
        c.curtain.setIsReady(true);  // top-up from 10.9 s; patience fires at 10.95 s
        c.advanceTo(10950ms);
        // The patience restarted the top-up from the level then shown: no jump.
        QVERIFY(c.curtain.level(10.95) < 1);
        c.advanceTo(30s);
        QCOMPARE(c.finished, 1);
        // The fade keeps its place 740 ms after the first top-up, at 11640 ms. Counting from the
        // restart at 10950 ms would give 11690.
        QCOMPARE(c.fadeAt, std::optional<qint64>(10900 + 740));
    }

    void liquid() {
        const QRectF rect(10, 20, 200, 50);
        QVERIFY(liquidSurface(rect, 0.001, 0, kLiquidAmplitude).isEmpty());
        QVERIFY(liquidFill(rect, 0, 0, kLiquidAmplitude).isEmpty());
        const QList<QPointF> half = liquidSurface(rect, 0.5, 1.3, kLiquidAmplitude);
        // 49 points make 48 equal steps if evenly spaced, with the ends exactly on the rectangle's
        // sides. The fill below adds the two bottom corners to close the shape, hence 51.
        QCOMPARE(half.size(), 49);
        QCOMPARE(half.first().x(), 10.0);
        QCOMPARE(half.last().x(), 210.0);
        // At half level the mean surface is 70 − 0.5 × 50 = 45, since y grows downward. The small
        // extra allowance absorbs rounding.
        for (const QPointF& p : half) QVERIFY(std::abs(p.y() - 45) <= kLiquidAmplitude + 1e-9);
        const QList<QPointF> body = liquidFill(rect, 0.5, 1.3, kLiquidAmplitude);
        QCOMPARE(body.size(), 51);
        QCOMPARE(body.first(), QPointF(10, 70));
        QCOMPARE(body.last(), QPointF(210, 70));
        // Full: a flat surface 5 points above the top, so the letters fill completely.
        for (const QPointF& p : liquidSurface(rect, 1, 2.0, kLiquidAmplitude)) QVERIFY(near(p.y(), 15));
        // Near the top the waves flatten over the last quarter.
        double spread = 0;
        for (const QPointF& p : liquidSurface(rect, 0.9, 0.7, kLiquidAmplitude))
            spread = std::max(spread, std::abs(p.y() - (70 - 45)));
        // At level 0.9 a tenth is left of the last quarter, so the waves keep 0.1 / 0.25 = 0.4 of
        // their height, at most 1.28 around the mean of 25.
        QVERIFY(spread <= 3.2 * 0.4 + 1e-9);
        QCOMPARE(meniscusOpacity(0), 0.0);
        QCOMPARE(meniscusOpacity(0.5), 1.0);
        QVERIFY(near(meniscusOpacity(0.91), 0.5));
        QCOMPARE(meniscusOpacity(1), 0.0);
        QVERIFY(near(liquidPhase(10), 24));
    }
};

QTEST_GUILESS_MAIN(TestSignInChrome)
}  // namespace tst_SignInChrome
#include "tst_SignInChrome.moc"
