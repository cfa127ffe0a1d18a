import QtQuick
import Plenwick.Kit

// Makes its content swell and fade gently once per `period`: at the middle of
// each breath it is exactly at `minScale` and `minOpacity`. It breathes only
// while `active`, without reduce motion and in the active window; otherwise the
// content is shown as it is and nothing is redrawn.
Item {
    id: root

    property bool active: true
    property real minScale: 0.96
    property real minOpacity: 0.7
    property real period: 2.4
    default property alias content: holder.data

    readonly property var look: Indicators.breath(ticker.time, period, ticker.ticking, minScale, minOpacity)

    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height
    scale: look.scale
    opacity: look.opacity

    FrameTicker {
        id: ticker
        running: root.active && !Motion.reduceMotion
    }

    Item {
        id: holder
        anchors.fill: parent
    }
}
