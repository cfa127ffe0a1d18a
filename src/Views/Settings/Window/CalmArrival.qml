import QtQuick
import Plenwick.Kit
import Plenwick.Views

// The arrival of one element of a settings page (`target`): each time its
// page arrives, the element vanishes at once and comes back with a fade and a
// short slide, 10 points from below after a change to a later page and from
// above after one to an earlier page, later the further down the page it is
// (`index`, the heading being -1), on the page's step spring (the glide's).
// Without an index it pops up 6 points.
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

    // The reset and the come-back are a turn of the event loop apart; if the
    // element goes in between, its come-back goes with it.
    function play() {
        if (!active || !target) return
        fade.stop()
        slide.stop()
        target.opacity = 0
        shift.y = distance
        comeBack.restart()
    }

    NextTurn {
        id: comeBack
        onTriggered: if (root.active) root.arrive()
    }

    function arrive() {
        const curve = Motion.reduceMotion ? KitCurves.growFade : hasIndex ? V8.motion.glide : Motion.pop
        fade.run(1, curve, delay)
        slide.run(0, curve, delay)
    }

    CurveAnimation {
        id: fade
        target: root.target
        propertyName: "opacity"
        epsilon: Motion.epsilonOpacity
    }
    CurveAnimation {
        id: slide
        target: shift
        propertyName: "y"
        epsilon: Motion.epsilonPixels
    }

    Connections {
        target: root.SettingsArrival
        function onArrivalChanged() { root.play() }
    }
    Component.onCompleted: {
        if (!target) return
        target.transform = [shift]  // qmllint disable property
        if (active) play()
    }
}
