import QtQuick
import QtQuick.Controls as QQC2
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// The first run's Linear setup panel (OnboardingLinearSetup) for one
// connection: the teams whose issues become tasks, the columns that count and
// what ticking off a task does to its issue, each saved the moment it is
// chosen. Teams and columns come through the store's fetch cache before the
// Linear client; the first choice that leaves a team and a column chosen ends
// the guided setup. The rules are OnboardingLinearSetupModel's.
Column {
    id: root

    property string connectionId
    readonly property alias model: setup

    spacing: 12

    OnboardingLinearSetupModel {
        id: setup
        store: Store
        connectionId: root.connectionId
    }

    Component.onCompleted: setup.load()

    Setting {
        title: qsTr("Teams")
        OBFlow {
            objectName: "linearTeams"
            width: parent.width
            Repeater {
                model: setup.teams
                OBChip {
                    required property setupTeamChip item
                    objectName: "teamChip:" + item.name
                    text: item.name
                    isOn: item.on
                    perform: () => setup.toggleTeam(item.id)
                    QQC2.ToolTip.text: item.key
                    QQC2.ToolTip.visible: hovering
                    QQC2.ToolTip.delay: 600
                }
            }
            Placeholder { visible: setup.teams.count === 0; text: setup.teamsPlaceholder }
        }
        Placeholder { objectName: "linearTeamsNote"; visible: text !== ""; text: setup.teamsNote; width: parent.width; wrapMode: Text.Wrap }
    }

    Setting {
        title: qsTr("Columns that count")
        OBFlow {
            objectName: "linearColumns"
            width: parent.width
            Repeater {
                model: setup.columns
                OBChip {
                    required property setupColumnChip item
                    objectName: "columnChip:" + item.name
                    text: item.name
                    isOn: item.on
                    perform: () => setup.toggleColumn(item.name)
                }
            }
            Placeholder { visible: setup.columns.count === 0; text: setup.columnsPlaceholder }
        }
        Placeholder { objectName: "linearColumnsNote"; visible: text !== ""; text: setup.columnsNote; width: parent.width; wrapMode: Text.Wrap }
    }

    Setting {
        title: qsTr("Completing a task")
        OBFlow {
            width: parent.width
            CompleteMenu {}
        }
    }

    // One row: its title in a 132-wide column, its content beside it.
    component Setting: Row {
        id: setting
        property string title
        default property alias content: holder.data
        width: root.width
        spacing: 12

        Text {
            width: 132
            anchors.verticalCenter: parent.verticalCenter
            text: setting.title
            font: Fonts.ui(12)
            color: OB.ink3
            textFormat: Text.PlainText
        }
        // The chips, and under them what an empty choice means.
        Column {
            id: holder
            width: setting.width - 132 - setting.spacing
            spacing: 6
            anchors.verticalCenter: parent.verticalCenter
        }
    }

    component Placeholder: Text {
        font: Fonts.ui(11.5)
        color: OB.ink3
        textFormat: Text.PlainText
        height: visible ? implicitHeight : 0
    }

    // What completing a task does: the current choice, opening the three.
    component CompleteMenu: KitButton {
        id: menuButton
        objectName: "completeMenu"
        text: setup.completeText
        implicitWidth: implicitContentWidth
        implicitHeight: implicitContentHeight
        Accessible.name: qsTr("Completing a task: ") + setup.completeText
        onClicked: menu.open()

        background: Rectangle {
            radius: 7
            color: OB.rowFocus
            border.width: 1
            border.color: OB.edge
            antialiasing: true
        }
        contentItem: Item {
            implicitWidth: label.implicitWidth + 18
            implicitHeight: label.implicitHeight + 8
            Row {
                id: label
                x: 10
                anchors.verticalCenter: parent.verticalCenter
                spacing: 6
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: setup.completeText
                    font: Fonts.ui(11.5, Font.Medium)
                    color: OB.ink
                    textFormat: Text.PlainText
                }
                LucideIcon { anchors.verticalCenter: parent.verticalCenter; name: "chevrons-up-down"; size: 12; color: OB.ink3 }
            }
        }

        KitMenu {
            id: menu
            objectName: "completeChoices"
            y: menuButton.height + 4
            Repeater {
                model: setup.completeChoices
                KitMenuItem {
                    required property setupCompleteChoice modelData
                    text: modelData.text
                    checkable: true
                    checked: modelData.current
                    // The choice rebuilds the list: the menu closes first.
                    onTriggered: {
                        const value = modelData.value
                        menu.close()
                        setup.choose(value)
                    }
                }
            }
        }
    }
}
