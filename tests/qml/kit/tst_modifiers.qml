import QtQuick
import QtTest
import Plenwick.Kit

Item {
    id: root
    width: 400
    height: 300

    Component {
        id: pressableComponent
        Pressable {
            pressScale: 0.88
            property alias inner: innerArea
            Rectangle {
                width: 100
                height: 40
                color: "grey"
                MouseArea { id: innerArea; anchors.fill: parent }
            }
        }
    }
    Component {
        id: highlightComponent
        HoverHighlight {
            radius: 6
            Rectangle { width: 120; height: 30; color: "transparent" }
        }
    }
    Component {
        id: revealComponent
        Item {
            width: 200
            height: 40
            property alias reveal: reveal
            property alias under: under
            property alias inner: inner
            MouseArea { id: under; anchors.fill: parent }
            RevealOnHover {
                id: reveal
                x: 150
                Rectangle {
                    width: 30
                    height: 30
                    MouseArea { id: inner; anchors.fill: parent }
                }
            }
        }
    }
    Component {
        id: ringComponent
        Rectangle {
            width: 80
            height: 30
            radius: 6
            focus: true
            property alias ring: ring
            FocusRing { id: ring; radius: 6 }
        }
    }
    Component {
        id: elevatedComponent
        Rectangle {
            width: 80
            height: 40
            radius: 10
            property alias shadow: shadow
            ElevationModifier { id: shadow; level: Elevation.E2 }
        }
    }

    SignalSpy { id: spy; signalName: "clicked" }

    TestCase {
        name: "Modifiers"
        when: windowShown

        function init() { KitTest.setReduceMotion(false) }
        function cleanup() {
            KitTest.followReduceMotion()
            KitTest.setAppearance("system")
            spy.clear()
            mouseMove(root, 395, 295)
        }

        // Held down it shrinks, also after the pointer leaves; the content still gets its click.
        function test_pressable() {
            const p = createTemporaryObject(pressableComponent, root)
            compare(p.width, 100)
            spy.target = p.inner
            mousePress(p, 10, 10)
            verify(p.pressed)
            tryCompare(p, "scale", 0.88, 10000)
            mouseMove(p, 300, 200)
            wait(50)
            verify(p.pressed)
            compare(p.scale, 0.88)
            mouseMove(p, 10, 10)
            mouseRelease(p, 10, 10)
            verify(!p.pressed)
            compare(spy.count, 1)
            tryCompare(p, "scale", 1, 10000)
        }

        function test_pressableReduceMotion() {
            KitTest.setReduceMotion(true)
            const p = createTemporaryObject(pressableComponent, root)
            spy.target = p.inner
            mousePress(p, 10, 10)
            verify(p.pressed)
            wait(100)
            compare(p.scale, 1)
            mouseRelease(p, 10, 10)
            compare(spy.count, 1)
        }

        function test_hoverHighlightTint() {
            const h = createTemporaryObject(highlightComponent, root)
            const card = h.children[0], tint = h.children[1]
            compare(tint.opacity, 0)
            mouseMove(h, 10, 10)
            tryCompare(tint, "opacity", 1, 10000)
            compare(card.visible, false)
            mouseMove(root, 395, 295)
            tryCompare(tint, "opacity", 0, 10000)
        }

        function test_hoverHighlightLift() {
            const h = createTemporaryObject(highlightComponent, root, { lift: true })
            const card = h.children[0], tint = h.children[1]
            mouseMove(h, 10, 10)
            tryCompare(card, "opacity", 1, 10000)
            compare(tint.opacity, 0)
            compare(card.color, Theme.panel)
            compare(card.children[0].level, Elevation.E1)
            tryCompare(h.transform[0], "y", -0.5, 10000)
            KitTest.setReduceMotion(true)
            tryCompare(h.transform[0], "y", 0, 10000)
        }

        function test_hoverHighlightCallerDriven() {
            const h = createTemporaryObject(highlightComponent, root, { isHovering: false })
            const tint = h.children[1]
            mouseMove(h, 10, 10)
            wait(200)
            compare(tint.opacity, 0)
            h.isHovering = true
            tryCompare(tint, "opacity", 1, 10000)
            mouseMove(root, 395, 295)
            wait(200)
            compare(tint.opacity, 1)
        }

        function test_revealOnHover_data() {
            return [{ tag: "trailing", edge: Qt.RightEdge, shift: 4 }, { tag: "leading", edge: Qt.LeftEdge, shift: -4 }]
        }
        function test_revealOnHover(data) {
            const row = createTemporaryObject(revealComponent, root)
            row.reveal.edge = data.edge
            compare(row.reveal.opacity, 0)
            tryCompare(row.reveal.transform[0], "x", data.shift, 10000)
            // Hidden, a click passes through to the row.
            spy.target = row.under
            mouseClick(row, 160, 10)
            compare(spy.count, 1)
            // It stays readable to accessibility tools.
            verify(row.reveal.visible)
            row.reveal.isHovering = true
            tryCompare(row.reveal, "opacity", 1, 10000)
            tryCompare(row.reveal.transform[0], "x", 0, 10000)
            spy.clear()
            spy.target = row.inner
            mouseClick(row, 160, 10)
            compare(spy.count, 1)
        }

        function test_revealOnHoverReduceMotion() {
            KitTest.setReduceMotion(true)
            const row = createTemporaryObject(revealComponent, root)
            compare(row.reveal.transform[0].x, 0)
        }

        function test_focusRing() {
            const r = createTemporaryObject(ringComponent, root)
            r.forceActiveFocus()
            tryCompare(r.ring, "opacity", 1, 10000)
            compare(r.ring.x, -3)
            compare(r.ring.width, 86)
            compare(r.ring.height, 36)
            compare(r.ring.children[0].radius, 8)
            compare(r.ring.children[0].border.width, 2)
            fuzzyCompare(r.ring.children[0].border.color.a, 0.7, 0.01)
            r.focus = false
            tryCompare(r.ring, "opacity", 0, 10000)
        }

        function test_elevation() {
            KitTest.setAppearance("dark")
            const e = createTemporaryObject(elevatedComponent, root)
            compare(e.shadow.z, -1)
            compare(e.shadow.radius, 10)
            const ambient = e.shadow.children[0], tight = e.shadow.children[1]
            fuzzyCompare(tight.color.a, 0.0375, 0.001)
            fuzzyCompare(ambient.color.a, 0.063, 0.001)
            fuzzyCompare(ambient.blurRadius, 11.9, 0.001)
            compare(ambient.offsetY, 4)
            compare(ambient.color.r, 0)
            KitTest.setAppearance("light")
            fuzzyCompare(ambient.color.a, 0.06, 0.001)
            compare(ambient.blurRadius, 14)
            e.shadow.level = Elevation.E0
            verify(!e.shadow.visible)
            compare(Elevation.fromRaw(5), null)
            compare(Elevation.fromRaw(-1), null)
            compare(Elevation.fromRaw(3), Elevation.E3)
        }
    }
}
