import QtQuick
import Plenwick.Kit
import Plenwick.Views

// A scrolling column of one day's quarter-hour times with the chosen one marked
// and scrolled to the middle as the list comes on screen. Given `after`, it
// lists only times after it, each with how long after it it lies, ending with
// the midnight that closes the day: the end-time list. A click reports the
// row's time through `pick`; storing it and closing the popover are the caller's.
// With the keys, Up and Down move from the marked row and Return picks; Escape
// is the popover's.
FocusScope {
    id: list
    // The keys, once its popover has them.
    focus: true

    required property var day
    required property var selected
    // Undefined for a start list.
    property var after
    // A row was clicked: its time.
    signal pick(var time)
    // The time of the row under the pointer, or undefined.
    property var hovered

    readonly property var rows: QC.timeRows(day, selected, after)
    readonly property bool showsDurations: after !== undefined
    readonly property alias view: view

    implicitWidth: QC.timeListWidth(day, selected, after)
    implicitHeight: 264
    width: implicitWidth
    height: implicitHeight

    ListView {
        id: view
        anchors.fill: parent
        anchors.margins: 5
        spacing: 1
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        focus: true
        keyNavigationEnabled: true
        highlightMoveDuration: 0
        model: list.rows
        onCurrentIndexChanged: if (activeFocus) positionViewAtIndex(currentIndex, ListView.Contain)
        Keys.onReturnPressed: (event) => list.pickCurrent(event)
        Keys.onEnterPressed: (event) => list.pickCurrent(event)
        delegate: Item {
            id: row
            required property qcTimeOption modelData
            required property int index
            readonly property bool marked: modelData.marked
            readonly property bool lit: (ListView.isCurrentItem && ListView.view.activeFocus)
                                        || (list.hovered !== undefined && list.hovered.getTime() === modelData.time.getTime())
            objectName: "timeRow-" + index
            width: ListView.view.width
            height: 28
            Accessible.role: Accessible.Button
            Accessible.name: list.showsDurations ? modelData.text + ", " + modelData.duration : modelData.text
            Accessible.onPressAction: list.pick(modelData.time)

            Rectangle {
                anchors.fill: parent
                radius: 6
                color: row.marked ? V8.button : row.lit ? V8.lineSoft : "transparent"
                antialiasing: true
            }
            Text {
                x: 9
                anchors.verticalCenter: parent.verticalCenter
                text: row.modelData.text
                textFormat: Text.PlainText
                font: Fonts.ui(13, row.marked ? Font.Medium : Font.Normal)
                color: row.marked ? V8.onButton : V8.ink
            }
            Text {
                visible: list.showsDurations
                anchors.right: parent.right
                anchors.rightMargin: 9
                anchors.verticalCenter: parent.verticalCenter
                text: row.modelData.duration
                textFormat: Text.PlainText
                font: Fonts.ui(11)
                color: row.marked ? V8.onButton : V8.ink3
                opacity: row.marked ? 0.7 : 1
            }
            HoverHandler {
                onHoveredChanged: {
                    if (hovered)
                        list.hovered = row.modelData.time
                    else if (row.lit)
                        list.hovered = undefined
                }
            }
            MouseArea {
                anchors.fill: parent
                onClicked: list.pick(row.modelData.time)
            }
        }
    }

    function pickCurrent(event) {
        event.accepted = true
        if (view.currentIndex >= 0 && view.currentIndex < rows.length)
            list.pick(rows[view.currentIndex].time)
    }

    // The chosen time in the middle and current, at once, each time the list comes on screen.
    Component.onCompleted: {
        const at = rows.findIndex(r => r.marked)
        if (at >= 0) {
            view.currentIndex = at
            view.positionViewAtIndex(at, ListView.Center)
        }
    }
}
