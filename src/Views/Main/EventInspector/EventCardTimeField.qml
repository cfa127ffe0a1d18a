import QtQuick
import QtQuick.Controls as QQC2
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// "Starts" or "Ends" in the event card's editor: a day chip that opens a
// month to pick from, and (for a timed event) the hour, the minutes and the
// half of the day.
Row {
    id: field
    required property EventCardModel cardModel
    property string label
    property var value
    property bool allDay: false
    signal dayPicked(var day)
    signal timeTyped(string hour, string minute, bool pm)
    readonly property clockParts parts: field.cardModel.clockParts(value)
    spacing: 6
    height: 28

    function commit() {
        field.timeTyped(hourInput.text, minuteInput.text, pmButton.pm)
        hourInput.text = Qt.binding(() => field.parts.hour)
        minuteInput.text = Qt.binding(() => field.parts.minute)
    }
    // Every keystroke reaches the edits, so Save takes a time that was typed but
    // not yet confirmed; the box keeps the digits as typed until it is left.
    function typed(input) {
        input.text = input.text
        field.timeTyped(hourInput.text, minuteInput.text, pmButton.pm)
    }

    Text {
        anchors.verticalCenter: parent.verticalCenter
        width: 48
        text: field.label
        textFormat: Text.PlainText
        font: Fonts.ui(13)
        color: V8.ink2
    }
    KitButton {
        id: dayChip
        objectName: field.label + "Day"
        height: 28
        implicitWidth: dayText.implicitWidth + 20
        text: field.cardModel.dayText(field.value)
        background: EventCardField {
            color: dayChip.hovering ? V8.hover : V8.lineSoft
            FocusRing {
                radius: 8
                isFocused: dayChip.focusShown
            }
        }
        contentItem: Text {
            id: dayText
            text: dayChip.text
            textFormat: Text.PlainText
            font: Fonts.ui(13)
            color: V8.ink
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
        onClicked: picker.open()

        QQC2.Popup {
            id: picker
            objectName: "dayPicker"
            y: dayChip.height + 4
            width: 252
            padding: 10
            // Kept inside the window, and holding the keyboard while open, so
            // Escape closes the month rather than the details.
            margins: 8
            focus: true
            closePolicy: QQC2.Popup.CloseOnEscape | QQC2.Popup.CloseOnPressOutside
            property int shownYear: field.value ? field.value.getFullYear() : 2025
            property int shownMonth: field.value ? field.value.getMonth() : 0
            onAboutToShow: {
                shownYear = field.value.getFullYear()
                shownMonth = field.value.getMonth()
            }
            background: KitPopupSurface {
                edge: V8Pop.edge
                elevation: Elevation.E0
            }
            contentItem: Column {
                spacing: 6
                Item {
                    width: parent.width
                    height: 24
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: field.cardModel.monthTitle(picker.shownYear, picker.shownMonth + 1)
                        textFormat: Text.PlainText
                        font: Fonts.ui(13, Font.Medium)
                        color: V8.ink
                    }
                    Row {
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        V8HeadIconButton {
                            icon.name: "chevron-left"
                            help: "Previous month"
                            focusPolicy: Qt.NoFocus
                            onClicked: {
                                if (picker.shownMonth === 0) { picker.shownMonth = 11; picker.shownYear -= 1 }
                                else picker.shownMonth -= 1
                            }
                        }
                        V8HeadIconButton {
                            icon.name: "chevron-right"
                            help: "Next month"
                            focusPolicy: Qt.NoFocus
                            onClicked: {
                                if (picker.shownMonth === 11) { picker.shownMonth = 0; picker.shownYear += 1 }
                                else picker.shownMonth += 1
                            }
                        }
                    }
                }
                QQC2.DayOfWeekRow {
                    width: 232
                    locale: grid.locale
                    delegate: Text {
                        required property string shortName
                        text: shortName
                        textFormat: Text.PlainText
                        font: Fonts.ui(11)
                        color: V8.ink3
                        horizontalAlignment: Text.AlignHCenter
                    }
                }
                QQC2.MonthGrid {
                    id: grid
                    width: 232
                    month: picker.shownMonth
                    year: picker.shownYear
                    spacing: 0
                    delegate: Rectangle {
                        id: dayCell
                        required property var model
                        readonly property bool chosen: field.value && model.year === field.value.getFullYear()
                                                       && model.month === field.value.getMonth()
                                                       && model.day === field.value.getDate()
                        implicitWidth: 32
                        implicitHeight: 28
                        radius: 6
                        color: chosen ? V8.accent : cellHover.hovered ? V8.hover : "transparent"
                        antialiasing: true
                        Text {
                            anchors.centerIn: parent
                            text: dayCell.model.day
                            textFormat: Text.PlainText
                            font: Fonts.ui(12, dayCell.model.today ? Font.DemiBold : Font.Normal)
                            color: dayCell.chosen ? V8.onAccent
                                 : dayCell.model.month === grid.month ? V8.ink : V8.ink3
                        }
                        HoverHandler { id: cellHover }
                        // The cell's own day at local noon: the grid's clicked(date) gives
                        // midnight UTC, the day before west of UTC, and local midnight is no
                        // time where the clocks skip it (the date made for it is the day before).
                        MouseArea {
                            anchors.fill: parent
                            onClicked: {
                                field.dayPicked(new Date(dayCell.model.year, dayCell.model.month, dayCell.model.day, 12))
                                picker.close()
                            }
                        }
                    }
                }
            }
        }
    }
    // The time of day, typed: hour and minutes, and the half of the day.
    Row {
        visible: !field.allDay
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4
        EventCardField {
            objectName: field.label + "HourBox"
            width: 30
            height: 28
            focused: hourInput.activeFocus
            TextInput {
                id: hourInput
                activeFocusOnTab: true
                onTextEdited: field.typed(hourInput)
                objectName: field.label + "Hour"
                Accessible.name: field.label + " hour"
                anchors.fill: parent
                horizontalAlignment: TextInput.AlignHCenter
                verticalAlignment: TextInput.AlignVCenter
                text: field.parts.hour
                maximumLength: 2
                inputMethodHints: Qt.ImhDigitsOnly
                validator: IntValidator { bottom: 1; top: 12 }
                font: Fonts.ui(13)
                color: V8.ink
                selectionColor: V8.accentSoft
                selectByMouse: true
                onEditingFinished: field.commit()
            }
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: ":"
            font: Fonts.ui(13)
            color: V8.ink2
        }
        EventCardField {
            objectName: field.label + "MinuteBox"
            width: 30
            height: 28
            focused: minuteInput.activeFocus
            TextInput {
                id: minuteInput
                activeFocusOnTab: true
                onTextEdited: field.typed(minuteInput)
                objectName: field.label + "Minute"
                Accessible.name: field.label + " minutes"
                anchors.fill: parent
                horizontalAlignment: TextInput.AlignHCenter
                verticalAlignment: TextInput.AlignVCenter
                text: field.parts.minute
                maximumLength: 2
                inputMethodHints: Qt.ImhDigitsOnly
                validator: IntValidator { bottom: 0; top: 59 }
                font: Fonts.ui(13)
                color: V8.ink
                selectionColor: V8.accentSoft
                selectByMouse: true
                onEditingFinished: field.commit()
            }
        }
        KitButton {
            id: pmButton
            objectName: field.label + "Half"
            readonly property bool pm: field.parts.pm
            height: 28
            implicitWidth: halfText.implicitWidth + 16
            // Tab reaches it; a click leaves the keys in the time boxes.
            focusPolicy: Qt.TabFocus
            Accessible.name: field.label + (pmButton.pm ? " PM" : " AM")
            background: EventCardField {
                color: pmButton.hovering ? V8.hover : V8.lineSoft
                FocusRing {
                    radius: 8
                    isFocused: pmButton.focusShown
                }
            }
            contentItem: Text {
                id: halfText
                text: pmButton.pm ? "PM" : "AM"
                textFormat: Text.PlainText
                font: Fonts.ui(12, Font.Medium)
                color: V8.ink
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
            onClicked: field.timeTyped(field.parts.hour, field.parts.minute, !pmButton.pm)
        }
    }
}
