import QtQuick
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// The store's last error along the bottom of the main column: an info icon and
// the text (12 pt, wrapping) on a quiet raised surface, with a button that
// clears the error. It fades in while the store holds an error and out when the
// error is cleared, by the button or by a later round that succeeds. While
// changes cannot be saved it says so instead, without the button, until saving
// works again. It fills the area it is given and draws the line along that
// area's bottom edge.
TransitionLoader {
    id: root

    readonly property bool saving: Store.saveProblem !== undefined && Store.saveProblem !== null
    readonly property string message: {
        if (saving) return String(Store.saveProblem)
        const error = Store.lastError
        return error === undefined || error === null ? "" : String(error)
    }
    // The widest the line grows; longer texts wrap.
    property real maximumWidth: 640

    // It steps aside while a card is carried, where the drag's trash pill comes up.
    active: message !== "" && !Store.selection.isDraggingItem
    transition: AnyTransition.opacity()
    animation: Motion.reduceMotion ? Motion.fade : V8.motion.glide

    sourceComponent: Item {
        id: line
        objectName: "errorLine"
        // The text it shows; a leaving line keeps the last one.
        property string shown
        Component.onCompleted: shown = root.message
        Connections {
            target: root
            function onMessageChanged() { if (root.message !== "") line.shown = root.message }
        }

        Rectangle {
            id: surface
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            width: Math.min(root.maximumWidth, parent.width,
                            icon.width + label.implicitWidth + (close.visible ? close.width + 4 : 8) + 12 + 8 + 6)
            height: Math.max(label.height + 16, 36)
            radius: 10
            Accessible.role: Accessible.AlertMessage
            Accessible.name: line.shown
            color: V8.raised
            border.width: 1
            border.color: V8.line
            antialiasing: true

            // Clicks and hovers on the line stay off the page below it.
            MouseArea {
                anchors.fill: parent
                hoverEnabled: true
                acceptedButtons: Qt.AllButtons
            }
            LucideIcon {
                id: icon
                x: 12
                y: label.y + label.baselineOffset - height + 2
                name: "info"
                size: 14
                color: V8.ink2
            }
            Text {
                id: label
                objectName: "errorLine.text"
                x: icon.x + icon.width + 8
                y: 8
                width: (close.visible ? close.x - 4 : parent.width - 12) - x
                text: line.shown
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
                font: Fonts.ui(12)
                color: V8.ink2
            }
            V8HeadIconButton {
                id: close
                objectName: "errorLine.close"
                x: parent.width - width - 4
                y: 4
                icon.name: "x"
                help: "Close"
                // Not saving is a state that ends by itself, not a message to put away.
                visible: !root.saving
                onClicked: Store.lastError = undefined
            }
        }
    }
}
