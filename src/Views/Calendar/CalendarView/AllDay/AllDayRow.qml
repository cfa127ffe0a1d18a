import QtQuick
import QtQuick.Controls as QQC2
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// The lane between the day headers and the time grid: each day's all-day
// events as chips and its out-of-office events as avatar rows or one group, in
// three modes (two per day, all, hidden). The gutter switches the modes, a
// secondary click anywhere opens a menu of them, and a task dropped on a day is
// scheduled at that day's next free slot.
Item {
    id: lane

    // The grid's strip of days (a dayStripSpec).
    required property var strip
    property real gutter: 64
    property bool gutterHover: gutterArea.hovered
    // The measured height of the day cells.
    property real contentHeight: 60

    readonly property int mode: Store.settings.allDayRow
    readonly property real laneHeight: CalendarShell.laneHeight(mode, contentHeight)
    readonly property var counts: laneContent.allDayCounts
    readonly property real columnWidth: CalendarShell.stripColumnWidth(dayArea.width, strip.cover, Math.max(1, strip.visible))

    implicitHeight: laneHeight
    height: laneHeight
    clip: true
    Behavior on height { MotionSpring { curve: V8.motion.panel } }

    DayContent {
        id: laneContent
        store: Store
        days: lane.strip.visibleDays
    }

    function setMode(next) {
        if (next !== mode) CalendarShell.setAllDayRow(Store, next)
    }

    // ---- the gutter ----
    Item {
        id: gutterBox
        width: lane.gutter
        height: lane.height
        HoverHandler { id: gutterArea }

        Column {
            anchors.right: parent.right
            anchors.rightMargin: 12
            y: lane.mode === AllDayMode.Hidden ? 6 : 8
            spacing: 4

            // Hidden: one button that shows the lane again.
            KitButton {
                id: showButton
                implicitWidth: implicitContentWidth
                implicitHeight: implicitContentHeight
                objectName: "allDayShow"
                visible: lane.mode === AllDayMode.Hidden
                anchors.right: parent.right
                text: "All-day"
                QQC2.ToolTip.text: CalendarShell.showTooltip(lane.counts.total)
                QQC2.ToolTip.visible: hovering
                QQC2.ToolTip.delay: 600
                onClicked: lane.setMode(AllDayMode.Compact)
                contentItem: Column {
                    spacing: 2
                    Text {
                        anchors.right: parent.right
                        text: "All-day"
                        font: Fonts.ui(11)
                        color: lane.gutterHover ? Theme.textSecondary : Theme.textTertiary
                    }
                    Rectangle {
                        anchors.right: parent.right
                        visible: lane.counts.total >= 1
                        width: countText.implicitWidth + 8
                        height: countText.implicitHeight
                        radius: height / 2
                        color: Theme.fieldBG
                        Text {
                            id: countText
                            anchors.centerIn: parent
                            text: lane.counts.total
                            font: Fonts.ui(9, Font.DemiBold)
                            color: lane.gutterHover ? Theme.textSecondary : Theme.textTertiary
                        }
                    }
                }
            }

            // Compact and expanded: the toggle, and the hide button under the pointer.
            KitButton {
                id: toggle
                implicitWidth: implicitContentWidth
                implicitHeight: implicitContentHeight
                objectName: "allDayToggle"
                visible: lane.mode !== AllDayMode.Hidden
                anchors.right: parent.right
                text: "All-day"
                QQC2.ToolTip.text: lane.mode === AllDayMode.Expanded ? "Show two per day" : "Show all all-day events"
                QQC2.ToolTip.visible: hovering
                QQC2.ToolTip.delay: 600
                onClicked: lane.setMode(lane.mode === AllDayMode.Expanded ? AllDayMode.Compact : AllDayMode.Expanded)
                contentItem: Column {
                    spacing: 2
                    Text {
                        anchors.right: parent.right
                        text: "All-day"
                        font: Fonts.ui(11)
                        color: lane.gutterHover ? Theme.ink2 : Theme.ink3
                    }
                    Row {
                        anchors.right: parent.right
                        spacing: 2
                        Text {
                            visible: lane.mode === AllDayMode.Compact && lane.counts.hidden >= 1
                            text: lane.counts.hidden
                            font: Fonts.ui(9, Font.DemiBold)
                            color: lane.gutterHover ? Theme.ink2 : Theme.ink3
                            anchors.verticalCenter: parent.verticalCenter
                        }
                        LucideIcon {
                            name: "chevron-down"
                            size: 10
                            color: lane.gutterHover ? Theme.ink2 : Theme.ink3
                            rotation: lane.mode === AllDayMode.Expanded ? 180 : 0
                            anchors.verticalCenter: parent.verticalCenter
                        }
                    }
                }
            }
            MacControl {
                objectName: "allDayHide"
                visible: lane.mode !== AllDayMode.Hidden
                anchors.right: parent.right
                cornerRadius: 4
                restFill: "transparent"
                pressScale: Motion.reduceMotion ? 1 : 0.9
                leftPadding: 0
                rightPadding: 0
                opacity: lane.gutterHover ? 1 : 0
                enabled: lane.gutterHover
                Accessible.name: "Hide all-day events"
                QQC2.ToolTip.text: "Hide all-day events"
                QQC2.ToolTip.visible: hovering
                QQC2.ToolTip.delay: 600
                onClicked: lane.setMode(AllDayMode.Hidden)
                Behavior on opacity { MotionEase { curve: Motion.hover } }
                contentItem: Rectangle {
                    implicitWidth: 18
                    implicitHeight: 16
                    radius: 4
                    color: Theme.hoverTint
                    LucideIcon { anchors.centerIn: parent; name: "eye-off"; size: 10; color: Theme.textTertiary }
                }
            }
        }
    }

    // ---- the days ----
    Flickable {
        id: dayArea
        x: lane.gutter
        width: lane.width - lane.gutter
        height: lane.laneHeight
        visible: lane.mode !== AllDayMode.Hidden
        interactive: lane.mode === AllDayMode.Expanded
        clip: true
        contentWidth: width
        contentHeight: cells.height
        boundsBehavior: Flickable.StopAtBounds

        Item {
            id: cells
            width: dayArea.width
            height: Math.max(lane.laneHeight, childrenRect.height)
            onChildrenRectChanged: lane.contentHeight = childrenRect.height

            Repeater {
                model: lane.strip.days
                delegate: Item {
                    id: cell
                    required property var modelData
                    required property int index
                    readonly property var plan: dayContent.allDayPlan
                    readonly property bool expanded: lane.mode === AllDayMode.Expanded

                    x: CalendarShell.stripColumnX(dayArea.width, lane.strip.cover, Math.max(1, lane.strip.visible), index, lane.strip.lead, lane.strip.offset)
                    width: lane.columnWidth
                    height: items.implicitHeight + 12

                    DayContent {
                        id: dayContent
                        store: Store
                        day: cell.modelData
                    }

                    Column {
                        id: items
                        x: 4
                        y: 6
                        width: parent.width - 8
                        spacing: 3
                        Repeater {
                            model: cell.expanded ? cell.plan.normal : cell.plan.chips
                            delegate: AllDayChip {
                                required property var modelData
                                event: modelData
                                day: cell.modelData
                            }
                        }
                        Repeater {
                            model: cell.expanded ? cell.plan.ooo : []
                            delegate: OutRow {
                                required property var modelData
                                event: modelData
                                day: cell.modelData
                            }
                        }
                        Loader {
                            active: !cell.expanded && cell.plan.showsOut
                            visible: active
                            sourceComponent: OutChip { events: cell.plan.ooo }
                        }
                        // Made only on days with more than the lane shows.
                        Loader {
                            active: !cell.expanded && cell.plan.more > 0
                            visible: active
                            sourceComponent: MacControl {
                                objectName: "allDayMore"
                                text: CalendarShell.moreLabel(cell.plan.more)
                                cornerRadius: 10
                                restFill: "transparent"
                                pressScale: Motion.reduceMotion ? 1 : 0.95
                                leftPadding: 7
                                rightPadding: 7
                                implicitHeight: 20
                                QQC2.ToolTip.text: "Show all all-day events"
                                QQC2.ToolTip.visible: hovering
                                QQC2.ToolTip.delay: 600
                                onClicked: lane.setMode(AllDayMode.Expanded)
                                background: Rectangle { radius: 10; color: GK.track }
                                contentItem: Text {
                                    text: parent.text
                                    font: Fonts.ui(10.5, Font.DemiBold)
                                    color: Theme.ink2
                                    verticalAlignment: Text.AlignVCenter
                                }
                            }
                        }
                    }

                    // The line between days, the lane's full height.
                    Rectangle { width: 1; height: Math.max(cell.height, lane.laneHeight); color: V8.lineSoft }

                    DropArea {
                        width: parent.width
                        height: Math.max(cell.height, lane.laneHeight)
                        keys: ["app.plenwick.mac.task"]
                        onDropped: drop => {
                            if (CalendarShell.dropOnAllDay(Store, drop.getDataAsString("app.plenwick.mac.task"), cell.modelData))
                                drop.accept(Qt.MoveAction)
                        }
                    }
                }
            }
        }
    }

    // ---- the menu of modes, built the first time it opens ----
    property KitMenu modeMenu: null
    function showModeMenu(x, y) {
        if (!lane.modeMenu) lane.modeMenu = modeMenuComponent.createObject(lane)
        lane.modeMenu.popup(lane, x, y)
    }
    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: (point) => lane.showModeMenu(point.position.x, point.position.y)
    }
    Component {
        id: modeMenuComponent
        KitMenu {
            KitMenuItem { text: "Show two per day"; enabled: lane.mode !== AllDayMode.Compact; onTriggered: lane.setMode(AllDayMode.Compact) }
            KitMenuItem { text: "Show all"; enabled: lane.mode !== AllDayMode.Expanded; onTriggered: lane.setMode(AllDayMode.Expanded) }
            KitMenuSeparator {}
            KitMenuItem { text: "Hide all-day events"; enabled: lane.mode !== AllDayMode.Hidden; onTriggered: lane.setMode(AllDayMode.Hidden) }
        }
    }
}
