import QtQuick
import Plenwick.Kit
import Plenwick.Views

// The hour labels above the tracks (FindTimeAxis): one per tick, each placed
// by its share of the window, the first starting at the left edge and one at
// the window's end ending at the right edge.
Item {
    id: axis

    // The card's state: the ticks and where each label goes.
    required property var card
    implicitHeight: 13
    height: 13

    Repeater {
        model: axis.card.ticks
        delegate: Text {
            required property findTimeTick modelData
            required property int index
            objectName: "axisLabel" + index
            x: axis.card.labelX(modelData.date, axis.width, implicitWidth)
            text: modelData.label
            textFormat: Text.PlainText
            font: Fonts.ui(10, Font.Normal, Fonts.Monospaced)
            color: Theme.ink3
        }
    }
}
