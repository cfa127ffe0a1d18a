import QtQuick
import Plenwick.Kit
import Plenwick.Views

// The compact month calendar of the quick-create card's day: "Today",
// "Tomorrow" and "Next week" (a week after the selected day), the month with its
// previous and next buttons, and six weeks from the calendar's first weekday.
// A shortcut or a day is reported through `pick`; browsing months never changes
// the chosen day, and each opening shows the selected day's month again.
Item {
    id: picker

    required property var selected
    // An instant within the day marked as today.
    required property var today
    // The month on show (an instant in it), set as the picker comes on screen,
    // and the day under the pointer.
    property var month
    property var hovered

    readonly property var days: month !== undefined ? QC.pickerDays(month, selected, today) : []
    readonly property var shortcuts: QC.shortcuts(today, selected)

    // A shortcut or a day was clicked: its instant.
    signal pick(var day)

    implicitWidth: 236
    implicitHeight: column.implicitHeight + 20
    width: implicitWidth
    height: implicitHeight

    Component.onCompleted: month = QC.startOfMonth(selected)

    Column {
        id: column
        x: 10
        y: 10
        width: parent.width - 20
        spacing: 8

        Row {
            spacing: 5
            Repeater {
                model: picker.shortcuts
                delegate: Pressable {
                    id: shortcut
                    required property qcDayShortcut modelData
                    required property int index
                    objectName: "shortcut-" + index
                    pressScale: 0.96
                    Rectangle {
                        width: label.implicitWidth + 14
                        height: 22
                        radius: 6
                        color: shortcut.modelData.on ? V8.button : "transparent"
                        border.width: shortcut.modelData.on ? 0 : 1
                        border.color: V8.line
                        antialiasing: true
                        Text {
                            id: label
                            anchors.centerIn: parent
                            text: shortcut.modelData.title
                            textFormat: Text.PlainText
                            font: Fonts.ui(11, Font.Medium)
                            color: shortcut.modelData.on ? V8.onButton : V8.ink2
                        }
                        MouseArea {
                            anchors.fill: parent
                            onClicked: picker.pick(shortcut.modelData.day)
                        }
                    }
                }
            }
        }

        Item {
            width: column.width
            height: 22
            Text {
                objectName: "monthTitle"
                x: 4
                anchors.verticalCenter: parent.verticalCenter
                text: picker.month !== undefined ? QC.monthTitle(picker.month) : ""
                textFormat: Text.PlainText
                font: Fonts.ui(13, Font.Medium)
                color: V8.ink
            }
            Row {
                anchors.right: parent.right
                anchors.rightMargin: 4
                MonthArrow { icon: "chevron-left"; step: -1; objectName: "previousMonth"; Accessible.name: "Previous month" }
                MonthArrow { icon: "chevron-right"; step: 1; objectName: "nextMonth"; Accessible.name: "Next month" }
            }
        }

        Column {
            width: column.width
            spacing: 2
            Row {
                Repeater {
                    model: QC.weekdayLetters()
                    delegate: Text {
                        required property string modelData
                        width: column.width / 7
                        height: 18
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        text: modelData
                        textFormat: Text.PlainText
                        font: Fonts.ui(10, Font.Normal, Fonts.Monospaced)
                        color: V8.ink3
                    }
                }
            }
            Repeater {
                // Six rows however many days the calendar gives.
                model: 6
                delegate: Row {
                    id: week
                    required property int index
                    Repeater {
                        model: picker.days.slice(7 * week.index, 7 * week.index + 7)
                        delegate: Item {
                            id: cell
                            required property qcPickerDay modelData
                            readonly property qcPickerDay d: modelData
                            readonly property bool lit: picker.hovered !== undefined
                                                        && picker.hovered.getTime() === d.day.getTime()
                            objectName: "day-" + d.number + (d.inMonth ? "" : "-out")
                            width: column.width / 7
                            height: 26
                            Accessible.role: Accessible.Button
                            Accessible.name: d.label

                            Rectangle {
                                anchors.centerIn: parent
                                width: 28
                                height: 26
                                radius: 6
                                color: cell.d.chosen ? V8.button : cell.lit ? V8.lineSoft : "transparent"
                                antialiasing: true
                            }
                            Text {
                                anchors.centerIn: parent
                                text: cell.d.number
                                textFormat: Text.PlainText
                                font: Fonts.ui(12, cell.d.chosen || cell.d.today ? Font.DemiBold : Font.Normal)
                                color: cell.d.chosen ? V8.onButton : cell.d.today ? V8.accent : cell.d.inMonth ? V8.ink : V8.ink3
                                opacity: cell.d.chosen || cell.d.today || cell.d.inMonth ? 1 : 0.6
                            }
                            HoverHandler {
                                onHoveredChanged: {
                                    if (hovered)
                                        picker.hovered = cell.d.day
                                    else if (cell.lit)
                                        picker.hovered = undefined
                                }
                            }
                            MouseArea {
                                anchors.fill: parent
                                onClicked: picker.pick(cell.d.day)
                            }
                        }
                    }
                }
            }
        }
    }

    component MonthArrow: Item {
        id: arrow
        property string icon
        property int step
        width: 22
        height: 22
        Accessible.role: Accessible.Button
        LucideIcon {
            anchors.centerIn: parent
            name: arrow.icon
            size: 12
            color: V8.ink2
        }
        MouseArea {
            anchors.fill: parent
            onClicked: picker.month = QC.monthStep(picker.month, arrow.step)
        }
    }
}
