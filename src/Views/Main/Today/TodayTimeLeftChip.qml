import QtQuick
import Plenwick.Kit

// The minutes left of the meeting under way ("25 min left"), counting down
// with each minute, on a soft accent chip that always takes its full text.
Rectangle {
    id: chip

    property int minutes: 0
    // The chip's words for `minutes` (TodayRules: timeLeftText).
    property string text: ""

    implicitWidth: label.implicitWidth + 14
    implicitHeight: label.implicitHeight + 4
    radius: 4
    color: V8.accentSoft
    antialiasing: true

    RollingNumber {
        id: label
        objectName: "timeLeftText"
        anchors.centerIn: parent
        text: chip.text
        font: Fonts.ui(11, Font.Medium)
        color: V8.accent
        curve: V8.motion.snap
        direction: -1
    }
}
