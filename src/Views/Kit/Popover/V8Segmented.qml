import QtQuick
import Plenwick.Kit

// A compact segmented picker: `items` ({ value, title, icon }) side by side on a
// V8.lineSoft track, the chosen one (`selection`, the caller's; null for none) on
// a raised thumb that slides between segments with V8.motion.snap. A click
// reports the segment's value through `select`, also for the chosen one; the
// picker never changes its own selection. Items with the same value are one.
Rectangle {
    id: root

    property var items: []
    property var selection: null
    property real segmentHeight: 24
    property real fontSize: 12
    property real padding: 10

    signal select(var value)

    readonly property var segments: KitRules.uniqueBy(items, "value")
    readonly property int chosenIndex: {
        for (let i = 0; i < segments.length; ++i)
            if (selection !== null && selection !== undefined && segments[i].value === selection) return i
        return -1
    }

    implicitWidth: row.implicitWidth + 4
    implicitHeight: segmentHeight + 4
    radius: 8
    color: V8.lineSoft
    antialiasing: true

    // The thumb: one per picker, following the chosen segment.
    Rectangle {
        id: thumb
        property bool placed: false
        y: 2
        height: root.segmentHeight
        radius: 6
        color: V8.raised
        visible: false
        antialiasing: true
        Behavior on x { enabled: thumb.placed; MotionSpring { curve: V8.motion.snap } }
        Behavior on width { enabled: thumb.placed; MotionSpring { curve: V8.motion.snap } }
        KitShadow {
            z: -1
            radius: 6
            blurRadius: 1
            offsetY: 1
            color: V8.shadow
        }
    }

    // Placed once the row has laid out its items.
    NextTurn { id: placeSoon; onTriggered: root.placeThumb() }

    Row {
        id: row
        x: 2
        y: 2
        spacing: 2

        Repeater {
            id: repeater
            model: root.segments
            onItemAdded: placeSoon.restart()
            onItemRemoved: placeSoon.restart()
            KitButton {
                id: segment
                required property var modelData
                required property int index
                readonly property bool chosen: root.chosenIndex === index
                readonly property bool hasIcon: modelData.icon !== undefined && modelData.icon !== null && modelData.icon !== ""

                text: modelData.title
                height: root.segmentHeight
                implicitWidth: label.implicitWidth + 2 * root.padding
                Accessible.selected: chosen
                onClicked: root.select(modelData.value)

                background: FocusRing {
                    radius: 6
                    isFocused: segment.focusShown
                }
                contentItem: Item {
                    Row {
                        id: label
                        anchors.centerIn: parent
                        spacing: 6
                        LucideIcon {
                            visible: segment.hasIcon
                            anchors.verticalCenter: parent.verticalCenter
                            name: segment.hasIcon ? segment.modelData.icon : "circle"
                            size: 12
                            color: caption.color
                        }
                        Text {
                            id: caption
                            anchors.verticalCenter: parent.verticalCenter
                            text: segment.text
                            textFormat: Text.PlainText
                            font: Fonts.ui(root.fontSize, Font.Medium)
                            color: segment.chosen ? V8.ink : V8.ink3
                            Behavior on color { ColorAnimation { duration: V8.motion.hover.duration } }
                        }
                    }
                }
            }
        }
    }

    // Follow the chosen segment; the first placement (or one after no segment
    // was chosen) jumps there instead of sliding.
    function placeThumb() {
        const s = chosenIndex >= 0 && chosenIndex < repeater.count ? repeater.itemAt(chosenIndex) : null
        thumb.visible = s !== null
        if (!s) {
            thumb.placed = false
            return
        }
        thumb.x = row.x + s.x
        thumb.width = s.width
        thumb.placed = true
    }
    onChosenIndexChanged: placeThumb()
    Connections {
        target: row
        function onImplicitWidthChanged() { root.placeThumb() }
    }
    Component.onCompleted: placeThumb()
}
