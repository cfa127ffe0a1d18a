import QtQuick
import QtTest
import Plenwick.Kit

Item {
    id: root
    width: 500
    height: 400

    Component {
        id: segmentedComponent
        V8Segmented {
            items: [{ value: "event", title: "Event", icon: "calendar" }, { value: "task", title: "Task" },
                    { value: "focus", title: "Focus" }, { value: "task", title: "Task again" }]
            segmentHeight: 24
            fontSize: 12
            padding: 10
            property var picked: []
            onSelect: value => picked.push(value)
        }
    }
    Component {
        id: pillsComponent
        V8DurationPills {
            choices: [15, 30, 45, 60, 90]
            selected: 90
            property var picked: []
            onPick: minutes => picked.push(minutes)
        }
    }
    Component {
        id: fieldRowComponent
        Column {
            width: 300
            property alias row: row
            V8FieldRow {
                id: row
                icon: "clock"
                minHeight: 44
                Text { text: "Tomorrow, 10:00" }
            }
        }
    }
    Component {
        id: footComponent
        Item {
            width: 320
            property alias foot: foot
            V8PopoverFoot { id: foot; leading: 16; Text { text: "Esc" } }
        }
    }
    Component { id: initialsComponent; V8Initials { size: 22 } }
    Component { id: keyButtonComponent; V8KeyButtonStyle { text: "Create" } }
    Component { id: quietComponent; V8QuietTextButton { text: "Cancel"; color: V8.ink2 } }
    Component { id: keyCapComponent; V8KeyCap { text: "⏎" } }
    Component { id: headComponent; V8HeadIconButton { icon.name: "x"; help: "Close" } }

    SignalSpy { id: clicks; signalName: "clicked" }

    TestCase {
        name: "PopoverKit"
        when: windowShown

        function init() { KitTest.setReduceMotion(false) }
        function cleanup() {
            KitTest.followReduceMotion()
            KitTest.setAppearance("system")
            clicks.clear()
            mouseMove(root, 495, 395)
            NewIntent.pendingKind = null
            NewIntent.pendingText = null
            NewIntent.clearDraft()
        }

        function segment(picker, i) { return picker.children[1].children[i] }

        function test_segmented() {
            const p = createTemporaryObject(segmentedComponent, root, { selection: null })
            // The same value twice is one segment.
            compare(p.segments.length, 3)
            compare(p.radius, 8)
            compare(p.color, V8.lineSoft)
            compare(p.height, 28)
            const thumb = p.children[0]
            verify(!thumb.visible)
            for (let i = 0; i < 3; ++i) compare(segment(p, i).contentItem.children[0].children[1].color, V8.ink3)
            // A segment with an icon shows it 6 pt before its title.
            const withIcon = segment(p, 0).contentItem.children[0]
            verify(withIcon.children[0].visible)
            compare(withIcon.children[0].size, 12)
            compare(withIcon.spacing, 6)
            verify(!segment(p, 1).contentItem.children[0].children[0].visible)
            mouseClick(segment(p, 2), 5, 5)
            compare(p.picked, ["focus"])
            // The picker does not change its own selection.
            compare(p.selection, null)
        }

        function test_segmentedThumbSlides() {
            const p = createTemporaryObject(segmentedComponent, root, { selection: "event" })
            const thumb = p.children[0]
            verify(thumb.visible)
            compare(thumb.x, 2 + segment(p, 0).x)
            compare(thumb.width, segment(p, 0).width)
            compare(segment(p, 0).contentItem.children[0].children[1].color, V8.ink)
            compare(segment(p, 0).Accessible.selected, true)
            compare(segment(p, 0).Accessible.name, "Event")
            p.selection = "focus"
            // One thumb travels across the middle segment.
            verify(thumb.visible)
            verify(thumb.x < 2 + segment(p, 2).x)
            tryCompare(thumb, "x", 2 + segment(p, 2).x, 10000)
            mouseClick(segment(p, 2), 5, 5)
            compare(p.picked, ["focus"])
        }

        function test_segmentedKeyboard() {
            const p = createTemporaryObject(segmentedComponent, root, { selection: "event" })
            segment(p, 1).forceActiveFocus(Qt.TabFocusReason)
            tryVerify(() => segment(p, 1).activeFocus)
            keyClick(Qt.Key_Space)
            keyClick(Qt.Key_Return)
            compare(p.picked, ["task", "task"])
        }

        function pill(p, i) { return p.children[1].children[i] }

        function test_pills() {
            const p = createTemporaryObject(pillsComponent, root)
            const texts = [0, 1, 2, 3, 4].map(i => pill(p, i).text)
            compare(texts, ["15m", "30m", "45m", "1h", "1h 30m"])
            compare(pill(p, 4).Accessible.name, "1 hr 30 min")
            compare(pill(p, 2).Accessible.name, "45 min")
            compare(pill(p, 4).Accessible.selected, true)
            compare(pill(p, 0).height, 22)
            const ink = p.children[0]
            verify(ink.visible)
            compare(ink.x, pill(p, 4).x)
            compare(ink.color, V8.button)
            compare(pill(p, 4).contentItem.children[0].color, V8.onButton)
            compare(pill(p, 0).contentItem.children[0].color, V8.ink2)
            verify(!pill(p, 4).background.children[0].visible)
            verify(pill(p, 0).background.children[0].visible)
            mouseClick(pill(p, 1), 5, 5)
            mouseClick(pill(p, 4), 5, 5)
            compare(p.picked, [30, 90])
            compare(p.selected, 90)
            p.selected = 15
            tryCompare(ink, "x", pill(p, 0).x, 10000)
        }

        function test_pillsWithoutAChoice() {
            const p = createTemporaryObject(pillsComponent, root, { selected: 25 })
            verify(!p.children[0].visible)
            for (let i = 0; i < 5; ++i) verify(pill(p, i).background.children[0].visible)
        }

        function test_fieldRow() {
            const c = createTemporaryObject(fieldRowComponent, root)
            compare(c.row.width, 300)
            compare(c.row.height, 44)
            verify(!c.row.children[2].visible)
            compare(c.row.children[0].size, 15)
            compare(c.row.children[0].color, V8.ink3)
            compare(c.row.children[1].x, 16 + 15 + 12)
            c.row.rule = true
            verify(c.row.children[2].visible)
            compare(c.row.children[2].color, V8.lineSoft)
            // Taller content makes a taller row.
            c.row.children[1].children[0].font.pixelSize = 40
            verify(c.row.height > 44)
        }

        function test_foot() {
            const c = createTemporaryObject(footComponent, root)
            compare(c.foot.width, 320)
            compare(c.foot.height, 50)
            compare(c.foot.color, V8.canvas)
            compare(c.foot.children[1].height, 1)
            compare(c.foot.children[1].color, V8.lineSoft)
            compare(c.foot.contentWidth, 320 - 16 - 12)
        }

        function test_initials_data() {
            return [{ tag: "two words", name: "Ada Lovelace", email: "ada@example.com", text: "AL" },
                    { tag: "three words", name: "Mary Ann Evans", email: "", text: "MA" },
                    { tag: "address", name: "", email: "first.last@example.com", text: "FL" },
                    { tag: "address without a dot", name: "", email: "sam@example.com", text: "SE" },
                    { tag: "spaces are a name", name: "   ", email: "first.last@example.com", text: "?" },
                    { tag: "nothing", name: "", email: "", text: "?" }]
        }
        function test_initials(data) {
            const v = createTemporaryObject(initialsComponent, root, { name: data.name, email: data.email })
            compare(v.children[1].text, data.text)
            compare(Fonts.pixelSize(v.children[1].font), 9)
            compare(v.Accessible.ignored, true)
            compare(v.width, 22)
        }

        function test_initialsHue() {
            KitTest.setAppearance("light")
            const empty = createTemporaryObject(initialsComponent, root, { email: "" })
            // FNV-1a of nothing picks sage.
            compare(empty.children[0].color, V8.sage.bg)
            compare(empty.children[1].color, V8.sage.ink)
            const a = createTemporaryObject(initialsComponent, root, { name: "Ada", email: "Ada@Example.com" })
            const b = createTemporaryObject(initialsComponent, root, { name: "Someone else", email: "ada@example.com" })
            compare(a.children[0].color, b.children[0].color)
            compare(a.children[0].border.width, 0)
            a.ring = true
            compare(a.children[0].border.width, 2)
            compare(a.children[0].border.color, V8.raised)
        }

        function test_keyButton() {
            const b = createTemporaryObject(keyButtonComponent, root)
            clicks.target = b
            compare(b.height, 30)
            compare(b.leftPadding, 12)
            compare(b.rightPadding, 10)
            compare(b.background.children[0].radius, 8)
            compare(b.background.children[0].color, V8.button)
            const caption = b.contentItem.children[1]
            compare(caption.color, V8.onButton)
            compare(caption.x, 0)
            const small = createTemporaryObject(keyButtonComponent, root, { small: true, y: 60 })
            compare(small.height, 28)
            compare(small.background.children[0].radius, 7)
            mouseClick(b, 10, 10)
            compare(clicks.count, 1)
        }

        function test_keyButtonHint() {
            const b = createTemporaryObject(keyButtonComponent, root, { key: "⌘⏎" })
            const hint = b.contentItem.children[2]
            verify(hint.visible)
            compare(hint.opacity, 0.55)
            compare(hint.color, V8.onButton)
            compare(Fonts.pixelSize(hint.font), 11)
            compare(hint.x, b.contentItem.children[1].width + 8)
        }

        function test_keyButtonBusy() {
            const b = createTemporaryObject(keyButtonComponent, root)
            const before = b.width
            b.busy = true
            const spinner = b.contentItem.children[0]
            tryCompare(b, "busyLevel", 1, 10000)
            verify(spinner.visible)
            compare(spinner.scale, 1)
            fuzzyCompare(b.width, before + 10 + 8, 0.01)
            b.busy = false
            tryCompare(b, "busyLevel", 0, 10000)
            verify(!spinner.visible)
        }

        function test_keyButtonHoverAndDisabled() {
            const b = createTemporaryObject(keyButtonComponent, root)
            mouseMove(b, 10, 10)
            tryVerify(() => b.hovering)
            tryVerify(() => Math.abs(b.background.children[0].color.a - 0.86) < 0.01, 10000)
            b.enabled = false
            compare(b.opacity, 0.45)
            b.hovering = true
            tryCompare(b.background.children[0], "color", V8.button, 10000)
        }

        function test_keyButtonPress() {
            const b = createTemporaryObject(keyButtonComponent, root)
            mousePress(b, 10, 10)
            tryCompare(b, "scale", 0.97, 10000)
            mouseRelease(b, 10, 10)
            tryCompare(b, "scale", 1, 10000)
        }

        function test_quietButton() {
            const b = createTemporaryObject(quietComponent, root)
            clicks.target = b
            const label = b.contentItem
            compare(label.color, V8.ink2)
            compare(Fonts.pixelSize(label.font), 13)
            mouseMove(b, 5, 5)
            tryCompare(label, "color", V8.ink, 10000)
            mousePress(b, 5, 5)
            compare(label.opacity, 0.6)
            mouseRelease(b, 5, 5)
            compare(label.opacity, 1)
            compare(clicks.count, 1)
            b.forceActiveFocus(Qt.TabFocusReason)
            tryVerify(() => b.activeFocus)
            keyClick(Qt.Key_Return)
            compare(clicks.count, 2)
        }

        function test_keyCap() {
            KitTest.setAppearance("dark")
            const k = createTemporaryObject(keyCapComponent, root)
            compare(k.color, Qt.rgba(0, 0, 0, 0))
            compare(k.border.width, 1)
            compare(k.border.color, V8.line)
            compare(k.radius, 5)
            compare(k.children[0].color, V8.ink3)
            compare(k.width, k.children[0].implicitWidth + 12 > 0 ? Math.ceil(k.children[0].implicitWidth) + 12 : 0)
        }

        function test_headIconButton() {
            const b = createTemporaryObject(headComponent, root)
            clicks.target = b
            compare(b.width, 28)
            compare(b.height, 28)
            compare(b.Accessible.name, "Close")
            const glyph = b.contentItem.children[0]
            compare(glyph.size, 15)
            compare(glyph.color, V8.ink3)
            mouseMove(b, 2, 2)
            tryVerify(() => b.hovering)
            compare(glyph.color, V8.ink)
            tryCompare(b, "hoverLevel", 1, 10000)
            compare(b.background.children[0].color, V8.hover)
            compare(b.background.children[0].radius, 7)
            mouseClick(b, 2, 2)
            compare(clicks.count, 1)
        }

        function test_popTokens() {
            KitTest.setAppearance("dark")
            compare(V8Pop.deepShadow, Qt.rgba(0, 0, 0, 0.55))
            compare(V8Pop.scrim, Qt.rgba(0, 0, 0, 0.40))
            compare(V8Pop.edge, Qt.rgba(1, 1, 1, 0.08))
            KitTest.setAppearance("light")
            fuzzyCompare(V8Pop.deepShadow.a, 0.18, 0.002)
            compare(V8Pop.deepShadow.r, V8.ink.r)
            fuzzyCompare(V8Pop.scrim.a, 0.10, 0.002)
            compare(V8Pop.edge, Qt.rgba(0, 0, 0, 0.10))
        }

        function test_newIntent() {
            compare(NewIntent.take(), null)
            NewIntent.park("Call the bank", NewIntent.Task)
            NewIntent.pendingKind = NewIntent.Event
            NewIntent.pendingText = "Lunch with Sam"
            const taken = NewIntent.take()
            compare(taken.kind, NewIntent.Event)
            compare(taken.text, "Lunch with Sam")
            compare(NewIntent.pendingKind, null)
            compare(NewIntent.draft.text, "Call the bank")
            NewIntent.pendingKind = NewIntent.Task
            const withDraft = NewIntent.take()
            compare(withDraft.kind, NewIntent.Task)
            compare(withDraft.text, "Call the bank")
            compare(NewIntent.draft, null)
            compare(NewIntent.take(), null)
        }
    }
}
