import QtQuick
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// The Slack page: a card per workspace, the row that connects another through
// the browser, a pasted user token behind a disclosure, the token's status and
// the error line.
Column {
    id: root

    readonly property ToolPageModel model: page
    property bool showTokenFallback: false

    spacing: 26

    ToolPageModel {
        id: page
        store: Store
        tool: "slack"
        onTokenChecked: connected => { if (connected) tokenField.text = "" }
    }

    Repeater {
        model: page.ids
        delegate: SlackConnectionCard {
            required property string modelData
            required property int index
            width: root.width
            connectionID: modelData
            numbered: page.ids.length > 1
            CalmArrival { target: parent; index: parent.index + 1 }
        }
    }

    SettingsGroup {
        objectName: "connectGroup"
        arrives: page.ids.length + 1
        label: page.isFirst ? undefined : "Another workspace"
        ConnectRow {
            integration: "slack"
            face: page.connectRow
            signingIn: page.isSigningIn
            onConnectClicked: page.connect()
            onCancelClicked: page.cancelConnect()
        }
    }

    DisclosureLink {
        objectName: "tokenLink"
        title: "Paste a user token instead"
        open: root.showTokenFallback
        onOpenChanged: root.showTokenFallback = open
        CalmArrival { target: parent; index: page.ids.length + 2 }
        Column {
            width: parent.width
            spacing: 8
            Text {
                width: parent.width
                text: "Install the app yourself and copy the User OAuth Token. It starts with xoxp- and does not "
                      + "refresh by itself: paste a new one when Slack stops taking it."
                textFormat: Text.PlainText
                font: Fonts.ui(12)
                color: V8.ink3
                wrapMode: Text.WordWrap
            }
            Row {
                width: parent.width
                spacing: 8
                SettingsField {
                    id: tokenField
                    objectName: "tokenField"
                    width: parent.width - connectToken.width - 8
                    prompt: "xoxp-…"
                    secure: true
                    onSubmitted: page.connectWithToken(text)
                }
                SettingsButtonStyle {
                    id: connectToken
                    objectName: "connectToken"
                    kind: "secondary"
                    text: "Connect"
                    enabled: page.tokenUsable(tokenField.text) && !page.isSigningIn
                    onClicked: page.connectWithToken(tokenField.text)
                }
            }
        }
    }

    TextEdit {
        objectName: "tokenStatus"
        visible: page.tokenStatus !== ""
        width: root.width
        text: page.tokenStatus
        textFormat: TextEdit.PlainText
        readOnly: true
        selectByMouse: true
        font: Fonts.ui(12)
        color: V8.ink2
    }

    ErrorLine {
        objectName: "pageError"
        message: page.lastError !== "" ? page.lastError : undefined
    }
}
