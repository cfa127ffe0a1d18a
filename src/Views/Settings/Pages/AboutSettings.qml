import QtQuick
import QtQuick.Controls as QQC2
import Plenwick.Kit
import Plenwick.Views

// The About page: the mark and the name, the version and build, the links to
// the site and to support, and the credits.
Column {
    id: root

    spacing: 14

    AboutSettingsModel { id: about }

    Item { width: parent.width; height: 8 }

    V8LogoMark {
        id: logo
        size: 72
        anchors.horizontalCenter: parent.horizontalCenter
    }
    Text {
        id: productName
        anchors.horizontalCenter: parent.horizontalCenter
        text: "Plenwick"
        font: Fonts.serif(34)
        color: V8.ink
    }
    TextEdit {
        id: versionText
        objectName: "versionLine"
        anchors.horizontalCenter: parent.horizontalCenter
        text: about.versionLine
        textFormat: TextEdit.PlainText
        readOnly: true
        selectByMouse: true
        font: Fonts.ui(13)
        color: V8.ink3
    }
    Item {
        id: linksBlock
        width: parent.width
        height: links.implicitHeight + 14
        Row {
            id: links
            y: 14
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 20
            Repeater {
                model: about.links
                SettingsButtonStyle {
                    required property aboutLink modelData
                    objectName: "link_" + modelData.title
                    kind: "link"
                    text: modelData.title
                    QQC2.ToolTip.visible: hovered
                    QQC2.ToolTip.text: modelData.tip
                    onClicked: about.open(modelData.address)
                }
            }
        }
    }
    Item {
        id: creditsBlock
        width: parent.width
        height: credits.implicitHeight + 18
        Text {
            id: credits
            y: 18
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(360, parent.width)
            text: about.credits
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            font: Fonts.ui(11)
            color: V8.ink3
        }
    }

    CalmArrival { target: logo; index: 0 }
    CalmArrival { target: productName; index: 1 }
    CalmArrival { target: versionText; index: 2 }
    CalmArrival { target: linksBlock; index: 3 }
    CalmArrival { target: creditsBlock; index: 4 }
}
