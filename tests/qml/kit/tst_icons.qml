import QtQuick
import QtTest
import Plenwick.Kit

Item {
    id: root
    width: 300
    height: 200

TestCase {
    id: testCase
    name: "Icons"
    width: 200
    height: 200
    when: windowShown

    Component { id: iconComponent; LucideIcon { name: "search"; size: 16 } }
    Component { id: markComponent; BrandMark { size: 40 } }
    Component { id: vendorComponent; VendorMark { asset: "brand-slack"; size: 20 } }
    Component { id: glyphComponent; Rectangle { property real size; width: size; height: size; objectName: "glyph" } }

    function test_iconFillsItsSquare() {
        const icon = createTemporaryObject(iconComponent, root, { color: "red", size: 24 })
        compare(icon.width, 24)
        compare(icon.height, 24)
        const image = icon.children[0]
        tryCompare(image, "status", Image.Ready)
        const grab = grabImage(icon)
        let red = 0
        for (let y = 0; y < 24; ++y)
            for (let x = 0; x < 24; ++x)
                if (grab.pixel(x, y).r > 0.8 && grab.pixel(x, y).g < 0.2) ++red
        verify(red > 20, "red pixels: " + red)
    }

    function test_unknownAndUnsafeNamesDrawNothing_data() {
        return [{ tag: "unknown", name: "no-such-icon" }, { tag: "climbing", name: "../../etc/passwd" },
                { tag: "capital", name: "Search" }, { tag: "scheme", name: "file:/x" }]
    }
    function test_unknownAndUnsafeNamesDrawNothing(data) {
        const icon = createTemporaryObject(iconComponent, root, { name: data.name, size: 16, color: "red" })
        compare(icon.width, 16)
        if (data.tag !== "unknown") compare(Icons.lucide(data.name, "black").toString(), "")
        const grab = grabImage(icon)
        for (let y = 0; y < 16; ++y)
            for (let x = 0; x < 16; ++x)
                verify(!(grab.pixel(x, y).r > 0.8 && grab.pixel(x, y).g < 0.2))
    }

    function test_assistantGlyph() {
        const icon = createTemporaryObject(iconComponent, root, { name: "plenwick", size: 16 })
        compare(Icons.lucide("plenwick", "black").toString(), "")
        compare(icon.width, 16)
        Icons.assistantGlyph = glyphComponent
        tryVerify(() => icon.glyph !== null)
        compare(icon.glyph.width, 16)
        verify(icon.glyph.visible)
        Icons.assistantGlyph = null
        verify(!icon.glyph.visible)
    }

    function test_brandMarkGeometry_data() {
        return [{ tag: "gcal", id: "gcal", border: 1, slack: false },
                { tag: "slack", id: "slack", border: 1, slack: true },
                { tag: "linear", id: "linear", border: 0, slack: false }]
    }
    function test_brandMarkGeometry(data) {
        const mark = createTemporaryObject(markComponent, root, { integration: Integrations.byId(data.id, Theme.dark) })
        compare(mark.width, 40)
        const tile = mark.children[0]
        fuzzyCompare(tile.radius, 8.8, 1e-9)
        compare(tile.border.width, data.border)
        compare(mark.children[1].visible, !data.slack)
        compare(mark.children[2].visible, data.slack)
        fuzzyCompare(mark.children[1].size, 23.2, 1e-9)
    }

    function test_slackIsAlwaysTheColourLogo() {
        const mark = createTemporaryObject(vendorComponent, root, { tint: "red" })
        verify(!mark.children[0].visible)
        verify(mark.children[1].visible)
        compare(mark.children[1].Accessible.name, "Slack")
    }
}
}
