import QtQuick
import Plenwick.Kit

// One of the five shadow levels under its parent: a tight shadow and a wide
// ambient one of a rounded rectangle the parent's size with corner `radius`.
// Place it inside the surface; it draws behind it (z −1).
Item {
    id: root

    property int level: Elevation.E1
    property real radius: parent && parent.radius !== undefined ? parent.radius : 0

    readonly property var shadows: Elevation.shadows(level, Theme.dark)

    anchors.fill: parent
    z: -1
    visible: level !== Elevation.E0

    KitShadow {
        radius: root.radius
        blurRadius: root.shadows.ambient.radius
        offsetY: root.shadows.ambient.offsetY
        color: root.shadows.ambient.color
    }
    KitShadow {
        radius: root.radius
        blurRadius: root.shadows.tight.radius
        offsetY: root.shadows.tight.offsetY
        color: root.shadows.tight.color
    }
}
