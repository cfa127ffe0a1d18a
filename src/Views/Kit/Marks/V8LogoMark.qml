import QtQuick
import Plenwick.Kit

// The logo mark, `size` square: the same path data as the menu-bar glyph, the
// browser pages and the application icon.
Image {
    id: root

    property real size: 22

    width: size
    height: size
    source: Icons.logoMark()
    sourceSize: Qt.size(Math.ceil(size * Screen.devicePixelRatio), Math.ceil(size * Screen.devicePixelRatio))
    smooth: true
    Accessible.role: Accessible.Graphic
    Accessible.name: "Plenwick"
}
