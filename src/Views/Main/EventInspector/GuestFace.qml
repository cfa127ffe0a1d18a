import QtQuick
import Plenwick.Kit
import Plenwick.Views

// A guest's face in the overlapping row of the guests block: 24 points, from
// the avatar cache, with a 2-point ring of the card's surface on top so faces
// that overlap stay apart.
Item {
    id: face

    required property var attendee
    required property string accountEmail

    implicitWidth: 24
    implicitHeight: 24
    width: 24
    height: 24

    AttendeeAvatar {
        anchors.fill: parent
        attendee: face.attendee
        accountEmail: face.accountEmail
        size: 24
        ownPicture: false
    }
    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: "transparent"
        border.width: 2
        border.color: V8.raised
        antialiasing: true
    }
}
