// The first-run kit's rules: the palette's hex reader and pairs, the entrance,
// the pointer, the screen transition, the backdrop sweep and the step indicator.
#include "Support/Kit/Tokens.h"
#include "Views/Onboarding/Kit/OnboardingMotion.h"
#include "Views/Onboarding/Kit/OnboardingPalette.h"

#include <QTest>

#include <cmath>

namespace tst_OnboardingKit {
using namespace ob;

namespace {
// Sums of decimal fractions are rarely exact in a double, so delays are compared within an
// absolute tolerance. The bound is strict, and a NaN never passes.
bool near(double a, double b, double tolerance = 1e-6) { return std::abs(a - b) < tolerance; }
}  // namespace

// The tests call the kit's functions with plain values and build no views, so each expected number
// can be worked out by hand from its row.
class TestOnboardingKit : public QObject {
    Q_OBJECT

private slots:
    // The rows pin two readings. Exactly eight characters after the sign are red, green, blue,
    // alpha; with another length the low 24 bits are the colour and alpha is 255.
    void hex_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("expected");
        // Alpha comes last, unlike Qt's own "#AARRGGBB" text: 0D is 13.
        QTest::newRow("eight digits with alpha") << "#0F11150D" << QColor(15, 17, 21, 13);
        QTest::newRow("without the number sign") << "0F11150D" << QColor(15, 17, 21, 13);
        QTest::newRow("spaces and tabs around") << " \t#F2F4F7  " << QColor(0xF2, 0xF4, 0xF7);
        // Only spaces and tabs are trimmed, so the line break makes nine characters and the alpha
        // form is not used. The number 0x0F11150D then keeps its low six digits, 11150D.
        QTest::newRow("a trailing line break counts as a character") << "#0F11150D\n" << QColor(0x11, 0x15, 0x0D, 255);
        QTest::newRow("more than eight digits keep the last six") << "#123456789A" << QColor(0x56, 0x78, 0x9A);
        QTest::newRow("empty is opaque black") << "" << QColor(0, 0, 0, 255);
        QTest::newRow("six letters that are not digits") << "#GHIJKL" << QColor(0, 0, 0, 255);
        // No digit is read, so the value is 0 as in the row above, but eight characters select the
        // alpha form and alpha becomes 0 too.
        QTest::newRow("eight letters that are not digits") << "#GHIJKLMN" << QColor(0, 0, 0, 0);
        QTest::newRow("two digits") << "12" << QColor(0, 0, 18);
        // FFF is read as the number 0x000FFF, giving 0, 15, 255, and not as the web shorthand for
        // white.
        QTest::newRow("three digits are not expanded") << "FFF" << QColor(0, 15, 255);
        QTest::newRow("seven digits") << "1234567" << QColor(0x23, 0x45, 0x67);
        // Reading stops at the first character that is not a digit, leaving 0x12, while the length
        // still counts all six characters.
        QTest::newRow("digits after a stray letter are ignored") << "#12Z456" << QColor(0, 0, 0x12);
        // One sign is removed and the second stops the reading at once, so the value is 0; seven
        // characters keep it opaque.
        QTest::newRow("a second number sign stays") << "##123456" << QColor(0, 0, 0);
        QTest::newRow("lower case") << "#0f1115" << QColor(15, 17, 21);
    }
    void hex() {
        QFETCH(QString, text);
        QFETCH(QColor, expected);
        const QColor c = ob::hex(text);
        // Comparing the packed value checks the four 8-bit channels. It would be equal for a
        // colour held in another model too, so the spec is checked apart.
        QCOMPARE(c.rgba(), expected.rgba());
        QCOMPARE(c.spec(), QColor::Rgb);
    }

    // Aliases are the design tokens' very pairs; the translucent pairs read their own hex texts.
    void palette() {
        // Addresses are compared, not colours: an alias that returned a copy with equal values
        // would fail here.
        QCOMPARE(&OB::ink(), &kit::V8::ink());
        QCOMPARE(&OB::gold(), &OB::accent());
        QCOMPARE(&OB::card(), &kit::V8::raised());
        QCOMPARE(&OB::connected(), &kit::V8::sage().bar);
        QCOMPARE(OB::edge().light, QColor(0x0F, 0x11, 0x15, 13));
        QCOMPARE(OB::edge().dark, QColor(255, 255, 255, 20));
        QCOMPARE(OB::floor().light, QColor(0xF2, 0xF4, 0xF7));
        QCOMPARE(OB::floor().dark, QColor(0x10, 0x12, 0x16));
        QCOMPARE(OB::primaryKeyInk().dark, QColor(0x0F, 0x11, 0x15, 179));
        // Adding or removing a pair in the palette has to update this count.
        QCOMPARE(OB::all().size(), 30);
        // Reading a colour twice gives the same value (built once).
        QCOMPARE(&OB::floor(), &OB::floor());
    }

    void lineHeight() {
        // The first value is the height less the size, 18 - 15 = 3, and the second is half of it.
        // A solid line, 36 on 36, leaves both at 0.
        QCOMPARE(ob::lineHeight(18, 15), (LineHeight{3, 1.5}));
        QCOMPARE(ob::lineHeight(36, 36), (LineHeight{0, 0}));
    }

    void fixedLine_data() {
        QTest::addColumn<double>("lineHeight");
        QTest::addColumn<double>("size");
        QTest::addColumn<double>("line");
        // The normal line rounds up to a whole pixel before the spacing is added.
        QTest::newRow("12.5 set 15.25 apart") << 15.25 << 12.5 << 17.75;
        // The spacing is 14.4 - 12 = 2.4 on a normal line of 15, which makes 17.4. The spacing
        // itself is not rounded.
        QTest::newRow("12 set 14.4 apart") << 14.4 << 12.0 << 17.4;
        QTest::newRow("15 set 18 apart") << 18.0 << 15.0 << 21.0;
        // Height and size are equal, so no spacing is added and 44 is the normal line alone.
        QTest::newRow("solid") << 36.0 << 36.0 << 44.0;
    }
    void fixedLine() {
        QFETCH(double, lineHeight);
        QFETCH(double, size);
        QFETCH(double, line);
        QCOMPARE(ob::fixedLine(lineHeight, size), line);
    }

    // Delays are in seconds and grow evenly: 0.12 plus 0.065 for each place, so order 4 gives 0.12
    // + 0.26 = 0.38.
    void entrance_data() {
        QTest::addColumn<int>("order");
        QTest::addColumn<double>("delay");
        QTest::newRow("0") << 0 << 0.12;
        QTest::newRow("1") << 1 << 0.185;
        QTest::newRow("4") << 4 << 0.38;
        QTest::newRow("5") << 5 << 0.445;
    }
    void entrance() {
        QFETCH(int, order);
        QFETCH(double, delay);
        QVERIFY(near(enterDelay(order), delay));
    }

    void enterStates() {
        QCOMPARE(enterHidden(14, false), (EnterState{0, 14, 8, 0.985}));
        // A rise of 0 still fades, blurs and scales.
        QCOMPARE(enterHidden(0, false), (EnterState{0, 0, 8, 0.985}));
        // Reduce motion: only the fade.
        QCOMPARE(enterHidden(14, true), (EnterState{0, 0, 0, 1}));
        // The same curve object is expected, so the reduced entrance cannot drift from the shared
        // fade.
        QCOMPARE(&enterCurve(true), &Motion::enterFade());
        QCOMPARE(Motion::settle().durationMs(), 720);
        QCOMPARE(Motion::enterFade().durationMs(), 250);
    }

    // Each axis maps to -1 at the near edge, 0 at the centre and 1 at the far edge: 100 of 400
    // gives 2 * 0.25 - 1 = -0.5.
    void pointer_data() {
        QTest::addColumn<QPointF>("at");
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<QPointF>("expected");
        QTest::newRow("centre") << QPointF(200, 100) << QSizeF(400, 200) << QPointF(0, 0);
        QTest::newRow("top left") << QPointF(0, 0) << QSizeF(400, 200) << QPointF(-1, -1);
        QTest::newRow("bottom right") << QPointF(400, 200) << QSizeF(400, 200) << QPointF(1, 1);
        // Unclamped, this point would be -1.25 across and 1.6 down; each axis is limited on its
        // own.
        QTest::newRow("outside is clamped") << QPointF(-50, 260) << QSizeF(400, 200) << QPointF(-1, 1);
        QTest::newRow("a quarter across") << QPointF(100, 150) << QSizeF(400, 200) << QPointF(-0.5, 0.5);
    }
    void pointer() {
        QFETCH(QPointF, at);
        QFETCH(QSizeF, size);
        QFETCH(QPointF, expected);
        QCOMPARE(pointerPosition(at, size), std::optional(expected));
    }
    // A zero width or height leaves nothing to divide by, so there is no position at all, which
    // callers must tell apart from the centre.
    void pointerWithoutSize() {
        QCOMPARE(pointerPosition({10, 10}, {0, 200}), std::nullopt);
        QCOMPARE(pointerPosition({10, 10}, {400, 0}), std::nullopt);
    }

    // The sign of the first argument is the direction. Going forward, the new screen comes in from
    // 20 on the right while the old one leaves to 24 on the left; going back mirrors both.
    void stepTransition() {
        const kit::Transition forward = onboardingStep(1, false);
        QCOMPARE(forward.insertion.active.x, 20.0);
        QCOMPARE(forward.insertion.active.opacity, 0.0);
        QCOMPARE(forward.insertion.active.blur, 0.0);
        // The insertion names no curve of its own, whereas the removal has one of 200 ms, so only
        // the removal's pointer may be followed without a check.
        QVERIFY(!forward.insertion.curve);
        QCOMPARE(forward.removal.active.x, -24.0);
        QCOMPARE(forward.removal.active.blur, 8.0);
        QCOMPARE(forward.removal.active.opacity, 0.0);
        QCOMPARE(forward.removal.curve->durationMs(), 200);
        const kit::Transition back = onboardingStep(-1, false);
        QCOMPARE(back.insertion.active.x, -20.0);
        QCOMPARE(back.removal.active.x, 24.0);
        // Reduce motion: a plain fade both ways.
        const kit::Transition still = onboardingStep(1, true);
        QCOMPARE(still.insertion.active.x, 0.0);
        QCOMPARE(still.removal.active.blur, 0.0);
        QCOMPARE(still.removal.active.opacity, 0.0);
    }

    // The sweep is 6 plus 11 for each step, with progress held to 0 through 6: the last step gives
    // 6 + 66 = 72, and 9 gives the same.
    void backdrop_data() {
        QTest::addColumn<int>("progress");
        QTest::addColumn<double>("sweep");
        QTest::newRow("below the first step") << -3 << 6.0;
        QTest::newRow("first") << 0 << 6.0;
        QTest::newRow("second") << 1 << 17.0;
        QTest::newRow("last") << 6 << 72.0;
        QTest::newRow("past the last") << 9 << 72.0;
    }
    void backdrop() {
        QFETCH(int, progress);
        QFETCH(double, sweep);
        QCOMPARE(backdropSweep(progress), sweep);
    }

    void stepper_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<QList<double>>("widths");
        QTest::addColumn<QList<bool>>("done");
        QTest::addColumn<QString>("label");
        QTest::newRow("first") << 0 << QList<double>{18, 6, 6} << QList<bool>{true, false, false}
                               << "Step 1 of 3: Sign in";
        QTest::newRow("last") << 2 << QList<double>{6, 6, 18} << QList<bool>{true, true, true} << "Step 3 of 3: Tools";
        // Past the end no capsule is the wide current one and all are done. The title stays on the
        // last entry, but the number is not clamped, hence 6 of 3.
        QTest::newRow("past the end") << 5 << QList<double>{6, 6, 6} << QList<bool>{true, true, true}
                                      << "Step 6 of 3: Tools";
    }
    void stepper() {
        QFETCH(int, index);
        QFETCH(QList<double>, widths);
        QFETCH(QList<bool>, done);
        QFETCH(QString, label);
        const QStringList titles{"Sign in", "Calendars", "Tools"};
        for (int i = 0; i < 3; ++i) {
            // Only the capsule at the index is 18 wide. Done includes the current one, so at index
            // 0 the first capsule is both wide and done.
            QCOMPARE(stepperCapsuleWidth(i, index), widths[i]);
            QCOMPARE(stepperCapsuleDone(i, index), done[i]);
        }
        QCOMPARE(stepperLabel(titles, index), label);
    }
};

QTEST_GUILESS_MAIN(TestOnboardingKit)
}  // namespace tst_OnboardingKit
#include "tst_OnboardingKit.moc"
