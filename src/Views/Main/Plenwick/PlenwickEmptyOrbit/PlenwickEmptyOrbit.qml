import QtQuick
import QtQuick.Controls as QQC2
import QtQuick.Window
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// Where nothing waits for the user (PlenwickEmptyOrbit): two thin rings around
// the assistant's glyph with the watched sources turning on the outer one, a
// pulse from the centre while it listens, and under them whether it listens, is
// paused or out of reach, what it watches and when it last looked. The drift
// and the pulse move only while motion is not reduced and the window is active,
// for a few pulses in all (none where frames are drawn in software); then the
// orbit rests, the pulse faded out and the ring where the drift left it. A
// stopped drift keeps its angle.
Column {
    id: root

    // The assistant's availability; the store's unless a caller shows another.
    property int availability: Store.assistant.availability
    property bool arrived: false
    readonly property bool still: Motion.reduceMotion
    // Motion runs while the kit clock ticks for the view: shown, in an active
    // window, until the ambient run is over.
    readonly property bool active: motionTicker.ticking
    // Seconds of ambient motion shown so far; it stops growing when the orbit rests.
    property real ambient: 0
    readonly property bool resting: still || ambient >= orbit.ambientRun
    readonly property alias model: orbit

    topPadding: 28
    bottomPadding: 12
    spacing: 0
    Accessible.role: Accessible.StaticText
    Accessible.name: orbit.title + " " + orbit.subtitle + " " + orbit.statusText

    PlenwickOrbitModel {
        id: orbit
        store: Store
        availability: root.availability
    }

    // Where frames are drawn in software the orbit rests from the time that is
    // known, where its run would have left it: seconds of pulses would redraw
    // the window on the CPU.
    function restInSoftware() {
        if (Motion.arrivalsAtOnce && !still) ambient = orbit.ambientRun
    }
    Connections {
        target: Motion
        function onReduceMotionChanged() { root.restInSoftware() }
    }
    Component.onCompleted: {
        restInSoftware()
        arrived = true
    }
    FrameTicker {
        id: motionTicker
        objectName: "orbitMotion"
        // The frame a run starts or resumes on counts from the time it shows.
        property real since: -1
        property real base: 0
        running: !root.resting
        onTickingChanged: {
            if (ticking) since = time
            else { base = root.ambient; since = -1 }
        }
        onTimeChanged: {
            if (!ticking) return
            if (since < 0) since = time
            root.ambient = Math.min(base + time - since, orbit.ambientRun)
        }
    }

    // A part that arrives: `progress` runs from 0 to 1 once, along `curve`
    // after `delay` seconds (a short fade under reduce motion; at once where
    // frames are drawn in software).
    component Arrival: QtObject {
        id: arrival
        property real progress: 0
        property var curve: V8.motion.reveal
        property real delay: 0
        property CurveAnimation run: CurveAnimation { target: arrival; propertyName: "progress" }
        function start() {
            if (Motion.arrivalsAtOnce) progress = 1
            else if (root.still) run.run(1, PK.easeOut(0.2))
            else run.run(1, curve, Math.round(delay * 1000))
        }
    }

    // A ring of radius `r`.
    component Ring: KitEffectFrame {
        id: ring
        property real r: 50
        property Arrival arrival
        anchors.centerIn: parent
        width: 2 * r
        height: 2 * r
        opacity: arrival.progress
        scale: root.still ? 1 : 0.6 + 0.4 * arrival.progress
        // Never blurred when it arrives at once, so the blur's effect module is not loaded for it.
        blur: root.still || Motion.arrivalsAtOnce ? 0 : 4 * (1 - arrival.progress)
        Rectangle {
            width: ring.width
            height: ring.height
            radius: ring.r
            color: "transparent"
            border.width: 1
            border.color: V8.line
            antialiasing: true
        }
    }

    // Turns its content with the orbit's ambient run, one lap per 90 s.
    component Drift: Item {
        property real angle: orbit.driftAngle(0, root.ambient)
    }

    // A ring that grows from `from` to `to` while fading, once a pulse of the ambient run.
    component Ping: Item {
        id: ping
        property real to: 74
        readonly property var look: orbit.ping(root.ambient)
        anchors.centerIn: parent
        width: 2 * to
        height: 2 * to
        Rectangle {
            anchors.fill: parent
            radius: ping.to
            color: "transparent"
            border.width: 1.5
            border.color: Theme.withOpacity(V8.accent, 0.35)
            scale: ping.look.scale
            opacity: ping.look.opacity
            antialiasing: true
        }
    }

    Arrival { id: outerArrival; delay: 0.05 }
    Arrival { id: innerArrival }
    Arrival { id: centreArrival; curve: V8.motion.land }
    onArrivedChanged: if (arrived) { outerArrival.start(); innerArrival.start(); centreArrival.start() }

    Item {
        id: orbitFrame
        objectName: "orbit"
        anchors.horizontalCenter: parent.horizontalCenter
        width: 172
        height: 172

        Ring { r: 74; arrival: outerArrival }
        Ring { r: 50; arrival: innerArrival }

        Loader {
            anchors.centerIn: parent
            active: orbit.listening && root.active
            opacity: root.arrived && active ? 1 : 0
            Behavior on opacity { MotionEase { curve: PK.easeOut(0.4) } }
            sourceComponent: Ping { objectName: "orbitPing"; to: 74 }
        }

        Rectangle {
            anchors.centerIn: parent
            width: 40
            height: 40
            radius: 11
            color: V8.accentSoft
            antialiasing: true
            opacity: centreArrival.progress
            scale: root.still ? 1 : 0.7 + 0.3 * centreArrival.progress
            PlenwickGlyph {
                anchors.centerIn: parent
                size: 17
                color: V8.accent
            }
        }

        Drift {
            id: drift
            anchors.fill: parent
            rotation: angle

            Repeater {
                model: orbit.chips
                Item {
                    id: chip
                    required property var modelData
                    required property int index
                    objectName: "orbitChip." + modelData.source
                    property Arrival arrival: Arrival {
                        curve: V8.motion.land
                        delay: 0.12 + 0.07 * chip.index
                    }
                    Component.onCompleted: if (root.arrived) arrival.start()
                    Connections {
                        target: root
                        function onArrivedChanged() { if (root.arrived) chip.arrival.start() }
                    }
                    x: drift.width / 2 - 12 + modelData.x * arrival.progress
                    y: drift.height / 2 - 12 + modelData.y * arrival.progress
                    width: 24
                    height: 24
                    // Upright while the ring turns.
                    rotation: -drift.angle
                    scale: 0.3 + 0.7 * arrival.progress
                    opacity: arrival.progress

                    Rectangle {
                        anchors.fill: parent
                        radius: 12
                        color: V8.raised
                        border.width: 1
                        border.color: V8.line
                        antialiasing: true
                    }
                    LucideIcon {
                        anchors.centerIn: parent
                        visible: chip.modelData.calendar
                        name: "calendar"
                        size: 11
                        color: V8.ink2
                    }
                    Image {
                        anchors.centerIn: parent
                        visible: !chip.modelData.calendar
                        width: 11
                        height: 11
                        source: visible ? Icons.brand("brand-" + chip.modelData.source, V8.ink2) : ""
                        sourceSize: Qt.size(Math.ceil(11 * Screen.devicePixelRatio), Math.ceil(11 * Screen.devicePixelRatio))
                        fillMode: Image.PreserveAspectFit
                        smooth: true
                    }
                    HoverHandler { id: chipHover }
                    QQC2.ToolTip.visible: chipHover.hovered
                    QQC2.ToolTip.delay: 600
                    QQC2.ToolTip.text: chip.modelData.tooltip
                }
            }
        }
    }

    Item { width: 1; height: 18 }

    V8Reveal {
        anchors.horizontalCenter: parent.horizontalCenter
        delay: 0.38
        Text {
            objectName: "orbitTitle"
            text: orbit.title
            textFormat: Text.PlainText
            font: Fonts.serif(28)
            color: V8.ink
        }
    }
    Item { width: 1; height: 8 }
    V8Reveal {
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(subtitle.implicitWidth, root.width > 0 ? root.width - 24 : subtitle.implicitWidth)
        delay: 0.415
        Text {
            id: subtitle
            objectName: "orbitSubtitle"
            width: parent.width
            text: orbit.subtitle
            textFormat: Text.PlainText
            font: Fonts.ui(13)
            color: V8.ink2
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }
    }
    Item { width: 1; height: 10 }
    V8Reveal {
        anchors.horizontalCenter: parent.horizontalCenter
        delay: 0.45
        Row {
            spacing: 6
            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: 6
                height: 6
                radius: 3
                antialiasing: true
                color: orbit.state === OrbitState.Listening ? V8.sage.bar : orbit.state === OrbitState.OutOfReach ? V8.sand.bar : V8.ink3
            }
            Text {
                objectName: "orbitStatus"
                text: orbit.statusText
                textFormat: Text.PlainText
                font: Fonts.ui(12)
                color: V8.ink3
            }
        }
    }
}
