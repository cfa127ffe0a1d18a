import QtQuick
import QtTest
import Plenwick.Kit

Item {
    id: root
    width: 400
    height: 300

    Component {
        id: blockComponent
        Rectangle {
            width: 120
            height: 40
            color: "grey"
            property string log: ""
            property alias counter: counter
            property alias button: button
            ClickCounter {
                id: counter
                onSingleClick: parent.log += "S"
                onDoubleClick: parent.log += "D"
            }
            // A button inside keeps its own clicks.
            MouseArea {
                id: button
                x: 90
                width: 30
                height: 40
                property int clicks: 0
                onClicked: clicks += 1
            }
        }
    }
    Component {
        id: controlComponent
        MacControl {
            text: "Today"
            cornerRadius: 6
            restFill: "#eeeeee"
            hoverTint: "#20000000"
            pressTint: "#40000000"
            pressScale: 0.94
            nudge: -1
        }
    }

    SignalSpy { id: clicks; signalName: "clicked" }

    TestCase {
        name: "ClickCounterAndMacControl"
        when: windowShown

        readonly property int interval: Qt.styleHints.mouseDoubleClickInterval

        function init() {
            KitTest.setReduceMotion(false)
            KitTest.stopClock(1000)
            // A busy X server can deliver the window's activation late, and its
            // arrival cancels a press or key in progress.
            tryVerify(() => root.Window.active, 5000, "the window is active")
        }
        function cleanup() {
            KitTest.followReduceMotion()
            KitTest.followClock()
            clicks.clear()
            mouseMove(root, 395, 295)
        }

        // Gaps between clicks, in milliseconds on the kit's clock.
        function test_clicks_data() {
            return [{ tag: "a double click", gaps: [0, 100], log: "SD" },
                    { tag: "three quick clicks", gaps: [0, 100, 100], log: "SDS" },
                    { tag: "two slow clicks", gaps: [0, interval + 50], log: "SS" },
                    { tag: "exactly the interval", gaps: [0, interval], log: "SS" }]
        }
        function test_clicks(data) {
            const block = createTemporaryObject(blockComponent, root)
            for (const gap of data.gaps) {
                KitTest.advanceTime(gap / 1000)
                mouseClick(block, 20, 20)
            }
            compare(block.log, data.log)
        }

        // The single action runs at once, before any second click could come.
        function test_singleIsNotHeldBack() {
            const block = createTemporaryObject(blockComponent, root)
            mouseClick(block, 20, 20)
            compare(block.log, "S")
        }

        function test_innerButtonKeepsItsClick() {
            const block = createTemporaryObject(blockComponent, root)
            mouseClick(block, 100, 20)
            compare(block.button.clicks, 1)
        }

        function test_macControlPress() {
            const c = createTemporaryObject(controlComponent, root)
            clicks.target = c
            const tint = c.background.children[1]
            compare(c.tint, Qt.rgba(0, 0, 0, 0))
            mouseMove(c, 10, 10)
            tryVerify(() => c.hovering)
            compare(c.tint, "#20000000")
            mousePress(c, 10, 10)
            compare(c.tint, "#40000000")
            tryVerify(() => Math.abs(c.scale - 0.94) < 1e-3, 5000, "scale 0.94")
            tryCompare(c.contentItem.transform[0], "x", -1, 10000)
            mouseRelease(c, 10, 10)
            compare(c.tint, "#20000000")
            tryVerify(() => Math.abs(c.scale - 1) < 1e-3, 5000, "scale 1")
            tryCompare(c.contentItem.transform[0], "x", 0, 10000)
            compare(clicks.count, 1)
        }

        function test_macControlBorder() {
            const plain = createTemporaryObject(controlComponent, root)
            verify(!plain.background.children[2].visible)
            const framed = createTemporaryObject(controlComponent, root, { border: "#336699" })
            verify(framed.background.children[2].visible)
            compare(framed.background.children[2].border.width, 1)
            compare(framed.background.children[2].border.color, "#336699")
        }

        function test_macControlKeyboard() {
            const c = createTemporaryObject(controlComponent, root)
            clicks.target = c
            // Each key goes to a focused control in the active window.
            c.forceActiveFocus(Qt.TabFocusReason)
            tryVerify(() => c.activeFocus)
            keyClick(Qt.Key_Return)
            tryCompare(clicks, "count", 1)
            tryVerify(() => c.Window.active, 5000, "the window is active")
            c.forceActiveFocus(Qt.TabFocusReason)
            tryVerify(() => c.activeFocus)
            keyClick(Qt.Key_Space)
            tryCompare(clicks, "count", 2)
            compare(c.Accessible.name, "Today")
        }
    }
}
