import QtQuick
import Plenwick.Kit
import Plenwick.Views

// The background behind every first-run screen (OnboardingBackdrop): the ring
// floor with its sweep following the flow's step (clamped to 0…6), easing to a
// new step over 1.4 s. It takes no clicks and is hidden from accessibility;
// `halo` and `pointer` are carried with the value.
Item {
    id: backdrop

    property bool halo: false
    property int progress: 0
    property OBPointer pointer: null
    property bool split: false
    readonly property real sweep: floorItem.sweep

    Accessible.ignored: true
    enabled: false

    PlenwickRingsFloor {
        id: floorItem
        anchors.fill: parent
        split: backdrop.split
        sweep: OBMotion.backdropSweep(backdrop.progress)
        Behavior on sweep { MotionEase { curve: OBMotion.backdrop } }
    }
}
