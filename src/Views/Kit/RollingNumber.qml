import QtQuick
import Plenwick.Kit

// A number whose changed text rolls upwards along `curve`: the old one leaves
// upwards and fades while the new one comes up from below (a cross-fade with
// reduce motion).
Item {
    id: root

    property string text
    property font font
    property color color: V8.ink
    property var curve: V8.motion.snap

    property string shownText
    property string previousText
    property real progress: 1
    property bool ready: false
    readonly property real travel: Motion.reduceMotion ? 0 : height

    implicitWidth: Math.ceil(current.implicitWidth)
    implicitHeight: Math.ceil(current.implicitHeight)
    clip: true

    Component.onCompleted: {
        shownText = text
        ready = true
    }
    onTextChanged: {
        if (!ready || text === shownText) return
        previousText = shownText
        shownText = text
        progress = 0
        roll.run(1, curve)
    }

    CurveAnimation {
        id: roll
        target: root
        propertyName: "progress"
    }

    Text {
        anchors.horizontalCenter: parent.horizontalCenter
        y: -root.travel * root.progress
        visible: root.progress < 1
        text: root.previousText
        textFormat: Text.PlainText
        font: root.font
        color: root.color
        opacity: Math.max(0, 1 - root.progress)
    }
    Text {
        id: current
        anchors.horizontalCenter: parent.horizontalCenter
        y: root.travel * (1 - root.progress)
        text: root.ready ? root.shownText : root.text
        textFormat: Text.PlainText
        font: root.font
        color: root.color
        opacity: Math.min(1, root.progress)
    }
}
