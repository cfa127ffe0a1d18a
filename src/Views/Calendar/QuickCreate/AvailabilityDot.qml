import QtQuick
import QtQuick.Controls as QQC2
import Plenwick.Kit

// A person's free/busy state at the slot as a small dot: free, busy, or
// unknown (also when nobody has asked yet).
Rectangle {
    id: dot

    // "free", "busy", "unknown" or "".
    property string availability: ""

    width: 7
    height: 7
    radius: 3.5
    color: availability === "free" ? Theme.ok : availability === "busy" ? Theme.danger : Theme.textTertiary
    opacity: availability === "free" || availability === "busy" ? 1 : 0.5

    HoverHandler { id: hover }
    QQC2.ToolTip.visible: hover.hovered
    QQC2.ToolTip.delay: 600
    QQC2.ToolTip.text: availability === "free" ? "Available" : availability === "busy" ? "Busy at this time" : "Availability unknown"
}
