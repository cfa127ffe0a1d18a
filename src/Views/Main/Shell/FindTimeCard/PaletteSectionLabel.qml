import QtQuick
import Plenwick.Kit
import Plenwick.Views

// A section's heading in the find-time card (PaletteSectionLabel).
Item {
    property string text
    width: parent ? parent.width : implicitWidth
    implicitWidth: label.implicitWidth + 24
    implicitHeight: label.implicitHeight + 16
    Text {
        id: label
        x: 12
        y: 10
        width: parent.width - 24
        text: parent.text
        textFormat: Text.PlainText
        font: Fonts.ui(12, Font.Medium)
        color: V8.ink3
    }
}
