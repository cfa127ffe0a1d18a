import QtQuick
import Plenwick.Kit

// A row of small pills offering durations in minutes ("45m", "1h 30m"); the
// chosen one (`selected`, the caller's) is filled, and the fill slides to a new
// choice with V8.motion.snap. A click reports the pill's minutes through `pick`,
// also for the chosen one, and leaves the keys where they were (Tab reaches
// the pills). Screen readers hear "1 hr 30 min".
Item {
    id: root

    property var choices: []
    property int selected: 0

    signal pick(int minutes)

    readonly property int chosenIndex: choices.indexOf(selected)

    implicitWidth: row.implicitWidth
    implicitHeight: 22

    // The fill: one per row, following the chosen pill.
    Rectangle {
        id: ink
        property bool placed: false
        height: 22
        radius: 6
        color: V8.button
        visible: false
        antialiasing: true
        Behavior on x { enabled: ink.placed; MotionSpring { curve: V8.motion.snap } }
        Behavior on width { enabled: ink.placed; MotionSpring { curve: V8.motion.snap } }
    }

    // Placed once the row has laid out its items.
    NextTurn { id: placeSoon; onTriggered: root.placeInk() }

    Row {
        id: row
        spacing: 4

        Repeater {
            id: repeater
            model: root.choices
            onItemAdded: placeSoon.restart()
            onItemRemoved: placeSoon.restart()
            KitButton {
                id: pill
                required property var modelData
                required property int index
                readonly property bool chosen: root.chosenIndex === index

                text: KitRules.shortDuration(modelData)
                focusPolicy: Qt.TabFocus
                height: 22
                implicitWidth: caption.implicitWidth + 14
                Accessible.name: KitRules.spokenDuration(modelData)
                Accessible.selected: chosen
                onClicked: root.pick(modelData)

                background: Item {
                    Rectangle {
                        anchors.fill: parent
                        radius: 6
                        color: "transparent"
                        border.width: 1
                        border.color: V8.line
                        visible: !pill.chosen
                        antialiasing: true
                    }
                    FocusRing {
                        radius: 6
                        isFocused: pill.focusShown
                    }
                }
                contentItem: Item {
                    Text {
                        id: caption
                        anchors.centerIn: parent
                        text: pill.text
                        textFormat: Text.PlainText
                        font: Fonts.ui(11, Font.Medium)
                        color: pill.chosen ? V8.onButton : V8.ink2
                        Behavior on color { ColorAnimation { duration: V8.motion.hover.duration } }
                    }
                }
            }
        }
    }

    // Follow the chosen pill; the first placement (or one after no pill was
    // chosen) jumps there instead of sliding.
    function placeInk() {
        const p = chosenIndex >= 0 && chosenIndex < repeater.count ? repeater.itemAt(chosenIndex) : null
        ink.visible = p !== null
        if (!p) {
            ink.placed = false
            return
        }
        ink.x = p.x
        ink.width = p.width
        ink.placed = true
    }
    onChosenIndexChanged: placeInk()
    Connections {
        target: row
        function onImplicitWidthChanged() { root.placeInk() }
    }
    Component.onCompleted: placeInk()
}
