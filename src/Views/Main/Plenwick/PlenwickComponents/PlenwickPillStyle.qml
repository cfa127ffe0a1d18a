import QtQuick
import Plenwick.Kit
import Plenwick.Views

// The assistant's compact pill button (PlenwickPillStyle), 26 points high:
// "ink" (filled dark), "ghost" (raised with a hairline) or "text" (no fill),
// with an optional key hint after the label. Hover shows only while enabled; a
// press shrinks it to 0.97 unless motion is reduced; disabled it stands at 45 %.
KitButton {
    id: control

    // "ink", "ghost" or "text".
    property string kind: "ink"
    // The key hint written with the design's glyphs ("⌘⏎"); shown in the desktop's spelling.
    property string key: ""
    readonly property bool filled: kind !== "text"

    implicitWidth: row.implicitWidth + (filled ? 20 : 8)
    implicitHeight: 26

    PressScale {
        target: control.contentItem
        pressed: control.pressing
        pressedScale: 0.97
        pressCurve: PK.easeOut(0.08)
        releaseCurve: V8.motion.snap
    }

    contentItem: Item {
        implicitWidth: row.implicitWidth
        implicitHeight: 26

        Rectangle {
            anchors.fill: parent
            radius: 7
            antialiasing: true
            color: control.kind === "ink" ? (control.hovering ? Theme.withOpacity(V8.button, 0.86) : V8.button)
                 : control.kind === "ghost" ? (control.hovering || control.pressing ? V8.hover : V8.raised)
                 : "transparent"
            border.width: control.kind === "ghost" ? 1 : 0
            border.color: V8.line
            Behavior on color { ColorAnimation { duration: V8.motion.hover.duration } }
        }
        Row {
            id: row
            anchors.centerIn: parent
            spacing: 6
            Text {
                text: control.text
                textFormat: Text.PlainText
                font: Fonts.ui(12, Font.Medium)
                color: control.kind === "ink" ? V8.onButton
                     : control.kind === "ghost" ? V8.ink
                     : control.hovering ? V8.ink2 : V8.ink3
                maximumLineCount: 1
                Behavior on color { ColorAnimation { duration: V8.motion.hover.duration } }
            }
            Text {
                visible: control.key !== ""
                text: KeyGlyphs.shown(control.key)
                textFormat: Text.PlainText
                font: Fonts.ui(12)
                color: Theme.withOpacity(PK.onInk, 0.6)
                maximumLineCount: 1
            }
        }
    }

    background: Item {
        FocusRing {
            radius: 7
            isFocused: control.focusShown
        }
    }
}
