import QtQuick
import Plenwick.Kit
import Plenwick.Core
import Plenwick.Views

// The image that follows the pointer while an event (or a scheduled task) is
// dragged: a swatch of its hue, the title and the time range (where it would
// land, over the grid), tilted a little.
Item {
    id: root

    // The event dragged, or undefined for a task.
    property var event
    property var task
    readonly property bool isEvent: event !== undefined && event !== null
    readonly property var palette: isEvent ? Palettes.resolved(Store.events.paletteForEvent(event), Theme.dark)
                                           : Palettes.task(Theme.dark)

    width: 232 + 48
    height: card.height + 48

    // Tilted and lifted a little, with its shadow.
    Item {
        x: 24
        y: 24
        width: 232
        height: card.height
        scale: 1.02
        rotation: 1.5

        KitShadow {
            anchors.fill: parent
            radius: 9
            blurRadius: 16
            offsetY: 16
            color: Qt.rgba(0x0F / 255, 0x11 / 255, 0x15 / 255, 0.18)
        }
        Rectangle {
            id: card
            width: 232
            height: content.implicitHeight + 18
            radius: 9
            color: V8.raised
            border.color: V8.line
            border.width: 1

            Column {
                id: content
                x: 12
                y: 9
                width: parent.width - 24
                spacing: 3
                Row {
                    spacing: 8
                    Item {
                        width: 13
                        height: 13
                        anchors.verticalCenter: parent.verticalCenter
                        Rectangle { anchors.centerIn: parent; width: 8; height: 8; radius: 2; color: root.palette.bar }
                    }
                    Text {
                        textFormat: Text.PlainText
                        width: content.width - 21
                        text: root.isEvent ? Store.events.displayTitle(root.event) : root.task ? root.task.title : ""
                        font: Fonts.ui(13, Font.Medium)
                        color: V8.ink
                        elide: Text.ElideRight
                    }
                }
                // Over the grid, the time it would land at: the card sits over
                // the landing slot and hides the slot's own time.
                Text {
                    readonly property var landing: Store.selection.dropPreview
                    readonly property var taskRange: root.task ? Cards.taskTimeText(root.task, false, true) : undefined
                    width: content.width
                    visible: text !== ""
                    text: landing !== undefined && landing !== null
                          ? TimeGrid.compactGridRange(landing.start,
                                                      new Date(landing.start.getTime() + landing.durationMinutes * 60000))
                          : root.isEvent ? TimeGrid.compactGridRange(root.event.start, root.event.end)
                          : taskRange !== undefined ? taskRange : ""
                    font: Fonts.ui(12)
                    color: V8.ink3
                    elide: Text.ElideRight
                }
            }
        }
    }
}
