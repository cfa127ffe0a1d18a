import QtQuick
import Plenwick.Kit

// A list row that glides to a new place: its column or view puts it there at
// once, and the content follows from where it was drawn along the glide
// spring. Each row keeps its own spring, so a second shift before the first
// has settled picks up from where the content is, at its speed. The row's
// first place, and every place it takes before it was first drawn, is taken
// at once; so is every move with reduce motion.
Item {
    id: glide

    default property alias content: holder.data
    readonly property alias shift: holder.shift

    property bool placed: false
    property real placedY: 0

    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height

    onYChanged: {
        if (placed && !Motion.reduceMotion && glide.Window.window && glide.Window.window.visible) {
            holder.shift += placedY - y
            mover.run(0, V8.motion.glide)
        }
        placedY = y
    }

    // The first frame after the row was made shows it in its laid-out place.
    Connections {
        target: glide.Window.window
        enabled: !glide.placed
        function onAfterAnimating() {
            glide.placedY = glide.y
            glide.placed = true
        }
    }

    Item {
        id: holder
        property real shift: 0
        width: glide.width
        height: glide.height
        transform: Translate { y: holder.shift }
    }

    CurveAnimation {
        id: mover
        target: holder
        propertyName: "shift"
        epsilon: Motion.epsilonPixels
    }
}
