import QtQuick
import Plenwick.Kit

// The avatar of somebody away: a circle in the colour of their name with its
// initial; with `ring`, a canvas-coloured ring keeps overlapping avatars apart.
Rectangle {
    id: avatar

    property string name
    property string initial
    property real side: 15
    property real initialSize: 8
    property bool ring: false

    width: side
    height: side
    radius: side / 2
    color: Palettes.avatarColor(name)
    border.width: ring ? 1.5 : 0
    border.color: V8.canvas
    antialiasing: true

    Text {
        textFormat: Text.PlainText
        anchors.centerIn: parent
        text: avatar.initial
        font: Fonts.ui(avatar.initialSize, Font.DemiBold)
        color: Theme.onAccent
    }
}
