import QtQuick
import Plenwick.Kit

// The main window: it draws its own frame, as applications on this desktop do
// (its views place the window buttons and the strip that moves it; the edges
// resize it). The window itself is only its canvas, so it maps at once; the
// program puts MainContent into it right after its first frame. Where the
// desktop composites, the program gives it a shadowFrame: the canvas is then
// the card inside the frame's see-through margin, and the content comes in a
// frame with a border and a shadow.
Window {
    id: window

    required property var commands
    property QtObject shadowFrame: null
    readonly property bool shadowed: shadowFrame !== null && shadowFrame.active

    objectName: "main"
    title: "Plenwick"
    width: 1400
    height: 880
    flags: Qt.Window | Qt.FramelessWindowHint
    color: shadowed ? "transparent" : V8.canvas
    // Tool tips in the kit's colours, light or dark with the window (the
    // style's own are the desktop's pale box in either).
    palette.toolTipBase: V8.raised
    palette.toolTipText: V8.ink

    Rectangle {
        visible: window.shadowed
        x: window.shadowFrame ? window.shadowFrame.left : 0
        y: window.shadowFrame ? window.shadowFrame.top : 0
        width: parent.width - x - (window.shadowFrame ? window.shadowFrame.right : 0)
        height: parent.height - y - (window.shadowFrame ? window.shadowFrame.bottom : 0)
        color: V8.canvas
    }
}
