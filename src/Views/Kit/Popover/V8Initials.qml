import QtQuick
import Plenwick.Kit

// A person without a photo: one or two upper-case initials (of the name, else of
// the address; "?" when neither gives any) in 9 pt on a disc of their hue family,
// which comes from the address alone, so a person keeps one hue. With `ring`, a
// 2 pt V8.raised ring lines the disc. Hidden from accessibility: the view around
// it names the person.
Item {
    id: root

    property string name
    property string email
    property real size: 22
    property bool ring: false

    readonly property var hue: Palettes.initialsHue(email, Theme.dark)

    implicitWidth: size
    implicitHeight: size
    width: size
    height: size
    Accessible.ignored: true

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: root.hue.bg
        border.width: root.ring ? 2 : 0
        border.color: V8.raised
        antialiasing: true
    }
    Text {
        anchors.centerIn: parent
        text: KitRules.personInitials(root.name, root.email)
        textFormat: Text.PlainText
        font: Fonts.ui(9, Font.DemiBold)
        color: root.hue.ink
    }
}
