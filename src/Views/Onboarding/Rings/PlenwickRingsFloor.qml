import QtQuick
import QtQuick.Window
import Plenwick.Kit
import Plenwick.Views

// The floor of the first-run background (PlenwickRingsFloor): the floor colour,
// and over it the halftone field where it can run, else the baked ribbon,
// swaying slowly while the window is key and turned a little further with
// each step of the flow. Where frames are drawn in software the field stands
// still and both show at once: every moving frame would redraw the window on
// the CPU.
Item {
    id: floor

    property real sweep: 6
    property bool split: false
    // The halftone field where it can run; the ribbon otherwise (a scene may ask for the ribbon).
    property bool halftone: Halftone.available
    readonly property bool still: Motion.reduceMotion
    readonly property bool windowActive: Window.active
    readonly property alias ribbon: ribbonImage

    Accessible.ignored: true

    Rectangle {
        anchors.fill: parent
        color: OB.floor
    }

    // Where frames are drawn in software, the field's first drawing is long
    // (its shader is compiled then): the screen's words come in the first
    // frame, the field in the next.
    property bool fieldShown: !Motion.arrivalsAtOnce
    Connections {
        target: floor.fieldShown ? null : floor.Window.window
        function onAfterAnimating() { Qt.callLater(() => { floor.fieldShown = true }) }
    }

    Loader {
        id: halftoneLoader
        anchors.fill: parent
        active: floor.halftone && floor.fieldShown
        opacity: status === Loader.Ready ? 1 : 0
        Behavior on opacity { enabled: !Motion.arrivalsAtOnce; MotionEase { curve: Motion.fade } }
        sourceComponent: HalftoneField {
            progress: (floor.sweep - 6) / 11
            dark: OB.dark
            moving: !floor.still && floor.windowActive && !Motion.softwareScene
            split: floor.split
        }
    }

    RibbonImage {
        id: ribbonImage
        anchors.fill: parent
        baking: !floor.halftone
        dark: OB.dark
        visible: !floor.halftone && hasImage
        opacity: 0
        onFirstImage: {
            if (Motion.arrivalsAtOnce) opacity = 1
            else fadeIn.start()
        }

        NumberAnimation on opacity {  // qmllint disable property
            id: fadeIn
            running: false
            to: 1
            duration: 800
            easing.type: Easing.OutCubic
        }

        transform: [
            Rotation {
                id: sway
                origin.x: ribbonImage.width * 0.5
                origin.y: ribbonImage.height * 1.95
                angle: -2.4
            },
            Rotation {
                origin.x: ribbonImage.width * 0.5
                origin.y: ribbonImage.height * 1.95
                angle: OBMotion.ribbonRotation(floor.sweep, floor.still)
            }
        ]

        // The sway: from -2.4 to +2.4 degrees and back, 9 s each way, while
        // active; when it stops it comes to rest at -2.4 within 1.2 s.
        readonly property bool swaying: !floor.still && floor.windowActive && visible
        onSwayingChanged: swayChanged()
        Component.onCompleted: swayChanged()
        function swayChanged() {
            if (swaying) {
                rest.stop()
                swing.restart()
            } else if (swing.running) {
                swing.stop()
                rest.restart()
            }
        }
        // A few swings, then it rests at -2.4: an idle screen draws nothing.
        SequentialAnimation {
            id: swing
            loops: Motion.ambientPlays
            NumberAnimation { target: sway; property: "angle"; to: 2.4; duration: 9000; easing.type: Easing.InOutSine }
            NumberAnimation { target: sway; property: "angle"; to: -2.4; duration: 9000; easing.type: Easing.InOutSine }
        }
        NumberAnimation { id: rest; target: sway; property: "angle"; to: -2.4; duration: 1200; easing.type: Easing.OutCubic }
    }
}
