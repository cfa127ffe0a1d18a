import QtQuick
import QtQuick.Controls as QQC2
import Plenwick.Kit
import Plenwick.Views

// A settings page's heading: an optional crumb back to the parent page, the
// title in the serif face and an optional paragraph under it.
Column {
    id: root

    property string title
    property string subtitle
    // The parent page's title; empty: no crumb.
    property string crumb
    // The heading's place in the page's arrival (-1: just before the first group).
    property var arrives: undefined
    signal crumbClicked()

    spacing: 6

    CalmArrival { target: root; index: root.arrives; active: root.arrives !== undefined }

    KitButton {
        id: crumbButton
        objectName: "crumb"
        visible: root.crumb !== ""
        text: root.crumb
        focusPolicy: Qt.NoFocus
        opacity: 1
        implicitWidth: crumbRow.implicitWidth
        implicitHeight: crumbRow.implicitHeight
        HoverHandler { cursorShape: Qt.PointingHandCursor }
        QQC2.ToolTip.visible: hovered
        QQC2.ToolTip.text: "Back to " + root.crumb
        onClicked: root.crumbClicked()
        contentItem: Row {
            id: crumbRow
            spacing: 4
            LucideIcon { name: "chevron-left"; size: 12; color: V8.ink3; anchors.verticalCenter: parent.verticalCenter }
            Text {
                text: root.crumb
                textFormat: Text.PlainText
                font: Fonts.ui(12, Font.Medium)
                color: V8.ink3
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }

    Text {
        objectName: "pageTitle"
        width: root.width
        text: root.title
        Accessible.role: Accessible.Heading
        Accessible.name: text
        textFormat: Text.PlainText
        font.family: Fonts.serif(30).family
        font.pixelSize: Fonts.serif(30).pixelSize
        font.weight: Fonts.serif(30).weight
        font.letterSpacing: -0.4
        color: V8.ink
        maximumLineCount: 1
        elide: Text.ElideRight
    }

    Text {
        visible: root.subtitle !== ""
        width: root.width
        text: root.subtitle
        Accessible.role: Accessible.StaticText
        Accessible.name: text
        textFormat: Text.PlainText
        font: Fonts.ui(13)
        lineHeightMode: Text.FixedHeight
        lineHeight: SettingsKit.lineHeight(font)
        color: V8.ink3
        wrapMode: Text.WordWrap
    }
}
