import QtQuick
import Plenwick.Kit

// A settings button's label: busy dots, or an icon, before the title. The icon
// and the dots keep V8.ink2; the title takes the button's colour and font.
Row {
    id: root

    property string title
    property string icon
    property bool busy
    property color color: V8.ink
    property font font: Fonts.ui(13, Font.Medium)

    spacing: 6

    PulseDots {
        visible: root.busy
        active: visible
        color: V8.ink2
        dot: 3
        period: 1.05
        anchors.verticalCenter: parent.verticalCenter
    }
    LucideIcon {
        visible: !root.busy && root.icon !== ""
        name: root.icon !== "" ? root.icon : "plus"
        size: 13
        color: V8.ink2
        anchors.verticalCenter: parent.verticalCenter
    }
    Text {
        text: root.title
        textFormat: Text.PlainText
        font: root.font
        color: root.color
        anchors.verticalCenter: parent.verticalCenter
    }
}
