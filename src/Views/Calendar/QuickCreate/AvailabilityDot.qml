import QtQuick
import QtQuick.Controls as QQC2
import Plenwick.Kit
import Plenwick.Views

// A person's free/busy state at the slot as a small dot: free, busy, or
// unknown (also when nobody has asked yet).
Rectangle {
    id: dot

    // A GuestAvailability value.
    property int availability: GuestAvailability.None

    width: 7
    height: 7
    radius: 3.5
    color: availability === GuestAvailability.Free ? Theme.ok : availability === GuestAvailability.Busy ? Theme.danger : Theme.textTertiary
    opacity: availability === GuestAvailability.Free || availability === GuestAvailability.Busy ? 1 : 0.5

    HoverHandler { id: hover }
    QQC2.ToolTip.visible: hover.hovered
    QQC2.ToolTip.delay: 600
    QQC2.ToolTip.text: availability === GuestAvailability.Free ? "Available" : availability === GuestAvailability.Busy ? "Busy at this time" : "Availability unknown"
}
