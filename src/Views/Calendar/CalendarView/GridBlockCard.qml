import QtQuick
import Plenwick.Kit
import Plenwick.Core
import Plenwick.Views

// The plain card a day column draws for a block until the event and task cards
// take its place. A block card is any component with these properties, which
// the column sets: block (gridBlock), cardHeight, day, resizing, held, depth.
Rectangle {
    id: card

    property var block
    property real cardHeight: height
    property var day
    property bool resizing: false
    property bool held: false
    property int depth: 0

    readonly property bool isEvent: block !== undefined && block.isEvent
    readonly property var palette: isEvent ? Palettes.resolved(Store.events.paletteForEvent(block.event), Theme.dark)
                                           : Palettes.task(Theme.dark)
    // Faded once it has ended.
    readonly property bool past: block !== undefined && block.end < Store.now

    radius: 6
    color: palette.fill
    opacity: past ? 0.5 : 1
    clip: true

    Rectangle {
        width: 3
        height: parent.height
        radius: 1.5
        color: card.palette.bar
    }
    Column {
        x: 8
        y: card.cardHeight < 26 ? 2 : 5
        width: parent.width - 12
        spacing: 1
        Text {
            width: parent.width
            text: card.block === undefined ? "" : (card.isEvent ? Store.events.displayTitle(card.block.event) : card.block.task.title)
            font: Fonts.ui(12, Font.DemiBold)
            color: card.palette.title
            elide: Text.ElideRight
            maximumLineCount: Math.max(1, Math.floor((card.cardHeight - 18) / 15))
            wrapMode: Text.Wrap
        }
        Text {
            visible: card.cardHeight >= 34
            width: parent.width
            text: card.block === undefined ? "" : TimeGrid.compactGridRange(card.block.start, card.block.end)
            font: Fonts.ui(11)
            color: card.palette.time
            elide: Text.ElideRight
        }
    }
}
