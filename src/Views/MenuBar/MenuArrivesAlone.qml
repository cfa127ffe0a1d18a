import QtQuick
import QtQuick.Controls as QQC2
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// A piece that comes on screen alone: in from transparent, 6 points low.
Item {
    id: arrival
    default property alias content: holder.data
    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height
    property real progress: 0
    Item {
        id: holder
        y: Motion.reduceMotion ? 0 : 6 * (1 - arrival.progress)
        opacity: Math.max(0, Math.min(1, arrival.progress))
        width: arrival.width
        height: arrival.height
    }
    CurveAnimation { id: arrive; target: arrival; propertyName: "progress" }
    Component.onCompleted: arrive.run(1, Motion.reduceMotion ? KitCurves.growFade : Motion.pop)
}
