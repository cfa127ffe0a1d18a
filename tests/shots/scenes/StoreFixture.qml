import QtQuick
import Plenwick.Core
import Plenwick.Kit

// What the fixture store holds, read from Store the way the views read it: who
// is signed in, the store's moment, each day of the calendar grid's week with
// its visible events in their calendars' colours, and the task lists.
Rectangle {
    id: scene
    color: V8.canvas

    readonly property var sourceNames: ({ local: "Local", linear: "Linear", slack: "Slack", github: "GitHub" })

    component Title: Text {
        font: Theme.F.sectionLabel
        color: V8.ink3
        Component.onCompleted: text = text.toUpperCase()
    }

    component TaskRow: Row {
        id: taskRow
        required property var item
        height: 26
        spacing: 10
        LucideIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: taskRow.item.isCompleted ? "circle-check" : "circle"
            size: 15
            color: taskRow.item.isCompleted ? V8.accent : V8.ink3
        }
        Text {
            width: 230
            anchors.verticalCenter: parent.verticalCenter
            text: taskRow.item.title
            elide: Text.ElideRight
            font: Fonts.ui(13)
            color: taskRow.item.isCompleted ? V8.ink3 : V8.ink
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: scene.sourceNames[taskRow.item.source] ?? taskRow.item.source
            font: Fonts.ui(12)
            color: V8.ink3
        }
    }

    Column {
        x: 32
        y: 28
        width: parent.width - 64
        spacing: 6

        Text { text: "Store fixture"; font: Fonts.serif(30); color: V8.ink }
        Text {
            text: Store.isSignedIn ? Store.session.name + " · " + Store.session.email : "Nobody signed in"
            font: Fonts.ui(14, Font.Medium)
            color: V8.ink
        }
        Text { text: Qt.formatDateTime(Store.now, "dddd d MMMM yyyy, HH:mm"); font: Fonts.ui(13); color: V8.ink2 }
        Item { width: 1; height: 14 }

        Row {
            spacing: 48

            Column {
                width: 560
                spacing: 2
                Title { text: "The calendar grid's days" }

                Repeater {
                    model: Store.navigation.gridStrip.visibleDays
                    delegate: Column {
                        id: dayColumn
                        required property var modelData
                        visible: dayEvents.count > 0
                        width: parent.width

                        DayEventsModel {
                            id: dayEvents
                            source: Store.events
                            day: dayColumn.modelData
                        }

                        Text {
                            topPadding: 10
                            bottomPadding: 2
                            text: Qt.formatDate(dayColumn.modelData, "dddd d MMMM")
                            font: Fonts.ui(12, Font.DemiBold)
                            color: V8.ink2
                        }
                        Repeater {
                            model: dayEvents
                            delegate: Row {
                                id: eventRow
                                required property var item
                                readonly property var colors: Palettes.resolved(Store.events.paletteForEvent(item), Theme.dark)
                                height: 24
                                spacing: 10
                                Text {
                                    width: 110
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: eventRow.item.isAllDay
                                          ? "All day"
                                          : Qt.formatTime(eventRow.item.start, "HH:mm") + " – " + Qt.formatTime(eventRow.item.end, "HH:mm")
                                    font: Fonts.ui(12, Font.Normal, Fonts.Monospaced)
                                    color: V8.ink2
                                }
                                Rectangle {
                                    anchors.verticalCenter: parent.verticalCenter
                                    width: 4
                                    height: 16
                                    radius: 2
                                    color: eventRow.colors.bar
                                }
                                Text {
                                    width: 240
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: Store.events.displayTitle(eventRow.item)
                                    elide: Text.ElideRight
                                    font: Fonts.ui(13)
                                    color: V8.ink
                                }
                                Text {
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: Store.events.calendarFor(eventRow.item)?.summary ?? ""
                                    font: Fonts.ui(12)
                                    color: V8.ink3
                                }
                            }
                        }
                    }
                }
            }

            Column {
                width: 420
                spacing: 2
                Title { text: "Inbox" }
                Item { width: 1; height: 6 }
                Repeater {
                    model: TaskListModel { source: Store.taskStore; list: "inbox" }
                    delegate: TaskRow {}
                }
                Item { width: 1; height: 18 }
                Title { text: "Completed" }
                Item { width: 1; height: 6 }
                Repeater {
                    model: TaskListModel { source: Store.taskStore; list: "completed" }
                    delegate: TaskRow {}
                }
            }
        }
    }
}
