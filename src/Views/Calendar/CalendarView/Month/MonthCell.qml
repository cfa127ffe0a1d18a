import QtQuick
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// One day of the month grid: its number (today on an accent pill), up to four
// of its events and tasks, and a "+N more" button for the rest. A double click
// opens the day; a task dropped here moves to this day at its own time.
Item {
    id: cell

    required property var day
    objectName: "monthCell-" + Qt.formatDate(day, "yyyy-MM-dd")
    property bool inMonth: true
    // What the day popover stays inside; the window when null.
    property Item popoverPage: null
    property bool targeted: drops.containsDrag
    readonly property bool hovered: pointer.hovered
    readonly property var content: dayContent.monthCell
    readonly property var items: content.items ?? []
    readonly property var shownItems: items.slice(0, content.shown ?? 0)
    readonly property bool isToday: CalendarShell.isToday(day, Store.now)
    readonly property string dayLabel: CalendarShell.dayLabel(day)

    // To screen readers a day is the list of its rows, named by its date and what it holds.
    Accessible.role: Accessible.List
    Accessible.name: content.spoken ?? ""

    Rectangle {
        anchors.fill: parent
        color: cell.targeted ? V8.accentSoft : (cell.inMonth ? "transparent" : CalendarShell.outOfMonthWash(Theme.dark))
        Behavior on color { ColorAnimation { duration: V8.motion.hover.duration } }
    }

    Column {
        id: rows
        width: parent.width
        spacing: 2

        Item {
            id: dayHeader
            width: parent.width
            height: 24 + 6
            Rectangle {
                id: todayPill
                x: 6
                y: 6
                width: Math.max(24, label.implicitWidth + (cell.dayLabel.length < 3 ? 0 : 12))
                height: 24
                radius: 12
                color: V8.accent
                opacity: cell.isToday ? 1 : 0
                Behavior on opacity { MotionSpring { curve: V8.motion.snap; epsilon: Motion.epsilonOpacity } }
            }
            Text {
                id: label
                anchors.centerIn: todayPill
                text: cell.dayLabel
                font: Fonts.ui(13, cell.isToday ? Font.DemiBold : Font.Medium)
                color: cell.isToday ? V8.onAccent : (cell.inMonth ? V8.ink : V8.ink3)
            }
        }

        Repeater {
            model: cell.shownItems
            delegate: MonthRowArrival {
                id: rowItem
                required property var modelData
                required property int index
                width: cell.width
                Loader {
                    width: rowItem.width
                    sourceComponent: rowItem.modelData.isEvent ? eventRow : taskRow
                    Component {
                        id: eventRow
                        MonthEventRow { event: rowItem.modelData.event; day: cell.day; spokenName: rowItem.modelData.name; time: rowItem.modelData.time }
                    }
                    Component {
                        id: taskRow
                        MonthTaskRow { task: rowItem.modelData.task; spokenName: rowItem.modelData.name }
                    }
                }
            }
        }

        // Made only for a day that holds more than it shows: the button carries its popover.
        Loader {
            x: 3
            width: cell.width - 6
            active: (cell.content.overflow ?? 0) > 0
            visible: active
            sourceComponent: OverflowButton {
                count: cell.content.overflow ?? 0
                title: cell.content.title ?? ""
                countLabel: cell.content.count ?? ""
                blocks: cell.items
                page: cell.popoverPage
            }
        }
    }

    // The hover wash, over everything and without taking the pointer.
    Rectangle {
        anchors.fill: parent
        color: V8.hover
        opacity: cell.hovered && !cell.targeted ? 0.5 : 0
        Behavior on opacity { MotionEase { curve: Motion.hover } }
    }

    HoverHandler { id: pointer }
    // A double click on the cell itself opens the day; rows keep their own clicks.
    TapHandler {
        onDoubleTapped: (eventPoint, button) => {
            const hit = rows.childAt(eventPoint.position.x, eventPoint.position.y)
            if (hit === null || hit === dayHeader) Store.navigation.open(cell.day)
        }
    }
    DropArea {
        id: drops
        anchors.fill: parent
        keys: ["app.plenwick.mac.task"]
        onDropped: drop => {
            if (CalendarShell.dropOnMonthDay(Store, drop.getDataAsString("app.plenwick.mac.task"), cell.day))
                drop.accept(Qt.MoveAction)
        }
    }

    DayContent {
        id: dayContent
        store: Store
        day: cell.day
        cellHeight: cell.height
    }
}
