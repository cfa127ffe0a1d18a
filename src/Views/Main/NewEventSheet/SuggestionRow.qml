import QtQuick
import Plenwick.Kit
import Plenwick.Views

// One row of the guests field's drop-down (SuggestionRow): the person's avatar
// and name (with the address under it in the roomy look), their free/busy dot
// (and word), and "↩" on the highlighted row, which Return adds.
Rectangle {
    id: row

    // A guests-field row: {email, displayName, hasName, avatarName, color, photo, availability}.
    required property var person
    property bool highlighted: false
    property bool compact: true

    objectName: "suggestionRow-" + person.email
    implicitHeight: compact ? 32 : content.implicitHeight + 12
    radius: 6
    color: highlighted ? Theme.withOpacity(GK.blue, 0.1) : "transparent"
    antialiasing: true
    Behavior on color { ColorAnimation { duration: Motion.hover.duration } }

    Row {
        id: content
        x: 8
        width: row.width - 16
        anchors.verticalCenter: parent.verticalCenter
        spacing: row.compact ? 8 : 10
        MiniAvatar {
            anchors.verticalCenter: parent.verticalCenter
            person: row.person
            size: row.compact ? 20 : 26
        }
        Column {
            id: names
            anchors.verticalCenter: parent.verticalCenter
            width: content.width - x - trailing.width - 4
            spacing: 1
            Text {
                width: parent.width
                text: row.person.displayName
                textFormat: Text.PlainText
                font: row.compact ? Fonts.ui(12.5, Font.Medium) : Fonts.ui(13, Font.Medium)
                color: Theme.ink
                elide: Text.ElideRight
            }
            Text {
                visible: !row.compact && row.person.hasName
                width: parent.width
                text: row.person.email
                textFormat: Text.PlainText
                font: Theme.F.caption
                color: Theme.textSecondary
                elide: Text.ElideRight
            }
        }
        Row {
            id: trailing
            anchors.verticalCenter: parent.verticalCenter
            spacing: 6
            Row {
                visible: row.person.availability !== GuestAvailability.None
                anchors.verticalCenter: parent.verticalCenter
                spacing: 4
                AvailabilityDot {
                    anchors.verticalCenter: parent.verticalCenter
                    availability: row.person.availability
                }
                Text {
                    visible: !row.compact
                    text: row.person.availability === GuestAvailability.Free ? "Available"
                        : row.person.availability === GuestAvailability.Busy ? "Busy" : "Unknown"
                    textFormat: Text.PlainText
                    font: Theme.F.caption
                    color: row.person.availability === GuestAvailability.Free ? Theme.ok
                         : row.person.availability === GuestAvailability.Busy ? Theme.danger : Theme.textSecondary
                }
            }
            Text {
                visible: row.highlighted
                anchors.verticalCenter: parent.verticalCenter
                text: "\u21A9"
                textFormat: Text.PlainText
                font: Theme.F.caption
                color: Theme.textSecondary
            }
        }
    }
}
