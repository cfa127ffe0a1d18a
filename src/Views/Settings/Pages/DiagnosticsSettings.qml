import QtQuick
import QtQuick.Controls.Basic as Basic
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// The diagnostics panel under the General page's Support group: each calendar
// account with the scopes it granted and its calendars, then the recent log
// with Copy (the whole log) and Clear. All its text is plain and selectable.
Item {
    id: root

    readonly property DiagnosticsModel model: diagnostics

    DiagnosticsModel {
        id: diagnostics
        store: Store
        Component.onCompleted: load()
    }

    Column {
        id: column
        anchors.fill: parent
        anchors.topMargin: 12
        anchors.bottomMargin: 12
        spacing: 8

        Repeater {
            model: diagnostics.accounts
            Column {
                id: accountEntry
                required property diagnosticsAccount modelData
                width: column.width
                spacing: 2
                Selectable {
                    objectName: "diagnosticsEmail"
                    text: accountEntry.modelData.email
                    font: Fonts.ui(12, Font.Medium)
                    color: V8.ink
                }
                Selectable {
                    objectName: "diagnosticsScopes"
                    text: accountEntry.modelData.scopes
                    font: Fonts.ui(10, Font.Normal, Fonts.Monospaced)
                    color: V8.ink3
                }
                Repeater {
                    model: accountEntry.modelData.calendars
                    Selectable {
                        required property diagnosticsCalendar modelData
                        text: modelData.text
                        font: Fonts.ui(10, Font.Normal, Fonts.Monospaced)
                        color: modelData.owned ? V8.ink : V8.ink3
                    }
                }
            }
        }

        Item {
            id: header
            width: column.width
            height: 28
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: "Log"
                font: Fonts.ui(12, Font.Medium)
                color: V8.ink
            }
            Row {
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8
                SettingsButtonStyle { objectName: "copyLog"; text: "Copy"; onClicked: diagnostics.copyLog() }
                SettingsButtonStyle { objectName: "clearLog"; text: "Clear"; onClicked: diagnostics.clearLog() }
            }
        }

        Rectangle {
            width: column.width
            height: Math.max(0, column.height - y)
            radius: 8
            color: V8.lineSoft
            antialiasing: true

            Basic.ScrollView {
                anchors.fill: parent
                anchors.margins: 8
                clip: true
                Basic.ScrollBar.vertical.policy: Basic.ScrollBar.AlwaysOn
                TextEdit {
                    objectName: "logText"
                    width: parent.width
                    text: diagnostics.logText
                    textFormat: TextEdit.PlainText
                    readOnly: true
                    selectByMouse: true
                    wrapMode: TextEdit.WrapAnywhere
                    font: Fonts.ui(10, Font.Normal, Fonts.Monospaced)
                    color: V8.ink2
                    selectionColor: V8.accentSoft
                    selectedTextColor: V8.ink
                }
            }
        }
    }

    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 1
        color: V8.lineSoft
    }

    component Selectable: TextEdit {
        width: parent ? parent.width : 0
        textFormat: TextEdit.PlainText
        readOnly: true
        selectByMouse: true
        wrapMode: TextEdit.Wrap
        selectionColor: V8.accentSoft
        selectedTextColor: V8.ink
    }
}
