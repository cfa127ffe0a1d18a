import QtQuick
import Plenwick.Kit

// A row of a month cell arriving: drawn transparent and 4 pt low until it comes
// on screen, then springing into place (Motion.pop), index × 18 ms after the
// first row; with reduce motion it only fades in.
Item {
    id: arrival

    property int index: 0
    property bool shown: false
    default property alias content: holder.data

    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height

    Item {
        id: holder
        width: parent.width
        height: parent.height
        opacity: arrival.shown ? 1 : 0
        y: arrival.shown || Motion.reduceMotion ? 0 : 4
        Behavior on opacity {
            enabled: arrival.shown
            MotionSpring { curve: Motion.reduceMotion ? Motion.snappy : Motion.pop; epsilon: Motion.epsilonOpacity }
        }
        Behavior on y { enabled: arrival.shown; MotionSpring { curve: Motion.pop } }
    }
    Timer {
        interval: Motion.reduceMotion ? 0 : Entrances.staggerDelay(Math.min(arrival.index, 6))
        running: true
        onTriggered: arrival.shown = true
    }
}
