import QtQuick
import Plenwick.Kit
import Plenwick.Views

// A first-run card's chrome around its content (OBCardChrome): a raised fill
// with a soft shadow behind, and an inside border over it: 1.5 in ink when
// selected, else 1 in the control edge when hovered, else 1 in the faint edge.
// Without `chrome` the content is drawn bare. The content sizes the card.
Item {
    id: root

    property bool selected: false
    property bool hovering: false
    property real cornerRadius: 12
    property bool chrome: true
    default property alias content: holder.data

    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height

    KitShadow {
        visible: root.chrome
        radius: root.cornerRadius
        blurRadius: 7
        offsetY: 4
        color: OB.cardShadow
    }
    Rectangle {
        visible: root.chrome
        anchors.fill: parent
        radius: root.cornerRadius
        color: OB.card
        antialiasing: true
    }
    Item {
        id: holder
        anchors.fill: parent
    }
    Rectangle {
        visible: root.chrome
        anchors.fill: parent
        radius: root.cornerRadius
        color: "transparent"
        antialiasing: true
        border.width: root.selected ? 1.5 : 1
        border.color: root.selected ? OB.ink : root.hovering ? OB.controlEdge : OB.edge
        Behavior on border.width { MotionSpring { curve: V8.motion.snap; epsilon: 0.01 } }
        Behavior on border.color { ColorAnimation { duration: V8.motion.hover.duration; easing.type: Easing.BezierSpline; easing.bezierCurve: V8.motion.hover.bezierCurve } }
    }
}
