import QtQuick
import Plenwick.Kit
import Plenwick.Views

// The title block of a first-run screen (OBHeader): the title, and under it
// the subtitle in 15-point secondary ink with 18-point lines, both entering in
// turn (the title at `order`, the subtitle after it), aligned centre or leading,
// exactly `width` wide.
Column {
    id: root

    property string title
    property string subtitle: ""
    property real titleSize: 36
    property real titleLineHeight: 36
    property int alignment: Qt.AlignHCenter
    property int order: 0
    // The title's object name (found by tests and the launch's timing), none unless given.
    property string titleName: ""
    readonly property int textAlignment: alignment === Qt.AlignHCenter ? Text.AlignHCenter : Text.AlignLeft
    readonly property var subtitleSpacing: OB.lineHeight(18, 15)

    spacing: 10

    OBEnter {
        width: root.width
        order: root.order
        rise: 14
        OBTitle {
            objectName: root.titleName
            width: root.width
            text: root.title
            size: root.titleSize
            titleLineHeight: root.titleLineHeight
            tracking: -0.6
            horizontalAlignment: root.textAlignment
        }
    }
    OBEnter {
        width: root.width
        visible: root.subtitle !== ""
        order: root.order + 1
        rise: 14
        Text {
            textFormat: Text.PlainText
            width: root.width
            text: root.subtitle
            font: Fonts.ui(15)
            color: OB.ink2
            wrapMode: Text.Wrap
            horizontalAlignment: root.textAlignment
            lineHeightMode: Text.FixedHeight
            lineHeight: subtitleMetrics.height + root.subtitleSpacing.spacing
            FontMetrics { id: subtitleMetrics; font: Fonts.ui(15) }
        }
    }
}
