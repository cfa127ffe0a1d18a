import QtQuick
import QtQuick.Controls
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

        Label {
            textFormat: Text.PlainText
            objectName: "updateAlertTitle"
            Layout.fillWidth: true
            text: window.alert.title
            font.pixelSize: 15
            font.weight: Font.DemiBold
            wrapMode: Text.Wrap
        }
        Label {
            textFormat: Text.PlainText
            objectName: "updateAlertDetail"
            Layout.fillWidth: true
            text: window.alert.detail
            wrapMode: Text.Wrap
        }
        RowLayout {
            Layout.alignment: Qt.AlignRight
            spacing: 8

            Button {
                text: window.alert.offersPage ? "Later" : "OK"
                onClicked: window.close()
            }
            Button {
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
