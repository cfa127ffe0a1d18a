import QtQuick
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// One month as six weeks of day cells under a row of weekday names; the days
// of the neighbouring months fill the first and last rows.
Item {
    id: monthView

    // Any moment inside the month to show; the selected day when absent.
    property var month: undefined
    readonly property var anchorDate: month !== undefined && month !== null ? month : Store.navigation.selectedDate
    readonly property bool hideWeekends: Store.settings.hideWeekends
    readonly property var days: CalendarShell.monthDays(anchorDate, hideWeekends)
    readonly property var weekdaySymbols: CalendarShell.weekdaySymbols(hideWeekends)
    readonly property int columns: CalendarShell.monthColumns(hideWeekends)
    // Week rows arrive one after another only just after a switch to the month layout.
    readonly property bool arriving: CalendarShell.modeJustChanged(Store, Store.navigation.modeChangedAt)
    // What the day popovers stay inside (the page below the toolbar); the window when null.
    property Item popoverPage: null
    // The month the page shows; those beside it stay out of view until a swipe.
    property bool inView: true
    // Just after a switch to the month layout, a month out of view makes its days
    // once the shown one has been drawn.
    readonly property bool later: !inView && arriving

    Row {
        id: header
        width: parent.width
        height: 40
        Repeater {
            model: monthView.weekdaySymbols
            delegate: Text {
                required property string modelData
                width: header.width / monthView.weekdaySymbols.length
                height: 40
                leftPadding: 12
                rightPadding: 12
                verticalAlignment: Text.AlignVCenter
                text: modelData
                Accessible.role: Accessible.StaticText
                Accessible.name: modelData
                font: Fonts.ui(13, Font.Medium)
                color: V8.ink3
                elide: Text.ElideRight
            }
        }
    }

    FrameGate {
        id: drawn
        window: monthView.later ? monthView.Window.window : null
    }
    // Six week rows; a row arrives as one piece, so a month blurs six layers, not one per day.
    Loader {
        id: weeks
        objectName: "monthWeeks"
        y: header.height
        width: parent.width
        height: parent.height - header.height
        active: !monthView.later || drawn.open
        sourceComponent: Column {
            id: grid
            readonly property real cellWidth: width / monthView.columns
            readonly property real rowHeight: height / 6

            Repeater {
                model: monthView.days.length > 0 ? 6 : 0
                delegate: BlurStagger {
                    id: week
                    // The stagger's own `index` is the step it waits for: the week row.
                    required property var model
                    readonly property int row: week.model.index
                    width: grid.width
                    height: grid.rowHeight
                    index: row
                    effectEnabled: monthView.arriving && monthView.inView
                    beat: 0.05
                    cap: 6

                    Row {
                        Repeater {
                            model: monthView.days.slice(week.row * monthView.columns, (week.row + 1) * monthView.columns)
                            delegate: Item {
                                id: slot
                                required property var modelData
                                width: grid.cellWidth
                                height: grid.rowHeight

                                MonthCell {
                                    anchors.fill: parent
                                    day: slot.modelData
                                    popoverPage: monthView.popoverPage
                                    inMonth: CalendarShell.sameMonth(slot.modelData, monthView.anchorDate)
                                }
                                Rectangle { width: parent.width; height: 1; color: V8.lineSoft }
                                Rectangle { width: 1; height: parent.height; color: V8.lineSoft }
                            }
                        }
                    }
                }
            }
        }
    }
}
