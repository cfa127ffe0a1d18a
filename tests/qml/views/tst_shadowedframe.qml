import QtQuick
import QtTest
import Plenwick.Views

// The drawn frame of a composited window: its content fills the card inside
// the frame's margin, with a hairline round the card; with no margin (no frame,
// or maximised) the content fills the window and no hairline is drawn.
Item {
    id: test
    width: 972
    height: 712

    QtObject {
        id: margins
        property int left: 26
        property int top: 16
        property int right: 26
        property int bottom: 36
    }

    ShadowedFrame {
        id: frame
        frame: margins

        Rectangle {
            id: content
            anchors.fill: parent
        }
    }

    TestCase {
        name: "ShadowedFrame"
        when: windowShown

        function init() {
            frame.frame = margins
            margins.left = 26
            margins.top = 16
            margins.right = 26
            margins.bottom = 36
        }

        function cardRect() {
            const card = findChild(frame, "frameCard")
            return Qt.rect(card.x, card.y, card.width, card.height)
        }

        function test_theContentFillsTheCardInsideTheMargin() {
            compare(cardRect(), Qt.rect(26, 16, 920, 660))
            const topLeft = content.mapToItem(test, 0, 0)
            compare(Qt.point(topLeft.x, topLeft.y), Qt.point(26, 16))
            compare(content.width, 920)
            compare(content.height, 660)
            verify(findChild(frame, "frameBorder").visible)
        }

        function test_noMarginFillsTheWindow() {
            margins.left = 0
            margins.top = 0
            margins.right = 0
            margins.bottom = 0
            compare(cardRect(), Qt.rect(0, 0, 972, 712))
            verify(!findChild(frame, "frameBorder").visible)
            verify(!frame.shadowed)
        }

        function test_noFrameFillsTheWindow() {
            frame.frame = null
            compare(cardRect(), Qt.rect(0, 0, 972, 712))
            compare(content.width, 972)
            verify(!findChild(frame, "frameBorder").visible)
        }
    }
}
