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

    // The content's opacity, its way into place (0 where it enters from, 1 at
    // rest) and the area's height between the hint's and the content's.
    // Plain values, not bindings: a binding would jump to the end before the
    // animation below could start from where they were.
    property real contentFade: 0
    property real contentRise: 1
    property real layoutBlend: 0
    property bool ready: false
    Component.onCompleted: {
        contentFade = unlocked ? 1 : 0
        layoutBlend = contentFade
        ready = true
    }
    onUnlockedChanged: {
        const on = unlocked ? 1 : 0
        if (!ready) {
            fading.stop(); rising.stop(); blending.stop()
            contentFade = on
            contentRise = 1
            layoutBlend = on
            return
        }
        const moving = !Motion.reduceMotion
        if (unlocked) {
            rising.stop()
            contentRise = moving ? 0 : 1
            if (moving) rising.run(1, V8.motion.land)
            fading.run(1, moving ? V8.motion.land : Motion.fade)
        } else {
            rising.stop()
            contentRise = 1
            fading.run(0, moving ? V8.motion.exit : Motion.fade)
        }
        if (moving) {
            blending.run(on, V8.motion.land)
        } else {
            blending.stop()
            layoutBlend = on
        }
    }
    CurveAnimation { id: fading; target: root; propertyName: "contentFade" }
    CurveAnimation { id: rising; target: root; propertyName: "contentRise"; epsilon: Motion.epsilonPixels }
    CurveAnimation { id: blending; target: root; propertyName: "layoutBlend" }
    // The content stands where it rests (it takes clicks once it shows at all).
    readonly property bool settled: !fading.running && !rising.running && !blending.running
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
            SequentialAnimation on scale {  // qmllint disable property
                running: root.pulse
                // A few pulses, then it rests: an idle screen draws nothing.
                loops: Motion.ambientPlays
                // At rest the ring lies faint and still around the badge.
                onRunningChanged: if (!running) { ring.scale = 1; ring.opacity = 0.45 }
                NumberAnimation { from: 1; to: 1.6; duration: 1300; easing.type: Easing.OutCubic }
            }
            SequentialAnimation on opacity {  // qmllint disable property
                running: root.pulse
                loops: Motion.ambientPlays
                NumberAnimation { from: 0.45; to: 0; duration: 1300; easing.type: Easing.OutCubic }
            }
        }

        Rectangle {
            id: badge
            objectName: "badge"
            width: 22
            height: 22
            radius: 11
            // 1 done, 0 not: the fill and the border turn along the landing spring.
            property real doneness: 0
            readonly property real blend: Math.max(0, Math.min(1, doneness))
            property color rim: root.unlocked ? V8.accent : V8.line
            Component.onCompleted: doneness = root.done ? 1 : 0
            Connections {
                target: root
                function onDoneChanged() {
                    if (Motion.reduceMotion) {
                        badgeTurn.stop()
                        badge.doneness = root.done ? 1 : 0
                    } else {
                        badgeTurn.run(root.done ? 1 : 0, V8.motion.land)
                    }
                }
            }
            CurveAnimation { id: badgeTurn; target: badge; propertyName: "doneness" }
            color: Qt.tint(V8.raised, Qt.rgba(V8.ink.r, V8.ink.g, V8.ink.b, blend))
            border.width: 1.5
            border.color: Qt.rgba(rim.r, rim.g, rim.b, rim.a * (1 - blend))
            Behavior on rim { ColorAnimation { duration: Motion.reduceMotion ? 0 : V8.motion.hover.duration } }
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
        // The content comes down 8 points into place, sharpening and fading in
        // (a plain fade with reduce motion, and where no shader can blur);
        // it leaves fading. The hint fades in its place.
        Item {
            id: contentArea
            width: right.width
            readonly property real blend: Math.max(0, Math.min(1, root.layoutBlend))
            height: hint.implicitHeight * (1 - blend) + holder.implicitHeight * blend
            KitEffectFrame {
                id: contentFrame
                width: parent.width
                height: holder.implicitHeight
                visible: opacity > 0
                opacity: Math.max(0, Math.min(1, root.contentFade))
                offsetY: -8 * (1 - root.contentRise)
                blur: 8 * Math.max(0, 1 - root.contentRise)
                Column {
                    id: holder
                    objectName: "stepContent"
                    width: contentFrame.width
                }
            }
            Text {
                id: hint
                objectName: "lockedHint"
                visible: opacity > 0
                opacity: 1 - contentArea.blend
                width: parent.width
                text: root.lockedHint
                textFormat: Text.PlainText
                font: Fonts.ui(12)
                color: V8.ink3
            }
        }
    }
}
