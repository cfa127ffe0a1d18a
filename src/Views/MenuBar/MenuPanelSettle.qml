import QtQuick
import QtQuick.Controls as QQC2
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// The whole panel's entrance: from a little larger it settles into place as the
// panel shows. With reduce motion it does not move. (The panel is not blurred
// as it settles: its pieces are still transparent then, and a layer the size of
// the window would cost every opening a frame.)
Item {
    id: settle
    property bool shown: true
    default property alias content: holder.data

    readonly property bool still: Motion.reduceMotion
    property real progress: 1

    implicitHeight: holder.childrenRect.height
    transformOrigin: Item.Top
    scale: still ? 1 : 1.025 - 0.025 * progress

    MenuStage {
        id: holder
        width: settle.width
        height: settle.height
    }
    function layOutNow() { holder.layOutNow() }

    CurveAnimation { id: play; target: settle; propertyName: "progress" }
    onShownChanged: {
        if (!shown) {
            play.stop()
            progress = 0
        } else {
            play.run(1, MenuOpenMotion.settle)
        }
    }
    Component.onCompleted: progress = shown ? 1 : 0
}
