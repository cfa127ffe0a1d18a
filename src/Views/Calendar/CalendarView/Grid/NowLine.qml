import QtQuick
import Plenwick.Kit
import Plenwick.Core
import Plenwick.Views

// The current time across a day column: a dot on the column's leading edge that
// pulses once a minute, and a 2-point line. Where frames are drawn in software
// or motion is reduced, the minute moves the line in one frame, without a pulse.
Item {
    id: root

    required property var day
    required property real hourHeight

    readonly property int minute: TimeGrid.minutesSinceMidnight(Store.now)
    // The minute's pulse is running.
    readonly property alias pulsing: pulse.running
    // On the column's axis: its top before the day, its bottom after it.
    readonly property real lineY: TimeGrid.dayY(Store.now, day, hourHeight)

    enabled: false
    height: 8

    y: lineY - 4
    Behavior on y { enabled: !Motion.stillTicks; MotionSpring { curve: V8.motion.glide } }

    Rectangle {
        x: 0
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width
        height: 2
        color: V8.accent
    }
    Item {
        id: dot
        x: -4
        width: 8
        height: 8
        Rectangle {
            id: core
            anchors.fill: parent
            radius: 4
            color: V8.accent
        }
        Rectangle {
            id: ring
            property real progress: 0
            anchors.centerIn: parent
            width: 11
            height: 11
            radius: 5.5
            color: "transparent"
            border.color: V8.accent
            border.width: 1.5
            opacity: progress === 0 ? 0 : (1 - progress) * 0.5
            scale: 1 + 0.8 * progress
        }
    }
    // Each new minute: the dot swells and springs back while a ring grows and fades.
    SequentialAnimation {
        id: pulse
        ParallelAnimation {
            SequentialAnimation {
                NumberAnimation { target: core; property: "scale"; to: 1.25; duration: 80; easing.type: Easing.OutQuad }
                NumberAnimation { target: core; property: "scale"; to: 1; duration: 300; easing.type: Easing.OutBack }
            }
            SequentialAnimation {
                PropertyAction { target: ring; property: "progress"; value: 0.001 }
                NumberAnimation { target: ring; property: "progress"; to: 1; duration: 1200; easing.type: Easing.OutQuad }
                PropertyAction { target: ring; property: "progress"; value: 0 }
            }
        }
    }
    // Only a minute that passes while the line is shown: the first value the
    // line takes as it is made is no new minute (a pulse then ran 1.2 s into
    // every launch, the last thing to move on screen).
    property int pulsedMinute: -1
    Component.onCompleted: pulsedMinute = minute
    onMinuteChanged: {
        if (pulsedMinute >= 0 && minute !== pulsedMinute && !Motion.stillTicks) pulse.restart()
        pulsedMinute = minute
    }
}
