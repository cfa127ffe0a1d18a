import QtQuick
import QtQuick.Controls as QQC2
import Plenwick.Kit
import Plenwick.Views

// The two buttons a hovered notice row shows where its time was: mark read
// (a check; an envelope to mark it unread again) and delete. Their tips name
// the centre's keys for the same actions.
Row {
    id: actions

    property bool read: false
    signal toggleRead()
    signal remove()

    spacing: 4

    component ActionButton: GKScaleStyle {
        id: button
        property string iconName
        property string help
        pressScale: 0.9
        focusPolicy: Qt.NoFocus
        implicitWidth: 24
        implicitHeight: 22
        Accessible.name: help
        QQC2.ToolTip.visible: hovering
        QQC2.ToolTip.text: help
        QQC2.ToolTip.delay: 700
        contentItem: Rectangle {
            implicitWidth: 24
            implicitHeight: 22
            radius: 7
            color: GK.track
            border.width: 1
            border.color: GK.stroke
            antialiasing: true
            LucideIcon {
                anchors.centerIn: parent
                name: button.iconName
                size: 12
                color: Theme.ink
            }
        }
    }

    ActionButton {
        objectName: "hoverToggleRead"
        iconName: actions.read ? "mail" : "check"
        help: actions.read ? "Mark unread (R)" : "Mark read (R)"
        onClicked: actions.toggleRead()
    }
    ActionButton {
        objectName: "hoverDelete"
        iconName: "x"
        help: "Delete (\u232B)"
        onClicked: actions.remove()
    }
}
