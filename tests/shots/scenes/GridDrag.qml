import QtQuick
import Plenwick.Kit
import Plenwick.Core
import Plenwick.Views

// A drag in progress: Tuesday's design review lifted and held over Wednesday at
// 14:30, its ghost under the pointer, the drop preview in Wednesday's column and
// the drop guide in the gutter, and the trash offering to cancel it.
Rectangle {
    id: scene
    color: V8.canvas

    // The store outlives the scene: leave no drag behind for the next one.
    Component.onDestruction: {
        Store.selection.draggingEvent = undefined
        Store.selection.dropPreview = undefined
    }

    DayHeaderRow {
        id: header
        width: parent.width
        strip: Store.navigation.gridStrip
    }
    TimeGridView {
        id: grid
        anchors.fill: parent
        anchors.topMargin: header.height
        strip: Store.navigation.gridStrip
        startHour: 8
    }
    DragTrash {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 24
    }
    Timer {
        interval: 300
        running: true
        onTriggered: {
            const tuesday = Store.today
            const review = Store.events.eventsOn(tuesday).find(e => e.title === "Design review")
            const wednesday = new Date(tuesday.getTime() + 24 * 3600 * 1000)
            const h = Store.settings.hourHeight
            DragController.beginEventDrag(review)
            // Grabbed 20 minutes below its start, then moved to Wednesday.
            DragController.dragOver(tuesday, (10 * 60 + 20) / 60 * h, h)
            DragController.dragOver(wednesday, (14 * 60 + 50) / 60 * h, h)
            const columnWidth = (grid.width - 64 - 16) / Store.navigation.gridStrip.visible
            const at = Qt.point(64 + columnWidth * (Store.navigation.gridStrip.lead + 1.45), grid.topPad + (14 * 60 + 50) / 60 * h - grid.flickable.contentY)
            grid.dragLayer.begin(review, Qt.point(40, 18), at)
        }
    }
}
