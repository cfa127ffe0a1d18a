import QtQuick
import Plenwick.Kit
import Plenwick.Views

// The arrival of one element of a settings page (`target`): each time its
// page arrives, the element vanishes at once and comes back with a fade and a
// short slide, 10 points from below after a change to a later page and from
// above after one to an earlier page, later the further down the page it is
// (`index`, the heading being -1). Without an index it pops up 6 points.
Item {
    id: root

    property Item target
    property var index: undefined
    // Off: the element simply shows.
    property bool active: true

    readonly property bool hasIndex: index !== undefined && index !== null
    readonly property real distance: Motion.reduceMotion ? 0 : hasIndex ? 10 * SettingsArrival.direction : 6
    readonly property int delay: Motion.reduceMotion || !hasIndex ? 0
                                                                   : Math.round((Math.min(index + 1, 8) * 0.035 + 0.06) * 1000)

    visible: false
    width: 0
    height: 0

    Translate { id: shift }

    function play() {
        if (!active || !target) return
        arrive.stop()
        target.opacity = 0
        shift.y = distance
        Qt.callLater(() => { if (root.active) arrive.start() })
    }

    SequentialAnimation {
        id: arrive
        PauseAnimation { duration: root.delay }
        ParallelAnimation {
            NumberAnimation {
                target: root.target
                property: "opacity"
                to: 1
                duration: Motion.reduceMotion ? 180 : root.hasIndex ? 320 : 220
                easing.type: Easing.OutCubic
            }
            NumberAnimation {
                target: shift
                property: "y"
                to: 0
                duration: Motion.reduceMotion ? 0 : root.hasIndex ? 420 : 260
                easing.type: root.hasIndex ? Easing.OutCubic : Easing.OutBack
            }
        }
    }

    Connections {
        target: root.SettingsArrival
        function onArrivalChanged() { root.play() }
    }
    Component.onCompleted: {
        if (!target) return
        target.transform = [shift]
        if (active) play()
    }
}
