import QtQuick
import Plenwick.Kit
import Plenwick.Core

// One appearance choice: a miniature window drawn in that appearance over its
// name, a check beside the name while it is the chosen one.
GKScaleStyle {
    id: tile

    // An Appearances value.
    property int choice: Appearances.System
    property bool selected
    signal pick()

    readonly property string name: choice === Appearances.Dark ? "Dark" : choice === Appearances.Light ? "Light" : "System"
    readonly property color backColor: choice === Appearances.Dark ? "#14161A" : "#FBFCFD"
    readonly property color sideColor: choice === Appearances.Dark ? "#101216" : choice === Appearances.Light ? "#F3F4F7" : "#14161A"
    readonly property color inkColor: choice === Appearances.Dark ? "#ECEEF2" : "#0F1115"

    pressScale: 0.98
    focusRadius: 10
    hoverEnabled: true
    Accessible.name: name
    Accessible.selected: selected
    onClicked: tile.pick()

    contentItem: Column {
        spacing: 8
        width: tile.width

        Rectangle {
            id: preview
            objectName: "preview"
            width: parent.width
            height: 96
            radius: 10
            color: tile.backColor
            antialiasing: true
            clip: true

            Rectangle {
                id: side
                width: 44
                height: parent.height
                color: tile.sideColor
                Column {
                    x: 10; y: 10
                    spacing: 6
                    Rectangle { width: 24; height: 4; radius: 2; color: tile.inkColor; opacity: 0.5 }
                    Repeater {
                        model: 3
                        Rectangle { width: 18; height: 4; radius: 2; color: tile.inkColor; opacity: 0.2 }
                    }
                }
            }
            Column {
                x: side.width + 12
                y: 12
                width: parent.width - side.width - 24
                spacing: 7
                Rectangle { width: Math.min(60, parent.width); height: 6; radius: 3; color: tile.inkColor; opacity: 0.6 }
                Rectangle { width: parent.width; height: 20; radius: 4; color: "#1E9BD7"; opacity: 0.25 }
                Rectangle { width: Math.min(70, parent.width); height: 16; radius: 4; color: V8.accent; opacity: 0.3 }
            }
            // The rounded corners over the sidebar's square ones.
            Rectangle {
                anchors.fill: parent
                radius: parent.radius
                color: "transparent"
                antialiasing: true
                border.width: tile.selected ? 2 : 1
                border.color: tile.selected ? V8.accent
                            : tile.hovered ? Qt.rgba(V8.ink3.r, V8.ink3.g, V8.ink3.b, 0.5 * V8.ink3.a) : V8.line
                Behavior on border.color { ColorAnimation { duration: 140; easing.type: Easing.OutCubic } }
            }
        }

        Row {
            spacing: 6
            LucideIcon {
                objectName: "check"
                name: "circle-check"
                size: 13
                color: V8.accent
                anchors.verticalCenter: parent.verticalCenter
                visible: scale > 0.01
                scale: tile.selected ? 1 : 0.00001
                opacity: tile.selected ? 1 : 0
                Behavior on scale { enabled: !Motion.reduceMotion; MotionSpring { curve: V8.motion.snap } }
                Behavior on opacity { NumberAnimation { duration: 160 } }
            }
            Text {
                objectName: "caption"
                text: tile.name
                font: Fonts.ui(13, Font.Medium)
                color: tile.selected ? V8.ink : V8.ink2
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }
}
