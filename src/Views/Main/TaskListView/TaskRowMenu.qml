import QtQuick
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// A task row's context menu, made afresh for each opening from the task's
// state and source: the live menu (complete, schedule, set aside, duration,
// the tool's links, rename, delete) or, in the trash, Put Back and Delete
// Permanently. Every entry acts through the store, or starts the row's rename.
KitMenu {
    // Not "menu": inside a KitMenuItem that name is the item's own menu (for a Duration row, the sub-menu).
    id: rowMenu
    objectName: "taskRowMenu"

    property var task
    signal rename()

    readonly property ShellState shell: ShellLink.shell
    readonly property var entries: task ? TaskListKit.menu(task) : []

    function choose(action) {
        if (action === "rename") {
            rowMenu.rename()
        } else if (action === "schedule") {
            // The prompt opens on the day the calendar shows.
            Store.selection.promptToSchedule(rowMenu.task.id)
            if (rowMenu.shell && rowMenu.shell.page !== ShellState.Calendar) rowMenu.shell.page = ShellState.Calendar
        } else {
            TaskListKit.perform(action, rowMenu.task)
        }
    }

    property KitMenu durations: KitMenu {
        title: "Duration"
        Instantiator {
            model: TaskListKit.durations()
            delegate: KitMenuItem {
                required property var modelData
                text: modelData.title
                onTriggered: TaskListKit.setDuration(rowMenu.task, modelData.minutes)
            }
            onObjectAdded: (index, object) => rowMenu.durations.insertItem(index, object)
        }
    }

    Instantiator {
        model: rowMenu.entries
        delegate: KitMenuItem {
            required property var modelData
            separator: modelData.kind === TaskMenuKind.Divider
            text: modelData.title
            destructive: modelData.destructive
            onTriggered: rowMenu.choose(modelData.action)
        }
        onObjectAdded: (index, object) => {
            if (rowMenu.entries[index].kind === TaskMenuKind.Durations) rowMenu.insertMenu(index, rowMenu.durations)
            else rowMenu.insertItem(index, object)
        }
    }
}
