import QtQuick
import Plenwick.Kit

// The full-colour Slack mark fitted into a `size` square.
Image {
    id: root

    property real size: 16

    width: size
    height: size
    source: Icons.brand("brand-slack-color")
    sourceSize: Qt.size(Math.ceil(size * Screen.devicePixelRatio), Math.ceil(size * Screen.devicePixelRatio))
    fillMode: Image.PreserveAspectFit
    smooth: true
    Accessible.role: Accessible.Graphic
    Accessible.name: "Slack"
}
