import QtQuick
import Plenwick.Kit
import Plenwick.Views

// The signed-in user's round avatar, `size` points across: a disc in the
// avatar colour of the e-mail with the initials on it, and the profile photo
// over both once it has loaded (the initials stay when it never does).
KitRoundPhoto {
    id: root

    property string email
    property string initials
    property url picture: ""
    // The initials' size as a share of the avatar's.
    property real letterScale: 0.38

    size: 30
    source: picture
    fallbackColor: Palettes.avatarColor(root.email)
    // The initials stay under the photo.
    keepsFallback: true
    Accessible.ignored: true

    Text {
        anchors.centerIn: parent
        text: root.initials
        textFormat: Text.PlainText
        font: Fonts.ui(root.size * root.letterScale, Font.DemiBold)
        color: Theme.onAccent
    }
}
