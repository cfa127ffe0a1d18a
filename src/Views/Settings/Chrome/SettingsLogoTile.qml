import QtQuick
import Plenwick.Kit

// An integration's square brand tile: its colour with the mark in white, or
// white with the full-colour mark and a thin outline for Google Calendar.
Rectangle {
    id: root

    // A catalogue id: "gcal", "outlook", "linear", "slack", "github", "fireflies".
    property string integration
    property real size: 30

    readonly property var entry: Integrations.byId(integration, Theme.dark)
    readonly property bool google: integration === "gcal"

    width: size
    height: size
    radius: size * 8 / 30
    antialiasing: true
    color: google ? "white"
         : integration === "slack" ? "#4A154B"
         : integration === "linear" ? "#5E6AD2"
         : integration === "github" ? (Theme.dark ? "#2A2E36" : "#0F1115")
         : integration === "outlook" ? "#0F78D4"
         : entry.tile
    border.width: google ? 1 : 0
    border.color: V8.line

    Image {
        anchors.centerIn: parent
        width: root.google ? 1.1 * root.size / 2 : root.size / 2
        height: width
        source: root.google ? Icons.brand("brand-gcal-color")
              : root.entry.assetName === "" ? ""
              : Icons.brand(root.entry.assetName, "white")
        sourceSize: Qt.size(Math.ceil(width * Screen.devicePixelRatio), Math.ceil(height * Screen.devicePixelRatio))
        fillMode: Image.PreserveAspectFit
        smooth: true
    }
}
