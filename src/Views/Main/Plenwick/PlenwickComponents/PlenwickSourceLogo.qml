import QtQuick
import Plenwick.Kit
import Plenwick.Views

// The mark of where a triage item came from (PlenwickSourceLogo), `size`
// points square: Slack's logo in its own colours, the Linear, GitHub and
// Fireflies marks in one tint each, and line icons for invitations, clashes,
// calendar items and the rest. Read as the source's name.
Item {
    id: root

    // "slack", "linear", "github", "fireflies", "invite", "conflict", "calendar" or "other".
    property string source: "other"
    property real size: 16
    readonly property var mark: PK.sourceMark(source, Theme.dark)

    width: size
    height: size
    implicitWidth: size
    implicitHeight: size
    Accessible.role: Accessible.Graphic
    Accessible.name: mark.label

    SlackLogo {
        anchors.fill: parent
        visible: root.mark.kind === SourceMarkKind.Slack
        size: root.size
        Accessible.ignored: true
    }
    Image {
        anchors.fill: parent
        visible: root.mark.kind === SourceMarkKind.Brand
        source: root.mark.kind === SourceMarkKind.Brand ? Icons.brand(root.mark.name, root.mark.tint) : ""
        sourceSize: Qt.size(Math.ceil(root.size * Screen.devicePixelRatio), Math.ceil(root.size * Screen.devicePixelRatio))
        fillMode: Image.PreserveAspectFit
        smooth: true
        mipmap: true
    }
    LucideIcon {
        anchors.fill: parent
        visible: root.mark.kind === SourceMarkKind.Icon
        name: root.mark.kind === SourceMarkKind.Icon ? root.mark.name : "inbox"
        size: root.size
        color: root.mark.tint
    }
}
