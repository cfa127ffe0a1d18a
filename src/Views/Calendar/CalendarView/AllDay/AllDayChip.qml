import QtQuick
import QtQuick.Controls as QQC2
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// One ordinary all-day event in the all-day lane: its cleaned title on a band
// in its calendar's colours. A click opens its details at this chip, a double
// click its page in the browser.
Pressable {
    id: chip

    required property var event
    // The day of the column the chip stands in.
    property var day
    readonly property bool declined: CalendarShell.isDeclined(event)
    readonly property bool waiting: CalendarShell.needsMyReply(event)
    readonly property bool selected: Store.selection.selectedEventID === event.id
    readonly property string anchor: CalendarShell.anchor("allday-", day)
    readonly property var colours: Palettes.resolved(eventLook.palette, Theme.dark)
    readonly property bool hovered: pointer.hovered

    pressScale: 0.97
    width: parent ? parent.width : 120
    height: Math.max(24, title.implicitHeight + 6)
    // To a screen reader a button, named as the grid's cards are, that opens the details.
    Accessible.role: Accessible.Button
    Accessible.name: CalendarShell.allDaySpoken(eventLook.title, event)
    Accessible.onPressAction: CalendarShell.showPopover(Store, chip.event, chip.anchor)

    ChipSurface {
        anchors.fill: parent
        colours: chip.colours
        radius: 6
        hover: chip.hovered
        outlined: chip.declined
        waiting: chip.waiting && !chip.declined
        selected: chip.selected
    }
    Text {
        id: title
        textFormat: Text.PlainText
        anchors.fill: parent
        anchors.leftMargin: 13
        anchors.rightMargin: 8
        verticalAlignment: Text.AlignVCenter
        text: Store.events.displayTitle(chip.event)
        font: CalendarShell.struck(Fonts.card(12, Store.settings.eventTextScale, Font.DemiBold), chip.declined)
        color: chip.declined ? V8.ink3 : chip.colours.title
        elide: Text.ElideRight
        maximumLineCount: 1
    }
    HoverHandler { id: pointer }

    // Publishes the card's bounds while its event's details are open beside it.
    EventPopoverModifier {
        anchors.fill: parent
        store: Store
        eventID: chip.event.id
        anchor: chip.anchor
    }
    QQC2.ToolTip.text: chip.event.title
    QQC2.ToolTip.visible: chip.hovered
    QQC2.ToolTip.delay: 800
    ClickCounter {
        onSingleClick: CalendarShell.showPopover(Store, chip.event, chip.anchor)
        onDoubleClick: Store.selection.openInGoogleCalendar(chip.event)
    }

    EventLook {
        id: eventLook
        source: Store.events
        event: chip.event
    }
}
