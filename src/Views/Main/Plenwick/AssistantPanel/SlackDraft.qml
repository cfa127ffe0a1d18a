import QtQuick
import QtQuick.Controls as QQC2
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// The Slack reply the assistant proposes (SlackDraft): the message that goes
// out, editable in place before it does; when it goes out, with the send-time
// control; and while it waits for the user, "Edit" (or "Done"), "Dismiss" and
// "Send" or "Schedule". The edit lives in the store beside the proposal.
Column {
    id: root

    property string actionId
    property bool editing: false
    readonly property alias model: draft
    readonly property alias editor: field

    spacing: 8

    SlackDraftModel {
        id: draft
        store: Store
        actionId: root.actionId
        now: Store.now
    }

    function commit() {
        draft.commit(field.text)
        root.editing = false
    }
    function edit() {
        field.text = draft.text
        root.editing = true
        holdTyping()
        field.forceActiveFocus()
        field.cursorPosition = field.length
    }
    // The open editor's text lives in the store: a row let go far up the chat
    // and made again reopens it as it was.
    function holdTyping() {
        if (root.editing) draft.holdTyping(field.text, field.cursorPosition)
    }
    Component.onCompleted: {
        // A draft that no longer waits (sent or dismissed elsewhere) has nothing to edit.
        if (!draft.waiting || !draft.hasTyping()) return
        field.text = draft.typedText()
        root.editing = true
        field.cursorPosition = Math.min(draft.typedCaret(), field.length)
        // Once the row stands in the list, where the keys can be told apart.
        if (draft.typedFocus()) Qt.callLater(root.takeBackKeys)
    }
    // The keys are on a scope around the editor, or nowhere: where an editor
    // leaves them as its row goes, and nothing else has taken them.
    function keysAround() {
        const keys = root.Window.activeFocusItem
        let p = root.parent
        while (keys !== null && p !== null && p !== keys) p = p.parent
        return keys === null || p === keys
    }
    // Scrolled away with the keys in the editor (the wheel never moves them),
    // and back: typing goes on here.
    function takeBackKeys() {
        if (!draft) return  // let go again before this turn
        if (root.editing && root.Window.window !== null && keysAround()) field.forceActiveFocus()
        else draft.holdFocus(false)
    }
    function keysMoved() {
        if (root.editing) draft.holdFocus(field.activeFocus || keysAround())
    }

    // Where it goes, as the program reads it from what will be sent.
    Text {
        objectName: "slackDraftTarget"
        width: root.width
        visible: draft.target !== ""
        text: draft.target
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: Fonts.ui(12, Font.Medium)
        color: draft.targetResolved ? Theme.ink2 : GK.negative
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    // The message box.
    Rectangle {
        id: box
        objectName: "slackDraftBox"
        width: root.width
        implicitHeight: Math.max(mark.height, root.editing ? field.implicitHeight : shown.implicitHeight) + 16
        height: implicitHeight
        radius: 9
        color: draft.waiting ? GK.goldWash : PK.well
        border.width: 1
        border.color: root.editing ? Theme.withOpacity(GK.gold, 0.55) : "transparent"
        antialiasing: true

        LucideIcon {
            id: mark
            x: 10
            // On the first line of the text.
            y: 8 + textMetrics.ascent - size + 2
            name: "plenwick"
            size: 12
            color: draft.waiting ? GK.goldText : Theme.ink3
        }
        FontMetrics { id: textMetrics; font: Fonts.ui(12) }

        TextEdit {
            id: shown
            objectName: "slackDraftText"
            x: 30
            y: 8
            width: box.width - 40
            visible: !root.editing
            readOnly: true
            selectByMouse: true
            textFormat: TextEdit.PlainText
            text: draft.text
            font: Fonts.ui(12)
            color: draft.waiting ? Theme.ink : Theme.ink2
            wrapMode: TextEdit.Wrap
            selectionColor: Theme.withOpacity(V8.accent, 0.3)
            // A finished reply is cut after six lines.
            clip: !draft.waiting
            height: draft.waiting ? implicitHeight : Math.min(implicitHeight, textMetrics.lineSpacing * 6 + 2)
        }
        Flickable {
            id: fieldArea
            x: 30
            y: 8
            width: box.width - 40
            visible: root.editing
            implicitHeight: Math.min(field.implicitHeight, textMetrics.lineSpacing * 8 + 4)
            height: implicitHeight
            contentHeight: field.implicitHeight
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            TextEdit {
                id: field
                objectName: "slackDraftField"
                width: fieldArea.width
                font: Fonts.ui(12)
                color: Theme.ink
                wrapMode: TextEdit.Wrap
                selectByMouse: true
                selectionColor: Theme.withOpacity(V8.accent, 0.3)
                onTextChanged: root.holdTyping()
                onCursorPositionChanged: root.holdTyping()
                onActiveFocusChanged: root.keysMoved()
                Keys.onReturnPressed: event => {
                    if (event.modifiers & (Qt.ShiftModifier | Qt.AltModifier)) { event.accepted = false; return }
                    root.commit()
                }
                Text {
                    visible: field.text === ""
                    text: "Message"
                    textFormat: Text.PlainText
                    font: field.font
                    color: Theme.ink3
                }
            }
        }
    }

    // When it goes out.
    SlackReach {
        x: 2
        width: root.width - 2
        actionId: root.actionId
    }

    // The buttons, while the proposal waits.
    Item {
        visible: draft.waiting
        width: root.width
        height: visible ? buttons.implicitHeight : 0
        Row {
            id: editControl
            spacing: 6
            anchors.verticalCenter: parent.verticalCenter
            PlenwickPillStyle {
                objectName: "slackDraftEdit"
                kind: "ghost"
                text: root.editing ? "Done" : "Edit"
                onClicked: root.editing ? root.commit() : root.edit()
            }
            Text {
                objectName: "slackDraftEdited"
                anchors.verticalCenter: parent.verticalCenter
                visible: !root.editing && draft.edited
                text: "Edited"
                textFormat: Text.PlainText
                font: Fonts.ui(11)
                color: Theme.ink3
            }
        }
        Row {
            id: buttons
            anchors.right: parent.right
            spacing: 4
            PlenwickPillStyle {
                objectName: "slackDraftDismiss"
                kind: "ghost"
                text: "Dismiss"
                enabled: !draft.performing
                onClicked: draft.dismiss()
            }
            PlenwickPillStyle {
                objectName: "slackDraftSend"
                kind: "ink"
                text: draft.sendTitle
                enabled: !draft.performing && draft.canSend(root.editing, field.text)
                onClicked: {
                    if (root.editing) root.commit()
                    draft.send()
                }
            }
        }
    }
}
