import QtQuick
import QtQuick.Controls.Basic as Basic
import Plenwick.Kit

// The settings pages' single-line field: plain or secure (masked), in the
// proportional or the monospaced face, a fixed width (or stretched by its
// container's layout); Return calls `submitted`. The text is the owner's: `text` goes
// in, `edited` reports each change.
Basic.TextField {
    id: control

    property string prompt
    property bool secure
    property bool mono
    // 0: as wide as offered.
    property real fixedWidth: 0
    signal submitted()

    placeholderText: prompt
    placeholderTextColor: V8.ink3
    echoMode: secure ? TextInput.Password : TextInput.Normal
    font: mono ? Fonts.ui(12, Font.Normal, Fonts.Monospaced) : Fonts.ui(13)
    color: V8.ink
    selectionColor: V8.accentSoft
    selectedTextColor: V8.ink
    leftPadding: 10
    rightPadding: 10
    topPadding: 0
    bottomPadding: 0
    verticalAlignment: TextInput.AlignVCenter
    implicitHeight: 28
    implicitWidth: fixedWidth > 0 ? fixedWidth : 200
    onAccepted: submitted()

    background: Rectangle {
        radius: 7
        color: V8.raised
        border.width: 1
        border.color: control.activeFocus ? V8.ink3 : V8.line
        antialiasing: true
        Behavior on border.color { ColorAnimation { duration: V8.motion.hover.duration } }
    }
}
