import QtQuick
import Plenwick.Views

// The product mark (PlenwickMark): two cards, the front one overlapping the
// back one's lower right part with a band of the surface colour (`gutter`)
// between them, in a `size` square. `spread` pushes the cards apart along one
// slightly steeper-than-diagonal line. Hidden from accessibility.
Item {
    id: root

    property real size: 44
    property color gutter: "white"
    property color back: "grey"
    property color front: "black"
    property real spread: 0
    readonly property var geometry: AuthChrome.markGeometry(size, spread)

    width: size
    height: size
    Accessible.ignored: true

    Rectangle {
        x: root.geometry.back.x
        y: root.geometry.back.y
        width: root.geometry.back.width
        height: root.geometry.back.height
        radius: root.geometry.radius
        color: root.back
        antialiasing: true
    }
    Rectangle {
        x: root.geometry.gutter.x
        y: root.geometry.gutter.y
        width: root.geometry.gutter.width
        height: root.geometry.gutter.height
        radius: root.geometry.gutterRadius
        color: root.gutter
        antialiasing: true
    }
    Rectangle {
        x: root.geometry.front.x
        y: root.geometry.front.y
        width: root.geometry.front.width
        height: root.geometry.front.height
        radius: root.geometry.radius
        color: root.front
        antialiasing: true
    }
}
