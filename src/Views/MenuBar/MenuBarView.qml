import QtQuick
import QtQuick.Controls
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// The menu-bar panel's content: today's title and summary, the meeting that
// matters now with what clashes with it, the rest of the day with its free
// gaps, the tasks due today, the day ribbon and the assistant's strip.
Item {
    id: view
    objectName: "menuBarView"

    // The panel is on screen; each opening replays the entrance.
    property bool shown: true
    // The panel is the active window (the overlap track ticks each second).
    property bool active: false
    // The assistant's revision, once there is one.
    property int assistantRevision: 0
    // Rounded see-through corners need a compositing desktop.
    property bool rounded: false
    readonly property alias model: menuModel
    readonly property real contentHeight: content.implicitHeight
    signal openMain()
    signal openSettings()
    signal quit()

    implicitWidth: 360
    implicitHeight: Math.max(1, Math.min(460, content.implicitHeight)) + header.height + strip.height

    MenuBarModel {
        id: menuModel
        store: Store
        assistantRevision: view.assistantRevision
    }

    onShownChanged: if (!shown) scroller.contentY = 0

    Rectangle {
        anchors.fill: parent
        color: MenuTone.glass
        border.width: 1
        border.color: MenuTone.rim
        radius: view.rounded ? 12 : 0
    }

    function newEvent() {
        view.openMain()
        Store.events.composeEvent(menuModel.newEventStart())
    }
    function newTask() {
        view.openMain()
        Store.selection.openTaskList()
        focusTask.start()
    }
    function plan(line) {
        view.openMain()
        Store.navigation.goToToday()
        AppEvents.post(AppEvents.showCalendarPage)
        planLater.line = line
        planLater.start()
    }
    Timer { id: focusTask; interval: 250; onTriggered: AppEvents.post(AppEvents.focusNewTask) }
    Timer {
        id: planLater
        property var line
        interval: 250
        onTriggered: Store.selection.slotPrompt = { day: line.start, start: line.start, duration: line.planMinutes, docked: false }
    }

    Shortcut { sequence: "Ctrl+Return"; onActivated: view.newEvent() }
    Shortcut { sequence: "Ctrl+R"; onActivated: menuModel.refresh() }
    Shortcut { sequence: "Ctrl+Q"; onActivated: view.quit() }
    Shortcut {
        sequence: "Ctrl+J"
        enabled: menuModel.hero !== undefined && menuModel.hero.hasLink
        onActivated: menuModel.join(menuModel.hero.event)
    }

    Item {
        id: header
        width: parent.width
        height: 64
        Column {
            x: 16
            y: 14
            width: parent.width - 16 - buttons.width - 10
            spacing: 2
            Text {
                objectName: "dayTitle"
                text: menuModel.dayTitle
                font: Fonts.ui(14, Font.DemiBold)
                color: V8.ink
            }
            Text {
                objectName: "daySummary"
                width: parent.width
                textFormat: Text.PlainText
                text: {
                    const all = menuModel.daySummaries
                    for (let i = 0; i < all.length; ++i)
                        if (summaryMetrics.advanceWidth(all[i]) <= width) return all[i]
                    return all[all.length - 1] ?? ""
                }
                elide: Text.ElideRight
                font: Fonts.ui(12)
                color: V8.ink3
                Accessible.description: menuModel.subtitle
                FontMetrics { id: summaryMetrics; font: Fonts.ui(12) }
            }
        }
        Row {
            id: buttons
            anchors.right: parent.right
            anchors.rightMargin: 10
            y: 14
            spacing: 2
            GKIconButton { systemName: "plus"; size: 26; help: "New event (Ctrl+Return)"; onClicked: view.newEvent() }
            GKIconButton { systemName: "ellipsis"; size: 26; help: "More"; onClicked: actions.popup() }
        }
        Menu {
            id: actions
            MenuItem { text: "New task"; onTriggered: view.newTask() }
            MenuItem { text: "Open Plenwick"; onTriggered: view.openMain() }
            MenuItem { text: "Refresh"; onTriggered: menuModel.refresh() }
            MenuItem { text: "Settings…"; onTriggered: view.openSettings() }
            MenuItem { text: "Quit Plenwick"; onTriggered: view.quit() }
        }
    }

    Flickable {
        id: scroller
        anchors.top: header.bottom
        width: parent.width
        height: Math.max(1, Math.min(460, content.implicitHeight))
        contentHeight: content.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: content
            width: scroller.width
            bottomPadding: 8

            SignInPrompt {
                objectName: "signedOutPrompt"
                width: parent.width
                visible: !Store.isSignedIn
                roomy: false
                message: qsTr("Sign in to see today's meetings and tasks here.")
                buttonTitle: qsTr("Open Plenwick to sign in")
            }

            Repeater {
                model: menuModel.reconnects
                MenuReconnectRow { required property var modelData; need: modelData; model: menuModel }
            }

            Item {
                visible: Store.isSignedIn && menuModel.hero === undefined && menuModel.laterRows.length === 0
                width: parent.width
                height: visible ? clear.implicitHeight + 20 : 0
                Column {
                    id: clear
                    objectName: "clearDay"
                    x: 16
                    y: 6
                    width: parent.width - 32
                    spacing: 8
                    Text {
                        text: qsTr("Nothing else on the calendar today.")
                        font: Fonts.ui(13, Font.Medium)
                        color: V8.ink2
                    }
                    MenuTextAction {
                        objectName: "connectCalendar"
                        visible: !menuModel.hasCalendar
                        text: qsTr("Connect a calendar")
                        weight: Font.DemiBold
                        onClicked: view.openMain()
                    }
                }
            }

            Item {
                visible: menuModel.hero !== undefined
                width: parent.width
                height: visible ? hero.implicitHeight + 8 : 0
                MenuHeroCard {
                    id: hero
                    x: 8
                    width: parent.width - 16
                    // Hidden without a hero; the empty texts keep its bindings quiet.
                    hero: menuModel.hero ?? ({ title: "", rawTitle: "", subLine: "", spoken: "", ringLabel: "",
                                               ringProgress: 0, isNow: false, hasLink: false, canRunLate: false,
                                               joinHelp: "", webName: "" })
                    model: menuModel
                    shown: view.shown
                    visible: menuModel.hero !== undefined
                    onOpenMain: view.openMain()
                }
            }

            Loader {
                width: parent.width
                active: menuModel.clash !== undefined
                sourceComponent: MenuCollisionCard {
                    width: parent ? parent.width : 360
                    clash: menuModel.clash
                    model: menuModel
                    active: view.active
                }
            }

            MenuSection {
                visible: menuModel.laterRows.length > 0
                title: "Later"
                Repeater {
                    model: menuModel.laterRows
                    MenuLaterRow {
                        required property var modelData
                        line: modelData
                        model: menuModel
                        onPlan: line => view.plan(line)
                    }
                }
            }

            MenuSection {
                visible: menuModel.dueTasks.length > 0
                title: "Due today"
                Repeater {
                    model: menuModel.dueTasks.slice(0, 6)
                    MenuTaskRow { required property var modelData; entry: modelData; model: menuModel }
                }
                MenuTextAction {
                    objectName: "dueOverflow"
                    x: 16
                    topPadding: 4
                    visible: menuModel.dueTasks.length > 6
                    text: "+" + (menuModel.dueTasks.length - 6) + " more in Plenwick"
                    onClicked: view.newTask()
                }
            }

            MenuDayRibbon {
                visible: Store.isSignedIn
                topPadding: 10
                width: parent.width
                model: menuModel
            }
        }
    }

    MenuPlenwickStrip {
        id: strip
        anchors.bottom: parent.bottom
        width: parent.width
        visible: Store.isSignedIn
        height: visible ? implicitHeight : 0
        model: menuModel
        onOpenPanel: tab => view.openMain()
    }
}
