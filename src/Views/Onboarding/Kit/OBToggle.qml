import QtQuick
import Plenwick.Kit
import Plenwick.Views

// An on/off switch look (OBToggle), display only: a 32 × 18 capsule in ink
// when on and the line colour when off, with a 14-point knob at its trailing
// or leading end (white, or near-black on an on switch in dark appearance).
// The row that shows it handles taps and speaks for it.
Item {
    id: root

    property bool isOn: false

    implicitWidth: 32
    implicitHeight: 18
    Accessible.ignored: true

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: root.isOn ? OB.ink : OB.line
        antialiasing: true
        Behavior on color { ColorAnimation { duration: V8.motion.snap.duration; easing.type: Easing.OutCubic } }
    }
    Rectangle {
        width: 14
        height: 14
        radius: 7
        y: 2
        x: root.isOn ? root.width - width - 2 : 2
        color: OB.dark && root.isOn ? "#14161A" : "#FFFFFF"
        antialiasing: true
        Behavior on x { MotionSpring { curve: V8.motion.snap } }
        Behavior on color { ColorAnimation { duration: V8.motion.snap.duration; easing.type: Easing.OutCubic } }
    }
}
