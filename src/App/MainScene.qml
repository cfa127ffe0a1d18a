import QtQuick
import Plenwick.Kit

// The main window: it draws its own frame, as applications on this desktop do
// (its views place the window buttons and the strip that moves it; the edges
// resize it). The window itself is only its canvas, so it maps at once; the
// program puts MainContent into it right after its first frame.
Window {
    id: window

    required property var commands

    objectName: "main"
    title: "Plenwick"
    width: 1400
    height: 880
    flags: Qt.Window | Qt.FramelessWindowHint
    color: V8.canvas
    // Tool tips in the kit's colours, light or dark with the window (the
    // style's own are the desktop's pale box in either).
    palette.toolTipBase: V8.raised
    palette.toolTipText: V8.ink
}
