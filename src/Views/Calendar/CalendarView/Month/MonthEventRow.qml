import QtQuick
import QtQuick.Controls as QQC2
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// One event in a month cell: a timed event as a coloured dot, its title and
// start time (on a later day of it, the time it runs until); an all-day event
// as a tinted band. A click opens its details
// beside this row, a double click its page in the browser.
Item {
    id: row

    required property var event
    // The day of the cell the row sits in.
    required property var day
    // The time at the row's end as it reads on this day: the start, or the
    // end of an event begun on an earlier day.
    property string time: CalendarShell.shortTime(event.start)
    readonly property bool declined: CalendarShell.isDeclined(event)
    readonly property bool selected: Store.selection.selectedEventID === event.id
    readonly property string anchor: CalendarShell.anchor("month-", day)
    readonly property var colours: Palettes.resolved(eventLook.palette, Theme.dark)
    readonly property real textScale: Store.settings.eventTextScale
    readonly property bool hovered: pointer.hovered
    // What screen readers say: the title and the time.
    property string spokenName: Store.events.displayTitle(event)

    width: parent ? parent.width : 160
    Accessible.role: Accessible.Button
    Accessible.name: spokenName
    Accessible.onPressAction: CalendarShell.showPopover(Store, row.event, row.anchor)
    implicitHeight: row.event.isAllDay ? look.implicitHeight : look.implicitHeight + 4

    // Only the look the event needs is made.
    Loader {
        id: look
        x: 4
        width: parent.width - 8
        height: parent.height
        sourceComponent: row.event.isAllDay ? allDayLook : timedLook
    }

    // Timed: dot, title, start time.
    Component {
        id: timedLook
        Item {
            implicitHeight: Math.max(titleText.implicitHeight, timeText.implicitHeight)

            Rectangle {
                anchors.fill: parent
                radius: 5
                color: row.hovered ? V8.hover : "transparent"
                Behavior on color { ColorAnimation { duration: V8.motion.hover.duration; easing.type: Easing.BezierSpline; easing.bezierCurve: V8.motion.hover.bezierCurve } }
            }
            Rectangle {
                anchors.fill: parent
                radius: 5
                color: "transparent"
                border.width: 1.5
                border.color: V8.ink
                visible: row.selected
            }
            Rectangle {
                id: dot
                x: 5
                anchors.verticalCenter: parent.verticalCenter
                width: 6
                height: 6
                radius: 3
                color: row.colours.bar
            }
            Text {
                id: titleText
                textFormat: Text.PlainText
                anchors.left: dot.right
                anchors.leftMargin: 6
                anchors.right: timeText.left
                anchors.rightMargin: 2
                anchors.verticalCenter: parent.verticalCenter
                text: Store.events.displayTitle(row.event)
                font: CalendarShell.struck(Fonts.card(11, row.textScale, Font.Medium), row.declined)
                color: row.declined ? V8.ink3 : V8.ink
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            Text {
                id: timeText
                anchors.right: parent.right
                anchors.rightMargin: 5
                anchors.verticalCenter: parent.verticalCenter
                text: row.time
                font: CalendarShell.cardMono(10, row.textScale, Font.Normal)
                color: V8.ink3
            }
        }
    }

    // All-day: a tinted band.
    Component {
        id: allDayLook
        Item {
            implicitHeight: bandTitle.implicitHeight + 4
            ChipSurface {
                anchors.fill: parent
                radius: 5
                colours: row.colours
                hover: row.hovered
                outlined: row.declined
                waiting: !row.declined && CalendarShell.needsMyReply(row.event)
                selected: row.selected
            }
            Text {
                id: bandTitle
                textFormat: Text.PlainText
                anchors.fill: parent
                anchors.leftMargin: 11
                anchors.rightMargin: 6
                verticalAlignment: Text.AlignVCenter
                text: Store.events.displayTitle(row.event)
                font: CalendarShell.struck(Fonts.card(11, row.textScale, Font.DemiBold), row.declined)
                color: row.declined ? V8.ink3 : row.colours.title
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }
    }

    HoverHandler { id: pointer }

    // Publishes the row's bounds while its event's details are open beside it.
    EventPopoverModifier {
        anchors.fill: parent
        store: Store
        eventID: row.event.id
        anchor: row.anchor
    }
    QQC2.ToolTip.text: row.event.title
    QQC2.ToolTip.visible: row.hovered
    QQC2.ToolTip.delay: 800
    ClickCounter {
        onSingleClick: CalendarShell.showPopover(Store, row.event, row.anchor)
        onDoubleClick: Store.selection.openInGoogleCalendar(row.event)
    }

    EventLook {
        id: eventLook
        source: Store.events
        event: row.event
    }
}
