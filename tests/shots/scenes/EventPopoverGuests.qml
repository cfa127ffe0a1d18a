import QtQuick
import Plenwick.Shots

// The design review's details with the guest list unfolded: the hint to
// reconnect the account for guest photos, one row per guest with the
// organiser's tag and each answer, and the booked room.
EventPopover {
    unfold: true
    reconnect: true
}
