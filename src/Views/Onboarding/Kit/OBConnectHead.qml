import QtQuick
import Plenwick.Kit
import Plenwick.Views

// The head of a first-run connection card (OBConnectHead): the service's mark
// (its children), its name over `detail` (the row's detail unless told), and
// the row's Connect, Cancel or "Connected", in the option card's chrome with
// corners of 12.
OBOptionCard {
    id: head

    required property ConnectRowState row
    property string detail: row.detail
    default property alias mark: markSlot.data

    cornerRadius: 12

    Item {
        id: markSlot
        implicitWidth: childrenRect.width
        implicitHeight: childrenRect.height
    }
    OBOptionText {
        title: head.row.name
        detail: head.detail
    }
    ConnectRowTrailing { row: head.row }
}
