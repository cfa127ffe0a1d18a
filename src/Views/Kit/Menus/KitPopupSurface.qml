import QtQuick
import Plenwick.Kit

// The surface of a popup or menu (KitPopupSurface): the raised fill with
// corners of `radius`, a 1 pt border in `edge`, lifted by `elevation` (E3
// unless told; E0 draws it flat). Used as a popup's background.
Rectangle {
    id: root

    property color edge: V8.line
    property int elevation: Elevation.E3

    radius: 10
    color: V8.raised
    border.width: 1
    border.color: edge
    antialiasing: true

    ElevationModifier { level: root.elevation; radius: root.radius }
}
