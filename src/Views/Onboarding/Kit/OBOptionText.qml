import QtQuick
import QtQuick.Layouts
import Plenwick.Kit
import Plenwick.Views

// The two lines of an option card (OBOptionText): the title in 14-point medium
// ink, and under it the detail, when there is one, in 12-point tertiary ink,
// cut in the middle when too long. It takes the row's free width.
ColumnLayout {
    id: root

    property string title
    property string detail: ""

    Layout.fillWidth: true
    spacing: 2

    Text {
        textFormat: Text.PlainText
        Layout.fillWidth: true
        text: root.title
        font: Fonts.ui(14, Font.Medium)
        color: OB.ink
        maximumLineCount: 1
        elide: Text.ElideRight
    }
    Text {
        textFormat: Text.PlainText
        Layout.fillWidth: true
        visible: root.detail !== ""
        text: root.detail
        font: Fonts.ui(12)
        color: OB.ink3
        maximumLineCount: 1
        elide: Text.ElideMiddle
    }
}
