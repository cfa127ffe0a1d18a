import QtQuick
import Plenwick.Kit
import Plenwick.Views

// A source's mark on a small rounded tile (PlenwickSourceTile), `size` points
// square; without a source the tile shows the assistant's own glyph. The mark
// stays 11 points whatever the tile's size.
Rectangle {
    id: root

    // A triage source, or "" for the assistant itself.
    property string source: ""
    property real size: 24

    width: size
    height: size
    implicitWidth: size
    implicitHeight: size
    radius: 6
    color: PK.ghost
    antialiasing: true

    PlenwickSourceLogo {
        anchors.centerIn: parent
        visible: root.source !== ""
        source: root.source !== "" ? root.source : "other"
        size: 11
    }
    LucideIcon {
        anchors.centerIn: parent
        visible: root.source === ""
        name: "plenwick"
        size: 11
        color: GK.goldText
    }
}
