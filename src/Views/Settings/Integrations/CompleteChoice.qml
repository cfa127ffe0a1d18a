import QtQuick
import Plenwick.Kit

// One tile of what completing a Linear task does: its icon, title and
// subtitle; raised and outlined while chosen.
KitButton {
    id: control

    // What completing does: "nothing", "done" or "canceled".
    property string choice: "nothing"
    property bool selected
    signal pick()

    readonly property var face: choice === "done" ? { icon: "circle-check", title: "Mark the issue Done", subtitle: "Moves the issue to Done" }
                              : choice === "canceled" ? { icon: "x", title: "Mark the issue Canceled", subtitle: "Moves the issue to Canceled" }
                              : { icon: "circle", title: "Do nothing in Linear", subtitle: "Leave Linear as it is" }

    text: face.title
    opacity: 1
    Accessible.selected: selected
    implicitHeight: column.implicitHeight + 20
    onClicked: pick()

    background: Rectangle {
        radius: 8
        color: control.selected ? V8.raised : V8.lineSoft
        border.width: 1.5
        border.color: control.selected ? V8.ink : "transparent"
        antialiasing: true
        Behavior on color { ColorAnimation { duration: Motion.reduceMotion ? 0 : 250 } }
        Behavior on border.color { ColorAnimation { duration: Motion.reduceMotion ? 0 : 250 } }
    }
    contentItem: Item {
        Column {
            id: column
            x: 10
            y: 10
            width: control.width - 20
            spacing: 4
            LucideIcon { name: control.face.icon; size: 14; color: control.selected ? V8.ink : V8.ink3 }
            Text {
                width: parent.width
                text: control.face.title
                textFormat: Text.PlainText
                font: Fonts.ui(13, Font.Medium)
                color: V8.ink
                wrapMode: Text.WordWrap
            }
            Text {
                width: parent.width
                text: control.face.subtitle
                textFormat: Text.PlainText
                font: Fonts.ui(12)
                color: V8.ink3
                wrapMode: Text.WordWrap
            }
        }
    }
}
