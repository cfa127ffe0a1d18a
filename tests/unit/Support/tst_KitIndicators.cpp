/*
 * Checks the arithmetic behind the animated indicators and the click counter by handing them fixed
 * times, so no test waits on a real clock. A slot with a _data partner runs once for each row of
 * its table and reads the columns by name. The indicator calls take the time, the period and the
 * active flag as arguments, so their rows need no setup. ClickCounter differs: its answer depends
 * on the clicks before, so each row builds its own counter and feeds it times in order.
 */
#include "Support/Kit/ClickCounter.h"
#include "Support/Kit/Indicators.h"

#include <QTest>

#include <cmath>

namespace tst_KitIndicators {
using namespace kit;
using namespace std::chrono_literals;

namespace {
// The bound is strict, and a NaN on either side compares false, so it fails the check instead of
// slipping through.
bool near(double a, double b, double tolerance = 1e-3) { return std::abs(a - b) < tolerance; }
}  // namespace

class TestKitIndicators : public QObject {
    Q_OBJECT

private slots:
    void referenceDate() {
        // 2001-01-01T00:00:00Z is the start; the Unix epoch lies 978307200 s before it.
        QCOMPARE(Indicators::referenceSeconds(978307200000), 0.0);
        // Milliseconds go in and seconds come out: 978307201500 - 978307200000 = 1500 ms, which
        // must keep its fraction as 1.5.
        QCOMPARE(Indicators::referenceSeconds(978307201500), 1.5);
        QCOMPARE(Indicators::referenceSeconds(0), -978307200.0);
    }

    // At a whole number of periods, the dots stand at fixed points of the wave.
    void pulseDots_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<double>("w");
        QTest::newRow("dot 0") << 0 << 0.5;
        // Each dot trails the one before it by 0.18 of a cycle, and 2π * 0.18 = 0.36π. At a whole
        // period dot 1 is therefore at sin(-0.36π) ≈ -0.905, which makes w about 0.048.
        QTest::newRow("dot 1") << 1 << (std::sin(-0.36 * M_PI) + 1) / 2;
        QTest::newRow("dot 2") << 2 << (std::sin(-0.72 * M_PI) + 1) / 2;
    }
    void pulseDots() {
        QFETCH(int, index);
        QFETCH(double, w);
        for (double t : {0.0, 3.3, 7.7e8}) {
            const double period = 1.1;
            // Rounding to a whole number of periods puts the cycle at its start, so only the dot's
            // own lag shows. The 7.7e8 entry checks that a large time still leaves a double enough
            // precision for the phase.
            const double whole = std::round(t / period) * period;
            const auto look = Indicators::pulseDot(whole, period, index, true);
            QVERIFY2(near(look.scale, 0.62 + 0.38 * w), qPrintable(QString::number(look.scale)));
            QVERIFY2(near(look.opacity, 0.35 + 0.65 * w), qPrintable(QString::number(look.opacity)));
        }
    }

    void pulseDotsValues() {
        // The values the design lists.
        auto dot = [](int i) { return Indicators::pulseDot(2.4, 1.2, i, true); };
        QVERIFY(near(dot(0).scale, 0.81) && near(dot(0).opacity, 0.675));
        QVERIFY(near(dot(1).scale, 0.638) && near(dot(1).opacity, 0.381));
        // Undoes the scale formula to get w back: (sin(-0.72π) + 1) / 2 ≈ 0.1147.
        QVERIFY(near((dot(2).scale - 0.62) / 0.38, 0.1147));
        // Resting dots, whatever the time.
        for (double t : {0.0, 0.3, 12.9}) {
            const auto rest = Indicators::pulseDot(t, 1.2, 1, false);
            QCOMPARE(rest.scale, 0.8);
            QCOMPARE(rest.opacity, 0.4);
        }
        // A period that cannot divide holds the wave at the start of a cycle.
        QCOMPARE(Indicators::pulseDot(5, 0, 0, true).scale, dot(0).scale);
        QCOMPARE(Indicators::pulseDot(5, -1, 0, true).scale, dot(0).scale);
    }

    void pulseDotsInStep() {
        // Two indicators of one period look the same at the same time, and the wave
        // travels left to right: dot 1 reaches dot 0's look 0.18 of a cycle later.
        const double period = 1.0;
        QCOMPARE(Indicators::pulseDot(10.25, period, 0, true).scale,
                 Indicators::pulseDot(10.25, period, 0, true).scale);
        // At 10.25 dot 0 is a quarter into its cycle, at the top of the wave with scale 0.62 +
        // 0.38 = 1. Dot 1 gets there at 10.43.
        QVERIFY(near(Indicators::pulseDot(10.25, period, 0, true).scale,
                     Indicators::pulseDot(10.25 + 0.18, period, 1, true).scale, 1e-9));
    }

    void shuttle_data() {
        QTest::addColumn<double>("phase");
        QTest::addColumn<int>("direction");
        QTest::addColumn<bool>("active");
        QTest::addColumn<double>("shift");
        QTest::addColumn<double>("opacity");
        QTest::newRow("start of a pass, upper arrow") << 0.0 << 1 << true << -6.0 << 0.15;
        QTest::newRow("start of a pass, lower arrow") << 0.0 << -1 << true << 6.0 << 0.15;
        QTest::newRow("middle") << 0.5 << 1 << true << 0.0 << 1.0;
        // The shift runs evenly from -6 to 6 over a pass, so 0.75 gives 6 * (2 * 0.75 - 1) = 3.
        // The opacity is halfway between 1 in the middle and 0.15 at the end, 0.575.
        QTest::newRow("three quarters") << 0.75 << 1 << true << 3.0 << 0.575;
        QTest::newRow("idle") << 0.1 << 1 << false << 0.0 << 1.0;
    }
    void shuttle() {
        QFETCH(double, phase);
        QFETCH(int, direction);
        QFETCH(bool, active);
        QFETCH(double, shift);
        QFETCH(double, opacity);
        const auto a = Indicators::shuttleArrow(phase, 6, direction, active);
        QVERIFY2(near(a.shift, shift, 1e-9), qPrintable(QString::number(a.shift)));
        QVERIFY2(near(a.opacity, opacity, 1e-9), qPrintable(QString::number(a.opacity)));
    }

    void shuttlePhase() {
        QCOMPARE(Indicators::shuttlePhase(3.3, 1.2, false), 0.5);
        QVERIFY(near(Indicators::shuttlePhase(3.3, 1.2, true), 0.75));
        // Times before zero wrap upwards: -0.3 / 1.2 = -0.25 becomes 0.75, not a negative phase.
        QVERIFY(near(Indicators::shuttlePhase(-0.3, 1.2, true), 0.75));
        const double p = Indicators::shuttlePhase(7.7e8 + 0.6, 1.2, true);
        QVERIFY(p >= 0 && p < 1);
    }

    void breathing_data() {
        QTest::addColumn<double>("t");
        QTest::addColumn<bool>("running");
        QTest::addColumn<double>("scale");
        QTest::addColumn<double>("opacity");
        // Period 2, smallest scale 0.9, lowest opacity 0.6.
        QTest::newRow("start") << 4.0 << true << 1.0 << 1.0;
        QTest::newRow("middle") << 5.0 << true << 0.9 << 0.6;
        QTest::newRow("quarter") << 4.5 << true << 0.95 << 0.8;
        // At 5.0 a running breath is at its smallest, so this row shows that pausing returns to
        // full size and opacity instead of freezing the breath where it was.
        QTest::newRow("paused") << 5.0 << false << 1.0 << 1.0;
    }
    void breathing() {
        QFETCH(double, t);
        QFETCH(bool, running);
        QFETCH(double, scale);
        QFETCH(double, opacity);
        const auto look = Indicators::breath(t, 2.0, running, 0.9, 0.6);
        QVERIFY2(near(look.scale, scale, 1e-9), qPrintable(QString::number(look.scale)));
        QVERIFY2(near(look.opacity, opacity, 1e-9), qPrintable(QString::number(look.opacity)));
    }

    // Clicks at the given times (ms) with a 400 ms double-click interval.
    void clickCounter_data() {
        QTest::addColumn<QList<int>>("times");
        QTest::addColumn<QString>("clicks");
        QTest::newRow("one click") << QList<int>{1000} << QStringLiteral("S");
        QTest::newRow("double click") << QList<int>{1000, 1200} << QStringLiteral("SD");
        // A double click uses up both of its clicks, so the third starts afresh although it comes
        // only 150 ms after the second.
        QTest::newRow("three quick clicks") << QList<int>{1000, 1150, 1300} << QStringLiteral("SDS");
        QTest::newRow("four quick clicks") << QList<int>{1000, 1100, 1200, 1300} << QStringLiteral("SDSD");
        QTest::newRow("apart") << QList<int>{1000, 1500} << QStringLiteral("SS");
        QTest::newRow("exactly the interval apart") << QList<int>{1000, 1400} << QStringLiteral("SS");
        QTest::newRow("just inside") << QList<int>{1000, 1399} << QStringLiteral("SD");
        // A counter that took time zero to mean "no click yet" would answer SS here.
        QTest::newRow("first click at time zero") << QList<int>{0, 100} << QStringLiteral("SD");
    }
    void clickCounter() {
        QFETCH(QList<int>, times);
        QString seen;
        ClickCounter counter;
        for (int t : times)
            seen += counter.click(std::chrono::milliseconds(t), 400ms) == ClickCounter::Click::single ? u'S' : u'D';
        QTEST(seen, "clicks");
    }
};

QTEST_GUILESS_MAIN(TestKitIndicators)
}  // namespace tst_KitIndicators
#include "tst_KitIndicators.moc"
