import QtQuick
import Plenwick.Kit
import Plenwick.Views

// A service tile (OBBrandTile): a white icon of 15 points centred on a 30 × 30
// rounded square of radius 8 in the service's colour. Decoration only.
Rectangle {
    id: root

    property string icon
    property color fill: V8.accent

    implicitWidth: 30
    implicitHeight: 30
    radius: 8
    color: fill
    antialiasing: true
    Accessible.ignored: true

    LucideIcon { anchors.centerIn: parent; name: root.icon; size: 15; color: "#FFFFFF" }
}
