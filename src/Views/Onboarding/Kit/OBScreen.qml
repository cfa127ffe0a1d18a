import QtQuick
import Plenwick.Kit
import Plenwick.Views

// The frame of a first-run screen (OBScreen): the stage, centred in the space
// above the footer and scrolling (without a scroll bar, bouncing only when it
// is taller than the space) when it does not fit, padded 12 above and 22
// below; then the footer bar. It draws no background.
Item {
    id: screen

    property OBFooterLeft leftSlot: null
    property OBFooterPrimary primary: null
    property var hints: []
    property bool escapeTaken: false
    default property alias stage: stageHolder.data
    readonly property alias footer: footerBar
    readonly property real stageHeight: stageHolder.childrenRect.height

    Flickable {
        id: scroller
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: footerBar.top
        clip: true
        contentWidth: width
        contentHeight: Math.max(height, screen.stageHeight + 12 + 22)
        boundsBehavior: contentHeight > height ? Flickable.DragAndOvershootBounds : Flickable.StopAtBounds
        flickableDirection: Flickable.VerticalFlick

        Item {
            id: stageHolder
            width: scroller.width
            height: screen.stageHeight
            y: 12 + Math.max(0, (scroller.contentHeight - 34 - screen.stageHeight) / 2)
        }
    }

    OBFooterBar {
        id: footerBar
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        leftSlot: screen.leftSlot
        primary: screen.primary
        hints: screen.hints
        escapeTaken: screen.escapeTaken
    }
}
