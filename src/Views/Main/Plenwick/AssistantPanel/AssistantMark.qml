import QtQuick
import Plenwick.Kit
import Plenwick.Views

// The assistant's mark (AssistantMark): a rounded square `size` points across
// in the accent's wash, the sparkles icon in the accent at 13/24 of it.
// Decoration only.
Rectangle {
    id: root

    property real size: 24

    width: size
    height: size
    radius: size * 7 / 24
    color: V8.accentSoft
    antialiasing: true
    Accessible.ignored: true

    LucideIcon {
        anchors.centerIn: parent
        name: "sparkles"
        size: root.size * 13 / 24
        color: V8.accent
    }
}
