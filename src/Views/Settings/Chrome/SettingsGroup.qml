import QtQuick
import Plenwick.Kit
import Plenwick.Views

// A titled group of settings rows. It draws no card of its own: each row draws
// its hairline. The heading line shows when there is a label (even an empty
// one) or an accessory; the footnote sits 10 points under the rows.
Column {
    id: root

    // The heading; undefined: none.
    property var label: undefined
    property string footnote
    // Shown at the trailing end of the heading line.
    property Component accessory: null
    // The group's place in the page's arrival; undefined: it does not arrive.
    property var arrives: undefined
    default property alias content: rows.data

    width: parent ? parent.width : implicitWidth
    spacing: 0

    CalmArrival { target: root; index: root.arrives; active: root.arrives !== undefined }

    Item {
        visible: root.label !== undefined || root.accessory !== null
        width: root.width
        height: Math.max(16, labelText.implicitHeight, accessoryLoader.implicitHeight)
        Text {
            id: labelText
            visible: root.label !== undefined
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, parent.width - accessoryLoader.width - 8)
            text: root.label ?? ""
            textFormat: Text.PlainText
            font: Fonts.ui(12, Font.Medium)
            color: V8.ink3
            elide: Text.ElideRight
        }
        Loader {
            id: accessoryLoader
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            sourceComponent: root.accessory
        }
    }

    Column {
        id: rows
        width: root.width
    }

    Text {
        visible: root.footnote !== ""
        width: root.width
        topPadding: 10
        text: root.footnote
        textFormat: Text.PlainText
        font: Fonts.ui(12)
        lineHeightMode: Text.FixedHeight
        lineHeight: SettingsKit.lineHeight(font)
        color: V8.ink3
        wrapMode: Text.WordWrap
    }
}
