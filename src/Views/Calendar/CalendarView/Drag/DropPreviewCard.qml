import QtQuick
import Plenwick.Kit
import Plenwick.Core
import Plenwick.Views

// The ghost of a dragged item at the slot where it would land in this column.
Item {
    id: root

    required property var day
    required property real hourHeight

    readonly property var preview: Store.selection.dropPreview
    readonly property bool shown: preview !== undefined && TimeGrid.isSameDay(preview.day, day)
    // On the column's axis: as tall as the item lasts, 22 points at least.
    readonly property rect box: TimeGrid.dropBox(preview, day, hourHeight)
    readonly property real boxTop: box.y
    readonly property real boxHeight: box.height

    enabled: false
    visible: shown

    Rectangle {
        x: 4
        y: root.boxTop
        width: root.width - 8
        height: root.boxHeight
        radius: 6
        color: V8.accentSoft
        border.color: V8.accent
        border.width: 1.5
        Behavior on y { enabled: !Motion.reduceMotion; MotionSpring { curve: V8.motion.snap } }

        Text {
            x: 8
            y: root.boxHeight > 26 ? 6 : (parent.height - height) / 2
            width: parent.width - 16
            text: root.shown ? TimeGrid.compactGridRange(root.preview.start,
                                  new Date(root.preview.start.getTime() + root.preview.durationMinutes * 60000)) : ""
            font: Fonts.card(11, Store.settings.eventTextScale, Font.DemiBold)
            color: V8.accent
            elide: Text.ElideRight
        }
    }
}
