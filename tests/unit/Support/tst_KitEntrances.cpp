/*
 * Pins the values behind the kit's entrance effects: the states a transition starts from and ends
 * in, the curve each half runs on, the delay of each row in a list, and the path of a sparkle
 * burst. Nothing is animated or timed here; the slots ask for a state, a delay or a position at a
 * given progress and compare it. The transition tables hold whole Transition and TransitionState
 * values, so those types have to stay copyable and comparable. Geometry has y growing downwards,
 * so a positive y offset is below the resting place.
 */
#include "Support/Kit/Entrances.h"

#include <QTest>

#include <cmath>

namespace tst_KitEntrances {
using namespace kit;

namespace {
// Callers choose the tolerance: 1e-12 where rounding noise is the sole difference, up to 0.1 where
// the expected number was itself rounded by hand.
bool near(double a, double b, double tolerance = 1e-3) { return std::abs(a - b) < tolerance; }

// Builds an expected state in one expression for the tables. The arguments are positional doubles,
// so their order matters: resting content is 0, 0, 0, 1, 0, 1, with scale and opacity at 1.
TransitionState state(double x, double y, double moveX, double scale, double blur, double opacity,
                      QPointF anchor = {0.5, 0.5}) {
    TransitionState s;
    s.x = x;
    s.y = y;
    s.moveX = moveX;
    s.scale = scale;
    s.blur = blur;
    s.opacity = opacity;
    s.anchor = anchor;
    return s;
}
}  // namespace

class TestKitEntrances : public QObject {
    Q_OBJECT

private slots:
    // Where inserted content starts and where removed content ends.
    void transitions_data() {
        QTest::addColumn<Transition>("transition");
        QTest::addColumn<TransitionState>("in");
        QTest::addColumn<TransitionState>("out");
        const QPointF top(0.5, 0);
        // Content enters from 8 below and leaves to 8 above, so old and new move the same way.
        QTest::newRow("sleeve up") << Transitions::sleeveVertical(1, 8) << state(0, 8, 0, 1, 0, 0)
                                   << state(0, -8, 0, 1, 0, 0);
        QTest::newRow("sleeve, direction 0 counts as up")
            << Transitions::sleeveVertical(0, 8) << state(0, 8, 0, 1, 0, 0) << state(0, -8, 0, 1, 0, 0);
        // The sign of the direction counts, not its size: -3 with a distance of 12 gives 12, not
        // 36.
        QTest::newRow("sleeve down") << Transitions::sleeveVertical(-3, 12) << state(0, -12, 0, 1, 0, 0)
                                     << state(0, 12, 0, 1, 0, 0);
        // Slides are expressed in moveX, with x left at 0. New content comes from +1 and old
        // content goes to -1; going back swaps the signs.
        QTest::newRow("slide forward") << Transitions::slideHorizontal(1) << state(0, 0, 1, 1, 0, 0)
                                       << state(0, 0, -1, 1, 0, 0);
        QTest::newRow("slide, direction 0 is forward")
            << Transitions::slideHorizontal(0) << state(0, 0, 1, 1, 0, 0) << state(0, 0, -1, 1, 0, 0);
        QTest::newRow("slide back") << Transitions::slideHorizontal(-1) << state(0, 0, -1, 1, 0, 0)
                                    << state(0, 0, 1, 1, 0, 0);
        // The halves are not mirror images: content arrives from scale 0.96 with a blur of 6, but
        // leaves at 0.97 without blur.
        QTest::newRow("grow from the top")
            << Transitions::v8Grow(top, false) << state(0, 0, 0, 0.96, 6, 0, top) << state(0, 0, 0, 0.97, 0, 0, top);
        // Reduce motion leaves just the fade, and the expected anchor is the default centre even
        // though top was passed in.
        QTest::newRow("grow, reduce motion")
            << Transitions::v8Grow(top, true) << state(0, 0, 0, 1, 0, 0) << state(0, 0, 0, 1, 0, 0);
        // The offset and the blur of 8 belong to the incoming half; the outgoing half fades in
        // place.
        QTest::newRow("swap from the bottom")
            << Transitions::v8Swap(false, Edge::Bottom, 10) << state(0, 10, 0, 1, 8, 0) << state(0, 0, 0, 1, 0, 0);
        // The edge picks the axis and sign: Leading gives x = -10, where Bottom gave y = +10.
        QTest::newRow("swap from the leading edge")
            << Transitions::v8Swap(false, Edge::Leading, 10) << state(-10, 0, 0, 1, 8, 0) << state(0, 0, 0, 1, 0, 0);
        QTest::newRow("swap, reduce motion")
            << Transitions::v8Swap(true, Edge::Bottom, 10) << state(0, 0, 0, 1, 0, 0) << state(0, 0, 0, 1, 0, 0);
        // Strips scale and blur from an existing transition but, unlike v8Grow with reduce motion,
        // keeps its anchor.
        QTest::newRow("fade only drops movement") << Transitions::fadeOnly(Transitions::v8Grow(top, false))
                                                  << state(0, 0, 0, 1, 0, 0, top) << state(0, 0, 0, 1, 0, 0, top);
    }
    void transitions() {
        QFETCH(Transition, transition);
        QFETCH(TransitionState, in);
        QFETCH(TransitionState, out);
        QCOMPARE(transition.insertion.active, in);
        QCOMPARE(transition.removal.active, out);
    }

    // Which animation each half runs on; none means the change's own.
    void transitionCurves() {
        const Transition grow = Transitions::v8Grow({0.5, 0}, false);
        // Dereferencing is valid because v8Grow sets a curve on both halves, with or without
        // reduce motion. The transitions checked further down leave some curves empty, so code
        // that handles any transition has to test first.
        QCOMPARE(*grow.insertion.curve, V8Motion::land());
        QCOMPARE(*grow.removal.curve, V8Motion::exit());
        const Transition calmGrow = Transitions::v8Grow({0.5, 0}, true);
        QCOMPARE(*calmGrow.insertion.curve, KitCurves::growFade());
        QCOMPARE(*calmGrow.removal.curve, KitCurves::growFade());
        QCOMPARE(KitCurves::growFade().durationMs(), 180);
        const Transition swap = Transitions::v8Swap(false, Edge::Top, 6);
        // The swap is split: the incoming half follows the change's own animation while the
        // outgoing half has the exit curve.
        QVERIFY(!swap.insertion.curve);
        QCOMPARE(*swap.removal.curve, V8Motion::exit());
        // With reduce motion the swap is a plain cross-fade, not tied to the exit curve.
        QVERIFY(!Transitions::v8Swap(true, Edge::Top, 6).removal.curve);
        QVERIFY(!Transitions::sleeveVertical(1, 8).insertion.curve);
        QVERIFY(!Transitions::slideHorizontal(1).removal.curve);
    }

    // Checks the state functions directly, with the same numbers as the grow row in the
    // transitions table, so a change to one has to be made in both places.
    void growStates() {
        const QPointF top(0.5, 0);
        QVERIFY(V8GrowStates::rest(top).opacity == 1 && V8GrowStates::rest(top).scale == 1);
        QCOMPARE(V8GrowStates::growInStart(top), state(0, 0, 0, 0.96, 6, 0, top));
        QCOMPARE(V8GrowStates::shrinkOutEnd(top), state(0, 0, 0, 0.97, 0, 0, top));
        // A default-constructed state has to mean no change at all, or content at rest would be
        // drawn altered.
        QVERIFY(TransitionState{}.isIdentity());
    }

    // The nine anchors are numbered row by row, three to a row: index = row × 3 + column. Trailing
    // is row 1, column 2, so 5.
    void standardAnchors_data() {
        QTest::addColumn<QPointF>("anchor");
        QTest::addColumn<int>("index");
        QTest::newRow("top leading") << QPointF(0, 0) << 0;
        QTest::newRow("top") << QPointF(0.5, 0) << 1;
        QTest::newRow("top trailing") << QPointF(1, 0) << 2;
        QTest::newRow("leading") << QPointF(0, 0.5) << 3;
        QTest::newRow("centre") << QPointF(0.5, 0.5) << 4;
        QTest::newRow("trailing") << QPointF(1, 0.5) << 5;
        QTest::newRow("bottom") << QPointF(0.5, 1) << 7;
        QTest::newRow("bottom trailing") << QPointF(1, 1) << 8;
        // An anchor off the grid snaps to the closest point: 0.45 is nearest to column 0.5 and 0.1
        // to row 0, which gives index 1.
        QTest::newRow("near the top") << QPointF(0.45, 0.1) << 1;
    }
    void standardAnchors() {
        QFETCH(QPointF, anchor);
        QTEST(nearestStandardAnchor(anchor), "index");
    }

    void staggerDelays_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("ms");
        QTest::newRow("first row at once") << 0 << 0;
        QTest::newRow("second") << 1 << 18;
        // Each row waits 18 ms longer than the one before, up to index 12: 12 × 18 = 216. The cap
        // keeps a long list from trickling in.
        QTest::newRow("13th") << 12 << 216;
        QTest::newRow("14th waits no longer") << 13 << 216;
        QTest::newRow("far down") << 400 << 216;
        // Clamped to 0, since a delay cannot be negative.
        QTest::newRow("negative index") << -2 << 0;
    }
    void staggerDelays() {
        QFETCH(int, index);
        QTEST(Entrances::staggerDelayMs(index), "ms");
    }

    void blurStaggerDelays_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<double>("beat");
        QTest::addColumn<int>("cap");
        QTest::addColumn<double>("seconds");
        // The index is capped before multiplying: min(10, 4) × 0.05 = 0.2 seconds.
        QTest::newRow("index 10, cap 4") << 10 << 0.05 << 4 << 0.2;
        QTest::newRow("below the cap") << 2 << 0.05 << 4 << 0.1;
        QTest::newRow("first") << 0 << 0.05 << 4 << 0.0;
        // 3 × -0.05 would be -0.15, and the negative cap below would give -1 × 0.05; both are
        // raised to 0.
        QTest::newRow("negative beat") << 3 << -0.05 << 4 << 0.0;
        QTest::newRow("negative cap") << 3 << 0.05 << -1 << 0.0;
    }
    void blurStaggerDelays() {
        QFETCH(int, index);
        QFETCH(double, beat);
        QFETCH(int, cap);
        QFETCH(double, seconds);
        // This delay is a double in seconds, while staggerDelayMs returns whole milliseconds.
        QVERIFY(near(Entrances::blurStaggerDelay(index, beat, cap), seconds, 1e-12));
    }

    void sparkles_data() {
        QTest::addColumn<int>("i");
        QTest::addColumn<double>("degrees");
        QTest::addColumn<double>("dist");
        QTest::addColumn<double>("size");
        QTest::addColumn<double>("delay");
        QTest::addColumn<int>("tint");
        const int white = int(Entrances::Sparkle::Tint::white), color = int(Entrances::Sparkle::Tint::color),
                  soft = int(Entrances::Sparkle::Tint::soft);
        // Sparkles sit near multiples of 45°, the even ones about 8.6° past and the odd ones about
        // 5.7° short, so the ring looks uneven. Distance and size alternate, and the delay repeats
        // every four: sparkle 6 waits (6 mod 4) × 0.05 = 0.10.
        QTest::newRow("0") << 0 << 8.6 << 22.0 << 3.0 << 0.0 << white;
        QTest::newRow("1") << 1 << 39.3 << 31.0 << 4.0 << 0.05 << color;
        QTest::newRow("2") << 2 << 98.6 << 22.0 << 3.0 << 0.10 << color;
        QTest::newRow("3") << 3 << 129.3 << 31.0 << 4.0 << 0.15 << soft;
        QTest::newRow("4") << 4 << 188.6 << 22.0 << 3.0 << 0.0 << white;
        QTest::newRow("5") << 5 << 219.3 << 31.0 << 4.0 << 0.05 << color;
        QTest::newRow("6") << 6 << 278.6 << 22.0 << 3.0 << 0.10 << soft;
        QTest::newRow("7") << 7 << 309.3 << 31.0 << 4.0 << 0.15 << color;
    }
    void sparkles() {
        QFETCH(int, i);
        QFETCH(double, degrees);
        QFETCH(double, delay);
        // The index is not checked, so the list must hold at least the eight sparkles of the
        // table.
        const auto& s = Entrances::sparkles()[size_t(i)];
        // Angles are stored in radians; the 0.05 allows for the table's degrees being rounded to
        // one decimal.
        QVERIFY2(near(s.angle * 180 / M_PI, degrees, 0.05), qPrintable(QString::number(s.angle * 180 / M_PI)));
        QTEST(s.dist, "dist");
        QTEST(s.size, "size");
        QVERIFY(near(s.delay, delay, 1e-12));
        // Cast to int because QTEST needs the column's exact type.
        QTEST(int(s.tint), "tint");
    }

    // A wide, low item of 300 × 28: the ring grows from 308 × 36 to about 345 × 68,
    // and sparkle 1 flies about 14.4 right and 23.5 down.
    void burstGeometry() {
        // The ring stretches by a different factor on each axis: about 1.12 across (308 to 345)
        // and 1.9 down (36 to 68.4).
        const QPointF end = Entrances::ringScale(1);
        QVERIFY(near(308 * end.x(), 345, 0.1));
        QVERIFY(near(36 * end.y(), 68.4, 0.01));
        QCOMPARE(Entrances::ringScale(0), QPointF(1, 1));
        const auto& s1 = Entrances::sparkles()[1];
        const QPointF from = Entrances::sparkleCenter(s1, {300, 28}, 0);
        const QPointF to = Entrances::sparkleCenter(s1, {300, 28}, 1);
        // Matches 31 × cos 39.3° × 0.6 ≈ 14.4 across and 31 × sin 39.3° × 1.2 ≈ 23.5 down, so the
        // flight is flattened sideways and stretched vertically.
        QVERIFY2(near(to.x() - from.x(), 14.4, 0.05), qPrintable(QString::number(to.x() - from.x())));
        QVERIFY2(near(to.y() - from.y(), 23.5, 0.05), qPrintable(QString::number(to.y() - from.y())));
        // At the start sparkles hug the outline: 6 in from the sides, on the top and bottom edges.
        const QPointF s0 = Entrances::sparkleCenter(Entrances::sparkles()[0], {300, 28}, 0);
        // Half the width less 6 is 144, and sparkle 0 has an angle of 0.15 radians, so x starts
        // near 292.4.
        QVERIFY(near(s0.x(), 150 + std::cos(0.15) * 144));
        const QPointF s2 = Entrances::sparkleCenter(Entrances::sparkles()[2], {300, 28}, 0);
        // Sparkle 2 points almost straight down: 14 + 14 × sin 98.6° ≈ 27.84, just short of the
        // bottom edge at 28.
        QVERIFY(s2.y() > 27.5 && s2.y() <= 28.01);
    }
};

QTEST_GUILESS_MAIN(TestKitEntrances)
}  // namespace tst_KitEntrances
#include "tst_KitEntrances.moc"
