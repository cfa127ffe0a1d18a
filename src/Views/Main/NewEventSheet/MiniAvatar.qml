import QtQuick
import Plenwick.Kit
import Plenwick.Views

// A person's small round picture (MiniAvatar): the initials of their name (or
// address) in the colour their address gives, and over them, once it has
// loaded, the photo when they have one.
Item {
    id: root

    // A guests-field row: {avatarName, color, photo}.
    required property var person
    property real size: 18

    implicitWidth: size
    implicitHeight: size
    width: size
    height: size

    GKAvatar {
        anchors.fill: parent
        name: root.person.avatarName
        color: root.person.color
        size: root.size
    }
    RemoteImage {
        id: photo
        anchors.fill: parent
        visible: root.person.photo !== ""
        url: root.person.photo
        placeholder: Item {}
        content: GKAvatar {
            name: root.person.avatarName
            color: root.person.color
            size: root.size
            image: photo.source
        }
    }
}
