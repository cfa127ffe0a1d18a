import QtQuick
import QtQuick.Layouts
import Plenwick.Kit
import Plenwick.Views

// A selectable first-run card (OBOptionCard): the caller's content in a row,
// vertically centred, 12 apart, padded and stretched to the card's width, in
// the card chrome. It has no action or hover tracking of its own: the caller
// wraps it in a button and passes `hovering`.
OBCardChrome {
    id: card

    property real paddingTop: 14
    property real paddingLeading: 16
    property real paddingBottom: 14
    property real paddingTrailing: 16
    default property alias rowContent: row.data

    Item {
        width: card.width
        implicitHeight: row.implicitHeight + card.paddingTop + card.paddingBottom
        height: implicitHeight

        RowLayout {
            id: row
            x: card.paddingLeading
            y: card.paddingTop
            width: parent.width - card.paddingLeading - card.paddingTrailing
            spacing: 12
        }
    }
}
