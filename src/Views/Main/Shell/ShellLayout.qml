import QtQuick
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// The working shell: the icon rail and the content panel side by side, the
// window's own drag strip and buttons, the command palette and the find-time
// card laid over them, the window's keys, the notify-guests and after-decline
// prompts, the task details sheet, and the answers to the in-process notifications of the menu commands
// and the menu-bar panel.
// The shell state comes from the main window's root (ShellLink).
Item {
    id: layout

    property var pages: ({})
    property Component plenwickInspector: null
    property Component eventComposer: null
    property Component commandPalette: null
    // Room kept at the trailing end of the title area for the window's own buttons.
    property real trailingClearance: 0

    readonly property ShellState shell: ShellLink.shell
    readonly property alias model: layoutModel
    readonly property alias railOpen: railOpenFlag.value

    UserDefaultFlag {
        id: railOpenFlag
        key: "v8.railOpen"
    }

    ShellLayoutModel {
        id: layoutModel
        shell: layout.shell
        store: Store
        pages: Object.keys(layout.pages)
    }

    // Behind the rail and the panel: the strip along the top that moves the window.
    WindowDragArea {
        anchors.left: parent.left
        anchors.right: parent.right
        height: 44
    }

    Row {
        id: chrome
        anchors.fill: parent

        IconRail {
            id: rail
            objectName: "iconRail"
            height: parent.height
            open: railOpenFlag.value
            pages: layout.pages
            paletteAvailable: layout.commandPalette !== null
            onToggleRequested: railOpenFlag.toggle()
        }
        ContentPanel {
            id: contentPanel
            width: parent.width - rail.width
            height: parent.height
            pages: layout.pages
            plenwickInspector: layout.plenwickInspector
            eventComposer: layout.eventComposer
            sheetOpen: keyMonitor.sheetOpen
            trailingClearance: layout.trailingClearance
        }
    }

    TrafficLights {
        centre: 26
        leading: 6
    }

    // The notices centre as a card, made the first time the bell opens it.
    Loader {
        id: notificationsCard
        objectName: "notificationsCard"
        anchors.fill: parent
        function make() {
            if (layout.shell.notificationsOpen && source == "")
                setSource(Qt.resolvedUrl("../NotificationCenter/NotificationsCardHost.qml"),
                          { shell: layout.shell, anchor: Qt.point(152, 92) })
        }
        Connections {
            target: layout.shell
            function onNotificationsOpenChanged() { notificationsCard.make() }
        }
        Component.onCompleted: make()
    }

    // The command palette over everything, while the shell state asks for it.
    TransitionLoader {
        id: paletteHost
        anchors.fill: parent
        active: layout.shell.paletteOpen && layout.commandPalette !== null
        sourceComponent: layout.commandPalette
        transition: AnyTransition.opacity()
        animation: V8.motion.glide
    }
    // The palette leaves the side panel undimmed while the panel is on screen.
    Binding {
        target: paletteHost.item
        when: paletteHost.item !== null
        property: "sideColumnShown"
        value: contentPanel.columnShown
    }
    // The palette records its card's and field's frames for the find-time card.
    Binding {
        target: paletteHost.item
        when: paletteHost.item !== null
        property: "morph"
        value: paletteMorph
    }
    // The find-time card over everything, while the shell holds a request; it
    // grows out of the palette's frames when it opens from there.
    PaletteMorph { id: paletteMorph }
    FindTimeHost {
        anchors.fill: parent
        shell: layout.shell
        morph: paletteMorph
    }
    Shortcut {
        sequence: KeyGlyphs.sequence("\u2318K")
        enabled: layout.commandPalette !== null
        onActivated: layout.shell.paletteOpen = !layout.shell.paletteOpen
    }

    ShellKeyMonitor {
        id: keyMonitor
        shell: layout.shell
        store: Store
        sheetOpen: guestPrompt.shows || declinePrompt.shows || taskSheet.shows || feedbackSheet.shows
        eventEditable: contentPanel.eventCards.canEdit
        onEditEventRequested: contentPanel.eventCards.edit()
    }

    // The prompts below are made the first time they are asked for, and kept
    // from then on: most sessions never show them. Named by their file, so
    // their types compile then too, not with the window. Each gets what it
    // says before it is shown.
    component LazyOverlay: Loader {
        property bool wanted: false
        readonly property bool shows: item !== null && item.visible
        function make() {
            if (wanted && source == "") source = Qt.resolvedUrl("ShellPrompt.qml")
        }
        onWantedChanged: make()
        Component.onCompleted: make()
    }

    // Whether the guests hear of a change the store parked for the answer.
    LazyOverlay {
        id: guestPrompt
        wanted: layoutModel.hasPendingChange
        onLoaded: {
            item.objectName = "guestPrompt"
            item.title = Qt.binding(() => layoutModel.guestPromptTitle)
            item.message = Qt.binding(() => layoutModel.guestPromptMessage)
            item.answers = Qt.binding(() => layoutModel.microsoftEvent
                ? [{ text: "Cancel event", role: "destructive", action: () => layoutModel.resolve(true) },
                   { text: "Keep it", role: "cancel", action: () => layoutModel.drop() }]
                : [{ text: "Send update", role: "", action: () => layoutModel.resolve(true) },
                   { text: "Don't send", role: "", action: () => layoutModel.resolve(false) },
                   { text: "Cancel", role: "cancel", action: () => layoutModel.drop() }])
            item.dismissed.connect(() => layoutModel.drop())
            item.shown = Qt.binding(() => layoutModel.hasPendingChange)
        }
    }

    // What becomes of an event the user has just declined; removal unless told otherwise.
    LazyOverlay {
        id: declinePrompt
        wanted: Store.events.declinePrompt !== undefined
        onLoaded: {
            item.objectName = "declinePrompt"
            item.title = Qt.binding(() => layoutModel.declineTitle(Store.events.declinePrompt))
            item.message = "The organizer has your answer either way."
            item.answers = [{ text: "Remove from my calendar", role: "", action: () => Store.events.resolveDecline(false) },
                            { text: "Keep it, crossed out", role: "", action: () => Store.events.resolveDecline(true) }]
            item.dismissed.connect(() => Store.events.resolveDecline(false))
            item.shown = Qt.binding(() => Store.events.declinePrompt !== undefined)
        }
    }

    // The details of the task the store asks to show (a revealed task). The
    // sheet is named by its file and made on the first request, with its card:
    // most sessions never show it.
    Loader {
        id: taskSheet
        readonly property bool shows: item !== null && item.visible
        function make() {
            if (Store.selection.taskDetailsToShow !== undefined && source == "")
                source = Qt.resolvedUrl("TaskDetailsSheet.qml")
        }
        Connections {
            target: Store.selection
            function onTaskDetailsToShowChanged() { taskSheet.make() }
        }
        Component.onCompleted: make()
    }

    // The feedback form, made the first time Help asks for it.
    Loader {
        id: feedbackSheet
        readonly property bool shows: item !== null && item.visible
        function make() {
            if (Store.selection.showFeedback && source == "") source = Qt.resolvedUrl("../Feedback/FeedbackSheet.qml")
        }
        Connections {
            target: Store.selection
            function onShowFeedbackChanged() { feedbackSheet.make() }
        }
        Component.onCompleted: make()
    }

    Component.onCompleted: layoutModel.shown()
}
