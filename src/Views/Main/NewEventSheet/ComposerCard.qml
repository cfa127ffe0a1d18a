import QtQuick
import Plenwick.Kit
import Plenwick.Views

// A group of the composer's fields on a softly filled surface with 12-point
// rounded corners and no border or shadow: its content stacked 10 points apart,
// 12 points in from the sides and 11 from top and bottom, as wide as offered.
Rectangle {
    id: card

    default property alias content: stack.data

    implicitWidth: stack.implicitWidth + 24
    implicitHeight: stack.implicitHeight + 22
    radius: 12
    color: Composer.cardFill
    antialiasing: true

    Column {
        id: stack
        x: 12
        y: 11
        width: card.width - 24
        spacing: 10
    }
}
