import QtQuick
import Plenwick.Kit

// A button's label: an optional Lucide icon, then the text on one line, cut
// with an ellipsis when the button is narrower than the label.
Item {
    id: label

    property string text
    property string iconName
    property real iconSize: 14
    property font font
    property color color: V8.ink
    property real spacing: 6

    readonly property bool hasIcon: iconName !== ""
    readonly property real iconPart: hasIcon ? iconSize + (text !== "" ? spacing : 0) : 0

    implicitWidth: iconPart + (text !== "" ? Math.ceil(caption.implicitWidth) : 0)
    implicitHeight: Math.max(hasIcon ? iconSize : 0, caption.implicitHeight)

    Row {
        anchors.centerIn: parent
        width: Math.min(label.implicitWidth, label.width)
        spacing: label.text !== "" ? label.spacing : 0

        LucideIcon {
            visible: label.hasIcon
            name: label.hasIcon ? label.iconName : "circle"
            size: label.iconSize
            color: label.color
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            id: caption
            visible: label.text !== ""
            width: Math.max(0, Math.min(implicitWidth, label.width - label.iconPart))
            anchors.verticalCenter: parent.verticalCenter
            text: label.text
            textFormat: Text.PlainText
            font: label.font
            color: label.color
            elide: Text.ElideRight
            maximumLineCount: 1
            wrapMode: Text.NoWrap
        }
    }
}
