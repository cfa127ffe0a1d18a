import QtQuick
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views
import Plenwick.Samples

// The main window on the Tasks page, as the program shows it: the fixture's
// tasks with a fuller week (`sidebar` names the list on show, the inbox
// unless told), the rail closed.
Item {
    id: scene

    property string sidebar: "inbox"
    property bool fullerWeek: true
    property string selectTitle: ""
    readonly property alias window: window
    readonly property Item page: window.shell ? findPage(window) : null
    signal ready()

    function findPage(item) {
        if (item.objectName === "tasksPage") return item
        for (let i = 0; i < item.children.length; ++i) {
            const found = findPage(item.children[i])
            if (found) return found
        }
        return null
    }
    function find(item, name) {
        if (item.objectName === name) return item
        for (let i = 0; i < item.children.length; ++i) {
            const found = find(item.children[i], name)
            if (found) return found
        }
        return null
    }

    Component.onCompleted: {
        UserDefaults.setValue("v8.railOpen", false)
        TaskSamples.save()
        if (fullerWeek) TaskSamples.addWeek()
        Store.selection.selectSidebar(sidebar)
        if (selectTitle !== "") Store.selection.selectedTaskID = TaskSamples.idOf(selectTitle)
        window.shell.page = ShellState.Tasks
        readySoon.start()
    }
    Component.onDestruction: {
        Store.selection.selectedTaskID = undefined
        Store.selection.selectSidebar("inbox")
        Store.taskStore.searchQuery = ""
        TaskSamples.restore()
    }
    Timer { id: readySoon; interval: 400; onTriggered: scene.ready() }

    MainWindow {
        id: window
        anchors.fill: parent
        pages: ({ tasks: tasksPage })
    }
    Component {
        id: tasksPage
        TasksPage { trailingClearance: 40 }
    }
    WindowMenuButton {
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.topMargin: 26 - height / 2
        anchors.rightMargin: 12
        menus: []
    }
}
