import QtQuick
import Plenwick.Kit
import Plenwick.Views

// A sweeping highlight over its content (FindTimeShimmer): a band four tenths
// of the content's width, clear at its edges, crosses it every 1.4 s, drawn
// only where the content is. Still with reduce motion, on the software
// renderer, and while the window is not active.
Item {
    id: root

    default property alias content: holder.data
    // The band's leading edge as a share of the width.
    property real phase: -0.6
    readonly property bool moving: ticker.ticking && !Motion.reduceMotion && GraphicsInfo.api !== GraphicsInfo.Software

    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height

    Item {
        id: holder
        anchors.fill: parent
    }
    FrameTicker {
        id: ticker
        running: !Motion.reduceMotion && GraphicsInfo.api !== GraphicsInfo.Software
        onTimeChanged: if (root.moving) root.phase = -0.6 + 1.8 * ((ticker.time % 1.4) / 1.4)
    }

    // The band, masked by the content itself.
    Item {
        id: band
        anchors.fill: parent
        visible: false
        layer.enabled: root.moving
        Rectangle {
            x: root.phase * band.width
            width: band.width * 0.4
            height: band.height
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: "transparent" }
                GradientStop { position: 0.5; color: PaletteTokens.shimmerLight }
                GradientStop { position: 1; color: "transparent" }
            }
        }
    }
    // Made on the first sweep (see FindTimeShimmerMask.qml); it stays for the next ones.
    property bool maskMade: false
    onMovingChanged: if (moving) maskMade = true
    Component.onCompleted: if (moving) maskMade = true
    Loader {
        objectName: "shimmerMask"
        anchors.fill: parent
        visible: root.moving
        active: root.maskMade
        Component.onCompleted: setSource(Qt.resolvedUrl("FindTimeShimmerMask.qml"), { source: band, maskSource: holder })
    }
}
