import QtQuick
import Plenwick.Kit
import Plenwick.Views

// A task card's context menu: complete, duration, remove from the calendar,
// open in the tool it came from, rename and delete.
KitMenu {
    id: menu

    required property var task

    signal complete()
    signal rename()
    signal remove()

    readonly property var openItems: Cards.taskOpenItems(task)

    KitMenuItem {
        text: menu.task.isCompleted ? "Mark incomplete" : "Complete"
        onTriggered: menu.complete()
    }
    KitMenu {
        title: "Duration"
        KitMenuItem {
            text: Cards.durationText(15)
            onTriggered: Cards.setDuration(menu.task, 15)
        }
        KitMenuItem {
            text: Cards.durationText(30)
            onTriggered: Cards.setDuration(menu.task, 30)
        }
        KitMenuItem {
            text: Cards.durationText(45)
            onTriggered: Cards.setDuration(menu.task, 45)
        }
        KitMenuItem {
            text: Cards.durationText(60)
            onTriggered: Cards.setDuration(menu.task, 60)
        }
        KitMenuItem {
            text: Cards.durationText(90)
            onTriggered: Cards.setDuration(menu.task, 90)
        }
        KitMenuItem {
            text: Cards.durationText(120)
            onTriggered: Cards.setDuration(menu.task, 120)
        }
    }
    KitMenuItem {
        text: "Remove from calendar"
        onTriggered: Cards.unschedule(menu.task)
    }
    KitMenuItem {
        visible: menu.openItems.length > 0
        text: visible ? menu.openItems[0].text : ""
        onTriggered: Cards.openLink(menu.openItems[0].url)
    }
    KitMenuItem {
        visible: menu.openItems.length > 1
        text: visible ? menu.openItems[1].text : ""
        onTriggered: Cards.openLink(menu.openItems[1].url)
    }
    KitMenuSeparator {}
    KitMenuItem {
        text: "Rename"
        onTriggered: menu.rename()
    }
    KitMenuItem {
        text: "Delete"
        destructive: true
        onTriggered: menu.remove()
    }
}
