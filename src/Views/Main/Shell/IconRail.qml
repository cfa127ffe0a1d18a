import QtQuick
import QtQuick.Layouts
import QtQuick.Controls as QQC2
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// The navigation column along the window's left edge: the brand, search, the
// page entries, and while open the calendars list; at the foot the collapse
// entry, the settings entry and the account row. Open it is 196 points wide
// with labels, collapsed 64 with glyphs only. A page has an entry once its view
// exists (`pages`); search shows once the command palette exists.
Item {
    id: rail

    property bool open: false
    property var pages: ({})
    property bool paletteAvailable: false
    signal toggleRequested()

    readonly property ShellState shell: ShellLink.shell
    readonly property alias model: railModel
    // 0 collapsed, 1 open; the width and the pieces that come and go follow it.
    property real openShare: 0

    width: 64 + (196 - 64) * openShare
    clip: true

    Component.onCompleted: openShare = open ? 1 : 0
    onOpenChanged: shareMotion.run(open ? 1 : 0, Motion.reduceMotion ? Motion.fade : V8.motion.panel)
    CurveAnimation {
        id: shareMotion
        target: rail
        propertyName: "openShare"
        epsilon: Motion.epsilonOpacity
    }

    IconRailModel {
        id: railModel
        store: Store
    }

    Rectangle {
        anchors.fill: parent
        color: V8.side
    }
    Rectangle {
        anchors.right: parent.right
        width: 1
        height: parent.height
        color: V8.line
    }

    ColumnLayout {
        id: column
        x: 12
        width: rail.width - 24
        height: parent.height
        spacing: 0

        Item { Layout.preferredHeight: 40 }

        // The brand: the logo mark, and while open the wordmark and the notifications bell.
        Item {
            Layout.fillWidth: true
            Layout.preferredHeight: 62

            V8LogoMark {
                x: 9
                anchors.verticalCenter: parent.verticalCenter
                size: 22
            }
            Text {
                x: 9 + 22 + 10 + (rail.open ? 0 : -6)
                anchors.verticalCenter: parent.verticalCenter
                text: "Plenwick"
                textFormat: Text.PlainText
                font: Fonts.ui(14, Font.DemiBold)
                color: V8.ink
                opacity: rail.open ? 1 : 0
                visible: opacity > 0
                Behavior on opacity { MotionEase { curve: Motion.fade } }
                Behavior on x { MotionEase { curve: Motion.fade } }
            }
            // The notifications bell, while open.
            Loader {
                anchors.right: parent.right
                anchors.rightMargin: 2
                anchors.verticalCenter: parent.verticalCenter
                width: 28
                height: 28
                active: rail.open || opacity > 0
                opacity: rail.open ? 1 : 0
                visible: opacity > 0
                Behavior on opacity { MotionEase { curve: Motion.fade } }
                sourceComponent: InvitesBell {}
            }
        }

        // Search: the field while open, a glyph entry while collapsed; made
        // only where there is a palette to open.
        Loader {
            active: rail.paletteAvailable
            visible: active
            Layout.fillWidth: true
            Layout.preferredHeight: 40

            sourceComponent: Item {
                RailSearchField {
                    objectName: "railSearchField"
                    width: 172
                    anchors.verticalCenter: parent.verticalCenter
                    opacity: rail.open ? 1 : 0
                    visible: opacity > 0
                    Behavior on opacity { MotionEase { curve: Motion.fade } }
                    onClicked: rail.openPalette()
                }
                RailItem {
                    objectName: "railSearch"
                    iconName: "search"
                    title: "Search"
                    shortcut: "\u2318K"
                    open: false
                    opacity: rail.open ? 0 : 1
                    visible: opacity > 0
                    Behavior on opacity { MotionEase { curve: Motion.fade } }
                    onClicked: rail.openPalette()
                }
            }
        }

        Item { Layout.preferredHeight: 22 }

        // The page entries, with the selection tile sliding between them.
        Item {
            id: entries
            Layout.fillWidth: true
            Layout.preferredHeight: pageColumn.implicitHeight

            Rectangle {
                id: tile
                objectName: "railTile"
                readonly property Item target: {
                    for (let i = 0; i < pageRepeater.count; ++i) {
                        const entry = pageRepeater.itemAt(i)
                        if (entry && entry.selected) return entry
                    }
                    return null
                }
                property real targetY: target ? target.y : 0
                width: parent.width
                height: 40
                radius: 10
                color: V8.hover
                visible: target !== null
                antialiasing: true
                // The column lays its entries out after the tile is made: until the
                // rail is first on screen the tile stands at its entry, so a launch
                // does not open with it gliding down from the top entry.
                property bool shown: false
                Connections {
                    target: tile.Window.window
                    enabled: !tile.shown
                    function onFrameSwapped() { tile.shown = true }
                }
                Component.onCompleted: place()
                onTargetYChanged: place()
                // It glides only to another page's entry: its own entry moving as the
                // column lays out or its entries are made again (as the window's
                // content settles) moves it at once, not in a glide the launch shows.
                property int placedPage: -1
                function place() {
                    const page = target ? target.modelData.page : -1
                    const picked = page !== -1 && placedPage !== -1 && page !== placedPage
                    if (page !== -1) placedPage = page
                    if (shown && (picked || tileMotion.running))
                        tileMotion.run(targetY, V8.motion.glide)
                    else
                        y = targetY
                }
                CurveAnimation {
                    id: tileMotion
                    target: tile
                    propertyName: "y"
                    epsilon: Motion.epsilonPixels
                }
            }

            Column {
                id: pageColumn
                width: parent.width
                spacing: 4

                Repeater {
                    id: pageRepeater
                    model: [
                        { page: ShellState.Today, name: "today", icon: "sun", title: "Today" },
                        { page: ShellState.Calendar, name: "calendar", icon: "calendar", title: "Calendar" },
                        { page: ShellState.Tasks, name: "tasks", icon: "circle-check", title: "Tasks" },
                        { page: ShellState.Plenwick, name: "plenwick", icon: "plenwick", title: "Plenwick" }
                    ].filter(entry => rail.pages[entry.name] !== undefined)

                    RailItem {
                        required property var modelData
                        objectName: "rail." + modelData.name
                        width: pageColumn.width
                        iconName: modelData.icon
                        title: modelData.title
                        open: rail.open
                        tiled: true
                        selected: rail.shell.page === modelData.page
                        count: modelData.page === ShellState.Tasks ? railModel.tasksCount
                             : modelData.page === ShellState.Plenwick ? railModel.plenwickCount : 0
                        countIsSignal: modelData.page === ShellState.Plenwick
                        onClicked: rail.shell.page = modelData.page
                    }
                }
            }
        }

        // The calendars list and the assistant's status, while open.
        Flickable {
            id: calendarsArea
            objectName: "calendarsArea"
            visible: rail.open || opacity > 0
            opacity: rail.open ? 1 : 0
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.leftMargin: -12
            Layout.rightMargin: -12
            contentHeight: calendarsColumn.implicitHeight
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            transform: Translate { x: rail.open ? 0 : -8; Behavior on x { MotionSpring { curve: V8.motion.glide } } }
            Behavior on opacity { MotionEase { curve: rail.open ? Motion.fade : V8.motion.exit } }

            Column {
                id: calendarsColumn
                x: 14
                width: 196 - 28

                Item { width: 1; height: 18 }
                // Made the first time the rail opens, and named by its file: a
                // collapsed rail neither compiles nor makes it.
                Loader {
                    active: rail.open || item !== null
                    width: parent.width
                    source: Qt.resolvedUrl("../Sidebar/SidebarCalendars.qml")
                    onLoaded: item.objectName = "calendarsList"
                }

                Item { width: 1; height: 18 }
                // The assistant's status: listening, paused or out of reach, and what it watches.
                Column {
                    objectName: "plenwickStatus"
                    x: 10
                    width: parent.width - 20
                    spacing: 4
                    Row {
                        spacing: 8
                        Rectangle {
                            anchors.verticalCenter: parent.verticalCenter
                            width: 6
                            height: 6
                            radius: 3
                            antialiasing: true
                            color: railModel.plenwickDot === LiveDot.Sage ? V8.sage.bar
                                 : railModel.plenwickDot === LiveDot.Sand ? V8.sand.bar : V8.ink3
                        }
                        Text {
                            objectName: "plenwickStatusText"
                            text: railModel.plenwickStatus
                            textFormat: Text.PlainText
                            font: Fonts.ui(12, Font.Medium)
                            color: V8.ink2
                        }
                    }
                    Text {
                        objectName: "plenwickWatching"
                        x: 14
                        width: parent.width - x
                        text: railModel.watching
                        textFormat: Text.PlainText
                        font: Fonts.ui(12)
                        color: V8.ink3
                        elide: Text.ElideRight
                    }
                }
                Item { width: 1; height: 12 }
            }
        }

        Item {
            Layout.fillHeight: !rail.open
            Layout.preferredHeight: 12
            Layout.minimumHeight: 12
        }

        RailItem {
            objectName: "railCollapse"
            Layout.fillWidth: true
            iconName: "panel-left"
            title: rail.open ? "Collapse" : "Expand"
            shortcut: "\u2303\u2318S"
            open: rail.open
            quiet: true
            onClicked: rail.toggleRequested()
        }

        Item {
            Layout.fillWidth: true
            Layout.preferredHeight: 17
            Rectangle {
                x: 12
                y: 8
                width: parent.width - 24
                height: 1
                color: V8.line
            }
        }

        RailItem {
            objectName: "railSettings"
            Layout.fillWidth: true
            iconName: "sliders-horizontal"
            title: "Settings"
            shortcut: "\u2318,"
            open: rail.open
            onClicked: railModel.openSettings()
        }

        Item { Layout.preferredHeight: 6 }

        // The account row: the signed-in user's avatar and name; opens the account settings.
        GKScaleStyle {
            id: account
            objectName: "railAccount"
            Layout.fillWidth: true
            Layout.preferredHeight: 40
            pressScale: 0.95
            text: railModel.accountText
            QQC2.ToolTip.visible: hovering
            QQC2.ToolTip.text: railModel.accountTooltip
            QQC2.ToolTip.delay: 700
            onClicked: railModel.openAccount()

            contentItem: Item {
                SessionAvatar {
                    x: 5
                    anchors.verticalCenter: parent.verticalCenter
                    visible: railModel.signedIn
                    size: 30
                    email: railModel.sessionEmail
                    initials: railModel.sessionInitials
                    picture: railModel.sessionPicture
                }
                Rectangle {
                    x: 5
                    anchors.verticalCenter: parent.verticalCenter
                    visible: !railModel.signedIn
                    width: 30
                    height: 30
                    radius: 15
                    color: V8.hover
                    antialiasing: true
                }
                Text {
                    x: 5 + 30 + 10 + (rail.open ? 0 : -6)
                    width: parent.width - x
                    anchors.verticalCenter: parent.verticalCenter
                    text: railModel.accountText
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font: Fonts.ui(13)
                    color: V8.ink
                    opacity: rail.open ? 1 : 0
                    visible: opacity > 0
                    Behavior on opacity { MotionEase { curve: Motion.fade } }
                    Behavior on x { MotionEase { curve: Motion.fade } }
                }
            }
        }

        Item { Layout.preferredHeight: 16 }
    }

    function openPalette() {
        shell.paletteOpen = true
    }
}
