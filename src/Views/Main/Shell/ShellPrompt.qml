import QtQuick
import QtQuick.Controls as QQC2
import Plenwick.Kit
import Plenwick.Views

// A confirmation prompt over the window: a card with a title, a message and its
// answers, while `shown`. Each answer is { text, role, action }: role
// "destructive" draws it in red, "cancel" puts it first and makes it what
// Escape does; the first other answer is the default, drawn as the strong one
// and taken by Return. Escape or a click beside the card without an answer
// emits `dismissed`.
QQC2.Popup {
    id: prompt

    property bool shown: false
    property string title
    property string message
    property var answers: []

    signal dismissed()

    property bool answered: false
    readonly property var ordered: {
        const cancel = answers.filter(a => a.role === "cancel")
        return cancel.concat(answers.filter(a => a.role !== "cancel"))
    }
    readonly property var defaultAnswer: answers.find(a => a.role !== "cancel")

    visible: shown
    parent: QQC2.Overlay.overlay
    anchors.centerIn: parent
    width: 420
    modal: true
    dim: true
    focus: true
    padding: 22
    closePolicy: QQC2.Popup.CloseOnEscape | QQC2.Popup.CloseOnPressOutside

    onAboutToShow: answered = false
    onClosed: if (!answered) dismissed()

    function answer(choice) {
        answered = true
        close()
        choice.action()
    }

    QQC2.Overlay.modal: Rectangle { color: Theme.withOpacity("#000000", Theme.dark ? 0.45 : 0.22) }

    background: Rectangle {
        radius: 14
        color: V8.raised
        border.width: 1
        border.color: V8.line
        antialiasing: true
    }

    contentItem: FocusScope {
        implicitHeight: column.implicitHeight
        focus: true
        Keys.onReturnPressed: if (prompt.defaultAnswer) prompt.answer(prompt.defaultAnswer)
        Keys.onEnterPressed: if (prompt.defaultAnswer) prompt.answer(prompt.defaultAnswer)

        Column {
            id: column
            width: parent.width
            spacing: 8

            Text {
                width: parent.width
                text: prompt.title
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Fonts.ui(15, Font.DemiBold)
                color: V8.ink
            }
            Text {
                width: parent.width
                visible: text !== ""
                text: prompt.message
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                lineHeight: 1.15
                font: Fonts.ui(13)
                color: V8.ink2
            }
            Item { width: 1; height: 10 }
            Row {
                anchors.right: parent.right
                spacing: 8
                Repeater {
                    model: prompt.ordered
                    PLButtonStyle {
                        required property var modelData
                        text: modelData.text
                        variant: modelData.role === "destructive" ? PLButton.Danger
                               : modelData === prompt.defaultAnswer ? PLButton.Primary : PLButton.Secondary
                        onClicked: prompt.answer(modelData)
                    }
                }
            }
        }
    }
}
