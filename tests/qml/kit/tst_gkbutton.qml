import QtQuick
import QtTest
import Plenwick.Kit

Item {
    id: root
    width: 300
    height: 200

TestCase {
    id: testCase
    name: "GKButton"
    width: 300
    height: 200
    when: windowShown

    Component { id: buttonComponent; GKButton { text: "Save" } }

    function cleanup() { KitTest.followReduceMotion() }

    function test_sizes_data() {
        return [{ tag: "small", size: GK.Small, height: 26, padding: 10, radius: 8 },
                { tag: "regular", size: GK.Regular, height: 30, padding: 14, radius: 8 },
                { tag: "large", size: GK.Large, height: 40, padding: 20, radius: 10 }]
    }
    function test_sizes(data) {
        const b = createTemporaryObject(buttonComponent, root, { buttonSize: data.size })
        compare(b.height, data.height)
        compare(b.leftPadding, data.padding)
        compare(b.width, b.contentItem.implicitWidth + 2 * data.padding)
        compare(b.background.children[1].radius, data.radius)
    }

    function test_fullWidthAndLongLabel() {
        const b = createTemporaryObject(buttonComponent, root, { fullWidth: true, text: "A label much longer than the space it is given here" })
        compare(b.width, root.width)
        compare(b.height, 30)
        compare(b.contentItem.lineCount, 1)
    }

    function test_disabledIsFaded() {
        const b = createTemporaryObject(buttonComponent, root, { enabled: false })
        compare(b.opacity, 0.45)
    }

    function test_pressScales() {
        // The desktop's own setting (another test may fake it) must not decide here.
        KitTest.setReduceMotion(false)
        // A late window activation would cancel the press in progress.
        tryVerify(() => root.Window.active, 5000, "the window is active")
        const b = createTemporaryObject(buttonComponent, root, { kind: GK.Ghost })
        mousePress(b, 5, 5)
        verify(b.pressed)
        compare(b.fillColor, GK.pressFill)
        tryCompare(b, "scale", 0.96, 5000)
        mouseRelease(b, 5, 5)
        tryCompare(b, "scale", 1, 5000)
    }

    function test_reduceMotionKeepsScale() {
        KitTest.setReduceMotion(true)
        const b = createTemporaryObject(buttonComponent, root, {})
        mousePress(b, 5, 5)
        compare(b.scale, 1)
        mouseRelease(b, 5, 5)
    }

    function test_hoverFills() {
        const b = createTemporaryObject(buttonComponent, root, { kind: GK.Secondary })
        compare(b.fillColor, GK.content)
        mouseMove(b, 5, 5)
        tryVerify(() => b.hovered)
        compare(b.fillColor, GK.hoverFill)
        mouseMove(root, 290, 190)
    }
}
}
