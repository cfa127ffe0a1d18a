import QtQuick
import QtQuick.Controls as QQC2
import QtQuick.Layouts

// Asks before a connect link replaces the connection in progress. Closing the
// window keeps it, as "Keep" does.
Window {
    id: window

    required property var question

    function answer(replace) {
        window.question.answer(replace)
        window.close()
    }

    objectName: "connectLinkQuestion"
    title: "Connect"
    flags: Qt.Dialog
    modality: Qt.NonModal
    width: 440
    height: content.implicitHeight + 40
    minimumWidth: 440
    color: palette.window

    onClosing: window.question.answer(false)
    onVisibleChanged: if (visible) keepButton.forceActiveFocus()

    ColumnLayout {
        id: content
        anchors.fill: parent
        anchors.margins: 20
        spacing: 10

        QQC2.Label {
            objectName: "connectLinkQuestionTitle"
            textFormat: Text.PlainText
            Layout.fillWidth: true
            text: window.question.title
            font.pixelSize: 15
            font.weight: Font.DemiBold
            wrapMode: Text.Wrap
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        QQC2.Label {
            objectName: "connectLinkQuestionDetail"
            textFormat: Text.PlainText
            Layout.fillWidth: true
            text: window.question.detail
            wrapMode: Text.Wrap
            Accessible.name: text
        }
        RowLayout {
            Layout.alignment: Qt.AlignRight
            spacing: 8

            QQC2.Button {
                id: keepButton
                objectName: "connectLinkQuestionKeep"
                text: window.question.keepText
                Accessible.name: text
                Keys.onReturnPressed: window.answer(false)
                Keys.onEnterPressed: window.answer(false)
                Keys.onEscapePressed: window.answer(false)
                onClicked: window.answer(false)
            }
            QQC2.Button {
                objectName: "connectLinkQuestionReplace"
                text: window.question.replaceText
                Accessible.name: text
                Keys.onReturnPressed: window.answer(true)
                Keys.onEnterPressed: window.answer(true)
                Keys.onEscapePressed: window.answer(false)
                onClicked: window.answer(true)
            }
        }
    }
}
