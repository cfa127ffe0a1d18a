import QtQuick
import QtQuick.Controls as QQC2
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// The Tasks page (TasksPage): the title, the tabs Today, Upcoming, Someday and
// Done with their counts, the search and New task in a toolbar, over the
// dated sections of the tab on show (Trash is reached from Done). A new tab's
// list swaps in from the side it lies on. The tab follows the store's task
// list and the task selected elsewhere; Delete sends the selected task to the
// trash; Ctrl+F reaches the search through the shell.
FocusScope {
    id: page
    objectName: "tasksPage"

    // Room kept free at the toolbar's leading edge for the window's buttons.
    property real titlebarClearance: 0
    // Room kept free at the trailing edge for the window's menu button.
    property real trailingClearance: 0

    readonly property ShellState shell: ShellLink.shell
    readonly property alias model: pageModel
    readonly property alias tracker: scroll
    readonly property alias searchField: search
    readonly property alias emptyTrashPrompt: confirmEmpty
    readonly property Item list: lists.item

    focus: true

    TasksPageModel {
        id: pageModel
        store: Store
    }
    ScrollTracker { id: scroll }

    function focusSearchSoon() { searchSoon.start() }
    Timer { id: searchSoon; interval: 120; onTriggered: search.focusField() }
    Connections {
        target: page.shell
        function onTaskSearchFocusRequestChanged() { page.focusSearchSoon() }
    }
    Component.onCompleted: {
        if (Store.selection.showTaskSearch) {
            Store.selection.showTaskSearch = false
            focusSearchSoon()
        }
    }

    function newTask() {
        pageModel.newTask()
        if (page.shell) page.shell.requestNewTaskFocus()
    }

    // The Delete command, unless a field has the keyboard.
    Keys.onDeletePressed: pageModel.deleteSelected()
    Keys.onPressed: (event) => {
        if (event.key === Qt.Key_Backspace && event.modifiers === Qt.NoModifier) {
            pageModel.deleteSelected()
            event.accepted = true
        }
    }

    // The toolbar.
    Item {
        id: toolbar
        objectName: "tasksToolbar"
        width: parent.width
        height: 56
        z: 1

        WindowDragArea { anchors.fill: parent }
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 1
            color: V8.lineSoft
        }

        Row {
            x: page.titlebarClearance + 24
            height: parent.height
            spacing: 28
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: "Tasks"
                textFormat: Text.PlainText
                Accessible.role: Accessible.Heading
                Accessible.name: text
                font: {
                    const f = Fonts.serif(26)
                    f.letterSpacing = -0.3
                    return f
                }
                color: V8.ink
            }
            TasksTabBar {
                objectName: "tasksTabBar"
                height: parent.height
                selection: pageModel.tab
                counts: ({ [TasksPageModel.Today]: pageModel.todayCount, [TasksPageModel.Upcoming]: pageModel.upcomingCount })
                titleOf: (tab) => pageModel.tabTitle(tab)
                dropOn: (tab) => pageModel.dropOnTab(tab)
                onPick: (tab) => pageModel.go(tab, true)
            }
        }

        Row {
            anchors.right: parent.right
            anchors.rightMargin: 20 + page.trailingClearance
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
            TasksSearchField {
                id: search
                anchors.verticalCenter: parent.verticalCenter
            }
            V8Button {
                objectName: "newTaskButton"
                anchors.verticalCenter: parent.verticalCenter
                kind: V8.Primary
                small: false
                text: "New task"
                icon.name: "plus"
                QQC2.ToolTip.text: KeyGlyphs.hint("New task", "\u21E7\u2318N")
                QQC2.ToolTip.visible: hovering
                QQC2.ToolTip.delay: 600
                onClicked: page.newTask()
            }
        }
    }

    // The list of the tab on show.
    Item {
        id: area
        anchors.top: toolbar.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        clip: true

        TransitionLoader {
            id: lists
            anchors.fill: parent
            key: pageModel.tab
            transitionProvider: () => AnyTransition.v8Swap(Motion.reduceMotion,
                pageModel.forward ? AnyTransition.Trailing : AnyTransition.Leading, 14)
            animation: Motion.reduceMotion ? PK.easeOut(0.15) : V8.motion.glide
            sourceComponent: Component {
                TasksList {
                    focus: true
                    page: pageModel
                    Component.onCompleted: {
                        tracker = scroll
                        tab = pageModel.tab
                    }
                    onEmptyTrashRequested: {
                        pageModel.refreshCounts()
                        confirmEmpty.shown = true
                    }
                }
            }
        }
    }

    ShellPrompt {
        id: confirmEmpty
        objectName: "emptyTrashPrompt"
        title: pageModel.emptyTrashTitle
        message: "This cannot be undone."
        answers: [
            { text: "Empty Trash", role: "destructive", action: () => pageModel.emptyTrash() },
            { text: "Cancel", role: "cancel", action: () => {} }
        ]
        onDismissed: shown = false
        onClosed: shown = false
    }
}
