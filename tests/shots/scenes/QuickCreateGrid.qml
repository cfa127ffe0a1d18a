import QtQuick
import Plenwick.Kit
import Plenwick.Core
import Plenwick.Views
import Plenwick.Shots

// The quick-create card on the week grid: a line naming a guest and a place,
// typed on a slot that overlaps today's first meeting, so the card shows the
// added guest, the conflict sentence and the free-time chips.
Rectangle {
    color: V8.canvas

    Component.onCompleted: {
        QuickCreateShots.meetMaya()
        const today = Store.today
        const timed = Store.events.eventsOn(today).filter(e => !e.isAllDay)
        const clash = timed.length > 0 ? timed[0].start
                                       : new Date(today.getFullYear(), today.getMonth(), today.getDate(), 10, 0)
        NewIntent.pendingKind = NewIntent.Event
        NewIntent.pendingText = "Design review with Maya at Corner Cafe"
        Store.selection.promptForSlot(today, clash)
    }
    // Past the card's pauses before it asks for the guest's times and free times.
    Timer { interval: 300; running: true; onTriggered: QuickCreateShots.advance(400) }
    Component.onDestruction: {
        Store.selection.slotPrompt = undefined
        QuickCreateShots.release()
    }

    DayHeaderRow {
        id: header
        width: parent.width
        strip: Store.navigation.gridStrip
    }
    TimeGridView {
        anchors.fill: parent
        anchors.topMargin: header.height
        strip: Store.navigation.gridStrip
        startHour: 8
    }
}
