import QtQuick
import QtQuick.Controls as QQC2
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// The day popover: the day's title and how many items it holds, then every
// event and task of the day, in the month cell's order, in a list that scrolls
// past 420 pt. The rows arrive one after another each time it opens.
Column {
    id: popover

    property string title
    // "8 items"; the bare number when not given.
    property string countLabel
    // The month cell's items: {id, isEvent, event, task}.
    property var blocks: []
    // The most the popover may take in its window; its height without a limit.
    property real maxHeight: Infinity
    readonly property real naturalHeight: head.height + 1 + Math.min(list.implicitHeight + 20, 420)
    // Its height within the limit: the popup holding it takes this height.
    readonly property real shownHeight: head.height + 1 + scroller.height

    width: 340
    spacing: 0

    Item {
        id: head
        width: parent.width
        height: heading.implicitHeight + 20
        Text {
            id: heading
            textFormat: Text.PlainText
            x: 14
            y: 12
            width: parent.width - 28 - countText.implicitWidth - 8
            text: popover.title
            font: Fonts.ui(13, Font.DemiBold)
            color: Theme.textPrimary
            elide: Text.ElideRight
        }
        Text {
            id: countText
            anchors.right: parent.right
            anchors.rightMargin: 14
            anchors.baseline: heading.baseline
            text: popover.countLabel !== "" ? popover.countLabel : popover.blocks.length
            font: Theme.F.caption
            color: Theme.textTertiary
        }
    }
    Rectangle { width: parent.width; height: 1; color: Theme.hairline }

    QQC2.ScrollView {
        id: scroller
        width: parent.width
        height: Math.max(0, Math.min(list.implicitHeight + 20, 420, popover.maxHeight - head.height - 1))
        clip: true
        readonly property bool scrolls: list.implicitHeight + 20 > height
        readonly property real barWidth: QQC2.ScrollBar.vertical ? QQC2.ScrollBar.vertical.width : 0
        QQC2.ScrollBar.vertical.policy: scrolls ? QQC2.ScrollBar.AlwaysOn : QQC2.ScrollBar.AsNeeded
        contentWidth: availableWidth

        Column {
            id: list
            x: 10
            y: 10
            // The rows keep clear of the scroll bar, which is drawn over the content.
            width: scroller.availableWidth - 20 - (scroller.scrolls ? scroller.barWidth : 0)
            spacing: 4
            Repeater {
                model: popover.blocks
                delegate: StaggeredAppear {
                    id: arrival
                    required property var modelData
                    required property int index
                    width: list.width
                    height: rowLoader.height
                    Loader {
                        id: rowLoader
                        width: arrival.width
                        sourceComponent: arrival.modelData.isEvent ? eventRow : taskRow
                        Component { id: eventRow; PopoverEventRow { event: arrival.modelData.event; timeLine: arrival.modelData.timeLine; spokenName: arrival.modelData.name } }
                        Component { id: taskRow; PopoverTaskRow { task: arrival.modelData.task } }
                    }
                    Component.onCompleted: index = arrival.index
                }
            }
        }
    }
}
