import QtQuick
import QtQuick.Window
import Plenwick.Kit
import Plenwick.Views

// One line of text with a band of light sweeping across its letters
// (ShimmerText), marking work in progress: `period` seconds from one sweep's
// start to the next, `rest` the extra travel (1.0 adds three text widths) that
// makes the pause between sweeps. It moves only while motion is not reduced and
// its window is active, timed by the kit's clock; otherwise, and where frames
// are drawn in software (each sweep's frame redraws the window on the CPU), it
// is the plain text in `color`. An `ambient` shimmer (a
// hint, not work going on) plays the kit's few sweeps and then rests as the
// plain text.
Item {
    id: root

    property string text
    property real size: 12
    // Overrides `size` when set.
    property var font
    property color color: V8.ink3
    property color light: V8.ink
    property real period: 1.3
    property real rest: 0
    property bool ambient: false
    // Seconds of sweeps shown in earlier runs; with `ambient`, once they are over it rests.
    property real played: 0
    property bool rested: false
    // The kit clock ticks for it only while it is shown in an active window.
    readonly property bool live: ticker.ticking
    // Seconds into the current run of sweeps; each run starts at the leading edge.
    property real elapsed: 0
    property real startedAt: 0
    property bool fresh: true
    readonly property real offset: PK.shimmerOffset(label.width, rest, live ? elapsed : 0, period)

    implicitWidth: label.implicitWidth
    implicitHeight: label.implicitHeight
    Accessible.role: Accessible.StaticText
    Accessible.name: text

    FrameTicker {
        id: ticker
        running: !Motion.reduceMotion && !Motion.softwareScene && GraphicsInfo.api !== GraphicsInfo.Software && !root.rested
        onTimeChanged: {
            if (!root.live) return
            if (root.fresh) {
                root.startedAt = ticker.time
                root.fresh = false
            }
            root.elapsed = ticker.time - root.startedAt
            if (root.ambient && Motion.ambientDone(root.played + root.elapsed, root.period)) root.rested = true
        }
    }
    onLiveChanged: if (!live) { played += elapsed; fresh = true; elapsed = 0 }

    Text {
        id: label
        text: root.text
        textFormat: Text.PlainText
        font: root.font !== undefined ? root.font : Fonts.ui(root.size)
        color: root.color
        maximumLineCount: 1
        elide: Text.ElideRight
        width: Math.min(implicitWidth, root.width > 0 ? root.width : implicitWidth)
        layer.enabled: root.live
        layer.effect: ShaderEffect {
            readonly property real textWidth: label.width
            readonly property real bandStart: root.offset
            readonly property real bandWidth: PK.shimmerBand(label.width, root.rest).width
            readonly property color light: root.light
            fragmentShader: "qrc:/plenwick/views/Main/Plenwick/shaders/shimmer.frag.qsb"
        }
    }
}
