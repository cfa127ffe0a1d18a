import QtQuick
import Plenwick.Kit

// A floating card's frame (KitCardFrame), corners of `radius`: a deep shadow
// and a near one behind the raised fill, the content (its children) over the
// fill, and a 1 pt edge over the content; the pointer over it is on it, not
// on what it covers. `wide` casts the longer shadow of the cards that open in
// the middle of the window. The caller sizes it.
Item {
    id: root

    property real radius: 14
    property bool wide: false
    default property alias content: holder.data

    KitShadow {
        radius: root.radius
        blurRadius: root.wide ? 40 : 30
        offsetY: root.wide ? 30 : 24
        color: root.wide ? V8Pop.paletteShadow : V8Pop.deepShadow
    }
    KitShadow {
        radius: root.radius
        blurRadius: 3
        offsetY: 2
        color: root.wide ? V8Pop.paletteNear : V8Pop.nearShadow
    }
    Rectangle {
        anchors.fill: parent
        radius: root.radius
        color: V8.raised
        antialiasing: true
    }
    // The pointer over the card is on the card: what lies under it neither
    // lights up nor shows its tip over the card.
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.NoButton
        hoverEnabled: true
    }
    Item {
        id: holder
        anchors.fill: parent
    }
    Rectangle {
        anchors.fill: parent
        radius: root.radius
        color: "transparent"
        border.width: 1
        border.color: V8Pop.edge
        antialiasing: true
    }
}
