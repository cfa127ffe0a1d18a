import QtQuick
import Plenwick.Kit
import Plenwick.Views

// One line of a composer card: an icon in a 20-point column, then the field, 12
// points apart, both at the leading edge. With `topAligned` the two align at their
// tops (the icon 3 points lower), otherwise at their vertical centres.
Item {
    id: row

    // The icon's name.
    property string symbol
    property bool topAligned: false
    default property alias content: holder.data

    readonly property real contentX: 32
    implicitWidth: contentX + holder.childrenRect.width
    implicitHeight: Math.max(holder.childrenRect.height, icon.height + (topAligned ? 3 : 0))
    width: parent ? parent.width : implicitWidth

    Item {
        width: 20
        height: row.topAligned ? icon.height + 3 : row.height
        LucideIcon {
            id: icon
            objectName: "composerRowIcon"
            anchors.horizontalCenter: parent.horizontalCenter
            y: row.topAligned ? 3 : (parent.height - height) / 2
            name: row.symbol
            size: 12
            color: Theme.ink3
        }
    }
    Item {
        id: holder
        x: row.contentX
        width: row.width - row.contentX
        height: childrenRect.height
        y: row.topAligned ? 0 : (row.height - height) / 2
    }
}
