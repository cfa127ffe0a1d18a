import QtQuick
import QtQuick.Layouts
import Plenwick.Kit
import Plenwick.Views

// One settings row: an optional leading view, the title with an optional
// detail, and a trailing view (a switch, a select, buttons). A row with a
// leading view sits tighter. Every row draws a hairline along its bottom.
Item {
    id: root

    property string title
    property string detail
    property color titleColor: V8.ink
    property color detailColor: V8.ink3
    property alias leading: leadingBox.data
    default property alias trailing: trailingBox.data

    readonly property bool hasLeading: leadingBox.children.length > 0
    readonly property real inset: hasLeading ? 9 : 11

    width: parent ? parent.width : implicitWidth
    implicitWidth: layout.implicitWidth
    implicitHeight: layout.implicitHeight + 2 * inset

    RowLayout {
        id: layout
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        spacing: root.hasLeading ? 12 : 16

        Item {
            id: leadingBox
            visible: root.hasLeading
            implicitWidth: childrenRect.width
            implicitHeight: childrenRect.height
        }

        Column {
            Layout.fillWidth: true
            spacing: root.hasLeading ? 2 : 3
            Text {
                objectName: "rowTitle"
                width: parent.width
                text: root.title
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                textFormat: Text.PlainText
                font: Fonts.ui(14)
                color: root.titleColor
                wrapMode: Text.WordWrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
            Text {
                visible: root.detail !== ""
                width: parent.width
                text: root.detail
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                textFormat: Text.PlainText
                font: Fonts.ui(12)
                lineHeightMode: Text.FixedHeight
                lineHeight: SettingsKit.lineHeight(font)
                color: root.detailColor
                wrapMode: Text.WordWrap
            }
        }

        Item {
            id: trailingBox
            implicitWidth: childrenRect.width
            implicitHeight: childrenRect.height
        }
    }

    SettingsHairline {}

    component SettingsHairline: Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 1
        color: V8.lineSoft
    }
}
