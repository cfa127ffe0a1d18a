import QtQuick
import Plenwick.Kit

// The base button: a rounded control in one of seven variants (PLButton.Primary
// … PLButton.Icon) and three sizes (PLButton.Sm, Md, Lg), with hover, press,
// focus and disabled states. The label is `text` with an optional Lucide icon
// (`icon.name`); the icon variant is a square at least as wide as it is high.
KitButton {
    id: control

    property int variant: PLButton.Secondary
    property int size: PLButton.Md

    readonly property var metrics: PLButton.metrics(size)
    readonly property var look: PLButton.look(variant, hovering, pressing, focusShown, enabled, Theme.dark, Motion.reduceMotion)
    readonly property bool iconVariant: variant === PLButton.Icon

    implicitHeight: metrics.height
    implicitWidth: iconVariant ? Math.max(metrics.height, implicitContentWidth)
                               : implicitContentWidth + leftPadding + rightPadding
    leftPadding: iconVariant ? 0 : metrics.horizontalPadding
    rightPadding: iconVariant ? 0 : metrics.horizontalPadding
    font: Fonts.ui(iconVariant ? metrics.iconFontSize : metrics.fontSize, look.semibold ? Font.DemiBold : Font.Medium)
    opacity: look.opacity
    containmentMask: RoundedMask { target: control; radius: control.metrics.cornerRadius }

    PressScale {
        target: control
        pressed: control.pressing && control.enabled
        pressedScale: 0.97
    }

    background: PLButtonChrome {
        variant: control.variant
        size: control.size
        hovered: control.hovering
        pressed: control.pressing
        focused: control.focusShown
        isEnabled: control.enabled
    }

    contentItem: KitButtonLabel {
        text: control.text
        iconName: control.icon.name
        iconSize: Fonts.pixelSize(control.font)
        font: control.font
        color: control.look.foreground
        Behavior on color { ColorAnimation { duration: Motion.hover.duration } }
    }
}
