import QtQuick
import Plenwick.Kit

// One numbered step of the Linear setup: its badge (the number, a check once
// done) with a connector down to the next step, the title, and its content
// while unlocked or the hint of what unlocks it. An unlocked step not yet done
// breathes a ring while its window is active.
Item {
    id: root

    property int number
    property string title
    property bool done
    property bool unlocked
    property string lockedHint
    property bool isLast
    default property alias content: holder.data

    readonly property bool ringShown: unlocked && !done && !Motion.reduceMotion
    readonly property bool pulse: ringShown && Window.active

    width: parent ? parent.width : implicitWidth
    implicitHeight: Math.max(22, right.implicitHeight + (isLast ? 0 : 18))
    opacity: unlocked ? 1 : 0.55

    Item {
        id: left
        width: 22
        height: root.height

        Rectangle {
            id: ring
            objectName: "pulseRing"
            visible: root.ringShown
            width: 22
            height: 22
            radius: 11
            color: "transparent"
            border.width: 2
            border.color: V8.accent
            opacity: 0.45
            scale: 1
            SequentialAnimation on scale {
                running: root.pulse
                loops: Animation.Infinite
                // At rest the ring lies faint and still around the badge.
                onRunningChanged: if (!running) { ring.scale = 1; ring.opacity = 0.45 }
                NumberAnimation { from: 1; to: 1.6; duration: 1300; easing.type: Easing.OutCubic }
            }
            SequentialAnimation on opacity {
                running: root.pulse
                loops: Animation.Infinite
                NumberAnimation { from: 0.45; to: 0; duration: 1300; easing.type: Easing.OutCubic }
            }
        }

        Rectangle {
            objectName: "badge"
            width: 22
            height: 22
            radius: 11
            color: root.done ? V8.ink : V8.raised
            border.width: 1.5
            border.color: root.done ? "transparent" : root.unlocked ? V8.accent : V8.line
            Behavior on color { ColorAnimation { duration: Motion.reduceMotion ? 0 : 300 } }
            Behavior on border.color { ColorAnimation { duration: Motion.reduceMotion ? 0 : 300 } }
            LucideIcon {
                anchors.centerIn: parent
                name: "check"
                size: 11
                color: V8.onButton
                opacity: root.done ? 1 : 0
                scale: root.done ? 1 : 0.3
                Behavior on opacity { MotionSpring { curve: V8.motion.land; epsilon: Motion.epsilonOpacity } }
                Behavior on scale { MotionSpring { curve: V8.motion.land; epsilon: Motion.epsilonScale } }
            }
            Text {
                anchors.centerIn: parent
                text: root.number
                font: Fonts.ui(11, Font.Normal, Fonts.Monospaced)
                color: root.unlocked ? V8.accent : V8.ink3
                opacity: root.done ? 0 : 1
                Behavior on opacity { MotionSpring { curve: V8.motion.land; epsilon: Motion.epsilonOpacity } }
            }
        }

        Item {
            objectName: "connector"
            visible: !root.isLast
            x: 10
            y: 26
            width: 2
            height: Math.max(0, root.height - 30)
            Rectangle { anchors.fill: parent; color: V8.line }
            Rectangle {
                width: 2
                height: parent.height * (root.done ? 1 : 0)
                color: V8.ink
                Behavior on height { enabled: !Motion.reduceMotion; NumberAnimation { duration: 500; easing.type: Easing.InOutQuad } }
            }
        }
    }

    Column {
        id: right
        x: 34
        width: root.width - 34
        spacing: 8
        topPadding: 2

        Text {
            objectName: "stepTitle"
            text: root.title
            textFormat: Text.PlainText
            font: Fonts.ui(14, Font.Medium)
            color: root.unlocked ? V8.ink : V8.ink3
        }
        Item {
            width: right.width
            height: root.unlocked ? holder.implicitHeight : hint.implicitHeight
            Column {
                id: holder
                objectName: "stepContent"
                width: parent.width
                visible: root.unlocked
                opacity: root.unlocked ? 1 : 0
                Behavior on opacity { MotionSpring { curve: V8.motion.land; epsilon: Motion.epsilonOpacity } }
            }
            Text {
                id: hint
                objectName: "lockedHint"
                visible: !root.unlocked
                width: parent.width
                text: root.lockedHint
                textFormat: Text.PlainText
                font: Fonts.ui(12)
                color: V8.ink3
            }
        }
    }
}
