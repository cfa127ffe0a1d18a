import QtQuick
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views
import Plenwick.Samples

// The notices centre as the bell opens it over the fixture's week: the badge
// of five new notices, the tabs, Thursday's invitation awaiting a reply, the
// three Linear notices of the last hour folded into a stack, the invitation,
// reconnect and morning notices under "New", and yesterday's read ones under
// "Earlier"; the swipe hint in the footer.
ShellCalendar {
    mode: CalendarModes.Week

    Component.onCompleted: {
        NoticeSamples.setGesturesUsed(0)
        EventSamples.addInvitations(1)
        shell.notificationsOpen = true
    }
    Component.onDestruction: {
        shell.notificationsOpen = false
        EventSamples.restore()
        NoticeSamples.restore()
    }
}
