import QtQuick
import Plenwick.Kit
import Plenwick.Views

// Where a notice came from, as a rounded square tile: the calendar's mark on
// white for an invitation; otherwise a glyph on the track fill: the
// assistant's mark for the morning and evening digests, an amber warning for a
// reconnect request, the tool's logo for a tool's notice, a check circle for
// anything else. The rows draw it at 30 points, the stacks at 30 and 22.
Rectangle {
    id: tile

    // The tool it came from (a NoticeTool value) and its catalogue id ("slack" …, "" for none).
    property int tool: NoticeTool.None
    property string source: ""
    property int kind: NoticeKind.NewTask
    property real size: 30

    readonly property real glyphSize: size * 0.5
    readonly property bool invite: kind === NoticeKind.Invite

    width: size
    height: size
    implicitWidth: size
    implicitHeight: size
    radius: size * 0.27
    color: invite ? "white" : GK.track
    border.width: 1
    border.color: GK.stroke
    antialiasing: true

    Image {
        anchors.centerIn: parent
        visible: tile.invite
        width: tile.size * 0.56
        height: width
        source: visible ? Icons.brand("brand-gcal-color") : ""
        sourceSize: Qt.size(Math.ceil(width * Screen.devicePixelRatio), Math.ceil(height * Screen.devicePixelRatio))
        fillMode: Image.PreserveAspectFit
        smooth: true
    }

    Loader {
        anchors.centerIn: parent
        active: !tile.invite
        sourceComponent: tile.kind === NoticeKind.Morning || tile.kind === NoticeKind.Eod ? digestGlyph
                       : tile.kind === NoticeKind.Reauth ? reauthGlyph
                       : tile.tool === NoticeTool.Slack ? slackGlyph
                       : tile.tool === NoticeTool.Linear || tile.tool === NoticeTool.GitHub || tile.tool === NoticeTool.Fireflies ? vendorGlyph
                       : checkGlyph
    }

    Component {
        id: digestGlyph
        LucideIcon { name: "plenwick"; size: tile.glyphSize; color: GK.goldText }
    }
    Component {
        id: reauthGlyph
        LucideIcon { name: "triangle-alert"; size: tile.glyphSize; color: NoticeTones.reauth }
    }
    Component {
        id: slackGlyph
        SlackLogo { size: tile.glyphSize }
    }
    Component {
        id: vendorGlyph
        VendorMark {
            readonly property var entry: Integrations.byId(tile.source, Theme.dark)
            asset: entry.assetName
            // The GitHub mark takes the ink colour, not the catalogue's.
            tint: tile.tool === NoticeTool.GitHub ? Theme.ink : entry.markColor
            size: tile.glyphSize
        }
    }
    Component {
        id: checkGlyph
        LucideIcon { name: "circle-check"; size: tile.glyphSize; color: Theme.ink2 }
    }
}
