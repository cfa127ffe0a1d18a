/*
 * Pins the numbers and colours that the kit's buttons, rounded hit test and elevation shadows are
 * built from, without drawing a widget. The slots pass plain flags to functions such as look,
 * metrics and shadows and compare the returned values. Qt Test calls a slot ending in _data first
 * to fill a table, then runs the slot of the same name once per row. The two halves are tied by
 * column name and type, so a renamed or retyped column has to change in both. No slot leaves state
 * behind for another, so each can be run alone.
 */
#include "Support/Kit/Controls.h"
#include "Support/Kit/Elevation.h"
#include "Support/Kit/Tokens.h"

#include <QTest>

namespace tst_KitControls {
using namespace kit;

namespace {
// Takes the colour by value, so the caller's copy keeps its alpha and a constant such as Qt::white
// converts on the way in.
QColor at(QColor c, double opacity) {
    c.setAlphaF(float(opacity));
    return c;
}
// The tolerance is absolute, so it also works when the expected value is 0, where QCOMPARE's
// relative comparison of doubles would reject a tiny rounding error.
bool near(double a, double b) { return qAbs(a - b) < 1e-6; }
}  // namespace

class TestKitControls : public QObject {
    Q_OBJECT

private slots:
    // Sizes travel through the table as int and are cast back to the enum in plMetrics.
    void plMetrics_data() {
        QTest::addColumn<int>("size");
        QTest::addColumn<double>("height");
        QTest::addColumn<double>("padding");
        QTest::addColumn<double>("radius");
        QTest::addColumn<double>("font");
        QTest::addColumn<double>("iconFont");
        QTest::addColumn<double>("ring");
        // The ring follows the corner, not the height: sm and md share corner 6 and so ring 8,
        // while lg has 8 and 10.
        QTest::newRow("sm") << int(PLButton::Size::sm) << 24.0 << 9.0 << 6.0 << 11.5 << 11.5 << 8.0;
        QTest::newRow("md") << int(PLButton::Size::md) << 28.0 << 11.0 << 6.0 << 12.0 << 13.0 << 8.0;
        QTest::newRow("lg") << int(PLButton::Size::lg) << 32.0 << 14.0 << 8.0 << 13.0 << 14.5 << 10.0;
    }
    void plMetrics() {
        QFETCH(int, size);
        const auto m = PLButton::metrics(PLButton::Size(size));
        // QTEST looks up the current row's value by column name, so these columns need no QFETCH.
        // The field must have exactly the column's type, here double.
        QTEST(m.height, "height");
        QTEST(m.horizontalPadding, "padding");
        QTEST(m.cornerRadius, "radius");
        QTEST(m.fontSize, "font");
        QTEST(m.iconFontSize, "iconFont");
        QTEST(m.focusRingRadius, "ring");
        // The ring's radius is always 2 more than the control's.
        QCOMPARE(m.focusRingRadius, m.cornerRadius + 2);
    }

    // The tint the chrome lays over the fill, by variant, state and appearance.
    void plTint_data() {
        QTest::addColumn<int>("variant");
        QTest::addColumn<bool>("hovered");
        QTest::addColumn<bool>("pressed");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QColor>("tint");
        // Transparent black. The comparison covers red, green and blue as well as alpha, so a
        // fully transparent tint of another colour would fail.
        const QColor clear(0, 0, 0, 0);
        const int primary = int(PLButton::Variant::primary), ghost = int(PLButton::Variant::ghost);
        QTest::newRow("rest") << ghost << false << false << true << false << clear;
        QTest::newRow("hover") << ghost << true << false << true << false << Theme::hoverTint().light;
        // Both pointer flags are set, which is what proves the precedence; with pressed alone the
        // row would pass even if hover won.
        QTest::newRow("press wins over hover") << ghost << true << true << true << false << Theme::pressTint().light;
        // Hovered and pressed are both set here too, so the clear tint can come from enabled being
        // false and nothing else.
        QTest::newRow("disabled shows none") << ghost << true << true << false << false << clear;
        // The primary variant has its own tints, and their direction flips with the appearance:
        // white over the fill in light, black in dark. The other variants take theirs from Theme.
        QTest::newRow("primary light hover: white 0.12")
            << primary << true << false << true << false << at(Qt::white, 0.12);
        QTest::newRow("primary light press: white 0.20")
            << primary << false << true << true << false << at(Qt::white, 0.20);
        QTest::newRow("primary dark hover: black 0.10")
            << primary << true << false << true << true << at(Qt::black, 0.10);
        QTest::newRow("primary dark press: black 0.18")
            << primary << true << true << true << true << at(Qt::black, 0.18);
        QTest::newRow("accent press") << int(PLButton::Variant::accent) << false << true << true << true
                                      << Theme::onAccentPress().dark;
    }
    void plTint() {
        QFETCH(int, variant);
        QFETCH(bool, hovered);
        QFETCH(bool, pressed);
        QFETCH(bool, enabled);
        QFETCH(bool, dark);
        QFETCH(QColor, tint);
        // The state's flags are ordered hovered, pressed, focused, enabled. Focus is fixed to
        // false, and the final false leaves reduce motion off. All of them are bools, so swapped
        // arguments would still compile.
        const auto look = PLButton::look(PLButton::Variant(variant), {hovered, pressed, false, enabled}, dark, false);
        // Compares packed 8-bit channels, which drops the finer alpha bits that QColor's own
        // equality would take into account.
        QCOMPARE(look.tint.rgba(), tint.rgba());
    }

    // Separates the effects that a disabled button loses from those that reduce motion removes.
    void plDisabledAndMotion_data() {
        QTest::addColumn<bool>("pressed");
        QTest::addColumn<bool>("focused");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("reduceMotion");
        QTest::addColumn<double>("scale");
        QTest::addColumn<bool>("ring");
        QTest::addColumn<double>("opacity");
        QTest::newRow("pressed") << true << false << true << false << 0.97 << false << 1.0;
        QTest::newRow("pressed, reduce motion: no scale") << true << false << true << true << 1.0 << false << 1.0;
        QTest::newRow("focused") << false << true << true << false << 1.0 << true << 1.0;
        // Pressed and focused are both true, so scale 1.0 and the missing ring show that being
        // disabled overrides them. The 0.45 opacity is the one visible change left.
        QTest::newRow("disabled: no scale, ring, faded") << true << true << false << false << 1.0 << false << 0.45;
    }
    void plDisabledAndMotion() {
        QFETCH(bool, pressed);
        QFETCH(bool, focused);
        QFETCH(bool, enabled);
        QFETCH(bool, reduceMotion);
        // Secondary stands in for the variants without a tint of their own, so the press tint
        // checked below is Theme's.
        const auto look =
            PLButton::look(PLButton::Variant::secondary, {false, pressed, focused, enabled}, false, reduceMotion);
        QTEST(look.scale, "scale");
        QTEST(look.focusRing, "ring");
        QTEST(look.opacity, "opacity");
        // Reduce motion keeps the press tint.
        if (pressed && enabled) QCOMPARE(look.tint, Theme::pressTint().light);
    }

    void plOutlineAndIcon() {
        using V = PLButton::Variant;
        // The outline's border is stronger only while hovered and enabled.
        auto border = [](bool hovered, bool enabled) {
            // Dereferences the optional border directly, so the outline variant has to supply one
            // in each of the three states asked for below.
            return PLButton::look(V::outline, {hovered, false, false, enabled}, false, false).border->alphaF();
        };
        // Rounding to whole percent absorbs the small error left by storing alpha in 16 bits and
        // reading it back as float.
        QCOMPARE(qRound(border(false, true) * 100), 35);
        QCOMPARE(qRound(border(true, true) * 100), 55);
        QCOMPARE(qRound(border(true, false) * 100), 35);
        // An absent border is an empty optional, not a transparent colour, so a caller has to test
        // it before use.
        QVERIFY(!PLButton::look(V::secondary, {}, false, false).border);
        // The icon label darkens under the pointer, unless disabled.
        QCOMPARE(PLButton::look(V::icon, {false, false, false, true}, false, false).foreground, Theme::ink3().light);
        QCOMPARE(PLButton::look(V::icon, {true, false, false, true}, false, false).foreground, Theme::ink2().light);
        // Hovered but disabled gives the same ink as at rest; a look that checked hover alone
        // would return ink2 here.
        QCOMPARE(PLButton::look(V::icon, {true, false, false, false}, false, false).foreground, Theme::ink3().light);
        // Primary and accent labels are semibold, the rest medium.
        QVERIFY(PLButton::look(V::primary, {}, false, false).semibold);
        QVERIFY(PLButton::look(V::accent, {}, false, false).semibold);
        QVERIFY(!PLButton::look(V::ghost, {}, false, false).semibold);
        // The one dark look in this slot: the primary label takes the panel colour of the same
        // appearance.
        QCOMPARE(PLButton::look(V::primary, {}, true, false).foreground, Theme::panel().dark);
    }

    void v8Button_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("hovered");
        QTest::addColumn<QColor>("fill");
        QTest::addColumn<QColor>("foreground");
        QTest::addColumn<bool>("border");
        const QColor clear(0, 0, 0, 0);
        // Hovering a filled button keeps its colour and lowers the alpha, to 0.86 for primary and
        // 0.88 for accent, so the expected fills are derived from the palette instead of written
        // out.
        QColor button = V8::button().light;
        QColor hoveredButton = button;
        hoveredButton.setAlphaF(0.86f);
        QColor hoveredAccent = V8::accent().light;
        hoveredAccent.setAlphaF(0.88f);
        QTest::newRow("primary") << int(V8Button::Kind::primary) << false << button << V8::onButton().light << false;
        QTest::newRow("primary hovered") << int(V8Button::Kind::primary) << true << hoveredButton
                                         << V8::onButton().light << false;
        // Of the kinds in this table, secondary is the one with a border, and it keeps it when
        // hovered while the fill changes.
        QTest::newRow("secondary") << int(V8Button::Kind::secondary) << false << V8::raised().light << V8::ink().light
                                   << true;
        QTest::newRow("secondary hovered")
            << int(V8Button::Kind::secondary) << true << V8::hover().light << V8::ink().light << true;
        // Quiet has no fill at rest. Hovering changes two things at once, the fill and the label,
        // which goes from ink2 to ink.
        QTest::newRow("quiet") << int(V8Button::Kind::quiet) << false << clear << V8::ink2().light << false;
        QTest::newRow("quiet hovered") << int(V8Button::Kind::quiet) << true << V8::hover().light << V8::ink().light
                                       << false;
        QTest::newRow("accent hovered") << int(V8Button::Kind::accent) << true << hoveredAccent << V8::onAccent().light
                                        << false;
    }
    void v8Button() {
        QFETCH(int, kind);
        QFETCH(bool, hovered);
        QFETCH(QColor, fill);
        // The rows hold light palette values, which go with the false passed last.
        const auto look = V8Button::look(V8Button::Kind(kind), hovered, false);
        QCOMPARE(look.fill.rgba(), fill.rgba());
        QTEST(look.foreground, "foreground");
        // Turns the optional into the bool that the column holds; the border's colour is not
        // compared.
        QTEST(look.border.has_value(), "border");
    }

    // Small takes the height from 30 to 26 and the font from 13 to 12. Quiet keeps a padding of 6
    // at both sizes, so padding depends on the kind as well as on small.
    void v8ButtonMetrics_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("small");
        QTest::addColumn<double>("height");
        QTest::addColumn<double>("padding");
        QTest::addColumn<double>("font");
        QTest::newRow("quiet small") << int(V8Button::Kind::quiet) << true << 26.0 << 6.0 << 12.0;
        QTest::newRow("quiet") << int(V8Button::Kind::quiet) << false << 30.0 << 6.0 << 13.0;
        QTest::newRow("primary") << int(V8Button::Kind::primary) << false << 30.0 << 12.0 << 13.0;
        QTest::newRow("secondary small") << int(V8Button::Kind::secondary) << true << 26.0 << 10.0 << 12.0;
    }
    void v8ButtonMetrics() {
        QFETCH(int, kind);
        QFETCH(bool, small);
        const auto m = V8Button::metrics(V8Button::Kind(kind), small);
        QTEST(m.height, "height");
        QTEST(m.horizontalPadding, "padding");
        QTEST(m.fontSize, "font");
        // Kept out of the table because the radius is 7 for each row, whatever the kind or size.
        QCOMPARE(m.cornerRadius, 7.0);
    }

    // Passing true selects the smaller set. Unlike V8Button, the corner shrinks along with the
    // height, from 8 to 7.
    void keyButton() {
        QCOMPARE(V8KeyButton::metrics(false).height, 30.0);
        QCOMPARE(V8KeyButton::metrics(false).cornerRadius, 8.0);
        QCOMPARE(V8KeyButton::metrics(true).height, 28.0);
        QCOMPARE(V8KeyButton::metrics(true).cornerRadius, 7.0);
        QCOMPARE(V8KeyButton::metrics(true).fontSize, 12.0);
        // A disabled button keeps its full fill under the pointer.
        QCOMPARE(V8KeyButton::fill(true, false, false), V8::button().light);
        // The flags are hovered, then enabled. Enabled, the pointer thins the fill to 0.86, the
        // same alpha as a hovered primary V8Button.
        QCOMPARE(qRound(V8KeyButton::fill(true, true, false).alphaF() * 100), 86);
    }

    void roundedContainment_data() {
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<bool>("inside");
        // A 100 × 40 rectangle with corners of 10.
        QTest::newRow("centre") << QPointF(50, 20) << true;
        // The corner's circle is centred on (10, 10), so this point is √(9² + 9²) ≈ 12.7 away,
        // beyond the radius of 10.
        QTest::newRow("corner outside the rounding") << QPointF(1, 1) << false;
        // √(6² + 6²) ≈ 8.5 from the same centre, so within the radius.
        QTest::newRow("corner inside the rounding") << QPointF(4, 4) << true;
        // x = 0 lies exactly on the side, and the boundary counts as inside.
        QTest::newRow("edge middle") << QPointF(0, 20) << true;
        // Mirrors the first corner: 9 and 9 away from the centre (90, 30), which catches a test
        // that rounds one corner alone.
        QTest::newRow("bottom right corner") << QPointF(99, 39) << false;
        QTest::newRow("outside") << QPointF(-1, 20) << false;
    }
    void roundedContainment() {
        QFETCH(QPointF, point);
        QTEST(roundedRectContains({100, 40}, 10, point), "inside");
    }

    void roundedContainmentEdges() {
        // A radius past half the side is a capsule; an empty shape holds nothing.
        QVERIFY(roundedRectContains({40, 20}, 100, {20, 10}));
        // The radius is limited to 10, half the shorter side, so the centre is (10, 10) and this
        // point is again about 12.7 away.
        QVERIFY(!roundedRectContains({40, 20}, 100, {1, 1}));
        // The origin would pass as a boundary point, so an empty size has to be refused before the
        // edges are considered.
        QVERIFY(!roundedRectContains({0, 0}, 4, {0, 0}));
    }

    // Raw levels 0 to 4 are valid. Because 0 is a real level, a value out of range must give an
    // empty result and not e0.
    void elevationLevels() {
        QVERIFY(Elevations::fromRaw(0) == Elevation::e0);
        QVERIFY(Elevations::fromRaw(4) == Elevation::e4);
        QVERIFY(!Elevations::fromRaw(5));
        QVERIFY(!Elevations::fromRaw(-1));
        QVERIFY(Elevation::e1 < Elevation::e3);
        QCOMPARE(Elevations::shade(), QColor(11, 26, 20));
    }

    void elevationShadows_data() {
        QTest::addColumn<int>("level");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<double>("tightOpacity");
        QTest::addColumn<double>("tightRadius");
        QTest::addColumn<double>("tightOffset");
        QTest::addColumn<double>("ambientOpacity");
        QTest::addColumn<double>("ambientRadius");
        QTest::addColumn<double>("ambientOffset");
        QTest::newRow("e1 light") << 1 << false << 0.05 << 1.0 << 0.5 << 0.07 << 6.0 << 2.0;
        QTest::newRow("e2 light") << 2 << false << 0.05 << 1.5 << 1.0 << 0.06 << 14.0 << 4.0;
        // Dark rows follow from the light ones: tight opacity 0.05 × 0.75 = 0.0375, ambient
        // opacity 0.07 × 1.05 = 0.0735, ambient radius 6 × 0.85 = 5.1. The tight radius and both
        // offsets stay the same.
        QTest::newRow("e1 dark") << 1 << true << 0.0375 << 1.0 << 0.5 << 0.0735 << 5.1 << 2.0;
        QTest::newRow("e2 dark") << 2 << true << 0.0375 << 1.5 << 1.0 << 0.063 << 11.9 << 4.0;
        QTest::newRow("e3 dark") << 3 << true << 0.0525 << 2.0 << 1.0 << 0.1365 << 22.1 << 10.0;
        QTest::newRow("e4 dark") << 4 << true << 0.0675 << 3.0 << 2.0 << 0.21 << 32.3 << 18.0;
        QTest::newRow("e0 casts nothing") << 0 << true << 0.0 << 0.0 << 0.0 << 0.0 << 0.0 << 0.0;
    }
    void elevationShadows() {
        QFETCH(int, level);
        QFETCH(bool, dark);
        // Opacities and radii are fetched because they are compared with a tolerance; the offsets
        // go straight through QTEST.
        QFETCH(double, tightOpacity);
        QFETCH(double, tightRadius);
        QFETCH(double, ambientOpacity);
        QFETCH(double, ambientRadius);
        // The cast skips the range check of fromRaw, so the table's levels must stay within 0 to
        // 4.
        const auto s = Elevations::shadows(Elevation(level), dark);
        // Colours keep 16 bits of alpha.
        QVERIFY2(qAbs(s.tight.color.alphaF() - tightOpacity) < 1e-4,
                 qPrintable(QString::number(s.tight.color.alphaF())));
        // One step of 16-bit alpha is about 0.000015, well inside the 0.0001 allowed. On failure
        // the message shows the alpha actually found.
        QVERIFY2(qAbs(s.ambient.color.alphaF() - ambientOpacity) < 1e-4,
                 qPrintable(QString::number(s.ambient.color.alphaF())));
        QVERIFY(near(s.tight.radius, tightRadius));
        QVERIFY(near(s.ambient.radius, ambientRadius));
        QTEST(s.tight.offsetY, "tightOffset");
        QTEST(s.ambient.offsetY, "ambientOffset");
        // Light shadows are tinted with the shade colour and dark ones are pure black. rgb()
        // leaves the alpha out, so this checks the hue apart from the opacity.
        const QColor base = dark ? QColor(Qt::black) : Elevations::shade();
        QCOMPARE(s.ambient.color.rgb(), base.rgb());
    }
};

// A core application is enough, since the slots handle plain values and open no window.
QTEST_GUILESS_MAIN(TestKitControls)
}  // namespace tst_KitControls
#include "tst_KitControls.moc"
