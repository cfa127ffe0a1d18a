import QtQuick
import Plenwick.Kit

// The burst over a Linear card whose setup has just been finished: 26 pieces of
// confetti fly out, turn and fade around a capsule that reads "You’re all set —
// syncing now"; 1.8 s after it shows, `done` runs. It takes no clicks.
Item {
    id: root

    // [{angle, distance, size, color, spin}] (LinearCardModel.celebrationPieces()).
    property var pieces: []
    property bool fired: false
    signal done()

    readonly property var palette: [V8.slate.bar, V8.sage.bar, V8.sand.bar, V8.plum.bar, V8.accent, V8.ink]

    Repeater {
        model: Motion.reduceMotion ? [] : root.pieces
        Rectangle {
            required property var modelData
            width: modelData.size
            height: modelData.size * 0.6
            radius: 1.5
            color: root.palette[modelData.color % 6]
            x: root.width / 2 - width / 2 + (root.fired ? modelData.distance * Math.cos(modelData.angle * Math.PI / 180) : 0)
            y: root.height / 2 - height / 2 + (root.fired ? modelData.distance * Math.sin(modelData.angle * Math.PI / 180) + 30 : 0)
            rotation: root.fired ? modelData.spin : 0
            opacity: root.fired ? 0 : 1
            Behavior on x { NumberAnimation { duration: 1100; easing.type: Easing.OutCubic } }
            Behavior on y { NumberAnimation { duration: 1100; easing.type: Easing.OutCubic } }
            Behavior on rotation { NumberAnimation { duration: 1100; easing.type: Easing.OutCubic } }
            Behavior on opacity { NumberAnimation { duration: 1100; easing.type: Easing.OutCubic } }
        }
    }

    Rectangle {
        objectName: "celebrationCapsule"
        anchors.centerIn: parent
        width: capsuleRow.implicitWidth + 28
        height: capsuleRow.implicitHeight + 16
        radius: height / 2
        color: V8.raised
        border.width: 1
        border.color: V8.line
        scale: root.fired ? 1 : 0.8
        opacity: root.fired ? 1 : 0
        Behavior on scale { NumberAnimation { duration: 1100; easing.type: Easing.OutCubic } }
        Behavior on opacity { NumberAnimation { duration: 1100; easing.type: Easing.OutCubic } }
        KitShadow { z: -1; radius: parent.radius; blurRadius: 12; offsetY: 4; color: V8.shadow }
        Row {
            id: capsuleRow
            anchors.centerIn: parent
            spacing: 6
            LucideIcon { name: "circle-check"; size: 14; color: V8.accent; anchors.verticalCenter: parent.verticalCenter }
            Text {
                text: "You’re all set — syncing now"
                textFormat: Text.PlainText
                font: Fonts.ui(13, Font.Medium)
                color: V8.ink
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }

    Timer {
        interval: 1800
        running: true
        onTriggered: root.done()
    }

    Component.onCompleted: Qt.callLater(() => root.fired = true)
}
