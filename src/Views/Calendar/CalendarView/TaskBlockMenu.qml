import QtQuick
import QtQuick.Controls as Controls
import Plenwick.Kit
import Plenwick.Views

// A task card's context menu: complete, duration, remove from the calendar,
// open in the tool it came from, rename and delete.
Controls.Menu {
    id: menu

    required property var task

    signal complete()
    signal rename()
    signal remove()

    readonly property var openItems: Cards.taskOpenItems(task)

    component Item_: Controls.MenuItem {
        height: visible ? implicitHeight : 0
    }

    Item_ {
        text: menu.task.isCompleted ? "Mark incomplete" : "Complete"
        onTriggered: menu.complete()
    }
    Controls.Menu {
        title: "Duration"
        Controls.MenuItem {
            text: Cards.durationText(15)
            onTriggered: Cards.setDuration(menu.task, 15)
        }
        Controls.MenuItem {
            text: Cards.durationText(30)
            onTriggered: Cards.setDuration(menu.task, 30)
        }
        Controls.MenuItem {
            text: Cards.durationText(45)
            onTriggered: Cards.setDuration(menu.task, 45)
        }
        Controls.MenuItem {
            text: Cards.durationText(60)
            onTriggered: Cards.setDuration(menu.task, 60)
        }
        Controls.MenuItem {
            text: Cards.durationText(90)
            onTriggered: Cards.setDuration(menu.task, 90)
        }
        Controls.MenuItem {
            text: Cards.durationText(120)
            onTriggered: Cards.setDuration(menu.task, 120)
        }
    }
    Item_ {
        text: "Remove from calendar"
        onTriggered: Cards.unschedule(menu.task)
    }
    Item_ {
        visible: menu.openItems.length > 0
        text: visible ? menu.openItems[0].text : ""
        onTriggered: Cards.openLink(menu.openItems[0].url)
    }
    Item_ {
        visible: menu.openItems.length > 1
        text: visible ? menu.openItems[1].text : ""
        onTriggered: Cards.openLink(menu.openItems[1].url)
    }
    Controls.MenuSeparator {}
    Item_ {
        text: "Rename"
        onTriggered: menu.rename()
    }
    Item_ {
        text: "Delete"
        contentItem: Text {
            text: "Delete"
            font: Fonts.ui(13, Font.Normal)
            color: Theme.danger
            leftPadding: 4
        }
        onTriggered: menu.remove()
    }
}
