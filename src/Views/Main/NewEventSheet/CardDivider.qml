import QtQuick
import Plenwick.Kit

// The hairline between the rows of a composer card, starting where the rows'
// content starts (their 20-point icon column and 12 points of spacing in).
Item {
    implicitHeight: 1
    width: parent ? parent.width : 0
    height: 1

    Rectangle {
        x: 32
        width: parent.width - 32
        height: 1
        color: GK.stroke
    }
}
