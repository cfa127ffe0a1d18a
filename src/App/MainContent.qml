import QtQuick
import Plenwick.Core
import Plenwick.Views

// What fills the main window: its root view, the menu commands in a menu
// button at the top right of its title area, the edges that resize it, and
// application-wide shortcuts for the commands.
Item {
    id: content

    required property var commands

    anchors.fill: parent

    // The faces of the first frame load on the render thread while this frame is laid out.
    Component.onCompleted: RenderFonts.preload(content)

    MainWindow {
        id: window
        anchors.fill: parent
        pages: ({ today: todayPage, calendar: calendarPage, tasks: tasksPage, plenwick: plenwickPage })
        // The palette and the composer are named by their files, so their types
        // compile when first opened, not with the window.
        commandPalette: Component {
            Loader {
                // What the shell gives the palette, passed on to it.
                property bool sideColumnShown: false
                property PaletteMorph morph: null
                Component.onCompleted: setSource(content.viewFile("Shell/CommandPalette/CommandPalette.qml"))
                onLoaded: {
                    item.sideColumnShown = Qt.binding(() => sideColumnShown)
                    item.morph = Qt.binding(() => morph)
                }
            }
        }
        // The composer's header leaves room for the window's menu button, as the toolbar does.
        eventComposer: Component {
            Loader { Component.onCompleted: setSource(content.viewFile("NewEventSheet/NewEventSheet.qml"), { trailingClearance: 40 }) }
        }
        // The assistant's column on the right.
        plenwickInspector: Component { PlenwickInspector {} }
        // The first run, with its title bar clear of the window's menu button.
        onboardingFlow: window.standardFlow
        flowClearance: 40
        trailingClearance: 40
    }

    // The toolbars leave room for the window's menu button, and beside it for
    // the button that brings the folded side panel back.
    readonly property real pageClearance: window.shell.panelOpen ? 40 : 80

    // The pages other than the calendar compile when first made (the window
    // opens on the one the user left it on), not with the window's content;
    // once the week is drawn, they compile in the background for their first
    // opening.
    function viewFile(path) {
        return "qrc:/qt/qml/Plenwick/Views/Main/" + path
    }
    readonly property var laterPages: [viewFile("Today/TodayPage.qml"), viewFile("TaskListView/TasksPage.qml"),
                                       viewFile("Plenwick/PlenwickPage/PlenwickPage.qml")]
    property var compiledPages: []
    Timer {
        interval: 3000
        running: true
        onTriggered: content.compiledPages = content.laterPages.map(url => Qt.createComponent(url, Component.Asynchronous))
    }

    Component {
        id: todayPage
        Loader { Component.onCompleted: setSource(content.laterPages[0]) }
    }

    // The Calendar page; its toolbar leaves room for the window's menu button.
    Component {
        id: calendarPage
        CalendarView {
            trailingClearance: content.pageClearance
            gridComponent: Component { CalendarGridBody {} }
            dayHeaderComponent: Component { DayHeaderRow { strip: Store.navigation.gridStrip } }
        }
    }

    // The Tasks page; its toolbar too leaves room for the menu button.
    Component {
        id: tasksPage
        Loader {
            Component.onCompleted: setSource(content.laterPages[1])
            onLoaded: item.trailingClearance = Qt.binding(() => content.pageClearance)
        }
    }

    // The assistant's page; its toolbar too leaves room for the menu button.
    Component {
        id: plenwickPage
        Loader {
            Component.onCompleted: setSource(content.laterPages[2],
                                             { needsYouView: needsYouView, doneView: doneView, trailingClearance: 40 })
        }
    }
    Component {
        id: needsYouView
        PlenwickNeedsYouList {}
    }
    // Named by its file, so it compiles when the page's tab first shows.
    Component {
        id: doneView
        Loader {
            signal back()
            Component.onCompleted: setSource(content.viewFile("Plenwick/PlenwickInspector/PlenwickDoneList.qml"))
            onLoaded: item.back.connect(back)
        }
    }

    WindowMenuButton {
        objectName: "windowMenuButton"
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.topMargin: 26 - height / 2
        anchors.rightMargin: 12
        menus: content.commands.menus
    }

    WindowResizeEdges {}

    // The shortcuts live here, but the main window is only ever hidden, never
    // destroyed, so they work from every window of the program.
    Repeater {
        model: content.commands.commands
        delegate: Item {
            id: command
            required property var modelData
            Shortcut {
                sequence: command.modelData.shortcut
                enabled: command.modelData.shortcut !== "" && command.modelData.enabled
                context: Qt.ApplicationShortcut
                onActivated: command.modelData.trigger()
            }
        }
    }
}
