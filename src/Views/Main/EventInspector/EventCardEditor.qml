import QtQuick
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// The event card's inline editor: the title, the times, the place, the notes,
// and the guests to be asked over Cancel and Save.
Column {
    id: editor
    required property EventCardModel cardModel
    objectName: "eventEditor"
    width: 380
    leftPadding: 18
    rightPadding: 18
    topPadding: 6
    bottomPadding: 16
    spacing: 12

    // The title.
    EventCardField {
        width: 380 - 36
        height: titleEdit.contentHeight + 12
        focused: titleEdit.activeFocus
        Text {
            x: 10
            y: 6
            visible: titleEdit.text.length === 0
            text: "Title"
            font: titleEdit.font
            color: V8.ink3
        }
        TextEdit {
            id: titleEdit
            objectName: "editorTitle"
            x: 10
            y: 6
            width: parent.width - 20
            textFormat: TextEdit.PlainText
            wrapMode: TextEdit.Wrap
            selectByMouse: true
            font: {
                const f = Fonts.ui(20, Font.Medium)
                f.letterSpacing = -0.2
                return f
            }
            color: V8.ink
            selectionColor: V8.accentSoft
            cursorDelegate: Rectangle { width: 2; color: V8.accent; visible: titleEdit.cursorVisible }
            // The editor opens with the keys in the title, its caret at the end.
            Component.onCompleted: {
                text = editor.cardModel.editTitle
                cursorPosition = length
                titleEdit.forceActiveFocus()
            }
            onTextChanged: editor.cardModel.setEditTitle(text)
            Accessible.role: Accessible.EditableText
            Accessible.name: "Title"
            // Tab moves on to the times rather than typing a tab into the title.
            activeFocusOnTab: true
            Keys.onTabPressed: (event) => { titleEdit.nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason); event.accepted = true }
            Keys.onBacktabPressed: (event) => { titleEdit.nextItemInFocusChain(false).forceActiveFocus(Qt.BacktabFocusReason); event.accepted = true }
        }
    }

    // The times.
    Column {
        spacing: 8
        EventCardTimeField {
            cardModel: editor.cardModel
            label: "Starts"
            value: editor.cardModel.editStart
            allDay: editor.cardModel.isAllDay
            onDayPicked: (day) => editor.cardModel.pickStartDay(day)
            onTimeTyped: (hour, minute, pm) => editor.cardModel.typeStartTime(hour, minute, pm)
        }
        EventCardTimeField {
            cardModel: editor.cardModel
            label: "Ends"
            value: editor.cardModel.endsShown
            allDay: editor.cardModel.isAllDay
            onDayPicked: (day) => editor.cardModel.pickEndDay(day)
            onTimeTyped: (hour, minute, pm) => editor.cardModel.typeEndTime(hour, minute, pm)
        }
        Text {
            visible: editor.cardModel.isOccurrence
            text: "Changes apply to this occurrence only."
            textFormat: Text.PlainText
            font: Fonts.ui(12)
            color: V8.ink3
        }
        Text {
            objectName: "timeError"
            visible: editor.cardModel.timeError
            text: "The end time needs to be after the start."
            textFormat: Text.PlainText
            font: Fonts.ui(12)
            color: V8.danger
        }
    }

    // The place.
    EventCardField {
        width: 380 - 36
        height: 30
        focused: locationInput.activeFocus
        Text {
            x: 10
            anchors.verticalCenter: parent.verticalCenter
            visible: locationInput.text.length === 0
            text: "Location"
            font: locationInput.font
            color: V8.ink3
        }
        TextInput {
            id: locationInput
            objectName: "editorLocation"
            x: 10
            width: parent.width - 20
            height: parent.height
            verticalAlignment: TextInput.AlignVCenter
            font: Fonts.ui(13)
            color: V8.ink
            selectionColor: V8.accentSoft
            selectByMouse: true
            clip: true
            activeFocusOnTab: true
            Component.onCompleted: text = editor.cardModel.editLocation
            onTextChanged: editor.cardModel.setEditLocation(text)
            Accessible.name: "Location"
        }
    }

    // The notes.
    EventCardField {
        width: 380 - 36
        height: Math.max(80, notesEdit.contentHeight + 12)
        focused: notesEdit.activeFocus
        TextEdit {
            id: notesEdit
            objectName: "editorNotes"
            x: 6
            y: 6
            width: parent.width - 12
            textFormat: TextEdit.PlainText
            wrapMode: TextEdit.Wrap
            selectByMouse: true
            font: Fonts.ui(13)
            color: V8.ink
            selectionColor: V8.accentSoft
            Component.onCompleted: text = editor.cardModel.editNotes
            onTextChanged: editor.cardModel.setEditNotes(text)
            Accessible.role: Accessible.EditableText
            Accessible.name: "Notes"
            // Reached by Tab, which moves on to Cancel and Save rather than typing a tab.
            activeFocusOnTab: true
            Keys.onTabPressed: (event) => { notesEdit.nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason); event.accepted = true }
            Keys.onBacktabPressed: (event) => { notesEdit.nextItemInFocusChain(false).forceActiveFocus(Qt.BacktabFocusReason); event.accepted = true }
        }
    }

    // The guests to be asked, Cancel and Save.
    Item {
        width: 380 - 36
        height: Math.max(guestNote.implicitHeight, saveButton.implicitHeight)
        Text {
            id: guestNote
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - actions.width - 8
            visible: editor.cardModel.guestChangeNote !== ""
            text: editor.cardModel.guestChangeNote
            textFormat: Text.PlainText
            font: Fonts.ui(12)
            color: V8.ink3
            wrapMode: Text.Wrap
        }
        Row {
            id: actions
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
            V8Button {
                objectName: "editorCancel"
                kind: V8.Secondary
                text: "Cancel"
                onClicked: editor.cardModel.cancelEditing()
            }
            V8Button {
                id: saveButton
                objectName: "editorSave"
                kind: V8.Primary
                text: "Save"
                enabled: editor.cardModel.canSave
                onClicked: editor.cardModel.save()
            }
        }
    }
}
