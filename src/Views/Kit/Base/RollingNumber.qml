import QtQuick
import Plenwick.Kit

// A number whose changed text rolls upwards along `curve`: the old one leaves
// upwards and fades while the new one comes up from below (a cross-fade with
// reduce motion). With `direction` -1 it rolls downwards, as a countdown does.
Item {
    id: root

    property string text
    property font font
    property color color: V8.ink
    property var curve: V8.motion.snap
    property int direction: 1
    // With an elide mode the text keeps to the item's width.
    property int elide: Text.ElideNone

    property string shownText
    property string previousText
    property real progress: 1
    property bool ready: false
    readonly property real travel: Motion.reduceMotion ? 0 : height * (direction < 0 ? -1 : 1)

    implicitWidth: Math.ceil(current.implicitWidth)
    implicitHeight: Math.ceil(current.implicitHeight)
    clip: true
    // Read as the text it rolls to, not as its two moving copies.
    Accessible.role: Accessible.StaticText
    Accessible.name: text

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
        width: root.elide !== Text.ElideNone ? root.width : implicitWidth
        elide: root.elide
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
        width: root.elide !== Text.ElideNone ? root.width : implicitWidth
        elide: root.elide
        text: root.ready ? root.shownText : root.text
        textFormat: Text.PlainText
        font: root.font
        color: root.color
        opacity: Math.min(1, root.progress)
    }
}
