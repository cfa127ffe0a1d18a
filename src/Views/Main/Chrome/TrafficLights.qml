import QtQuick
import Plenwick.Kit
import Plenwick.Views

// The window's close, minimise and maximise buttons, drawn as this desktop
// draws its title-bar buttons (a symbolic glyph on a faint round well), at
// `centre` points below the window's top edge, the first button's left edge at
// `leading` and each next one 20 points further. Fills its parent (the window's
// content) and takes clicks only on the buttons. In full screen it shows none.
Item {
    id: root

    property real centre: 26
    property real leading: 6

    readonly property var window: Window.window
    readonly property bool maximized: window !== null && window.visibility === Window.Maximized

    anchors.fill: parent
    visible: window === null || window.visibility !== Window.FullScreen

    Repeater {
        model: [
            { kind: "close", name: "Close" },
            { kind: "minimize", name: "Minimise" },
            { kind: "maximize", name: root.maximized ? "Restore" : "Maximise" }
        ]
        delegate: WindowButton {
            required property var modelData
            required property int index
            x: root.leading + 20 * index
            y: root.centre - height / 2
            kind: modelData.kind
            Accessible.name: modelData.name
            onClicked: {
                if (!root.window) return
                if (kind === "close") root.window.close()
                else if (kind === "minimize") root.window.showMinimized()
                else if (root.maximized) root.window.showNormal()
                else root.window.showMaximized()
            }
        }
    }

    component WindowButton: KitButton {
        id: button

        property string kind
        readonly property color glyph: V8.ink2

        width: 16
        height: 16
        focusPolicy: Qt.NoFocus
        containmentMask: RoundedMask { target: button; radius: 8 }

        background: Rectangle {
            radius: width / 2
            color: Theme.withOpacity(V8.ink, button.pressing ? 0.22 : button.hovering ? 0.15 : 0.08)
            antialiasing: true
            Behavior on color { ColorAnimation { duration: Motion.hover.duration } }
        }
        contentItem: Item {
            // ×
            Repeater {
                model: button.kind === "close" ? [45, -45] : []
                Rectangle {
                    required property var modelData
                    anchors.centerIn: parent
                    width: 8
                    height: 1.3
                    radius: 0.65
                    rotation: modelData
                    color: button.glyph
                    antialiasing: true
                }
            }
            // _
            Rectangle {
                visible: button.kind === "minimize"
                anchors.horizontalCenter: parent.horizontalCenter
                y: parent.height / 2 + 1.5
                width: 7
                height: 1.3
                radius: 0.65
                color: button.glyph
            }
            // □, or two overlapping ones to restore
            Rectangle {
                visible: button.kind === "maximize"
                anchors.centerIn: parent
                anchors.horizontalCenterOffset: root.maximized ? -1 : 0
                anchors.verticalCenterOffset: root.maximized ? 1 : 0
                width: root.maximized ? 5.5 : 7
                height: width
                radius: 1
                color: "transparent"
                border.width: 1.2
                border.color: button.glyph
                antialiasing: true
            }
            Rectangle {
                visible: button.kind === "maximize" && root.maximized
                anchors.centerIn: parent
                anchors.horizontalCenterOffset: 1.2
                anchors.verticalCenterOffset: -1.2
                width: 5.5
                height: width
                radius: 1
                color: "transparent"
                border.width: 1.2
                border.color: button.glyph
                antialiasing: true
                z: -1
            }
        }
    }
}
