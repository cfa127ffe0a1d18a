import QtQuick
import Plenwick.Kit
import Plenwick.Views

// The toast's "Undo": the turning-back arrow (half a turn once `spin` is set),
// the word and the Ctrl+Z hint, on a light capsule inside the toast that
// brightens under the pointer. Presses shrink it to 0.97.
KitButton {
    id: capsule

    property bool spin: false
    // The toast's ink (white on the dark toast).
    property color ink: V8.onButton

    implicitWidth: label.implicitWidth + 24
    implicitHeight: 28
    text: "Undo"

    PressScale {
        target: capsule
        pressed: capsule.pressing
        pressedScale: 0.97
    }

    background: Rectangle {
        radius: height / 2
        color: Theme.withOpacity(capsule.ink, capsule.hovering ? 0.22 : 0.14)
        Behavior on color { ColorAnimation { duration: Motion.hover.duration } }
        antialiasing: true
        FocusRing {
            radius: 14
            isFocused: capsule.focusShown
        }
    }

    contentItem: Item {
        Row {
            id: label
            anchors.centerIn: parent
            spacing: 6
            LucideIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: "undo-2"
                size: 12
                color: capsule.ink
                rotation: capsule.spin ? -180 : 0
                Behavior on rotation {
                    enabled: capsule.spin
                    MotionEase { curve: PaletteMotion.spin }
                }
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: "Undo"
                textFormat: Text.PlainText
                font: Fonts.ui(12.5, Font.DemiBold)
                color: capsule.ink
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: KeyGlyphs.text("\u2318Z")
                textFormat: Text.PlainText
                font: Fonts.ui(10, Font.Medium, Fonts.Monospaced)
                color: capsule.ink
                opacity: 0.65
            }
        }
    }
}
