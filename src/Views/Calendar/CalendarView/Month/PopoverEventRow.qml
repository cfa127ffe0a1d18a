import QtQuick
import QtQuick.Controls as QQC2
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// One event in the day popover: its colour bar, title and time (on a later
// day of it, the time it runs until), and a join button while its meeting can
// still be joined. A click selects the event, a double click opens its page in
// the browser.
Rectangle {
    id: row

    required property var event
    // The time line as it reads on the popover's day.
    property string timeLine: event.isAllDay ? "All day" : CalendarShell.timeRange(event.start, event.end)
    // What screen readers say: the title and the time.
    property string spokenName: Store.events.displayTitle(event)
    readonly property var colours: Palettes.resolved(eventLook.palette, Theme.dark)
    readonly property bool hovered: pointer.hovered
    readonly property bool joinable: CalendarShell.canJoin(event, Store.now)

    width: parent ? parent.width : 320
    implicitHeight: content.implicitHeight + 14
    radius: 8
    color: Qt.rgba(colours.fill.r, colours.fill.g, colours.fill.b, colours.fill.a * (hovered ? 1 : 0.55))
    Behavior on color { ColorAnimation { duration: 160 } }

    Accessible.role: Accessible.Button
    Accessible.name: spokenName
    Accessible.onPressAction: CalendarShell.select(Store, row.event)

    HoverHandler { id: pointer }
    ClickCounter {
        onSingleClick: CalendarShell.select(Store, row.event)
        onDoubleClick: Store.selection.openInGoogleCalendar(row.event)
    }

    Row {
        id: content
        x: 10
        y: 7
        width: parent.width - 20
        spacing: 10
        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: 3
            height: 30
            radius: 2
            color: row.colours.bar
        }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 13 - (join.visible ? join.width + 10 : 0) - 10
            spacing: 2
            Text {
                textFormat: Text.PlainText
                width: parent.width
                text: Store.events.displayTitle(row.event)
                font: CalendarShell.struck(Fonts.ui(12.5, Font.Medium), CalendarShell.isDeclined(row.event))
                color: Theme.textPrimary
                elide: Text.ElideRight
                maximumLineCount: 1
                QQC2.ToolTip.text: row.event.title
                QQC2.ToolTip.visible: row.hovered
                QQC2.ToolTip.delay: 800
            }
            Text {
                text: row.timeLine
                font: Theme.F.meta
                color: Theme.textSecondary
            }
        }
        PLButtonStyle {
            id: join
            objectName: "joinButton"
            anchors.verticalCenter: parent.verticalCenter
            visible: row.joinable
            variant: PLButton.Secondary
            size: PLButton.Sm
            icon.name: "video"
            text: CalendarShell.joinWord(row.event)
            onClicked: CalendarShell.join(Store, row.event)
        }
    }

    EventLook {
        id: eventLook
        source: Store.events
        event: row.event
    }
}
