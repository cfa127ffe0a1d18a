import QtQuick
import Plenwick.Kit
import Plenwick.Views

// A guest's answer as a 12-point dot: a ring of the raised surface, the
// answer's colour inside it and its symbol in white.
Item {
    id: dot

    property string status
    readonly property responseFace look: EventDetails.responseLook(status, false)

    implicitWidth: 12
    implicitHeight: 12
    width: 12
    height: 12
    Accessible.ignored: true

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: V8.raised
        antialiasing: true
    }
    Rectangle {
        anchors.fill: parent
        anchors.margins: 1.5
        radius: width / 2
        color: dot.look.tone === ResponseTone.Accent ? V8.accent
             : dot.look.tone === ResponseTone.Danger ? V8.danger
             : dot.look.tone === ResponseTone.Sand ? V8.sand.bar : V8.ink3
        antialiasing: true
    }
    Text {
        anchors.centerIn: parent
        text: dot.look.glyph
        textFormat: Text.PlainText
        font: Fonts.ui(6, Font.Bold)
        color: "white"
    }
}
