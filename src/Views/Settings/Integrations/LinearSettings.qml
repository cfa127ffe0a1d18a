import QtQuick
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// The Linear page: a card per workspace, the row that connects another through
// the browser, a personal API key behind a disclosure, and the error line.
Column {
    id: root

    readonly property ToolPageModel model: page
    property bool showLegacyKey: false

    spacing: 26

    ToolPageModel {
        id: page
        store: Store
        tool: "linear"
    }

    Repeater {
        model: page.ids
        delegate: LinearConnectionCard {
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
        label: page.isFirst ? undefined : "Another workspace"
        ConnectRow {
            integration: "linear"
            face: page.connectRow
            signingIn: page.isSigningIn
            onConnectClicked: page.connect()
            onCancelClicked: page.cancelConnect()
        }
    }

    DisclosureLink {
        objectName: "legacyKeyLink"
        title: "Use a personal API key instead"
        open: root.showLegacyKey
        onOpenChanged: root.showLegacyKey = open
        CalmArrival { target: parent; index: page.ids.length + 1 }
        Loader {
            width: parent.width
            active: root.showLegacyKey
            sourceComponent: LegacyLinearKey {}
        }
    }

    ErrorLine {
        objectName: "pageError"
        message: page.lastError !== "" ? page.lastError : undefined
    }
}
