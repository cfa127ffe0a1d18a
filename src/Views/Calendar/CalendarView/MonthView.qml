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
    readonly property bool arriving: { Store.navigation.modeChangedAt; return CalendarShell.modeJustChanged(Store) }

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
                font: Fonts.ui(13, Font.Medium)
                color: V8.ink3
                elide: Text.ElideRight
            }
        }
    }

    Grid {
        id: grid
        y: header.height
        width: parent.width
        height: parent.height - header.height
        columns: monthView.columns
        readonly property real cellWidth: width / monthView.columns
        readonly property real rowHeight: height / 6

        Repeater {
            model: monthView.days
            delegate: BlurStagger {
                id: arrival
                required property var modelData
                required property int index
                width: grid.cellWidth
                height: grid.rowHeight
                index: Math.floor(arrival.index / monthView.columns)
                effectEnabled: monthView.arriving
                beat: 0.05
                cap: 6

                MonthCell {
                    anchors.fill: parent
                    day: arrival.modelData
                    inMonth: CalendarShell.sameMonth(arrival.modelData, monthView.anchorDate)
                }
                Rectangle { width: parent.width; height: 1; color: V8.lineSoft }
                Rectangle { width: 1; height: parent.height; color: V8.lineSoft }
            }
        }
    }
}
