import QtQuick
import QtQuick.Controls as QQC2
import Plenwick.Kit
import Plenwick.Views

// The chat's rounded chip (PlenwickChipStyle), for quick prompts and
// quick-reply choices: a pill 26 points high (28 when `large`); `emphasised`
// fills it dark with a medium label, otherwise it is a hairline pill whose
// label darkens and fill shows under the pointer. A press shrinks it to 0.97
// unless motion is reduced; disabled it stands at 0.45 and ignores the pointer.
KitButton {
    id: control

    property bool emphasised: false
    property bool large: false
    readonly property real chipHeight: large ? 28 : 26
    // Hover counts only while the chip is enabled.
    readonly property bool lit: hovering && enabled

    implicitWidth: label.implicitWidth + 2 * (large ? 11 : 10)
    implicitHeight: chipHeight
    opacity: enabled ? 1 : 0.45
    QQC2.ToolTip.delay: 600

    PressScale {
        target: control.contentItem
        pressed: control.pressing
        pressedScale: 0.97
        pressCurve: PK.easeOut(0.08)
        releaseCurve: V8.motion.snap
    }

    contentItem: Item {
        implicitWidth: control.implicitWidth
        implicitHeight: control.chipHeight

        Rectangle {
            anchors.fill: parent
            radius: height / 2
            antialiasing: true
            color: control.emphasised ? (control.lit ? Theme.withOpacity(V8.button, 0.86) : V8.button)
                 : control.pressing ? V8.press : control.lit ? V8.hover : "transparent"
            border.width: control.emphasised ? 0 : 1
            border.color: V8.line
            Behavior on color { ColorAnimation { duration: V8.motion.hover.duration } }
        }
        Text {
            id: label
            anchors.centerIn: parent
            width: Math.min(implicitWidth, control.width - 2 * (control.large ? 11 : 10))
            text: control.text
            textFormat: Text.PlainText
            font: Fonts.ui(12, control.emphasised ? Font.Medium : Font.Normal)
            color: control.emphasised ? V8.onButton : control.lit ? V8.ink : V8.ink2
            maximumLineCount: 1
            elide: Text.ElideRight
            Behavior on color { ColorAnimation { duration: V8.motion.hover.duration } }
        }
    }

    background: Item {
        FocusRing {
            radius: control.chipHeight / 2
            isFocused: control.focusShown
        }
    }
}
