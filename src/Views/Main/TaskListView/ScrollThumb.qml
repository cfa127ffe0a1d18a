import QtQuick
import Plenwick.Kit
import Plenwick.Views

// The Tasks list's own scroll indicator (ScrollThumb): a 4-point capsule 3
// points from the right edge, as long as the visible share of the content (28
// points at least), shown while the list moves and faded out 0.7 s after it
// stops. Nothing shows when the content fits. It never takes the pointer.
Item {
    id: thumb

    required property ScrollTracker tracker
    property bool shown: false
    readonly property var place: TaskListKit.thumb(width, height, tracker.offset, tracker.content, tracker.visible)

    enabled: false

    Connections {
        target: thumb.tracker
        function onMovingChanged() {
            hide.stop()
            if (thumb.tracker.moving) thumb.shown = true
            else hide.start()
        }
    }
    Timer {
        id: hide
        interval: 700
        onTriggered: thumb.shown = false
    }

    Rectangle {
        objectName: "scrollThumb"
        visible: thumb.place !== undefined && opacity > 0
        x: thumb.place ? thumb.place.x : 0
        y: thumb.place ? thumb.place.y : 0
        width: 4
        height: thumb.place ? thumb.place.height : 0
        radius: 2
        color: Theme.withOpacity(Theme.textPrimary, 0.28)
        opacity: thumb.shown ? 1 : 0
        Behavior on opacity {
            enabled: !Motion.reduceMotion
            NumberAnimation {
                duration: thumb.shown ? 120 : 350
                easing.type: Easing.OutQuad
            }
        }
    }
}
