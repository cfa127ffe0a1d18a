import QtQuick
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// A section of the event card: 18 points in at the sides, 12 above and below,
// a soft line along its top edge.
Item {
    id: section
    default property alias content: sectionColumn.data
    property real spacing: 10
    width: 380
    implicitHeight: sectionColumn.implicitHeight + 24
    Rectangle {
        width: parent.width
        height: 1
        color: V8.lineSoft
    }
    Column {
        id: sectionColumn
        x: 18
        y: 12
        width: parent.width - 36
        spacing: section.spacing
    }
}
