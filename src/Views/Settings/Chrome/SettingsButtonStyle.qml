import QtQuick
import Plenwick.Kit

// The settings pages' button in one of three kinds: "secondary" (raised, with
// an outline), "primary" (the dark button) and "link" (text only, no inset).
// 28 points tall, corner radius 7, 13-point medium text, pressed 0.97 (a link
// never shrinks), disabled at 45 % in its resting colours. The label is
// `text` with an optional `iconName`; `busy` shows dots in place of the icon.
KitButton {
    id: control

    property string kind: "secondary"
    property string iconName
    property bool busy

    readonly property bool lit: hovering && enabled
    readonly property color fill: kind === "secondary" ? (lit ? V8.hover : V8.raised)
                                : kind === "primary" ? Theme.withOpacity(V8.button, lit ? 0.86 : 1)
                                : "transparent"
    readonly property color foreground: kind === "primary" ? V8.onButton
                                      : kind === "link" ? (lit ? V8.ink : V8.ink2)
                                      : V8.ink

    implicitHeight: 28
    implicitWidth: label.implicitWidth + leftPadding + rightPadding
    leftPadding: kind === "link" ? 0 : 12
    rightPadding: leftPadding
    font: Fonts.ui(13, Font.Medium)
    containmentMask: RoundedMask { target: control; radius: 7 }

    PressScale {
        target: control
        pressed: control.pressing && control.enabled && control.kind !== "link"
        pressedScale: 0.97
    }

    background: Rectangle {
        radius: 7
        color: control.fill
        border.width: control.kind === "secondary" ? 1 : 0
        border.color: V8.line
        antialiasing: true
        Behavior on color { ColorAnimation { duration: V8.motion.hover.duration } }
    }

    contentItem: Item {
        implicitWidth: label.implicitWidth
        implicitHeight: label.implicitHeight
        SettingsButtonLabel {
            id: label
            anchors.centerIn: parent
            title: control.text
            icon: control.iconName
            busy: control.busy
            font: control.font
            color: control.foreground
        }
    }
}
