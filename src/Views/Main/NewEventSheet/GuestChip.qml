import QtQuick
import QtQuick.Controls as QQC2
import Plenwick.Kit
import Plenwick.Views

// One chosen guest (GuestChip): the avatar with the free/busy dot at its
// corner, the name, and a button that removes them; the address as tooltip.
Rectangle {
    id: chip

    // A guests-field row: {email, displayName, avatarName, color, photo, availability}.
    required property var guest
    signal remove()

    objectName: "guestChip-" + guest.email
    implicitWidth: row.implicitWidth + 7
    implicitHeight: row.implicitHeight + 6
    radius: height / 2
    color: Theme.withOpacity(GK.blue, 0.1)
    antialiasing: true

    HoverHandler { id: hover }
    QQC2.ToolTip.visible: hover.hovered && !removeButton.hovering
    QQC2.ToolTip.delay: 700
    QQC2.ToolTip.text: guest.email

    Row {
        id: row
        x: 3
        y: 3
        spacing: 6
        Item {
            width: 18
            height: 18
            anchors.verticalCenter: parent.verticalCenter
            MiniAvatar {
                person: chip.guest
                size: 18
            }
            AvailabilityDot {
                x: 18 - width + 1
                y: 18 - height + 1
                availability: chip.guest.availability
            }
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: chip.guest.displayName
            textFormat: Text.PlainText
            font: Fonts.ui(12, Font.Medium)
            color: Theme.ink
            maximumLineCount: 1
        }
        MacControl {
            id: removeButton
            objectName: "removeGuest"
            anchors.verticalCenter: parent.verticalCenter
            width: 16
            height: 16
            implicitHeight: 16
            leftPadding: 0
            rightPadding: 0
            topPadding: 0
            bottomPadding: 0
            cornerRadius: 12
            restFill: "transparent"
            pressScale: 0.85
            Accessible.name: "Remove " + chip.guest.displayName
            QQC2.ToolTip.visible: hovering
            QQC2.ToolTip.delay: 700
            QQC2.ToolTip.text: "Remove " + chip.guest.displayName
            onClicked: chip.remove()
            contentItem: Item {
                LucideIcon {
                    anchors.centerIn: parent
                    name: "x"
                    size: 8.5
                    color: Theme.ink3
                }
            }
        }
    }
}
