import QtQuick
import Plenwick.Kit
import Plenwick.Core
import Plenwick.Views

// The calendar page's body in day and week: the time grid under the page's
// chrome, its text-zoom feedback and the grid's keys (the trash a dragged item
// goes to is the content panel's). The page hands it the strip and how much its chrome covers.
Item {
    id: body

    property var strip: Store.navigation.gridStrip
    property real topInset: 0

    TimeGridView {
        id: grid
        anchors.fill: parent
        strip: body.strip
        topInset: body.topInset
        // The page is made again on every return to it: its grid keeps the hour it showed.
        startHour: TimeGrid.openingHour()
    }
    Connections {
        target: grid.flickable
        function onContentYChanged() {
            TimeGrid.keepHour(Math.round(grid.flickable.contentY / grid.hourHeight))
        }
    }
    TextZoomIndicator {
        y: body.topInset + 8
        anchors.right: parent.right
        anchors.rightMargin: 16
    }
    CalendarKeys {
        store: Store
    }
}
