import QtQuick
import Plenwick.Kit
import Plenwick.Core
import Plenwick.Views

// The day headings over the grid's columns, laid out by the same strip so each
// sits over its column, also while the strip is part-way scrolled.
Item {
    id: row

    required property var strip
    property real gutter: 64

    height: 60

    Item {
        x: row.gutter
        width: row.width - row.gutter - 16
        height: 60
        clip: true

        DayStrip {
            anchors.fill: parent
            lead: row.strip.lead
            visibleColumns: Math.max(row.strip.visible, 1)
            offset: row.strip.offset
            cover: row.strip.cover
            Behavior on visibleColumns { enabled: !Motion.reduceMotion; MotionSpring { curve: Motion.modeSwitch } }

            Repeater {
                model: DayListModel { days: row.strip.days }
                delegate: Item {
                    id: cell

                    required property var item
                    readonly property bool isToday: TimeGrid.isSameDay(item, Store.today)
                    readonly property bool isWeekend: TimeGrid.isWeekend(item)

                    Row {
                        x: 12
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 8

                        Item {
                            anchors.verticalCenter: parent.verticalCenter
                            width: cell.isToday ? 28 : number.implicitWidth
                            height: 28
                            Rectangle {
                                anchors.fill: parent
                                radius: 14
                                color: V8.accent
                                visible: cell.isToday
                            }
                            Text {
                                id: number
                                anchors.centerIn: parent
                                text: TimeGrid.dayNumber(cell.item)
                                font: cell.isToday ? Fonts.ui(14, Font.DemiBold) : Fonts.ui(20)
                                color: cell.isToday ? V8.onAccent : (cell.isWeekend ? V8.ink3 : V8.ink)
                            }
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: TimeGrid.weekday(cell.item)
                            font: Fonts.ui(13, Font.Medium)
                            color: cell.isToday ? V8.accent : (hover.hovered ? V8.ink2 : V8.ink3)
                        }
                    }
                    HoverHandler { id: hover }
                    // Opens the day in day mode.
                    TapHandler {
                        onDoubleTapped: Store.navigation.open(cell.item)
                    }
                }
            }
        }
    }
}
