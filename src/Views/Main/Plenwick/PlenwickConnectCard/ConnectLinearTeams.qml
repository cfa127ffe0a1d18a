import QtQuick
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// Which teams of a Linear workspace to watch (ConnectLinearTeams), under its
// row on the connect card: the user's teams with a check each, "All"/"None",
// and "Save", which writes the team filter (and default columns for a
// workspace with none) and hands the chosen names to the card. The teams come
// through the store's fetch cache before Linear is asked; its rules are
// ConnectLinearTeamsModel's.
Column {
    id: root
    objectName: "connectLinearTeams"

    property alias connectionId: teams.connectionId
    readonly property alias model: teams
    signal saved(var names)

    spacing: 6

    ConnectLinearTeamsModel {
        id: teams
        store: Store
        onSaved: names => root.saved(names)
    }
    Component.onCompleted: teams.load()

    Item {
        width: root.width
        height: Math.max(title.implicitHeight, teams.teamCount > 1 ? allNone.implicitHeight : 0)
        Text {
            id: title
            anchors.verticalCenter: parent.verticalCenter
            text: "Which teams should I watch?"
            font: Fonts.ui(11.5, Font.DemiBold)
            color: Theme.ink2
        }
        PlenwickPillStyle {
            id: allNone
            objectName: "teamsAllNone"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            visible: teams.teamCount > 1
            kind: "ghost"
            text: teams.selectedCount === teams.teamCount ? "None" : "All"
            onClicked: teams.toggleAll()
        }
    }

    Row {
        objectName: "teamsLoading"
        visible: teams.loading
        height: 28
        spacing: 6
        PulseDots {
            anchors.verticalCenter: parent.verticalCenter
            active: teams.loading
            color: Theme.ink3
            dot: 4
            period: 1.05
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: "Loading teams\u2026"
            font: Fonts.ui(11.5)
            color: Theme.ink3
        }
    }

    Row {
        objectName: "teamsFailed"
        visible: !teams.loading && teams.failed
        spacing: 6
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: "Couldn't load the teams."
            font: Fonts.ui(11.5)
            color: Theme.danger
        }
        PlenwickPillStyle {
            objectName: "teamsTryAgain"
            kind: "ghost"
            text: "Try again"
            onClicked: teams.load()
        }
    }

    Column {
        visible: !teams.loading && !teams.failed
        width: root.width
        Repeater {
            model: teams.rows
            delegate: GKScaleStyle {
                id: row
                required property connectTeamRow item
                required property string key
                objectName: "teamRow:" + item.name
                width: root.width
                pressScale: 0.98
                focusPolicy: Qt.NoFocus
                Accessible.name: item.accessibleName
                Accessible.checkable: true
                Accessible.checked: item.on
                onClicked: teams.toggle(key)
                contentItem: Item {
                    implicitWidth: root.width
                    implicitHeight: 28
                    Row {
                        x: 6
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 9
                        GKColorCheck {
                            anchors.verticalCenter: parent.verticalCenter
                            isOn: row.item.on
                            color: PK.linear
                            size: 15
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: row.item.name
                            textFormat: Text.PlainText
                            font: Fonts.ui(12.5, Font.Medium)
                            color: row.item.on ? Theme.ink : Theme.ink2
                            maximumLineCount: 1
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: row.item.key
                            textFormat: Text.PlainText
                            font: Fonts.ui(10.5, Font.Normal, Fonts.Monospaced)
                            color: Theme.ink3
                        }
                    }
                }
            }
        }
    }

    Item {
        visible: !teams.loading && !teams.failed
        width: root.width
        height: save.implicitHeight + 2
        Text {
            objectName: "teamsStatus"
            anchors.verticalCenter: save.verticalCenter
            text: teams.statusText
            font: Fonts.ui(10.5, Font.Normal, Fonts.Monospaced)
            color: Theme.ink3
        }
        PlenwickPillStyle {
            id: save
            objectName: "teamsSave"
            anchors.right: parent.right
            y: 2
            kind: "ink"
            text: "Save"
            enabled: teams.canSave
            onClicked: teams.save()
        }
    }
}
