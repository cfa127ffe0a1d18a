import QtQuick
import Plenwick.Kit

// A service's mark on its brand tile: corner radius 22 % and glyph 58 % of `size`,
// a 1-point border only on the pale tiles.
Item {
    id: root

    // An entry of Integrations.all or Integrations.byId(id, Theme.dark).
    required property var integration
    property real size: 28

    readonly property var geometry: Integrations.markGeometry(integration.id, size)

    width: size
    height: size
    implicitWidth: size
    implicitHeight: size

    Rectangle {
        anchors.fill: parent
        radius: root.geometry.cornerRadius
        color: root.integration.tile
        border.width: root.geometry.borderWidth
        border.color: Theme.cardBorder
    }

    VendorMark {
        anchors.centerIn: parent
        visible: !root.geometry.slackLogo
        asset: root.integration.assetName
        size: root.geometry.glyphSide
        tint: root.geometry.tintWithMarkColor ? root.integration.markColor : "white"
    }

    SlackLogo {
        anchors.centerIn: parent
        visible: root.geometry.slackLogo
        size: root.geometry.glyphSide
    }
}
