import QtQuick
import Plenwick.Kit
import Plenwick.Views

// An event card's context menu: join, open in the web calendar, cancel (for the
// organiser who can write the calendar), copy the meeting link, and the
// account the event belongs to.
KitMenu {
    id: menu

    required property var event

    readonly property bool canJoin: Cards.hasJoinLink(event)
    readonly property bool canCancel: Cards.mayCancel(event)
    readonly property bool hasLink: Cards.hasMeetingURL(event)

    KitMenuItem {
        objectName: "joinItem"
        visible: menu.canJoin
        text: "Join meeting"
        onTriggered: Cards.join(menu.event)
    }
    KitMenuItem {
        text: Cards.openInText(menu.event)
        onTriggered: Cards.openInWeb(menu.event)
    }
    KitMenuSeparator { visible: menu.canCancel }
    KitMenuItem {
        visible: menu.canCancel
        text: "Cancel event"
        destructive: true
        onTriggered: Cards.cancelEvent(menu.event)
    }
    KitMenuItem {
        visible: menu.hasLink
        text: "Copy meeting link"
        onTriggered: Cards.copyMeetingLink(menu.event)
    }
    KitMenuSeparator {}
    KitMenuItem {
        text: menu.event.accountEmail
        enabled: false
    }
}
