import QtQuick
import QtTest
import Plenwick.Kit

Item {
    id: root
    width: 400
    height: 200

    Component { id: buttonComponent; PLButtonStyle { text: "Save" } }

    SignalSpy { id: clicks; signalName: "clicked" }

    TestCase {
        name: "PLButtonStyle"
        when: windowShown

        function init() { KitTest.setReduceMotion(false) }
        function cleanup() {
            KitTest.followReduceMotion()
            KitTest.setAppearance("system")
            clicks.clear()
        }

        function make(props) {
            const b = createTemporaryObject(buttonComponent, root, props || {})
            clicks.target = b
            return b
        }

        function test_sizes_data() {
            return [{ tag: "sm", size: PLButton.Sm, height: 24, padding: 9, radius: 6, ring: 8, font: 11.5 },
                    { tag: "md", size: PLButton.Md, height: 28, padding: 11, radius: 6, ring: 8, font: 12 },
                    { tag: "lg", size: PLButton.Lg, height: 32, padding: 14, radius: 8, ring: 10, font: 13 }]
        }
        function test_sizes(data) {
            const b = make({ size: data.size })
            compare(b.height, data.height)
            compare(b.leftPadding, data.padding)
            compare(b.width, b.implicitContentWidth + 2 * data.padding)
            compare(b.background.metrics.cornerRadius, data.radius)
            compare(b.metrics.focusRingRadius, data.ring)
            compare(Fonts.pixelSize(b.font), data.font)
        }

        // The icon variant is a square of the height with no padding; a longer label widens it.
        function test_iconVariant_data() {
            return [{ tag: "sm", size: PLButton.Sm, side: 24 }, { tag: "md", size: PLButton.Md, side: 28 },
                    { tag: "lg", size: PLButton.Lg, side: 32 }]
        }
        function test_iconVariant(data) {
            const b = make({ variant: PLButton.Icon, size: data.size, text: "", "icon.name": "x" })
            compare(b.width, data.side)
            compare(b.height, data.side)
            compare(b.leftPadding, 0)
            compare(Fonts.pixelSize(b.font), PLButton.metrics(data.size).iconFontSize)
            const wide = make({ variant: PLButton.Icon, size: data.size, text: "A much longer label" })
            verify(wide.width > data.side)
            compare(wide.width, wide.implicitContentWidth)
        }

        function test_longLabelIsOneLine() {
            const b = make({ text: "A label much longer than the room it is given in this row" })
            b.width = 120
            compare(b.height, 28)
            verify(b.contentItem.width <= 120 - 2 * 11)
            // The caption is cut, not wrapped.
            const caption = b.contentItem.children[0].children[1]
            compare(caption.lineCount, 1)
            verify(caption.truncated)
        }

        function test_hoverAndPressTints() {
            const b = make({ variant: PLButton.Ghost })
            compare(b.background.look.tint, Qt.rgba(0, 0, 0, 0))
            mouseMove(b, 5, 5)
            tryVerify(() => b.hovering)
            compare(b.background.look.tint, Theme.hoverTint)
            mousePress(b, 5, 5)
            compare(b.background.look.tint, Theme.pressTint)
            tryVerify(() => Math.abs(b.scale - 0.97) < 1e-3, 5000, "scale 0.97")
            mouseRelease(b, 5, 5)
            compare(b.background.look.tint, Theme.hoverTint)
            tryVerify(() => Math.abs(b.scale - 1) < 1e-3, 5000, "scale 1")
            compare(clicks.count, 1)
            mouseMove(root, 390, 190)
        }

        function test_reduceMotionKeepsSizeButTints() {
            KitTest.setReduceMotion(true)
            const b = make({ variant: PLButton.Secondary })
            mousePress(b, 5, 5)
            compare(b.background.look.tint, Theme.pressTint)
            wait(100)
            compare(b.scale, 1)
            mouseRelease(b, 5, 5)
        }

        function test_disabled() {
            const b = make({ variant: PLButton.Outline, enabled: false })
            compare(b.opacity, 0.45)
            mouseMove(b, 5, 5)
            mousePress(b, 5, 5)
            mouseRelease(b, 5, 5)
            compare(clicks.count, 0)
            compare(b.background.look.tint, Qt.rgba(0, 0, 0, 0))
            b.forceActiveFocus(Qt.TabFocusReason)
            verify(!b.background.look.focusRing)
            compare(b.scale, 1)
            // The outline keeps its quiet border even when forced hovered.
            b.hovering = true
            fuzzyCompare(b.background.look.border.a, 0.35, 0.01)
        }

        function test_outlineBorderAndIconInk() {
            const outline = make({ variant: PLButton.Outline })
            fuzzyCompare(outline.background.look.border.a, 0.35, 0.01)
            outline.hovering = true
            fuzzyCompare(outline.background.look.border.a, 0.55, 0.01)
            const icon = make({ variant: PLButton.Icon, text: "", "icon.name": "x" })
            compare(icon.look.foreground, Theme.ink3)
            icon.hovering = true
            compare(icon.look.foreground, Theme.ink2)
        }

        function test_primaryTintsFollowTheAppearance() {
            KitTest.setAppearance("light")
            const b = make({ variant: PLButton.Primary })
            b.hovering = true
            fuzzyCompare(b.background.look.tint.a, 0.12, 0.005)
            compare(b.background.look.tint.r, 1)
            KitTest.setAppearance("dark")
            fuzzyCompare(b.background.look.tint.a, 0.10, 0.005)
            compare(b.background.look.tint.r, 0)
        }

        function test_keyboard_data() {
            return [{ tag: "space", key: Qt.Key_Space }, { tag: "return", key: Qt.Key_Return },
                    { tag: "enter", key: Qt.Key_Enter }]
        }
        function test_keyboard(data) {
            const b = make({})
            b.forceActiveFocus(Qt.TabFocusReason)
            tryVerify(() => b.focusShown)
            verify(b.background.look.focusRing)
            keyClick(data.key)
            compare(clicks.count, 1)
        }

        function test_focusRingGeometry() {
            const b = make({ size: PLButton.Lg })
            b.forceActiveFocus(Qt.TabFocusReason)
            const ring = b.background.children[3]
            tryCompare(ring, "opacity", 1, 10000)
            compare(ring.x, -3)
            compare(ring.width, b.width + 6)
            compare(ring.children[0].radius, 10)
            compare(ring.children[0].border.width, 2)
        }

        // The whole rounded area takes clicks, though ghost and icon draw nothing at rest;
        // the corners outside the rounding do not.
        function test_roundedHitArea() {
            const b = make({ variant: PLButton.Ghost, size: PLButton.Lg })
            mouseClick(b, b.width / 2, b.height - 2)
            compare(clicks.count, 1)
            mouseClick(b, 0.5, 0.5)
            compare(clicks.count, 1)
        }

        function test_accessibility() {
            const b = make({ text: "Send" })
            compare(b.Accessible.role, Accessible.Button)
            compare(b.Accessible.name, "Send")
            const icon = make({ variant: PLButton.Icon, text: "", "icon.name": "trash" })
            compare(icon.Accessible.name, "trash")
        }
    }
}
