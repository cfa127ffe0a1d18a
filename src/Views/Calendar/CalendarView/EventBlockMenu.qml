import QtQuick
import QtQuick.Controls as Controls
import Plenwick.Kit
import Plenwick.Views

// An event card's context menu: join, open in the web calendar, cancel (for the
// organiser who can write the calendar), copy the meeting link, and the
// account the event belongs to.
Controls.Menu {
    id: menu

    required property var event

    readonly property bool canJoin: Cards.hasJoinLink(event)
    readonly property bool canCancel: Cards.mayCancel(event)
    readonly property bool hasLink: Cards.hasMeetingURL(event)

    component Item_: Controls.MenuItem {
        height: visible ? implicitHeight : 0
    }
    component Separator_: Controls.MenuSeparator {
        height: visible ? implicitHeight : 0
    }

    Item_ {
        objectName: "joinItem"
        visible: menu.canJoin
        text: "Join meeting"
        onTriggered: Cards.join(menu.event)
    }
    Item_ {
        text: Cards.openInText(menu.event)
        onTriggered: Cards.openInWeb(menu.event)
    }
    Separator_ { visible: menu.canCancel }
    Item_ {
        visible: menu.canCancel
        text: "Cancel event"
        contentItem: Text {
            text: "Cancel event"
            font: Fonts.ui(13, Font.Normal)
            color: Theme.danger
            leftPadding: 4
        }
        onTriggered: Cards.cancelEvent(menu.event)
    }
    Item_ {
        visible: menu.hasLink
        text: "Copy meeting link"
        onTriggered: Cards.copyMeetingLink(menu.event)
    }
    Separator_ {}
    Item_ {
        text: menu.event.accountEmail
        enabled: false
    }
}
