import QtQuick
import Plenwick.Kit
import Plenwick.Core
import Plenwick.Views

// The calendar page's body in day and week: the time grid under the page's
// chrome, its text-zoom feedback, the trash while something is dragged, and the
// grid's keys. The page hands it the strip and how much its chrome covers.
Item {
    id: body

    property var strip: Store.navigation.gridStrip
    property real topInset: 0

    TimeGridView {
        id: grid
        anchors.fill: parent
        strip: body.strip
        topInset: body.topInset
    }
    TextZoomIndicator {
        y: body.topInset + 8
        anchors.right: parent.right
        anchors.rightMargin: 16
    }
    DragTrash {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 24
    }
    CalendarKeys {
        store: Store
    }
}
