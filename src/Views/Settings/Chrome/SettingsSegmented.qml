import QtQuick
import QtQuick.Controls as QQC2
import Plenwick.Kit

// A segmented control: segments as wide as their titles on a soft track, one
// raised thumb that slides to the chosen segment. `items` are
// [{value, title, help?}]; a click reports the segment's value through
// `picked` (also for the chosen one) and the owner hands it back as `value`.
// With no segment chosen there is no thumb.
Rectangle {
    id: root

    property var items: []
    property var value
    signal picked(var value)

    readonly property int chosen: {
        for (let i = 0; i < items.length; ++i) if (items[i].value === value) return i
        return -1
    }
    readonly property Item chosenSegment: chosen >= 0 && segments.count > chosen ? segments.itemAt(chosen) : null

    implicitWidth: row.implicitWidth + 4
    implicitHeight: 28
    radius: 8
    color: V8.lineSoft
    antialiasing: true

    Rectangle {
        id: thumb
        objectName: "thumb"
        visible: root.chosenSegment !== null
        // Appears under its first segment without sliding in from nowhere.
        property bool placed: false
        x: root.chosenSegment ? row.x + root.chosenSegment.x : 0
        y: 2
        width: root.chosenSegment ? root.chosenSegment.width : 0
        height: 24
        radius: 6
        color: V8.raised
        antialiasing: true
        Behavior on x { enabled: thumb.placed && !Motion.reduceMotion; MotionSpring { curve: V8.motion.snap } }
        Behavior on width { enabled: thumb.placed && !Motion.reduceMotion; MotionSpring { curve: V8.motion.snap } }
        onVisibleChanged: Qt.callLater(() => thumb.placed = thumb.visible)
        Component.onCompleted: placed = visible

        Rectangle {
            z: -1
            anchors.fill: parent
            anchors.topMargin: 1
            anchors.bottomMargin: -1
            radius: parent.radius
            color: V8.shadow
            opacity: 0.5
        }
    }

    Row {
        id: row
        x: 2
        y: 2
        spacing: 2
        Repeater {
            id: segments
            model: root.items
            KitButton {
                id: segment
                required property var modelData
                required property int index
                text: modelData.title
                opacity: 1
                implicitWidth: label.implicitWidth + 20
                implicitHeight: 24
                focusPolicy: Qt.TabFocus
                Accessible.selected: index === root.chosen
                QQC2.ToolTip.visible: hovered && (modelData.help ?? "") !== ""
                QQC2.ToolTip.text: modelData.help ?? ""
                onClicked: root.picked(modelData.value)
                contentItem: Item {}
                Text {
                    id: label
                    anchors.centerIn: parent
                    text: segment.modelData.title
                    textFormat: Text.PlainText
                    font: Fonts.ui(12, Font.Medium)
                    color: segment.index === root.chosen ? V8.ink : V8.ink3
                    Behavior on color { ColorAnimation { duration: Motion.reduceMotion ? 0 : 200 } }
                }
            }
        }
    }
}
