import QtQuick
import QtTest
import Plenwick.Kit

TestCase {
    name: "Tokens"

    Rectangle { id: swatch; color: V8.ink }
    Text { id: caption; font: Theme.F.caption; text: "10.5" }

    function cleanup() { KitTest.setAppearance("light") }

    // A bound colour follows the appearance on the same item: nothing is rebuilt.
    function test_appearanceSwitchRecolours() {
        KitTest.setAppearance("light")
        const item = swatch
        compare(swatch.color, Qt.color("#0F1115"))
        verify(!Theme.dark)
        KitTest.setAppearance("dark")
        verify(Theme.dark)
        compare(swatch.color, Qt.color("#ECEEF2"))
        verify(item === swatch)
        compare(V8.sand.bar, Qt.color("#F5BE4F"))
        compare(GK.negative, Qt.color("#FF6369"))
        KitTest.setAppearance("light")
        compare(swatch.color, Qt.color("#0F1115"))
        compare(GK.negative, Qt.color("#E5484D"))
    }

    function test_aliasesAndPlainColours() {
        KitTest.setAppearance("dark")
        compare(Theme.accentLine, V8.accent)
        compare(GK.goldText, V8.accent)
        compare(Theme.ok, V8.sage.bar)
        compare(V8.logo, Qt.color("#0F1B2D"))
        KitTest.setAppearance("light")
        compare(V8.logo, Qt.color("#0F1B2D"))
        compare(V8.hues.length, 4)
        compare(V8.hues[3].bar, V8.plum.bar)
    }

    function test_fonts() {
        compare(caption.font.family, "Geist")
        fuzzyCompare(Fonts.pixelSize(Theme.F.caption), 10.5, 1e-9)
        compare(Theme.F.sectionLabel.weight, Font.DemiBold)
        compare(Fonts.ui(12, Font.Normal, Fonts.Monospaced).family, "Geist Mono")
        compare(Fonts.serif(26).family, "Newsreader")
        fuzzyCompare(Fonts.pixelSize(Fonts.card(12, 1.25)), 15, 1e-9)
    }

    function test_motionCurves() {
        fuzzyCompare(Motion.snappy.spring, 10.443, 0.002)
        fuzzyCompare(Motion.snappy.damping, 0.5702, 0.0002)
        compare(Motion.snappy.mass, 1)
        compare(Motion.press.duration, 80)
        compare(V8.motion.exit.duration, 160)
        compare(V8.motion.exit.bezierCurve, [0.4, 0, 1, 1, 1, 1])
        fuzzyCompare(V8.motion.glide.damping, 0.3804, 0.0002)
        fuzzyCompare(GK.press.spring, 13.181, 0.002)
        verify(Motion.epsilonScale < 0.01)
    }

    function test_palettes() {
        compare(Palettes.derived("#039BE5", false).ink, Qt.color("#FFFFFF"))
        compare(Palettes.derived("#F6BF26", true).ink, Qt.color("#1F1F1F"))
        compare(Palettes.blue(true).solid, Qt.color("#1F52C4"))
        compare(Palettes.googleCurrent("#9FC6E7"), "#4285F4")
        compare(Palettes.avatarColor(""), Qt.color("#0D9488"))
        compare(Palettes.avatarColor("Ada"), Palettes.avatarColor("ada"))
    }

    function test_swap() {
        const s = V8.swap(false, 2, 10)
        compare(s.y, 10)
        compare(s.blur, 8)
        verify(V8.swap(true, 2, 10).fadeOnly)
    }
}
