import QtQuick
import Plenwick.Kit

// A card's primary button: `text` on V8.button (0.86 under the pointer), with an
// optional keyboard hint (`key`, monospaced at 0.55) after it and, while `busy`,
// a small spinner before it that grows in from 0.6 and widens the button, with
// V8.motion.snap. Shrinks to 0.97 while pressed (down in 0.08 s, back with
// V8.motion.snap); 0.45 opacity when disabled.
KitButton {
    id: control

    // The hint; empty: none.
    property string key: ""
    property bool small: false
    property bool busy: false

    readonly property var metrics: V8.keyButtonMetrics(small)
    readonly property real spinnerSize: 10
    // 0 idle … 1 busy.
    property real busyLevel: busy ? 1 : 0
    Behavior on busyLevel { MotionSpring { curve: V8.motion.snap; epsilon: Motion.epsilonScale } }

    implicitHeight: metrics.height
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    leftPadding: metrics.leadingPadding
    rightPadding: metrics.trailingPadding
    font: Fonts.ui(metrics.fontSize, Font.Medium)
    containmentMask: RoundedMask { target: control; radius: control.metrics.cornerRadius }

    PressScale {
        target: control
        pressed: control.pressing
        pressedScale: 0.97
        pressCurve: Motion.press
        releaseCurve: V8.motion.snap
    }

    background: Item {
        Rectangle {
            anchors.fill: parent
            radius: control.metrics.cornerRadius
            color: V8.keyButtonFill(control.hovering, control.enabled, Theme.dark)
            antialiasing: true
            Behavior on color {
                ColorAnimation {
                    duration: V8.motion.hover.duration
                    easing.type: Easing.BezierSpline
                    easing.bezierCurve: V8.motion.hover.bezierCurve
                }
            }
        }
        FocusRing {
            radius: control.metrics.cornerRadius
            isFocused: control.focusShown
        }
    }

    contentItem: Item {
        id: content
        readonly property real spinnerPart: Math.max(0, control.busyLevel) * (control.spinnerSize + control.metrics.spacing)
        readonly property real keyPart: control.key !== "" ? control.metrics.spacing + Math.ceil(hint.implicitWidth) : 0
        implicitWidth: spinnerPart + Math.ceil(caption.implicitWidth) + keyPart
        implicitHeight: caption.implicitHeight

        Item {
            id: spinner
            width: control.spinnerSize
            height: control.spinnerSize
            anchors.verticalCenter: parent.verticalCenter
            visible: control.busyLevel > 0.01
            opacity: Math.min(1, control.busyLevel)
            scale: 0.6 + 0.4 * Math.min(1, control.busyLevel)

            FrameTicker {
                id: ticker
                running: control.busy
            }
            Canvas {
                id: arc
                anchors.fill: parent
                rotation: (ticker.time % 1) * 360
                antialiasing: true
                onPaint: {
                    const ctx = getContext("2d")
                    ctx.reset()
                    ctx.lineWidth = 1.5
                    ctx.lineCap = "round"
                    ctx.strokeStyle = V8.onButton
                    ctx.beginPath()
                    ctx.arc(width / 2, height / 2, width / 2 - 1, 0, 1.5 * Math.PI)
                    ctx.stroke()
                }
                Connections {
                    target: V8
                    function onAppearanceChanged() { arc.requestPaint() }
                }
            }
        }
        Text {
            id: caption
            x: content.spinnerPart
            width: Math.min(implicitWidth, content.width - content.spinnerPart - content.keyPart)
            anchors.verticalCenter: parent.verticalCenter
            text: control.text
            textFormat: Text.PlainText
            font: control.font
            color: V8.onButton
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        Text {
            id: hint
            visible: control.key !== ""
            x: caption.x + caption.width + control.metrics.spacing
            anchors.verticalCenter: parent.verticalCenter
            text: KeyGlyphs.shown(control.key)
            textFormat: Text.PlainText
            font: Fonts.ui(control.metrics.keyFontSize, Font.Normal, Fonts.Monospaced)
            color: V8.onButton
            opacity: control.metrics.keyOpacity
        }
    }
}
