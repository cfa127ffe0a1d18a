import QtQuick
import Plenwick.Shots

// The inline editor on the 1:1 that Ana organises with Sam: title, the start
// and end with their day chips and times, place, notes, the note that Sam will
// be asked about the change, Cancel and Save.
EventPopover {
    title: "1:1 with Sam"
    edit: true
}
