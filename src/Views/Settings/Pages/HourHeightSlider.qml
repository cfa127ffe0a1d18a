import QtQuick
import Plenwick.Kit
import Plenwick.Views

// The hour-height slider: a thin track filled up to a round knob; a click or a
// drag anywhere on it moves the knob's centre under the pointer in whole points.
// The owner stores what `moved` reports and hands it back as `value`.
Item {
    id: root

    property real value
    property real from: 36
    property real to: 110
    property real knob: 14
    signal moved(real value)

    readonly property real knobX: rules.sliderKnobOffset(value, width, knob)

    implicitWidth: 160
    implicitHeight: 18

    Accessible.role: Accessible.Slider
    Accessible.name: "Hour height"
    activeFocusOnTab: true
    Keys.onLeftPressed: root.moved(Math.max(root.from, Math.round(root.value) - 1))
    Keys.onRightPressed: root.moved(Math.min(root.to, Math.round(root.value) + 1))

    AppearanceSettingsModel { id: rules }

    Rectangle {
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width
        height: 4
        radius: 2
        color: V8.lineSoft
    }
    Rectangle {
        objectName: "fill"
        anchors.verticalCenter: parent.verticalCenter
        width: root.knobX + root.knob / 2
        height: 4
        radius: 2
        color: V8.ink
    }
    Rectangle {
        objectName: "knob"
        x: root.knobX
        anchors.verticalCenter: parent.verticalCenter
        width: root.knob
        height: root.knob
        radius: root.knob / 2
        color: V8.raised
        border.width: 1
        border.color: V8.line
        antialiasing: true
        Rectangle {
            z: -1
            x: 0; y: 1
            width: parent.width
            height: parent.height
            radius: parent.radius
            color: V8.shadow
        }
    }

    MouseArea {
        anchors.fill: parent
        preventStealing: true
        function follow(mouse) {
            const v = rules.sliderValueAt(mouse.x, root.width, root.knob)
            if (v !== root.value) root.moved(v)
        }
        onPressed: mouse => follow(mouse)
        onPositionChanged: mouse => follow(mouse)
    }
}
