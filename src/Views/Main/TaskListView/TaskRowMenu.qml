import QtQuick
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// A task row's context menu, made afresh for each opening from the task's
// state and source: the live menu (complete, schedule, set aside, duration,
// the tool's links, rename, delete) or, in the trash, Put Back and Delete
// Permanently. Every entry acts through the store, or starts the row's rename.
KitMenu {
    id: menu
    objectName: "taskRowMenu"

    property var task
    signal rename()

    readonly property ShellState shell: ShellLink.shell
    readonly property var entries: task ? TaskListKit.menu(task) : []

    function choose(action) {
        if (action === "rename") {
            menu.rename()
        } else if (action === "schedule") {
            // The prompt opens on the day the calendar shows.
            Store.selection.promptToSchedule(menu.task.id)
            if (menu.shell && menu.shell.page !== ShellState.Calendar) menu.shell.page = ShellState.Calendar
        } else {
            TaskListKit.perform(action, menu.task)
        }
    }

    property KitMenu durations: KitMenu {
        title: "Duration"
        Instantiator {
            model: TaskListKit.durations()
            delegate: KitMenuItem {
                required property var modelData
                text: modelData.title
                onTriggered: TaskListKit.setDuration(menu.task, modelData.minutes)
            }
            onObjectAdded: (index, object) => menu.durations.insertItem(index, object)
        }
    }

    Instantiator {
        model: menu.entries
        delegate: KitMenuItem {
            required property var modelData
            separator: modelData.kind === "divider"
            text: modelData.title
            destructive: modelData.destructive
            onTriggered: menu.choose(modelData.action)
        }
        onObjectAdded: (index, object) => {
            if (menu.entries[index].kind === "durations") menu.insertMenu(index, menu.durations)
            else menu.insertItem(index, object)
        }
    }
}
