import QtQuick
import Plenwick.Kit

// The base button's background drawn from its state: the variant's fill, the
// hover or press tint over it (press wins; none while disabled), the outline
// variant's border and, while focused and enabled, the focus ring. The label,
// the opacity and the press scale belong to the button (PLButtonStyle).
Item {
    id: chrome

    property int variant: PLButton.Secondary
    property int size: PLButton.Md
    property bool hovered: false
    property bool pressed: false
    property bool focused: false
    property bool isEnabled: true

    readonly property var metrics: PLButton.metrics(size)
    readonly property var look: PLButton.look(variant, hovered, pressed, focused, isEnabled, Theme.dark, Motion.reduceMotion)

    Rectangle {
        anchors.fill: parent
        radius: chrome.metrics.cornerRadius
        color: chrome.look.fill
        antialiasing: true
    }
    Rectangle {
        id: tint
        anchors.fill: parent
        radius: chrome.metrics.cornerRadius
        color: chrome.look.tint
        antialiasing: true
        Behavior on color {
            ColorAnimation {
                duration: chrome.pressed ? Motion.press.duration : Motion.hover.duration
                easing.type: Easing.BezierSpline
                easing.bezierCurve: chrome.pressed ? Motion.press.bezierCurve : Motion.hover.bezierCurve
            }
        }
    }
    Rectangle {
        anchors.fill: parent
        visible: chrome.look.border !== null && chrome.look.border !== undefined
        radius: chrome.metrics.cornerRadius
        color: "transparent"
        border.width: 1
        border.color: visible ? chrome.look.border : "transparent"
        antialiasing: true
        Behavior on border.color { ColorAnimation { duration: Motion.hover.duration } }
    }
    FocusRing {
        radius: chrome.metrics.cornerRadius
        isFocused: chrome.look.focusRing
    }
}
