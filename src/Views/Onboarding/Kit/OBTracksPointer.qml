import QtQuick
import Plenwick.Kit
import Plenwick.Views

// Writes the pointer's place over its parent into `pointer` (OBTracksPointer):
// -1 to 1 on each axis, gliding there with a critically damped spring of
// 1.2 s; back to the middle when the pointer leaves. While not `tracking`, and
// before the view has a size, the model keeps what it had.
Item {
    id: root

    property OBPointer pointer: null
    property bool tracking: true

    anchors.fill: parent

    HoverHandler {
        id: hover
        target: root.parent
        onPointChanged: root.follow(hover.hovered, hover.point.position.x, hover.point.position.y)
        onHoveredChanged: root.follow(hover.hovered, hover.point.position.x, hover.point.position.y)
    }

    SpringAnimation {
        id: glideX
        target: root.pointer
        property: "x"
        spring: OBMotion.pointerSpring.spring
        damping: OBMotion.pointerSpring.damping
        epsilon: Motion.epsilonScale
    }
    SpringAnimation {
        id: glideY
        target: root.pointer
        property: "y"
        spring: OBMotion.pointerSpring.spring
        damping: OBMotion.pointerSpring.damping
        epsilon: Motion.epsilonScale
    }

    // Either spring is still moving the model.
    readonly property bool gliding: glideX.running || glideY.running

    function follow(inside, x, y) {
        if (!root.tracking || !root.pointer) return
        const at = OBMotion.pointerPosition(x, y, root.width, root.height)
        if (at === null) return
        glide(glideX, root.pointer.x, inside ? at.x : 0)
        glide(glideY, root.pointer.y, inside ? at.y : 0)
    }
    // The window repeats the pointer's place with every frame while it rests:
    // the same target neither restarts a glide nor starts one at rest, or the
    // springs would ask for frames for as long as the pointer stays.
    function glide(spring, value, to) {
        if (spring.running ? spring.to === to : value === to) return
        spring.to = to
        spring.restart()
    }
}
