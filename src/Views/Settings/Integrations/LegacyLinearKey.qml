import QtQuick
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// The personal Linear key: the field (masked, filled with the stored key), "Save
// & Test", a link to make a key, and the status line. A key is tested with
// Linear before it replaces the one kept.
Column {
    id: root

    readonly property LegacyLinearKeyModel model: key

    width: parent ? parent.width : implicitWidth
    spacing: 8

    LegacyLinearKeyModel {
        id: key
        store: Store
        onStoredKeyChanged: if (field.text === "") field.text = storedKey
    }

    Text {
        width: root.width
        text: "A personal key connects a single workspace and can’t be revoked from here."
        textFormat: Text.PlainText
        font: Fonts.ui(12)
        color: V8.ink3
        wrapMode: Text.WordWrap
    }
    Row {
        spacing: 8
        width: root.width
        SettingsField {
            id: field
            objectName: "keyField"
            width: root.width - saveButton.width - getKey.width - 16
            prompt: "Personal API key"
            secure: true
            onSubmitted: key.save(text)
        }
        SettingsButtonStyle {
            id: saveButton
            objectName: "saveKey"
            kind: "secondary"
            text: "Save & Test"
            busy: key.busy
            onClicked: key.save(field.text)
        }
        SettingsButtonStyle {
            id: getKey
            objectName: "getKey"
            kind: "link"
            text: "Get a key"
            anchors.verticalCenter: saveButton.verticalCenter
            HoverHandler { cursorShape: Qt.PointingHandCursor }
            onClicked: key.openKeyPage()
        }
    }
    Text {
        objectName: "keyStatus"
        visible: key.status !== ""
        width: root.width
        text: key.status
        textFormat: Text.PlainText
        font: Fonts.ui(12)
        color: V8.ink2
        wrapMode: Text.WordWrap
    }
}
