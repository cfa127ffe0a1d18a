import QtQuick
import Plenwick.Kit
import Plenwick.Views

// The assistant's rounded capsule button (PlenwickCapsuleStyle) in the base
// button's three sizes ("sm", "md", "lg"): "solid" (the ink fill, a touch
// brighter under the pointer), "outline" (the ghost fill, no border) or "text"
// (the caller's `tint`, with hover and press fills). A press shrinks it to 0.96
// unless motion is reduced; disabled it stands at 40 %.
KitButton {
    id: control

    // "solid", "outline" or "text".
    property string kind: "solid"
    // "sm", "md" or "lg".
    property string size: "md"
    property color tint: V8.accent
    readonly property bool large: size === "lg"
    readonly property real minimumHeight: large ? 34 : size === "md" ? 28 : 24
    readonly property real sidePadding: kind === "text" ? 8 : large ? 16 : 11

    opacity: enabled ? 1 : 0.4
    implicitWidth: label.implicitWidth + 2 * sidePadding
    implicitHeight: Math.max(minimumHeight, label.implicitHeight + 8)

    PressScale {
        target: control.contentItem
        pressed: control.pressing
        pressedScale: 0.96
        pressCurve: GK.press
        releaseCurve: GK.press
    }

    contentItem: Item {
        implicitWidth: label.implicitWidth + 2 * control.sidePadding
        implicitHeight: control.implicitHeight

        Rectangle {
            anchors.fill: parent
            radius: control.large ? 10 : 8
            antialiasing: true
            color: control.kind === "solid" ? (control.hovering ? GK.brightened(PK.ink, 0.06) : PK.ink)
                 : control.kind === "outline" ? (control.hovering || control.pressing ? PK.ghostHover : PK.ghost)
                 : control.pressing ? GK.pressFill : control.hovering ? GK.hoverFill : "transparent"
            Behavior on color { ColorAnimation { duration: GK.hover.duration } }
        }
        Text {
            id: label
            anchors.centerIn: parent
            text: control.text
            textFormat: Text.PlainText
            font: Fonts.ui(control.large ? 13 : 11.5, control.kind === "outline" ? Font.Medium : Font.DemiBold)
            color: control.kind === "solid" ? PK.onInk : control.kind === "outline" ? Theme.ink2 : control.tint
            maximumLineCount: 1
            // Given less than it asks for, the label ends in an ellipsis rather than spilling out.
            width: Math.min(implicitWidth, Math.max(0, control.width - 2 * control.sidePadding))
            elide: Text.ElideRight
        }
    }

    background: Item {
        FocusRing {
            radius: control.large ? 10 : 8
            isFocused: control.focusShown
        }
    }
}
