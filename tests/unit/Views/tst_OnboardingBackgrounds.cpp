// The first-run backgrounds: the halftone field's smoothing and the CPU
// reference of its fragment function, and the baked ribbon.
#include "Views/Onboarding/Rings/Halftone.h"
#include "Views/Onboarding/Rings/RibbonBake.h"

#include <QTest>

#include <cmath>

namespace tst_OnboardingBackgrounds {
using namespace ob;

namespace {
bool near(double a, double b, double tolerance = 1e-4) { return std::abs(a - b) < tolerance; }
}  // namespace

class TestOnboardingBackgrounds : public QObject {
    Q_OBJECT

private slots:
    void uniforms() {
        const HalftoneUniforms light = halftoneUniforms({2800, 1760}, 1.5f, 2, 1, false, 2.0);
        QCOMPARE(light.pitch, 24.0f);
        QCOMPARE(light.strength, 0.42f);
        QCOMPARE(light.ink[0], 0x9A / 255.0f);
        QCOMPARE(light.accent[2], 0x63 / 255.0f);
        const HalftoneUniforms dark = halftoneUniforms({1400, 880}, 0, 0, 0, true, std::nullopt);
        QCOMPARE(dark.scale, 2.0f);  // no window yet
        QCOMPARE(dark.strength, 0.6f);
        QCOMPARE(dark.accent[0], 0x93 / 255.0f);
        // The block's order.
        const auto packed = light.packed();
        QCOMPARE(packed[0], 2800.0f);
        QCOMPARE(packed[2], 1.5f);
        QCOMPARE(packed[3], 24.0f);
        QCOMPARE(packed[12], 2.0f);
        QCOMPARE(packed[14], 2.0f);
        QCOMPARE(packed[15], 1.0f);
    }

    void motion() {
        HalftoneMotion m;
        m.setTargets(3, 1);
        m.frame(100.0, false);
        // The first frame shows the targets exactly.
        QCOMPARE(m.progress(), 3.0f);
        QCOMPARE(m.layout(), 1.0f);
        QCOMPARE(m.clock(), 0.0f);

        m.setTargets(4, 0);
        m.frame(100.016, false);
        QVERIFY(near(m.progress(), 3 + 3.2 * 0.016));
        QVERIFY(near(m.layout(), 1 - 3.2 * 0.016));
        QVERIFY(near(m.clock(), 0.016));
        // A stall counts as one 0.05 s step.
        m.frame(105.0, false);
        QVERIFY(near(m.clock(), 0.066));
        // Still: at the targets at once, the clock stopped.
        m.setTargets(6, 1);
        m.frame(106.0, true);
        QCOMPARE(m.progress(), 6.0f);
        QCOMPARE(m.layout(), 1.0f);
        QVERIFY(near(m.clock(), 0.066));
        // Moving again, the first step is 0.
        m.frame(200.0, false);
        QVERIFY(near(m.clock(), 0.066));
        m.frame(200.01, false);
        QVERIFY(near(m.clock(), 0.076));
    }

    void glideTakesAboutASecond() {
        HalftoneMotion m;
        m.setTargets(0, 0);
        m.frame(0, false);
        m.setTargets(0, 1);
        double t = 0;
        while (m.layout() < 0.95f && t < 5) m.frame(t += 1.0 / 60, false);
        QVERIFY2(t > 0.8 && t < 1.1, qPrintable(QString::number(t)));
    }

    // The grid at a backing scale of 2: 24-pixel cells, pin-pricks of 0.9
    // pixels away from the crest, crest dots of 0.33 of a cell.
    void dotSizes() {
        const HalftoneUniforms u = halftoneUniforms({2800, 1760}, 0, 0, 0, false, 2.0);
        // Near the top, well above the crest.
        QVERIFY(near(halftoneDotRadius(u, {1404, 60}), 0.9, 0.01));
        // Over a few moments of the wave (split layout, where the right side is
        // loudest), the crest's dots grow to a third of a cell, never more.
        float largest = 0;
        QPointF at;
        HalftoneUniforms atU = u;
        for (float t : {0.0f, 1.7f, 3.1f, 5.3f, 8.9f}) {
            HalftoneUniforms moving = u;
            moving.time = t;
            moving.layout = 1;
            for (int y = 12; y < 1760; y += 24)
                for (int x = 12; x < 2800; x += 24)
                    if (const float r = halftoneDotRadius(moving, QPointF(x, y)); r > largest) {
                        largest = r;
                        at = QPointF(x, y);
                        atU = moving;
                    }
        }
        QVERIFY2(largest > 7.9f && largest <= 0.33f * 24 + 1e-4f, qPrintable(QString::number(largest)));
        // The centre of that dot: fully covered, in the accent at full strength.
        const auto px = halftoneFragment(atU, at + QPointF(0.5, 0.5));
        QVERIFY(near(px[3], 0.42, 1e-3));
        QVERIFY(near(px[0], u.accent[0] * 0.42, 1e-3));
        QVERIFY(near(px[2], u.accent[2] * 0.42, 1e-3));
    }

    void quietAtTheBottomAndBetweenDots() {
        const HalftoneUniforms u = halftoneUniforms({1400, 880}, 3.0f, 1, 0, true, 1.0);
        // The bottom 8 %: the dots shrink to nothing.
        for (int x = 0; x < 1400; x += 37) QVERIFY(halftoneFragment(u, {x + 0.5, 870.5})[3] < 0.01f);
        // Between pin-pricks: fully transparent.
        const auto gap = halftoneFragment(u, {700.5, 20.5});
        QCOMPARE(gap, (std::array<float, 4>{0, 0, 0, 0}));
        // Output is premultiplied: no channel exceeds the alpha.
        for (int y = 6; y < 880; y += 53)
            for (int x = 6; x < 1400; x += 41) {
                const auto p = halftoneFragment(u, QPointF(x + 0.5, y + 0.5));
                QVERIFY(p[0] <= p[3] + 1e-6f && p[1] <= p[3] + 1e-6f && p[2] <= p[3] + 1e-6f);
            }
    }

    void bakedRibbon() {
        const auto baked = Rings::bakeRibbon(800, 400, 1, Rings::Palette::light(), Rings::Params{});
        QVERIFY(baked);
        QCOMPARE(baked->image.size(), QSize(800, 400));
        QCOMPARE(baked->scale, 1.0);
        const QImage& img = baked->image;
        // The ring crosses the centre column about 0.16 image heights above the bottom.
        int painted = 0;
        for (int y = 300; y < 370; ++y)
            for (int x = 350; x < 450; ++x) painted += qAlpha(img.pixel(x, y)) == 255;
        QVERIFY2(painted > 200, qPrintable(QString::number(painted)));
        for (int y = 0; y < 400; ++y) {
            for (int x = 0; x < 800; x += 3) {
                const QRgb p = img.pixel(x, y);
                const int a = qAlpha(p);
                // Every pixel is either opaque or empty.
                QVERIFY(a == 0 || a == 255);
                // The bottom 9 % is empty.
                if (y >= 364) QCOMPARE(a, 0);
                // So is everything far from the ring.
                const double v = (400 - 1 - y + 0.5) / 400.0;
                const double cx = 2.0 * ((x + 0.5) / 800 - 0.5);
                const double r = std::hypot(cx, v + 0.95);
                if (std::abs(r - 10.0 / 9.0) > 0.04) QCOMPARE(a, 0);
                const double theta = std::atan2(v + 0.95, cx) * 180 / M_PI;
                if (theta > 124 + 1.5 || theta < 56 - 1.5) QCOMPARE(a, 0);
            }
        }
        // The same input bakes the same picture.
        QCOMPARE(Rings::bakeRibbon(800, 400, 1, Rings::Palette::light(), Rings::Params{})->image, img);
    }

    void ribbonColours() {
        const auto baked = Rings::bakeRibbon(600, 300, 2, Rings::Palette::dark(), Rings::Params{});
        QVERIFY(baked);
        QCOMPARE(baked->image.size(), QSize(1200, 600));
        QCOMPARE(baked->scale, 2.0);
        // Painted pixels lie between the floor colour and the ribbon's colours.
        for (int y = 0; y < 600; y += 2)
            for (int x = 0; x < 1200; x += 2) {
                const QRgb p = baked->image.pixel(x, y);
                if (qAlpha(p) == 0) continue;
                QVERIFY(qRed(p) >= 16 && qRed(p) <= 147);
                QVERIFY(qBlue(p) >= 22 && qBlue(p) <= 224);
            }
    }

    void bakeRefusesWhatItCannotMake() {
        QVERIFY(!Rings::bakeRibbon(qInf(), 300, 1, Rings::Palette::light(), {}));
        QVERIFY(!Rings::bakeRibbon(100000, 100000, 2, Rings::Palette::light(), {}));
        // Tiny sizes still make a one-pixel image.
        QCOMPARE(Rings::bakeRibbon(0.2, 0.2, 1, Rings::Palette::light(), {})->image.size(), QSize(1, 1));
    }

    void sweep() {
        QCOMPARE(Rings::sweepRotation(6, false), 0.0);
        QVERIFY(near(Rings::sweepRotation(72, false), -5.28));
        QVERIFY(near(Rings::sweepRotation(17, false) - Rings::sweepRotation(28, false), 0.88));
        QCOMPARE(Rings::sweepRotation(72, true), 0.0);
    }
};

QTEST_GUILESS_MAIN(TestOnboardingBackgrounds)
}  // namespace tst_OnboardingBackgrounds
#include "tst_OnboardingBackgrounds.moc"
