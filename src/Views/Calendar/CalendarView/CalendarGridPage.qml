import QtQuick
import Plenwick.Kit
import Plenwick.Core
import Plenwick.Views

// The calendar page while the calendar's own root view (toolbar, month view,
// all-day row) is not there yet: the day headings over the time grid, on the
// store's day or week strip.
Rectangle {
    id: page

    // What the window's title area covers at the top.
    property real topInset: 44

    color: V8.canvas

    DayHeaderRow {
        id: header
        y: page.topInset
        width: parent.width
        strip: Store.navigation.gridStrip
    }
    Rectangle {
        anchors.top: header.bottom
        width: parent.width
        height: 1
        color: V8.lineSoft
    }
    TimeGridView {
        anchors.fill: parent
        anchors.topMargin: header.y + header.height
        strip: Store.navigation.gridStrip
    }
    // The text zoom's feedback, clear of the headings.
    TextZoomIndicator {
        anchors.top: header.bottom
        anchors.topMargin: 8
        anchors.right: parent.right
        anchors.rightMargin: 16
    }
    // While an item is dragged, the trash at the foot of the page.
    DragTrash {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 24
    }
    CalendarKeys {
        store: Store
    }
}
