import QtQuick
import QtQuick.Controls as QQC2
import Plenwick.Kit
import Plenwick.Views

// One image of a task's notes: a placeholder while it loads, then the image at
// most at its natural width, or a link-like fallback when it cannot be shown.
// A click on the image or the fallback opens its address in the browser.
Item {
    id: root

    required property url url
    property string alt: ""
    property var linearConnectionID

    implicitWidth: parent ? parent.width : 300
    implicitHeight: state.ready ? picture.height : state.failed ? fallback.implicitHeight : 120

    MarkdownImageState {
        id: state
        url: root.url
        linearConnectionID: root.linearConnectionID
    }

    // Loading.
    Rectangle {
        visible: !state.ready && !state.failed
        width: root.width
        height: 120
        radius: 6
        color: Theme.fieldBG
        QQC2.BusyIndicator {
            anchors.centerIn: parent
            width: 20
            height: 20
            running: parent.visible
        }
    }

    // The image.
    Image {
        id: picture
        objectName: "markdownImage"
        visible: state.ready
        source: state.source
        width: Math.min(root.width, state.imageWidth)
        height: state.imageWidth > 0 ? width * state.imageHeight / state.imageWidth : 0
        fillMode: Image.PreserveAspectFit
        smooth: true
        Rectangle {
            anchors.fill: parent
            radius: 6
            color: "transparent"
            border.width: 1
            border.color: Theme.hairline
        }
        HoverHandler { id: pictureHover; cursorShape: Qt.PointingHandCursor }
        TapHandler { onTapped: Cards.openLink(root.url) }
        QQC2.ToolTip.visible: pictureHover.hovered
        QQC2.ToolTip.delay: 600
        QQC2.ToolTip.text: root.alt !== "" ? root.alt : "Open image"
    }

    // The fallback.
    Pressable {
        id: fallback
        visible: state.failed
        pressScale: 0.97
        implicitWidth: fallbackRow.implicitWidth
        implicitHeight: fallbackRow.implicitHeight
        Row {
            id: fallbackRow
            spacing: 5
            LucideIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: "image"
                size: 12
                color: Theme.accentText
            }
            Text {
                textFormat: Text.PlainText
                anchors.verticalCenter: parent.verticalCenter
                text: root.alt !== "" ? root.alt : "Image"
                font: Fonts.ui(12, Font.Normal)
                color: Theme.accentText
            }
        }
        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: Cards.openLink(root.url)
            HoverHandler { id: fallbackHover }
            QQC2.ToolTip.visible: fallbackHover.hovered
            QQC2.ToolTip.delay: 600
            QQC2.ToolTip.text: "Couldn't load it here; opens in the browser"
        }
    }
}
