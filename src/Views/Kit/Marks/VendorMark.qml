import QtQuick
import Plenwick.Kit

// An outside service's mark fitted into a `size` square in one colour, `tint`;
// "brand-slack" is always the full-colour Slack logo.
Item {
    id: root

    required property string asset
    property color tint: V8.ink
    property real size: 16

    width: size
    height: size
    implicitWidth: size
    implicitHeight: size

    Image {
        anchors.fill: parent
        visible: root.asset !== "brand-slack"
        source: visible ? Icons.brand(root.asset, root.tint) : ""
        sourceSize: Qt.size(Math.ceil(root.size * Screen.devicePixelRatio), Math.ceil(root.size * Screen.devicePixelRatio))
        fillMode: Image.PreserveAspectFit
        smooth: true
    }

    SlackLogo {
        anchors.fill: parent
        visible: root.asset === "brand-slack"
        size: root.size
    }
}
