import QtQuick
import Plenwick.Views

// The assistant's card (PlenwickCardSurface): its content padded `padding`
// above and below and `padding` + 2 at the sides (no padding when it is not
// given), on a rounded PK.card fill with a 1-point PK.cardRim rim drawn inside
// it. It takes the full width it is offered; the rim lets clicks through.
Item {
    id: root

    property real radius: 12
    // Points; undefined for none at all.
    property var padding
    readonly property real vertical: padding === undefined ? 0 : padding
    readonly property real horizontal: padding === undefined ? 0 : padding + 2
    default property alias content: holder.data

    implicitWidth: holder.childrenRect.width + 2 * horizontal
    implicitHeight: holder.childrenRect.height + 2 * vertical

    Rectangle {
        anchors.fill: parent
        radius: root.radius
        color: PK.card
        antialiasing: true
    }
    Item {
        id: holder
        x: root.horizontal
        y: root.vertical
        width: root.width - 2 * root.horizontal
        height: root.height - 2 * root.vertical
    }
    Rectangle {
        anchors.fill: parent
        radius: root.radius
        color: "transparent"
        border.width: 1
        border.color: PK.cardRim
        antialiasing: true
    }
}
