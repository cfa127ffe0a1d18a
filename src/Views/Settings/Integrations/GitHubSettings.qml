import QtQuick
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// The GitHub page: a card per account and the row that connects another
// through the browser.
Column {
    id: root

    readonly property ToolPageModel model: page

    spacing: 26

    ToolPageModel {
        id: page
        store: Store
        tool: "github"
    }

    Repeater {
        model: page.ids
        delegate: GitHubConnectionCard {
            required property string modelData
            required property int index
            width: root.width
            connectionID: modelData
            numbered: page.ids.length > 1
            CalmArrival { target: parent; index: parent.index }
        }
    }

    SettingsGroup {
        objectName: "connectGroup"
        arrives: page.ids.length
        label: page.isFirst ? undefined : "Another account"
        footnote: "Connecting asks GitHub for your issues and pull requests, including private repositories, and for "
                  + "your name and email. Each account has its own switches for what becomes a task."
        ConnectRow {
            integration: "github"
            face: page.connectRow
            signingIn: page.isSigningIn
            onConnectClicked: page.connect()
            onCancelClicked: page.cancelConnect()
        }
    }
}
