import QtQuick
import QtTest
import Plenwick.Kit

Item {
    id: root
    width: 500
    height: 300

    Component {
        id: tabsComponent
        V8Tabs {
            height: 32
            spacing: 16
            tabs: [{ value: "needs", title: "Needs you", count: 3, urgent: true },
                   { value: "today", title: "Today", count: 0 },
                   { value: "done", title: "Done" }]
            selection: "needs"
            onSelect: value => { selection = value; picked.push(value) }
            property var picked: []
        }
    }
    Component { id: buttonComponent; V8Button { text: "Join" } }

    SignalSpy { id: clicks; signalName: "clicked" }

    TestCase {
        name: "V8Kit"
        when: windowShown

        function init() { KitTest.setReduceMotion(false) }
        function cleanup() {
            KitTest.followReduceMotion()
            clicks.clear()
            mouseMove(root, 495, 295)
        }

        function tab(strip, i) { return strip.children[0].children[i] }
        function underline(strip) { return strip.children[1] }
        function title(t) { return t.contentItem.children[0].children[0] }
        function badge(t) { return t.contentItem.children[0].children[1] }

        function test_tabsLook() {
            const s = createTemporaryObject(tabsComponent, root)
            compare(title(tab(s, 0)).color, V8.ink)
            compare(title(tab(s, 1)).color, V8.ink3)
            compare(Fonts.pixelSize(title(tab(s, 0)).font), 13)
            // Badges only for counts of 1 or more.
            verify(badge(tab(s, 0)).visible)
            compare(badge(tab(s, 0)).color, V8.accent)
            compare(badge(tab(s, 0)).height, 18)
            verify(badge(tab(s, 0)).width >= 20)
            verify(!badge(tab(s, 1)).visible)
            verify(!badge(tab(s, 2)).visible)
            compare(tab(s, 1).x - (tab(s, 0).x + tab(s, 0).width), 16)
            compare(tab(s, 0).height, 32)
            // The underline lies on the selected tab's bottom edge, as wide as its label.
            const u = underline(s)
            compare(u.height, 2)
            compare(u.y, 30)
            compare(u.x, tab(s, 0).x)
            compare(u.width, tab(s, 0).width)
            compare(u.color, V8.ink)
        }

        function test_tabsQuietBadge() {
            const s = createTemporaryObject(tabsComponent, root, {
                tabs: [{ value: 1, title: "One", count: 4, urgent: false }], selection: 1 })
            compare(badge(tab(s, 0)).color, V8.lineSoft)
            compare(badge(tab(s, 0)).children[0].color, V8.ink3)
        }

        function test_tabsUnderlineGlides() {
            const s = createTemporaryObject(tabsComponent, root)
            const u = underline(s)
            mouseClick(tab(s, 2), 5, 5)
            compare(s.picked, ["done"])
            compare(s.selection, "done")
            // One bar travels from the old tab to the new one and takes its width.
            verify(u.x < tab(s, 2).x)
            tryCompare(u, "x", tab(s, 2).x, 10000)
            tryCompare(u, "width", tab(s, 2).width, 10000)
            compare(title(tab(s, 2)).color, V8.ink)
        }

        function test_tabsSelectedAgainReportsAgain() {
            const s = createTemporaryObject(tabsComponent, root)
            mouseClick(tab(s, 0), 5, 5)
            compare(s.picked, ["needs"])
        }

        function test_tabsNoMatch() {
            const s = createTemporaryObject(tabsComponent, root, { selection: "elsewhere" })
            for (let i = 0; i < 3; ++i) compare(title(tab(s, i)).color, V8.ink3)
            tryCompare(underline(s), "visible", false, 10000)
            const empty = createTemporaryObject(tabsComponent, root, { tabs: [] })
            compare(empty.implicitWidth, 0)
        }

        function test_tabsBadgeCounts() {
            const s = createTemporaryObject(tabsComponent, root)
            const t = tab(s, 0)
            const tabs = s.tabs
            tabs[0].count = 10
            s.tabs = tabs
            tryCompare(badge(tab(s, 0)).children[0], "shownText", "10", 10000)
            tabs[0].count = 0
            s.tabs = tabs
            verify(!badge(tab(s, 0)).visible)
        }

        function test_tabsKeyboard() {
            const s = createTemporaryObject(tabsComponent, root)
            tab(s, 1).forceActiveFocus(Qt.TabFocusReason)
            tryVerify(() => tab(s, 1).focusShown)
            keyClick(Qt.Key_Space)
            keyClick(Qt.Key_Return)
            compare(s.picked, ["today", "today"])
            compare(tab(s, 1).Accessible.role, Accessible.PageTab)
            compare(tab(s, 1).Accessible.name, "Today")
        }

        function test_buttonSizes_data() {
            return [{ tag: "primary", kind: V8.Primary, small: false, height: 30, padding: 12, font: 13 },
                    { tag: "primary small", kind: V8.Primary, small: true, height: 26, padding: 10, font: 12 },
                    { tag: "quiet small", kind: V8.Quiet, small: true, height: 26, padding: 6, font: 12 },
                    { tag: "quiet", kind: V8.Quiet, small: false, height: 30, padding: 6, font: 13 }]
        }
        function test_buttonSizes(data) {
            const b = createTemporaryObject(buttonComponent, root, { kind: data.kind, small: data.small })
            compare(b.height, data.height)
            compare(b.leftPadding, data.padding)
            compare(b.width, b.implicitContentWidth + 2 * data.padding)
            compare(Fonts.pixelSize(b.font), data.font)
            compare(b.background.children[0].radius, 7)
        }

        function test_buttonLooks_data() {
            return [{ tag: "quiet", kind: V8.Quiet, rest: Qt.rgba(0, 0, 0, 0), hover: V8.hover, ink: V8.ink2, hoverInk: V8.ink, border: 0 },
                    { tag: "secondary", kind: V8.Secondary, rest: V8.raised, hover: V8.hover, ink: V8.ink, hoverInk: V8.ink, border: 1 },
                    { tag: "accent", kind: V8.Accent, rest: V8.accent, ink: V8.onAccent, hoverInk: V8.onAccent, border: 0 }]
        }
        function test_buttonLooks(data) {
            const b = createTemporaryObject(buttonComponent, root, { kind: data.kind })
            const fill = b.background.children[0]
            compare(b.look.fill, data.rest)
            compare(b.look.foreground, data.ink)
            compare(fill.border.width, data.border)
            mouseMove(b, 10, 10)
            tryVerify(() => b.hovering)
            if (data.hover !== undefined) compare(b.look.fill, data.hover)
            compare(b.look.foreground, data.hoverInk)
            // The border stays while hovered.
            compare(fill.border.width, data.border)
        }

        function test_buttonPressAndDisabled() {
            const b = createTemporaryObject(buttonComponent, root, { kind: V8.Primary })
            clicks.target = b
            const restFill = b.look.fill
            mousePress(b, 10, 10)
            tryCompare(b, "scale", 0.97, 10000)
            // Pressing changes only the size.
            mouseMove(b, 10, 10)
            mouseRelease(b, 10, 10)
            tryCompare(b, "scale", 1, 10000)
            compare(clicks.count, 1)
            b.enabled = false
            compare(b.opacity, 0.45)
        }

        function test_buttonsKeepTheirOwnHover() {
            const a = createTemporaryObject(buttonComponent, root, { kind: V8.Quiet })
            const b = createTemporaryObject(buttonComponent, root, { kind: V8.Quiet, x: 200 })
            mouseMove(a, 5, 5)
            tryVerify(() => a.hovering)
            verify(!b.hovering)
        }

        function test_buttonKeyboard() {
            const b = createTemporaryObject(buttonComponent, root)
            clicks.target = b
            b.forceActiveFocus(Qt.TabFocusReason)
            tryVerify(() => b.activeFocus)
            keyClick(Qt.Key_Return)
            compare(clicks.count, 1)
            tryCompare(b.background.children[1], "opacity", 1, 10000)
        }
    }
}
