import QtQuick
import Plenwick.Kit
import Plenwick.Views

// The amber capsule of the "Reconnect" chip: its text in 11-point semibold
// amber, 8 points either side, 20 high, on the amber at 14 % (24 % pressed),
// shrinking to 0.94 while pressed.
KitButton {
    id: control

    implicitWidth: label.implicitWidth + 16
    implicitHeight: 20
    containmentMask: RoundedMask { target: control; radius: 10 }

    PressScale {
        target: control
        pressed: control.pressing
        pressedScale: 0.94
        pressCurve: GK.press
        releaseCurve: GK.press
    }

    background: Rectangle {
        radius: height / 2
        color: Theme.withOpacity(SB.amber, control.pressing ? 0.24 : 0.14)
        antialiasing: true
        FocusRing {
            radius: 10
            isFocused: control.focusShown
        }
    }
    contentItem: Item {
        Text {
            id: label
            anchors.centerIn: parent
            text: control.text
            textFormat: Text.PlainText
            font: Fonts.ui(11, Font.DemiBold)
            color: SB.amber
        }
    }
}
