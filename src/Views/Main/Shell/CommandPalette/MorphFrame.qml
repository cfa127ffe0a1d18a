import QtQuick
import Plenwick.Kit
import Plenwick.Views

// Ties its content's frame to the shell's matched frames (MorphFrame): with a
// `space` (the shell's PaletteMorph) it reports where it lies under
// "palette.morph." and its `morphId`, and when asked to `grow` as it arrives,
// it starts drawn over the rect another frame of that id last had (the
// palette's card or search field) and moves into its own, top edges matched.
// Without a space it lays out and draws as its content alone.
Item {
    id: frame

    property string morphId
    property PaletteMorph space: null
    // Arrive out of the other frame's rect.
    property bool grow: false
    property var curve: V8.motion.glide
    default property alias content: holder.data

    readonly property string key: "palette.morph." + morphId
    // 0: drawn over the source rect; 1: in its own place.
    property real progress: 1
    property rect from: Qt.rect(0, 0, 0, 0)

    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height

    Item {
        id: holder
        width: frame.width
        height: frame.height
        transform: [
            Scale {
                xScale: frame.progress >= 1 || frame.width <= 0 ? 1
                      : (frame.from.width / frame.width) + (1 - frame.from.width / frame.width) * frame.progress
                yScale: frame.progress >= 1 || frame.height <= 0 ? 1
                      : (frame.from.height / frame.height) + (1 - frame.from.height / frame.height) * frame.progress
            },
            Translate {
                x: frame.progress >= 1 ? 0 : (frame.from.x - frame.sceneX()) * (1 - frame.progress)
                y: frame.progress >= 1 ? 0 : (frame.from.y - frame.sceneY()) * (1 - frame.progress)
            }
        ]
    }

    CurveAnimation { id: motion; target: frame; propertyName: "progress"; epsilon: Motion.epsilonScale }

    function sceneX() { return frame.mapToItem(null, 0, 0).x }
    function sceneY() { return frame.mapToItem(null, 0, 0).y }
    function report() {
        if (space && width > 0 && height > 0)
            space.place(key, frame, Qt.rect(sceneX(), sceneY(), width, height))
    }
    function arrive() {
        const source = space && grow ? space.source(key, frame) : undefined
        if (source !== undefined && width > 0 && height > 0 && !Motion.reduceMotion) {
            from = source
            progress = 0
            motion.run(1, curve)
        }
        report()
    }

    onWidthChanged: report()
    onHeightChanged: report()
    // Once its space knows the source.
    NextTurn { id: arriveSoon; onTriggered: frame.arrive() }
    Component.onCompleted: arriveSoon.restart()
}
