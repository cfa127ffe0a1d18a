import QtQuick
import Plenwick.Kit
import Plenwick.Views

// The error banner of the sign-in screens (AuthErrorLine): nothing without a
// message; with one, a warning icon on the first line and the message (as
// given, selectable, wrapping), in the negative colour on a faint wash of it,
// 14 below what comes before. It comes and goes growing from 97 % at its top
// edge and sliding from 6 above, on the caller's `animation`.
TransitionLoader {
    id: root

    property string message: ""

    width: parent ? parent.width : implicitWidth
    height: implicitHeight
    // Drawn only inside its own height while that grows or shrinks.
    clip: true
    active: message !== ""
    key: message
    transition: AuthChrome.errorLineTransition()
    animation: V8.motion.glide

    // The first layout takes its place at once; later changes move what follows smoothly.
    property bool settled: false
    Timer { interval: 0; running: true; onTriggered: root.settled = true }
    Behavior on height { enabled: root.settled; MotionSpring { curve: V8.motion.glide } }

    sourceComponent: Item {
        id: line
        implicitHeight: banner.height + 14
        // The message this line was made for; a leaving line keeps its text.
        property string shown
        Component.onCompleted: shown = root.message

        Rectangle {
            id: banner
            y: 14
            width: parent.width
            height: textBlock.implicitHeight + 18
            radius: 9
            color: Theme.withOpacity(GK.negative, 0.09)
            antialiasing: true

            LucideIcon {
                id: warning
                x: 12
                y: 9 + textBlock.baselineOffset - height + 2
                name: "triangle-alert"
                size: 13
                color: GK.negative
            }
            TextEdit {
                id: textBlock
                x: warning.x + warning.width + 7
                y: 9
                width: parent.width - x - 12
                readOnly: true
                selectByMouse: true
                wrapMode: TextEdit.Wrap
                textFormat: TextEdit.PlainText
                text: line.shown
                // Read out by its words, as a screen reader meets the line.
                Accessible.name: line.shown
                font: Fonts.ui(12, Font.Medium)
                color: GK.negative
                selectionColor: Theme.withOpacity(GK.negative, 0.25)
                selectedTextColor: GK.negative
            }
        }
    }
}
