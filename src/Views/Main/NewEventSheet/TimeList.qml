import QtQuick
import QtQuick.Controls as QQC2
import Plenwick.Kit
import Plenwick.Views

// The composer's list of times (TimeList): one row per option, top to bottom,
// its time and an optional note at the trailing edge, the chosen one marked in
// blue. It opens with the row nearest the chosen time in the middle. A click
// reports the row's time through `pick`; storing it and closing the popover
// are the caller's. With the keys, Up and Down move from that row and Return
// picks; Escape is the popover's.
FocusScope {
    id: list
    // The keys, once its popover has them.
    focus: true

    // [{date, text, note, marked}], made by the sheet's model.
    required property var options
    // The row to open on.
    property int centre: -1
    signal pick(var date)

    readonly property alias view: view

    implicitWidth: 168
    implicitHeight: 232
    width: 168
    height: 232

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
        onCurrentIndexChanged: if (activeFocus) positionViewAtIndex(currentIndex, ListView.Contain)
        model: list.options
        QQC2.ScrollBar.vertical: QQC2.ScrollBar { policy: QQC2.ScrollBar.AsNeeded }
        delegate: MacControl {
            id: row
            required property sheetTimeOption modelData
            required property int index
            readonly property bool marked: modelData.marked
            readonly property bool current: ListView.isCurrentItem && ListView.view.activeFocus
            objectName: "timeListRow-" + index
            Accessible.name: modelData.note !== "" ? modelData.text + ", " + modelData.note : modelData.text
            width: ListView.view.width
            height: 26
            implicitHeight: 26
            cornerRadius: 6
            restFill: marked ? Theme.withOpacity(GK.blue, 0.12) : current ? Theme.hoverTint : "transparent"
            // The list clips a ring; the keys' row shows by its tint.
            focusShown: false
            hoverTint: Theme.hoverTint
            pressTint: Theme.pressTint
            pressScale: 1
            leftPadding: 10
            rightPadding: 10
            onClicked: list.pick(row.modelData.date)
            contentItem: Item {
                implicitHeight: 26
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: row.modelData.text
                    textFormat: Text.PlainText
                    font: Fonts.ui(12.5, row.marked ? Font.DemiBold : Font.Normal)
                    color: row.marked ? GK.blue : Theme.ink
                }
                Text {
                    visible: row.modelData.note !== ""
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    text: row.modelData.note
                    textFormat: Text.PlainText
                    font: Fonts.ui(11)
                    color: Theme.textTertiary
                }
            }
        }
    }

    // The chosen time in the middle, at once, each time the list comes on screen.
    Component.onCompleted: {
        if (centre < 0) return
        view.currentIndex = centre
        view.positionViewAtIndex(centre, ListView.Center)
    }
}
