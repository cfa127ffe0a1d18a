/*
 * Checks the motion curves against the physics they stand for, and the small rules that decide
 * when motion plays. The spring tests compare the closed-form overshoot, a continuous simulation
 * and a simulation of Qt's stepping, and require them to agree within set tolerances. A second
 * route draws each spring as a Bezier spline and holds it against springStep over the curve's run.
 * Both take their rows from namedCurves(), so a spring added to that table is covered without a
 * new row. The remaining tables cover ambient loops, software rendering, reduced motion and swap
 * transitions.
 */
#include "Support/Kit/Motion.h"

#include <QEasingCurve>
#include <QTest>

#include <algorithm>
#include <cmath>

namespace tst_KitMotion {
using namespace kit;

class TestKitMotion : public QObject {
    Q_OBJECT

    // One row per named spring.
    static void springRows() {
        // This helper stays outside the slots section, so Qt Test does not run it as a test of its
        // own. Timing curves are passed over, as there is no spring in them to simulate.
        QTest::addColumn<QString>("name");
        for (const NamedCurve& c : namedCurves())
            if (c.curve->isSpring()) QTest::newRow(c.name) << QString::fromLatin1(c.name);
    }
    // Rows carry only the name, so each test looks its curve up again. The first entry with the
    // name wins, and a caller must check for null before using the result.
    static const MotionCurve* named(const QString& name) {
        for (const NamedCurve& c : namedCurves())
            if (name == QLatin1String(c.name)) return c.curve;
        return nullptr;
    }

private slots:
    // Every named spring: Qt's stepping with the fitted parameters overshoots as the
    // continuous spring does, where the naive conversion does not.
    void springsMatchTheContinuousSpring_data() { springRows(); }
    void springsMatchTheContinuousSpring() {
        QFETCH(QString, name);
        const MotionCurve* curve = named(name);
        QVERIFY(curve);

        // The continuous run is checked against the formula first, so that it can then serve as
        // the yardstick for Qt's stepping.
        const SpringRun continuous = simulateContinuousSpring(curve->response(), curve->dampingFraction());
        const SpringRun qt = simulateSpringAnimation(curve->parameters(), 0.0, 1.0, SpringEpsilon::scale);
        QVERIFY2(qAbs(continuous.overshoot - analyticOvershoot(curve->dampingFraction())) < 0.002,
                 qPrintable(QStringLiteral("continuous %1").arg(continuous.overshoot)));
        QVERIFY2(qAbs(qt.overshoot - continuous.overshoot) < 0.005,
                 qPrintable(QStringLiteral("Qt %1 vs continuous %2").arg(qt.overshoot).arg(continuous.overshoot)));
        QVERIFY(qt.stopped);
        // It settles about when the continuous spring does (a bouncy one may cross the
        // threshold half a swing apart).
        const double zeta = curve->dampingFraction();
        // One swing of a damped spring lasts response / sqrt(1 - zeta * zeta). With response 0.18
        // and zeta 0.7, half of that is 0.09 / 0.714 ≈ 0.126 s. At zeta 1 the root is zero and
        // there is no swing, so that case is kept out of the division.
        const double halfSwing = zeta < 1 ? 0.5 * curve->response() / std::sqrt(1 - zeta * zeta) : 0.0;
        QVERIFY2(qAbs(qt.settledAt - continuous.settledAt) < std::max({0.1, 0.25 * continuous.settledAt, halfSwing}),
                 qPrintable(QStringLiteral("Qt %1 s vs %2 s").arg(qt.settledAt).arg(continuous.settledAt)));
        QVERIFY(curve->damping() > 0 && curve->damping() < 1);
        QCOMPARE(curve->mass(), 1.0);
    }

    // Every named spring drawn as a spline for a NumberAnimation (an item view's
    // transitions) moves as the spring does over its run, overshoot included.
    void springsAsSplines_data() { springRows(); }
    void springsAsSplines() {
        QFETCH(QString, name);
        const MotionCurve* curve = named(name);
        QVERIFY(curve);
        const QVariantList points = curve->bezierCurve();
        // Six numbers make one cubic segment: two control points and an end point, each x before
        // y. The start is implied, being (0, 0) or the end of the segment before.
        QCOMPARE(points.size() % 6, 0);
        QVERIFY(!points.isEmpty());
        // The last end point must be (1, 1), read here as y and then x; otherwise the animation
        // would not finish on its target.
        QCOMPARE(points.last().toDouble(), 1.0);
        QCOMPARE(points.at(points.size() - 2).toDouble(), 1.0);
        // As the animation reads it.
        QEasingCurve easing(QEasingCurve::BezierSpline);
        for (qsizetype i = 0; i + 5 < points.size(); i += 6)
            easing.addCubicBezierSegment({points.at(i).toDouble(), points.at(i + 1).toDouble()},
                                         {points.at(i + 2).toDouble(), points.at(i + 3).toDouble()},
                                         {points.at(i + 4).toDouble(), points.at(i + 5).toDouble()});
        const double seconds = curve->durationMs() / 1000.0;
        double worst = 0, peak = 0;
        // The loop includes 200 so that the end of the run is sampled. A spring without bounce
        // then still peaks at 1, and its overshoot comes out as 0 and not as a negative number.
        for (int k = 0; k <= 200; ++k) {
            const double progress = k / 200.0;
            const double drawn = easing.valueForProgress(progress);
            // Progress is a share of the run, so it is turned into seconds for the spring: 0.5 of
            // a 400 ms curve is compared with the spring at 0.2 s.
            const double spring = springStep(curve->response(), curve->dampingFraction(), progress * seconds).value;
            worst = std::max(worst, std::abs(drawn - spring));
            peak = std::max(peak, drawn);
        }
        // Within a pixel of a 40-point move all the way.
        QVERIFY2(worst < 0.025, qPrintable(QStringLiteral("off by %1").arg(worst)));
        QVERIFY2(std::abs((peak - 1.0) - analyticOvershoot(curve->dampingFraction())) < 0.01,
                 qPrintable(QStringLiteral("overshoot %1").arg(peak - 1.0)));
        QCOMPARE(easing.valueForProgress(0.0), 0.0);
        QCOMPARE(easing.valueForProgress(1.0), 1.0);
    }

    // The values the design note lists for a few springs.
    void fittedParameters_data() {
        QTest::addColumn<double>("response");
        QTest::addColumn<double>("zeta");
        QTest::addColumn<double>("spring");
        QTest::addColumn<double>("damping");
        QTest::newRow("snappy") << 0.20 << 0.84 << 10.443 << 0.5702;
        QTest::newRow("follow") << 0.14 << 0.80 << 18.367 << 0.6830;
        // At zeta 1 the spring no longer swings and sqrt(1 - zeta * zeta) is zero, so the fit has
        // to give finite parameters for this boundary as well.
        QTest::newRow("glide (critical)") << 0.42 << 1.00 << 2.832 << 0.3804;
        QTest::newRow("GK.press") << 0.18 << 0.70 << 13.181 << 0.5425;
    }
    void fittedParameters() {
        QFETCH(double, response);
        QFETCH(double, zeta);
        QFETCH(double, spring);
        QFETCH(double, damping);
        const SpringParameters p = fitSpringAnimation(response, zeta);
        // The tolerances follow the digits listed: three decimals for the spring, four for the
        // damping.
        QVERIFY2(qAbs(p.spring - spring) < 0.002, qPrintable(QString::number(p.spring)));
        QVERIFY2(qAbs(p.damping - damping) < 0.0002, qPrintable(QString::number(p.damping)));
    }

    void naiveConversionIsWrong() {
        // GK.press would not overshoot at all, and Motion.follow's damping would pass Qt's cap of 1.
        const SpringRun naivePress =
            simulateSpringAnimation(naiveSpringAnimation(0.18, 0.7), 0.0, 1.0, SpringEpsilon::scale);
        // A damping fraction of 0.7 should overshoot by about 0.046, so a result under 0.01 shows
        // that the naive parameters lose the bounce.
        QVERIFY(naivePress.overshoot < 0.01);
        QVERIFY(analyticOvershoot(0.7) > 0.04);
        QVERIFY(naiveSpringAnimation(0.14, 0.8).damping > 1.0);
        QVERIFY(fitSpringAnimation(0.14, 0.8).damping < 1.0);
    }

    void namedOvershoots_data() {
        QTest::addColumn<double>("zeta");
        QTest::addColumn<double>("overshoot");
        // The expected values follow exp(-π * zeta / sqrt(1 - zeta * zeta)). For 0.45 the exponent
        // is about -1.583, which gives 0.205.
        QTest::newRow("bubble 0.45") << 1.0 - 0.55 << 0.205;
        QTest::newRow("popIn 0.58") << 1.0 - 0.42 << 0.107;
        // The formula gives about 0.0002 here, which the tolerance of 0.001 lets pass as no
        // overshoot.
        QTest::newRow("slide 0.94") << 0.94 << 0.0;
        QTest::newRow("glide 1.0") << 1.0 << 0.0;
        QTest::newRow("land 0.78") << 0.78 << 0.020;
    }
    void namedOvershoots() {
        QFETCH(double, zeta);
        QFETCH(double, overshoot);
        QVERIFY2(qAbs(analyticOvershoot(zeta) - overshoot) < 0.001,
                 qPrintable(QString::number(analyticOvershoot(zeta))));
    }

    // Qt's default stop threshold (0.01) ends a press-scale spring far short; the kit's
    // scale epsilon does not.
    void scaleEpsilon() {
        const SpringParameters p = GKMotion::press().parameters();
        // The whole move is only 0.04 long, so a threshold of 0.01 is a quarter of it, and the
        // spring may stop while it is still well off its target.
        const SpringRun coarse = simulateSpringAnimation(p, 0.96, 1.0, 0.01);
        const SpringRun fine = simulateSpringAnimation(p, 0.96, 1.0, SpringEpsilon::scale);
        // finalGap is a share of the move, not a scale value: 0.04 here stands for 0.04 * 0.04 =
        // 0.0016 of scale. The slide below multiplies it by 300 to get pixels for the same reason.
        QVERIFY2(coarse.finalGap > 0.04, qPrintable(QString::number(coarse.finalGap)));
        QVERIFY2(fine.finalGap < 0.01, qPrintable(QString::number(fine.finalGap)));
        QVERIFY(fine.settledAt > coarse.settledAt);
        // Pixels: a 300-pixel slide stops within a quarter pixel.
        const SpringRun slide = simulateSpringAnimation(Motion::slide().parameters(), 0, 300, SpringEpsilon::pixels);
        QVERIFY(slide.stopped && slide.finalGap * 300 < 0.25);
    }

    void constants() {
        // Built once: the same object on every read.
        QCOMPARE(&Motion::snappy(), &Motion::snappy());
        QCOMPARE(Motion::popIn().dampingFraction(), 1.0 - 0.42);
        QCOMPARE(Motion::bubble().dampingFraction(), 0.44999999999999996);
        QCOMPARE(Motion::follow().kind(), MotionCurve::Kind::InteractiveSpring);
        QCOMPARE(Motion::follow().blendDuration(), 0.25);
        QCOMPARE(Motion::press().durationMs(), 80);
        // A timing curve uses the same six-number layout as the spring splines, as a single
        // segment ending at (1, 1).
        QCOMPARE(Motion::press().bezierCurve(), (QVariantList{0.0, 0.0, 0.58, 1.0, 1.0, 1.0}));
        QCOMPARE(Motion::reveal().durationMs(), 550);
        QCOMPARE(Motion::reveal().bezierCurve(), (QVariantList{0.16, 1.0, 0.3, 1.0, 1.0, 1.0}));
        QCOMPARE(V8Motion::reveal().durationMs(), 700);
        QCOMPARE(V8Motion::exit().bezierCurve(), (QVariantList{0.4, 0.0, 1.0, 1.0, 1.0, 1.0}));
        QCOMPARE(V8Motion::exit().durationMs(), 160);
        QCOMPARE(V8Motion::hover().durationMs(), 140);
        QCOMPARE(GKMotion::hover().durationMs(), 120);
        QVERIFY(Motion::hover().bezierCurve() != V8Motion::hover().bezierCurve() ||
                Motion::hover().durationMs() != V8Motion::hover().durationMs());
        // Motion and V8Motion share some names but not the values behind them, so one cannot stand
        // in for the other.
        QVERIFY(Motion::panel().parameters().spring != V8Motion::panel().parameters().spring);
        // Adding a curve to the table or taking one out means changing this count too.
        QCOMPARE(namedCurves().size(), 32);
        // Timing curves carry no spring parameters.
        QCOMPARE(Motion::fade().spring(), 0.0);
        QVERIFY(V8Motion::glide().durationMs() > 300);
    }

    // Ambient loops play their bounded runs and then hold their end.
    void ambient_data() {
        QTest::addColumn<double>("elapsed");
        QTest::addColumn<double>("period");
        QTest::addColumn<int>("plays");
        QTest::addColumn<double>("shown");
        QTest::addColumn<bool>("done");
        QTest::newRow("start") << 0.0 << 2.0 << 3 << 0.0 << false;
        QTest::newRow("first play") << 1.5 << 2.0 << 3 << 1.5 << false;
        QTest::newRow("last play") << 5.9 << 2.0 << 3 << 5.9 << false;
        // The run is 3 plays of 2 s, and it is done at exactly 6.0, not just after. Later times
        // keep showing 6.0, the end of the last play.
        QTest::newRow("end") << 6.0 << 2.0 << 3 << 6.0 << true;
        QTest::newRow("long after") << 3600.0 << 2.0 << 3 << 6.0 << true;
        QTest::newRow("negative") << -1.0 << 2.0 << 3 << 0.0 << false;
        // With no period or no plays the run is 0 s long, so it is done at once and shows its
        // start.
        QTest::newRow("no period") << 5.0 << 0.0 << 3 << 0.0 << true;
        QTest::newRow("no plays") << 5.0 << 2.0 << 0 << 0.0 << true;
        // Every ordering comparison with NaN is false, so it can pass through a plain clamp. It
        // must show 0 here and count as not done.
        QTest::newRow("not a number") << qQNaN() << 2.0 << 3 << 0.0 << false;
    }
    void ambient() {
        QFETCH(double, elapsed);
        QFETCH(double, period);
        QFETCH(int, plays);
        QFETCH(double, shown);
        QFETCH(bool, done);
        QCOMPARE(ambientElapsed(elapsed, period, plays), shown);
        QCOMPARE(ambientDone(elapsed, period, plays), done);
    }

    // With no plays at all, a loop would be done before it started, hence the lower bound.
    void ambientPlaysAreFew() { QVERIFY(kAmbientPlays >= 1 && kAmbientPlays <= 3); }

    void softwareScenes_data() {
        QTest::addColumn<bool>("softwareBackend");
        QTest::addColumn<QString>("renderer");
        QTest::addColumn<bool>("software");
        QTest::newRow("software backend") << true << QString() << true;
        // An empty renderer name is not taken as software, so motion is not cut back merely
        // because the name is unknown.
        QTest::newRow("unknown renderer") << false << QString() << false;
        QTest::newRow("llvmpipe") << false << QStringLiteral("llvmpipe (LLVM 15.0.6, 256 bits)") << true;
        QTest::newRow("softpipe") << false << QStringLiteral("softpipe") << true;
        QTest::newRow("swrast") << false << QStringLiteral("Mesa DRI swrast") << true;
        QTest::newRow("upper case") << false << QStringLiteral("LLVMPIPE") << true;
        QTest::newRow("a GPU") << false << QStringLiteral("Mesa Intel(R) UHD Graphics 620 (KBL GT2)") << false;
        // This driver text mentions LLVM although it names a GPU, so a search for "LLVM" alone
        // would misjudge it. The match has to be on the longer "llvmpipe".
        QTest::newRow("another GPU") << false << QStringLiteral("AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6)")
                                     << false;
    }
    void softwareScenes() {
        QFETCH(bool, softwareBackend);
        QFETCH(QString, renderer);
        QFETCH(bool, software);
        QCOMPARE(softwareScene(softwareBackend, renderer), software);
    }

    void stillTicks_data() {
        QTest::addColumn<bool>("reduce");
        QTest::addColumn<bool>("software");
        QTest::addColumn<bool>("still");
        QTest::newRow("GPU, motion") << false << false << false;
        QTest::newRow("GPU, reduced") << true << false << true;
        QTest::newRow("software, motion") << false << true << true;
        QTest::newRow("software, reduced") << true << true << true;
    }
    void stillTicks() {
        QFETCH(bool, reduce);
        QFETCH(bool, software);
        QFETCH(bool, still);
        // The kit:: is needed: inside the class the plain name finds this slot, which takes no
        // arguments and hides the free function.
        QCOMPARE(kit::stillTicks(reduce, software), still);
    }

    // Arrivals land in their first frame only where frames are drawn in
    // software; reduced motion keeps its short fade.
    void arrivalsAtOnce_data() {
        QTest::addColumn<bool>("reduce");
        QTest::addColumn<bool>("software");
        QTest::addColumn<bool>("atOnce");
        QTest::newRow("GPU, motion") << false << false << false;
        // This is the row that sets the rule apart from stillTicks: reduced motion alone stills
        // the ticks but does not make arrivals land at once.
        QTest::newRow("GPU, reduced") << true << false << false;
        QTest::newRow("software, motion") << false << true << true;
        QTest::newRow("software, reduced") << true << true << true;
    }
    void arrivalsAtOnce() {
        QFETCH(bool, reduce);
        QFETCH(bool, software);
        QFETCH(bool, atOnce);
        QCOMPARE(kit::arrivalsAtOnce(reduce, software), atOnce);
    }

    // A rotating hint shows each line once, back to the first, then rests.
    void ambientSwaps_data() {
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("swaps");
        QTest::newRow("none") << 0 << 0;
        QTest::newRow("one line") << 1 << 0;
        // Two swaps: from the first line to the second, then back. A single line has nothing to
        // swap with, so it gives 0 and not 1.
        QTest::newRow("two lines") << 2 << 2;
        QTest::newRow("eight lines") << 8 << 8;
        QTest::newRow("negative") << -3 << 0;
    }
    void ambientSwaps() {
        QFETCH(int, lines);
        QFETCH(int, swaps);
        QCOMPARE(kit::ambientSwaps(lines), swaps);
    }

    void swap_data() {
        QTest::addColumn<int>("edge");
        QTest::addColumn<QPointF>("offset");
        // y grows downwards, so content coming from the bottom starts 10 below its place. The 10
        // is the distance handed to v8Swap, and the edge decides only its axis and sign.
        QTest::newRow("bottom") << int(Edge::Bottom) << QPointF(0, 10);
        QTest::newRow("top") << int(Edge::Top) << QPointF(0, -10);
        QTest::newRow("leading") << int(Edge::Leading) << QPointF(-10, 0);
        QTest::newRow("trailing") << int(Edge::Trailing) << QPointF(10, 0);
    }
    void swap() {
        QFETCH(int, edge);
        QFETCH(QPointF, offset);
        const SwapTransition t = v8Swap(false, Edge(edge), 10);
        QVERIFY(!t.fadeOnly);
        QCOMPARE(t.enterOffset, offset);
        QCOMPARE(t.enterBlur, 8.0);
        QCOMPARE(t.enterOpacity, 0.0);
        QVERIFY(t.removalUsesExitCurve);
        // Reduced motion overrides both edge and distance: the same arguments now give no offset,
        // no blur and no exit curve.
        const SwapTransition reduced = v8Swap(true, Edge(edge), 10);
        QVERIFY(reduced.fadeOnly);
        QCOMPARE(reduced.enterOffset, QPointF());
        QCOMPARE(reduced.enterBlur, 0.0);
        QVERIFY(!reduced.removalUsesExitCurve);
    }
};

QTEST_APPLESS_MAIN(TestKitMotion)
}  // namespace tst_KitMotion
#include "tst_KitMotion.moc"
