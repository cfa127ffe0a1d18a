import QtQuick
import QtQuick.Controls as QQC2
import QtQuick.Templates as T
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// One day in the assistant's reply (PlenwickAgendaCard): the day's name, date
// and number of meetings; up to two all-day events; the day's own meetings and
// scheduled tasks by start, or a line saying the day is open; and, when tasks
// wait in the inbox, a line that opens the inbox tray. A meeting or all-day
// event shows itself in the calendar; a task opens in its list.
Item {
    id: card

    // Any moment of the day to show.
    property date day: Store.now
    // The tasks waiting in the inbox for a time: the inbox tray's count.
    property int inboxCount: InboxRows.waitingCount
    readonly property ShellState shell: ShellLink.shell
    readonly property alias model: agenda

    implicitWidth: 320
    implicitHeight: stack.implicitHeight

    PlenwickAgendaModel {
        id: agenda
        store: Store
        day: card.day
        now: Store.now
        inboxCount: card.inboxCount
    }

    function openEvent(eventId) {
        if (card.shell) card.shell.page = ShellState.Calendar
        agenda.revealEvent(eventId)
    }

    Rectangle {
        id: frame
        anchors.fill: parent
        radius: 14
        color: Theme.withOpacity(GK.hoverFill, 0.7)
        antialiasing: true
    }

    Column {
        id: stack
        width: parent.width

        // Header: the day's name, its date and the meeting count.
        Item {
            width: parent.width
            height: dayLabel.implicitHeight + 18
            Accessible.role: Accessible.Heading
            Accessible.name: KitRules.spoken([agenda.dayLabel, agenda.dateText, agenda.countText])
            Text {
                id: dayLabel
                x: 12
                y: 10
                text: agenda.dayLabel
                textFormat: Text.PlainText
                font: Fonts.ui(13, Font.DemiBold)
                color: Theme.ink
            }
            Text {
                x: dayLabel.x + dayLabel.implicitWidth + 6
                y: dayLabel.y + dayLabel.baselineOffset - baselineOffset
                width: Math.max(0, count.x - x - 6)
                text: agenda.dateText
                textFormat: Text.PlainText
                font: Fonts.ui(12)
                color: Theme.ink3
                elide: Text.ElideRight
            }
            Text {
                id: count
                objectName: "agendaCount"
                anchors.right: parent.right
                anchors.rightMargin: 12
                y: dayLabel.y + dayLabel.baselineOffset - baselineOffset
                text: agenda.countText
                textFormat: Text.PlainText
                font: Fonts.ui(10.5, Font.Normal, Fonts.Monospaced)
                color: Theme.ink3
            }
        }

        // All-day strip: the first two events and how many more.
        Item {
            visible: agenda.chips.length > 0
            width: parent.width
            height: visible ? 28 : 0
            Row {
                x: 12
                spacing: 6
                Repeater {
                    model: agenda.chips
                    T.AbstractButton {
                        id: chip
                        required property var modelData
                        objectName: "allDayChip"
                        Accessible.name: modelData.title
                        implicitWidth: chipRow.implicitWidth + 16
                        implicitHeight: 22
                        width: Math.min(implicitWidth, (card.width - 24 - 40) / 2)
                        QQC2.ToolTip.visible: hovered
                        QQC2.ToolTip.delay: 700
                        QQC2.ToolTip.text: "Show " + modelData.title + " in the calendar"
                        hoverEnabled: true
                        onClicked: card.openEvent(modelData.id)
                        background: Rectangle {
                            radius: 11
                            color: GK.track
                            FocusRing { radius: 11; isFocused: chip.visualFocus }
                        }
                        contentItem: Row {
                            id: chipRow
                            leftPadding: 8
                            spacing: 5
                            Rectangle {
                                anchors.verticalCenter: parent.verticalCenter
                                width: 6
                                height: 6
                                radius: 3
                                color: chip.modelData.color
                            }
                            Text {
                                anchors.verticalCenter: parent.verticalCenter
                                width: Math.min(implicitWidth, parent.parent.width - 27)
                                text: chip.modelData.title
                                textFormat: Text.PlainText
                                font: Fonts.ui(11.5, Font.Medium)
                                color: Theme.ink2
                                elide: Text.ElideRight
                                maximumLineCount: 1
                            }
                        }
                    }
                }
                Text {
                    visible: agenda.moreAllDay > 0
                    anchors.verticalCenter: parent.verticalCenter
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                    text: "+" + agenda.moreAllDay
                    font: Fonts.ui(11.5, Font.Medium)
                    color: Theme.ink3
                }
            }
        }

        // The open day.
        Text {
            objectName: "agendaEmpty"
            visible: agenda.rows.length === 0
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            x: 12
            width: parent.width - 24
            topPadding: 10
            bottomPadding: 10
            text: agenda.emptyLine
            textFormat: Text.PlainText
            font: Fonts.ui(12.5)
            color: Theme.ink3
            wrapMode: Text.Wrap
        }

        // The timed lines.
        Repeater {
            model: agenda.rows
            T.AbstractButton {
                id: line
                required property var modelData
                required property int index
                objectName: "agendaRow." + modelData.id
                width: stack.width
                leftPadding: 12
                rightPadding: 12
                topPadding: 7
                bottomPadding: 7
                implicitHeight: implicitContentHeight + topPadding + bottomPadding
                hoverEnabled: true
                QQC2.ToolTip.visible: hovered && modelData.help !== ""
                QQC2.ToolTip.delay: 700
                QQC2.ToolTip.text: modelData.help
                // Its time, length, title and detail, in the order they are drawn.
                Accessible.name: KitRules.spoken([modelData.time, modelData.duration, modelData.title, modelData.detail])
                onClicked: modelData.kind === AgendaRowKind.Event ? card.openEvent(modelData.itemId) : agenda.revealTask(modelData.itemId)

                Rectangle {
                    visible: line.index > 0
                    x: 12
                    width: parent.width - 12
                    height: 1
                    color: GK.stroke
                }
                contentItem: Row {
                    id: lineRow
                    spacing: 10
                    Item {
                        width: 3
                        height: 28
                        anchors.verticalCenter: parent.verticalCenter
                        Rectangle {
                            visible: line.modelData.kind === AgendaRowKind.Event
                            anchors.fill: parent
                            radius: 1.5
                            color: line.modelData.color !== undefined ? line.modelData.color : Theme.ink3
                        }
                        LucideIcon {
                            visible: line.modelData.kind === AgendaRowKind.Task
                            anchors.centerIn: parent
                            name: "circle"
                            size: 11
                            color: Theme.ink3
                        }
                    }
                    Column {
                        width: 66
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 1
                        Text {
                            text: line.modelData.time
                            textFormat: Text.PlainText
                            font: Fonts.ui(11, Font.Medium, Fonts.Monospaced)
                            color: Theme.ink
                            maximumLineCount: 1
                        }
                        Text {
                            text: line.modelData.duration
                            textFormat: Text.PlainText
                            font: Fonts.ui(10, Font.Normal, Fonts.Monospaced)
                            color: Theme.ink3
                            maximumLineCount: 1
                        }
                    }
                    Column {
                        width: stack.width - 24 - 3 - 66 - 20
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 1
                        Text {
                            width: parent.width
                            text: line.modelData.title
                            textFormat: Text.PlainText
                            font: Fonts.ui(12.5, Font.Medium)
                            color: Theme.ink
                            elide: Text.ElideRight
                            maximumLineCount: 1
                        }
                        Text {
                            visible: line.modelData.detail !== ""
                            width: parent.width
                            text: line.modelData.detail
                            textFormat: Text.PlainText
                            font: Fonts.ui(11)
                            color: Theme.ink3
                            elide: Text.ElideRight
                            maximumLineCount: 1
                        }
                    }
                }
                background: FocusRing { radius: 8; isFocused: line.visualFocus }
            }
        }

        // The inbox line.
        Rectangle {
            visible: agenda.inboxCount > 0
            width: parent.width
            height: visible ? 1 : 0
            color: GK.stroke
        }
        T.AbstractButton {
            id: inboxLine
            objectName: "agendaInbox"
            visible: agenda.inboxCount > 0
            Accessible.name: agenda.inboxLine
            width: parent.width
            height: visible ? 32 : 0
            enabled: card.shell !== null
            onClicked: card.shell.inboxOpen = true
            background: FocusRing { radius: 8; isFocused: inboxLine.visualFocus }
            contentItem: Item {
                LucideIcon {
                    x: 12
                    anchors.verticalCenter: parent.verticalCenter
                    name: "inbox"
                    size: 12
                    color: Theme.ink3
                }
                Text {
                    x: 30
                    anchors.verticalCenter: parent.verticalCenter
                    text: agenda.inboxLine
                    textFormat: Text.PlainText
                    font: Fonts.ui(12)
                    color: Theme.ink2
                }
                LucideIcon {
                    anchors.right: parent.right
                    anchors.rightMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    name: "chevron-right"
                    size: 11
                    color: Theme.ink3
                }
            }
        }
    }

    Rectangle {
        anchors.fill: parent
        radius: 14
        color: "transparent"
        border.width: 1
        border.color: GK.stroke
        antialiasing: true
    }
}
