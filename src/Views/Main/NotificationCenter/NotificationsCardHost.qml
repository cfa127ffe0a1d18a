import QtQuick
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// The notices centre as a card over the main window, while the shell state's
// notificationsOpen holds: its top-leading corner at `anchor`, a raised
// surface with a hairline and a soft shadow, dropping 8 points into place as
// it sharpens and fades in, and fading out when it closes. An invisible layer
// over the rest of the window takes a click anywhere outside the card and
// closes it; the window underneath does not get that click. The card gives
// the centre its ways to close itself and to open the settings window
// (PopoverLink). Each opening starts a new centre.
Item {
    id: host
    objectName: "notificationsCardHost"

    required property ShellState shell
    property point anchor: Qt.point(152, 92)

    visible: shell.notificationsOpen || card.leaving > 0

    function close() {
        host.shell.notificationsOpen = false
    }

    // Clicks outside the card close it.
    MouseArea {
        objectName: "cardClickCatcher"
        anchors.fill: parent
        enabled: host.shell.notificationsOpen
        acceptedButtons: Qt.AllButtons
        onClicked: host.close()
    }

    TransitionLoader {
        id: card
        x: host.anchor.x
        y: host.anchor.y
        width: 392
        height: implicitHeight
        active: host.shell.notificationsOpen
        animation: V8.motion.land
        transition: ({ insertion: { active: { y: -8, blur: 4, opacity: 0 } },
                       removal: { active: { opacity: 0 }, curve: V8.motion.exit } })
        sourceComponent: Component {
            Rectangle {
                id: surface
                implicitHeight: centre.implicitHeight
                radius: 14
                color: V8.raised
                border.width: 1
                border.color: V8.line
                antialiasing: true
                KitShadow {
                    z: -1
                    radius: 14
                    blurRadius: 24
                    offsetY: 12
                    color: Theme.withOpacity(V8.shadow, 1.4)
                }
                PopoverLink.popoverClose: () => host.close()
                PopoverLink.popoverOpenSettings: () => centre.model.showSettingsWindow()
                // Clicks on the card stay on the card.
                MouseArea {
                    anchors.fill: parent
                    acceptedButtons: Qt.AllButtons
                }
                NotificationCenterPopover {
                    id: centre
                    width: parent.width
                }
            }
        }
    }
}
