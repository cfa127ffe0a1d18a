import QtQuick
import Plenwick.Kit
import Plenwick.Views

// A key cap (OBKeycap): the key's name in 10.5-point monospaced type on a
// radius-5 cap with a 1-point edge, plain or drawn on the primary button. It
// grows with its text and never wraps. Hidden from accessibility.
Rectangle {
    id: root

    enum Style { Plain, OnPrimary }

    property string text
    property int style: OBKeycap.Plain
    readonly property bool onPrimary: style === OBKeycap.OnPrimary

    implicitWidth: label.implicitWidth + 12
    implicitHeight: label.implicitHeight + 4
    radius: 5
    color: onPrimary ? OB.primaryKeyFill : OB.keyFill
    border.width: 1
    border.color: onPrimary ? OB.primaryKeyEdge : OB.keyEdge
    antialiasing: true
    Accessible.ignored: true

    Text {
        id: label
        anchors.centerIn: parent
        text: root.text
        font: Fonts.ui(10.5, Font.Normal, Fonts.Monospaced)
        color: root.onPrimary ? OB.primaryKeyInk : OB.keyInk
        wrapMode: Text.NoWrap
    }
}
