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

    function follow(inside, x, y) {
        if (!root.tracking || !root.pointer) return
        const at = OBMotion.pointerPosition(x, y, root.width, root.height)
        if (at === null) return
        glideX.to = inside ? at.x : 0
        glideY.to = inside ? at.y : 0
        glideX.restart()
        glideY.restart()
    }
}
