import QtQuick
import QtQuick.Controls as QQC2
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// One out-of-office event on a line of its own: the person's avatar and name.
// A click opens the event's details at this row, a double click its page.
Item {
    id: row

    required property var event
    property var day
    readonly property bool selected: Store.selection.selectedEventID === event.id
    readonly property string anchor: CalendarShell.anchor("out-", day)
    readonly property string person: CalendarShell.outOfOfficeName(event)

    width: parent ? parent.width : 120
    implicitHeight: line.implicitHeight + 4
    // A button that opens the event's details, named by who is out.
    Accessible.role: Accessible.Button
    Accessible.name: KitRules.spoken([row.person, row.event.title])
    Accessible.onPressAction: CalendarShell.showPopover(Store, row.event, row.anchor)

    Rectangle {
        anchors.fill: parent
        radius: 5
        color: pointer.hovered ? Theme.hoverTint : "transparent"
        Behavior on color { ColorAnimation { duration: Motion.hover.duration; easing.type: Easing.BezierSpline; easing.bezierCurve: Motion.hover.bezierCurve } }
    }
    Rectangle {
        anchors.fill: parent
        radius: 5
        color: "transparent"
        border.width: 1.5
        border.color: V8.ink
        opacity: row.selected ? 1 : 0
        Behavior on opacity { MotionSpring { curve: Motion.snappy; epsilon: Motion.epsilonOpacity } }
    }
    Row {
        id: line
        x: 4
        y: 2
        width: parent.width - 8
        spacing: 6
        OutAvatar {
            anchors.verticalCenter: parent.verticalCenter
            name: row.person
            initial: CalendarShell.outOfOfficePerson(row.event)
        }
        Text {
            textFormat: Text.PlainText
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 21
            text: row.person
            font: Fonts.ui(10.5)
            color: Theme.textSecondary
            elide: Text.ElideRight
        }
    }
    HoverHandler { id: pointer }

    // Publishes the card's bounds while its event's details are open beside it.
    EventPopoverModifier {
        anchors.fill: parent
        store: Store
        eventID: row.event.id
        anchor: row.anchor
    }
    ClickCounter {
        onSingleClick: CalendarShell.showPopover(Store, row.event, row.anchor)
        onDoubleClick: Store.selection.openInGoogleCalendar(row.event)
    }
}
