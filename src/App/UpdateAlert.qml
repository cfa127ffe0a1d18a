import QtQuick
import QtQuick.Controls as QQC2
import QtQuick.Layouts

// The answer to "Check for Updates…": a small window with the result and, for
// a newer version, a button to its page.
Window {
    id: window

    required property var alert

    objectName: "updateAlert"
    title: "Software Update"
    flags: Qt.Dialog
    modality: Qt.NonModal
    width: 420
    height: content.implicitHeight + 40
    minimumWidth: 420
    color: palette.window

    ColumnLayout {
        id: content
        anchors.fill: parent
        anchors.margins: 20
        spacing: 10

        QQC2.Label {
            textFormat: Text.PlainText
            objectName: "updateAlertTitle"
            Layout.fillWidth: true
            text: window.alert.title
            font.pixelSize: 15
            font.weight: Font.DemiBold
            wrapMode: Text.Wrap
        }
        QQC2.Label {
            textFormat: Text.PlainText
            objectName: "updateAlertDetail"
            Layout.fillWidth: true
            text: window.alert.detail
            wrapMode: Text.Wrap
        }
        RowLayout {
            Layout.alignment: Qt.AlignRight
            spacing: 8

            QQC2.Button {
                text: window.alert.offersPage ? "Later" : "OK"
                onClicked: window.close()
            }
            QQC2.Button {
                objectName: "updateAlertOpenPage"
                visible: window.alert.offersPage
                text: "Open Release Page"
                highlighted: true
                onClicked: {
                    window.alert.openPage()
                    window.close()
                }
            }
        }
    }
}
