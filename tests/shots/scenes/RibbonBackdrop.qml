import QtQuick
import Plenwick.Kit
import Plenwick.Views

// A first-run screen frame over the floor as it draws where the halftone field
// cannot run: the baked ribbon, turned for the third step.
Item {
    PlenwickRingsFloor {
        anchors.fill: parent
        halftone: false
        sweep: OBMotion.backdropSweep(2)
    }
    OBStepper {
        anchors.horizontalCenter: parent.horizontalCenter
        y: 28
        titles: ["Welcome", "Sign in", "Calendar", "Calendars", "Tools", "Plenwick", "Ready"]
        index: 2
    }
    OBFooterLeft { id: back; kind: OBFooterLeft.Back; action: () => {} }
    OBFooterPrimary { id: primary; title: "Continue"; isDefault: true; action: () => {} }
    OBScreen {
        anchors.fill: parent
        leftSlot: back
        primary: primary
        OBHeader {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 520
            title: "The first-run frame"
            subtitle: "The stage sits centred above the footer; the ribbon is baked for this size, appearance and scale."
            order: 0
        }
    }
}
