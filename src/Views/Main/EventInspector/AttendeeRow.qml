import QtQuick
import QtQuick.Controls as QQC2
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// One guest of the unfolded list: face with the answer's dot, the name ("You"
// for the user) with "Organizer" and "Optional" beside it, the address under
// it (shortened in the middle), and the answer's word. The row lights up
// under the pointer; a right click offers to copy the address or write to it.
Item {
    id: row
    objectName: "attendeeRow"

    required property var attendee
    required property string accountEmail
    property bool hover: pointer.hovered

    readonly property string name: guest.name

    implicitWidth: line.implicitWidth + 16
    implicitHeight: line.implicitHeight + 10
    // The row as one item of the guest list: the name, its tags and the answer, the address after.
    Accessible.role: Accessible.ListItem
    Accessible.name: KitRules.spoken([row.name, row.attendee.isOrganizer ? "Organizer" : "",
                                      row.attendee.isOptional ? "Optional" : "", badge.text])
    Accessible.description: row.attendee.email

    Rectangle {
        anchors.fill: parent
        radius: 7
        color: V8.lineSoft
        opacity: row.hover ? 1 : 0
        antialiasing: true
        Behavior on opacity { MotionEase { curve: V8.motion.hover } }
    }

    // Face, names and a flexible gap of at least 4 points before the answer.
    Item {
        id: line
        x: 8
        y: 5
        width: row.width - 16
        implicitWidth: 24 + 10 + names.implicitWidth + 4 + badge.implicitWidth
        implicitHeight: Math.max(24, names.implicitHeight)

        AttendeeAvatar {
            anchors.verticalCenter: parent.verticalCenter
            attendee: row.attendee
            accountEmail: row.accountEmail
            size: 24
            showsResponse: true
            // The row says it all.
            Accessible.ignored: true
        }
        Column {
            id: names
            x: 34
            anchors.verticalCenter: parent.verticalCenter
            width: Math.max(0, line.width - x - 4 - badge.width)
            spacing: 1
            Row {
                width: parent.width
                spacing: 5
                Text {
                    id: nameText
                    objectName: "attendeeName"
                    width: Math.min(implicitWidth, parent.width - (organizer.visible ? organizer.implicitWidth + 5 : 0)
                                    - (optional.visible ? optional.implicitWidth + 5 : 0))
                    text: row.name
                    textFormat: Text.PlainText
                    font: Fonts.ui(13)
                    color: V8.ink
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
                Text {
                    id: organizer
                    anchors.baseline: nameText.baseline
                    visible: row.attendee.isOrganizer
                    text: "Organizer"
                    textFormat: Text.PlainText
                    font: Fonts.ui(11)
                    color: V8.ink3
                }
                Text {
                    id: optional
                    anchors.baseline: nameText.baseline
                    visible: row.attendee.isOptional
                    text: "Optional"
                    textFormat: Text.PlainText
                    font: Fonts.ui(11)
                    color: V8.ink3
                }
            }
            Text {
                width: parent.width
                text: row.attendee.email
                textFormat: Text.PlainText
                font: Fonts.ui(11)
                color: V8.ink3
                elide: Text.ElideMiddle
                maximumLineCount: 1
            }
        }
        ResponseBadge {
            id: badge
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            status: row.attendee.responseStatus
        }
    }

    HoverHandler { id: pointer }
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.RightButton
        onClicked: (mouse) => {
            if (!row.menu) row.menu = menuComponent.createObject(row)
            row.menu.popup(row, mouse.x, mouse.y)
        }
    }
    property KitMenu menu: null
    Component {
        id: menuComponent
        KitMenu {
            KitMenuItem {
                text: "Copy email"
                onTriggered: EventDetails.copyEmail(row.attendee.email)
            }
            KitMenuItem {
                text: EventDetails.emailItem(row.attendee)
                onTriggered: EventDetails.writeTo(row.attendee.email)
            }
        }
    }

    GuestLook {
        id: guest
        store: Store
        attendee: row.attendee
        accountEmail: row.accountEmail
    }
}
