import QtQuick
import Plenwick.Kit
import Plenwick.Views

// The hero's countdown: a track, an arc from twelve o'clock running clockwise
// to `progress`, and the time left in the middle, rolling down as it changes.
Item {
    id: ring
    property string label: ""
    property real progress: 0
    property bool live: false
    property real size: 40
    readonly property real lineWidth: 0.07 * size
    // The arc as drawn, moving to `progress` along the ring's curve.
    property real shownProgress: 0
    width: size
    height: size
    Accessible.ignored: true

    CurveAnimation { id: sweep; target: ring; propertyName: "shownProgress" }
    Timer { id: wait; interval: 100; onTriggered: sweep.run(ring.progress, MenuOpenMotion.ring) }
    onProgressChanged: {
        sweep.stop()
        wait.restart()
    }
    Component.onCompleted: wait.restart()

    MenuRingFace {
        anchors.fill: parent
        progress: ring.shownProgress
        lineWidth: ring.lineWidth
        trackColor: V8.lineSoft
        arcColor: V8.accent
    }
    RollingNumber {
        objectName: "ringLabel"
        anchors.centerIn: parent
        direction: -1
        text: ring.label
        font: Fonts.ui(11, Font.DemiBold)
        color: ring.live ? V8.accent : V8.ink
    }
}
