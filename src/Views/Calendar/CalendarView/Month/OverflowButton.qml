import QtQuick
import QtQuick.Controls as QQC2
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// "+N more" under a month cell's rows: opens the day popover with all of the
// day's items, and closes it again.
Pressable {
    id: overflow

    property int count: 0
    property string title
    // "8 items"
    property string countLabel
    property var blocks: []
    // What the popover stays inside (the page below the toolbar); the window when null.
    property Item page: null
    readonly property bool showing: popover.opened
    readonly property alias button: button
    readonly property alias popover: popover

    objectName: "overflowButton"
    pressScale: 0.96
    implicitHeight: 18

    KitButton {
        id: button
        width: overflow.width
        height: 18
        text: "+" + overflow.count + " more"
        QQC2.ToolTip.text: "Show all " + overflow.blocks.length
        QQC2.ToolTip.visible: hovering && !popover.opened
        QQC2.ToolTip.delay: 600
        onClicked: popover.opened ? popover.close() : popover.open()
        background: Rectangle {
            radius: 5
            color: button.hovering ? V8.hover : "transparent"
            Behavior on color { ColorAnimation { duration: Motion.hover.duration; easing.type: Easing.BezierSpline; easing.bezierCurve: Motion.hover.bezierCurve } }
        }
        contentItem: Text {
            textFormat: Text.PlainText
            leftPadding: 5
            rightPadding: 5
            verticalAlignment: Text.AlignVCenter
            text: button.text
            font: Fonts.ui(11, Font.Medium)
            color: button.hovering ? V8.ink : V8.ink3
        }
    }

    QQC2.Popup {
        id: popover
        objectName: "dayPopover"
        // Below the button, or above it, never over it nor over the toolbar, and
        // across kept inside the page.
        onAboutToShow: {
            const anchor = overflow.mapToItem(null, 0, 0, overflow.width, overflow.height)
            const page = overflow.page ? overflow.page.mapToItem(null, 0, 0, overflow.page.width, overflow.page.height)
                                       : Qt.rect(0, 0, overflow.Window.width, overflow.Window.height)
            const place = CalendarShell.popoverPlacement(anchor, page, width, dayList.naturalHeight)
            dayList.maxHeight = place.height
            x = Math.round(place.x - anchor.x)
            y = place.below ? overflow.height + 6 : -Math.min(dayList.naturalHeight, place.height) - 6
        }
        padding: 0
        width: 340
        // Its list's height within the room found, not its natural height.
        height: dayList.shownHeight
        margins: 8
        closePolicy: QQC2.Popup.CloseOnEscape | QQC2.Popup.CloseOnPressOutsideParent
        // With the focus, Escape closes the list before the window's keys close the side panel.
        focus: true
        background: KitPopupSurface {
            radius: 12
        }
        contentItem: DayBlocksPopover {
            id: dayList
            title: overflow.title
            countLabel: overflow.countLabel
            blocks: overflow.blocks
        }
    }
}
