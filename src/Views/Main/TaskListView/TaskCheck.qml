import QtQuick
import QtQuick.Shapes
import Plenwick.Kit
import Plenwick.Views

// The completion box of a task row (TaskCheck): a 16-point square with soft
// corners, outlined when open, filled with a check that draws itself from its
// short stroke when done. It holds no action; the caller wraps it in a button.
// Hovering an open check darkens its outline; its pointer area reaches 4
// points beyond the square.
Item {
    id: check

    property bool isOn: false
    // The outline's colour, except while an open check is hovered.
    property color rim: V8.ink3
    readonly property bool hover: pointer.hovered

    // How far on the fill and the mark are (a check made on shows both at once).
    property real fill: 0
    property real mark: 0
    Component.onCompleted: {
        fill = isOn ? 1 : 0
        mark = isOn ? 1 : 0
    }
    onIsOnChanged: {
        fillMotion.run(isOn ? 1 : 0, isOn ? V8.motion.land : V8.motion.exit)
        // The fill lands first, then the mark draws itself.
        if (isOn && !Motion.reduceMotion) markMotion.run(1, TaskListKit.markDraw, 80)
        else markMotion.run(isOn ? 1 : 0, PK.easeOut(0.12))
    }

    implicitWidth: 16
    implicitHeight: 16
    width: 16
    height: 16
    Accessible.ignored: true

    CurveAnimation { id: fillMotion; target: check; propertyName: "fill" }
    CurveAnimation { id: markMotion; target: check; propertyName: "mark" }

    // The outline.
    Rectangle {
        anchors.fill: parent
        radius: 5
        color: "transparent"
        border.width: 1.25
        border.color: check.hover && !check.isOn ? V8.ink2 : check.rim
        antialiasing: true
        Behavior on border.color { ColorAnimation { duration: V8.motion.hover.duration } }
    }
    // The fill: grows from 0.4 of its size (with reduce motion it only fades).
    Rectangle {
        anchors.fill: parent
        radius: 5
        color: V8.ink3
        opacity: Math.max(0, Math.min(1, check.fill))
        scale: Motion.reduceMotion ? 1 : 0.4 + 0.6 * check.fill
        antialiasing: true
    }
    // The mark, in an 11-point box at the centre.
    Shape {
        anchors.centerIn: parent
        width: 11
        height: 11
        visible: check.mark > 0.001
        layer.enabled: GraphicsInfo.api !== GraphicsInfo.Software
        layer.samples: 4
        ShapePath {
            fillColor: "transparent"
            strokeColor: V8.canvas
            strokeWidth: 1.6
            capStyle: ShapePath.RoundCap
            joinStyle: ShapePath.RoundJoin
            PathSvg { path: TaskListKit.checkMarkPath(11, 11, Math.max(0, Math.min(1, check.mark))) || "M 0 0" }
        }
    }

    HoverHandler {
        id: pointer
        margin: 4
    }
}
