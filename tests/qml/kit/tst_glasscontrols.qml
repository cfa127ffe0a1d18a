import QtQuick
import QtTest
import Plenwick.Kit

Item {
    id: root
    width: 400
    height: 300

    Component {
        id: scaleComponent
        GKScaleStyle {
            pressScale: 0.9
            text: "Rail item"
            contentItem: Rectangle { implicitWidth: 60; implicitHeight: 30; color: "grey" }
        }
    }
    Component {
        id: hoverComponent
        GKHover {
            radius: 8
            Rectangle { width: 120; height: 30; color: "transparent" }
        }
    }
    Component { id: iconComponent; GKIconButton { systemName: "bell"; size: 28 } }
    Component { id: avatarComponent; GKAvatar { size: 40; color: "#336699" } }
    Component { id: roundPhotoComponent; KitRoundPhoto { size: 30; fallbackColor: "#336699"; Text { text: "AL" } } }
    Component { id: checkComponent; GKColorCheck { size: 14; color: "#12A39A" } }
    Component { id: capComponent; GKKeyCap {} }

    SignalSpy { id: clicks; signalName: "clicked" }

    TestCase {
        name: "GlassKitControls"
        when: windowShown

        function init() { KitTest.setReduceMotion(false) }
        function cleanup() {
            KitTest.followReduceMotion()
            clicks.clear()
            mouseMove(root, 395, 295)
        }

        function test_scaleStyleShrinksItsLabel() {
            const b = createTemporaryObject(scaleComponent, root)
            clicks.target = b
            mousePress(b, 10, 10)
            tryCompare(b.contentItem, "scale", 0.9, 10000)
            compare(b.scale, 1)
            mouseRelease(b, 10, 10)
            tryCompare(b.contentItem, "scale", 1, 10000)
            compare(clicks.count, 1)
        }

        function test_scaleStyleReduceMotion() {
            KitTest.setReduceMotion(true)
            const b = createTemporaryObject(scaleComponent, root)
            mousePress(b, 10, 10)
            wait(100)
            compare(b.contentItem.scale, 1)
            mouseRelease(b, 10, 10)
        }

        function test_scaleStyleKeyboard() {
            const b = createTemporaryObject(scaleComponent, root)
            clicks.target = b
            b.forceActiveFocus(Qt.TabFocusReason)
            tryVerify(() => b.activeFocus)
            keyClick(Qt.Key_Return)
            keyClick(Qt.Key_Space)
            compare(clicks.count, 2)
            tryCompare(b.background.children[0], "opacity", 1, 10000)
        }

        function test_hover() {
            const h = createTemporaryObject(hoverComponent, root)
            const fill = h.children[0]
            compare(fill.opacity, 0)
            mouseMove(h, 10, 10)
            tryCompare(fill, "opacity", 1, 10000)
            mouseMove(root, 395, 295)
            tryCompare(fill, "opacity", 0, 10000)
            // An active row shows the highlight at once, without hover.
            h.isActive = true
            compare(fill.opacity, 1)
        }

        function test_iconButtonBadge_data() {
            return [{ tag: "none", badge: 0, shown: false }, { tag: "negative", badge: -3, shown: false },
                    { tag: "one", badge: 1, shown: true, width: 15 }, { tag: "two digits", badge: 42, shown: true }]
        }
        function test_iconButtonBadge(data) {
            const b = createTemporaryObject(iconComponent, root, { badge: data.badge })
            const capsule = b.contentItem.children[1]
            compare(capsule.shown, data.shown)
            tryCompare(capsule, "visible", data.shown, 10000)
            if (data.width !== undefined) compare(capsule.width, data.width)
            if (data.badge >= 10) verify(capsule.width > 15)
            if (data.shown) {
                // Top-trailing, moved 3 right and 2 up.
                compare(capsule.x + capsule.width, b.width + 3)
                compare(capsule.y, -2)
                compare(capsule.color, GK.negative)
            }
        }

        function test_iconButtonBadgeComesAndGoes() {
            const b = createTemporaryObject(iconComponent, root)
            const capsule = b.contentItem.children[1]
            b.badge = 1
            tryCompare(capsule, "scale", 1, 10000)
            b.badge = 9
            b.badge = 10
            tryVerify(() => capsule.width > 15, 10000)
            b.badge = 0
            tryCompare(capsule, "visible", false, 10000)
        }

        function test_iconButtonNames_data() {
            return [{ tag: "hint left out", help: "Notifications (⌘⇧N)", name: "Notifications" },
                    { tag: "plain", help: "Close", name: "Close" },
                    { tag: "no help", help: "", name: "bell" }]
        }
        function test_iconButtonNames(data) {
            const b = createTemporaryObject(iconComponent, root, { help: data.help })
            compare(b.Accessible.name, data.name)
            compare(b.Accessible.role, Accessible.Button)
        }

        function test_iconButtonLook() {
            const b = createTemporaryObject(iconComponent, root, { size: 32 })
            clicks.target = b
            const glyph = b.contentItem.children[0]
            compare(glyph.size, 16)
            compare(glyph.color, Theme.ink2)
            mouseMove(b, 16, 16)
            tryVerify(() => b.hovering)
            compare(glyph.color, Theme.ink)
            tryCompare(b, "hoverLevel", 1, 10000)
            // The whole disc takes the click, the corners outside it do not.
            mouseClick(b, 16, 30)
            compare(clicks.count, 1)
            mouseClick(b, 1, 1)
            compare(clicks.count, 1)
            b.forceActiveFocus(Qt.TabFocusReason)
            tryVerify(() => b.activeFocus)
            keyClick(Qt.Key_Space)
            compare(clicks.count, 2)
        }

        function test_avatarInitials_data() {
            return [{ tag: "two words", name: "Ada Lovelace", text: "AL" },
                    { tag: "three words", name: "mary ann evans", text: "MA" },
                    { tag: "tab joins", name: "Ada\tLovelace", text: "A" },
                    { tag: "address", name: "first.last@example.com", text: "FL" },
                    { tag: "empty", name: "", text: "?" },
                    { tag: "separators", name: " . ", text: "?" }]
        }
        function test_avatarInitials(data) {
            const a = createTemporaryObject(avatarComponent, root, { name: data.name })
            const disc = a.children[0]
            compare(disc.children[0].text, data.text)
            compare(Fonts.pixelSize(disc.children[0].font), 40 * 0.38)
            fuzzyCompare(disc.color.a, 0.14, 0.005)
            verify(disc.visible)
            compare(a.width, 40)
            const ring = a.children[3]
            compare(ring.border.width, 0.5)
            compare(ring.border.color, GK.stroke)
        }

        function test_avatarPhoto() {
            const a = createTemporaryObject(avatarComponent, root, { name: "Ada Lovelace", image: Icons.lucide("user-round", "#336699") })
            tryVerify(() => a.hasPhoto, 10000)
            verify(!a.children[0].visible)
        }

        // The fallback hides under a photo, or stays under it when kept.
        function test_roundPhotoFallback_data() {
            return [{ tag: "hidden", keeps: false }, { tag: "kept", keeps: true }]
        }
        function test_roundPhotoFallback(data) {
            const p = createTemporaryObject(roundPhotoComponent, root, { keepsFallback: data.keeps })
            const disc = p.children[0]
            verify(disc.visible)
            compare(disc.children[0].text, "AL")
            p.source = Icons.lucide("user-round", "#336699")
            tryVerify(() => p.hasPhoto, 10000)
            compare(disc.visible, data.keeps)
            compare(p.width, 30)
        }

        function test_colorCheck() {
            const c = createTemporaryObject(checkComponent, root)
            const fill = c.children[0], border = c.children[1], check = c.children[2]
            compare(fill.opacity, 0)
            compare(border.border.width, 1.5)
            compare(check.scale, 0.2)
            compare(check.size, 14 * 0.6)
            c.isOn = true
            tryCompare(check, "scale", 1, 10000)
            tryCompare(fill, "opacity", 1, 10000)
            compare(check.color, "#ffffff")
        }

        function test_keyCap_data() {
            // A narrow character keeps the 18 pt square; wider texts add 5 pt on each side.
            return [{ tag: "one character", text: "1", square: true }, { tag: "wide character", text: "K", square: false },
                    { tag: "longer", text: "Ctrl K", square: false }]
        }
        function test_keyCap(data) {
            const k = createTemporaryObject(capComponent, root, { text: data.text })
            compare(k.height, 18)
            if (data.square) compare(k.width, 18)
            else compare(k.width, Math.max(18, k.children[0].implicitWidth + 10))
            compare(k.color, GK.track)
            compare(k.border.width, 0.5)
            compare(k.children[0].text, data.text)
        }
    }
}
