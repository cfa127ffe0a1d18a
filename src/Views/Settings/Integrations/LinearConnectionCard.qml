import QtQuick
import QtQuick.Controls as QQC2
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// One Linear workspace: its head and hidden issues; then, until its setup is
// finished, the three setup steps (teams, the columns that count, what
// completing does), else the "Bring in" and completion groups; and its removal.
// The celebration plays over it when its setup has just been finished.
Item {
    id: root

    required property string connectionID
    property bool numbered: false
    property bool confirmingRemove: false
    readonly property LinearCardModel model: card

    objectName: "linearCard_" + connectionID
    width: parent ? parent.width : implicitWidth
    implicitHeight: body.implicitHeight

    LinearCardModel {
        id: card
        store: Store
        connectionID: root.connectionID
    }
    // Each time the card comes on screen: from the cache while it is fresh, else fetched.
    Component.onCompleted: card.load()
    readonly property int arrivals: SettingsArrival.count
    onArrivalsChanged: card.load()

    readonly property var completeOptions: [
        { value: "nothing", title: "Do nothing in Linear", shortTitle: "Leave it" },
        { value: "done", title: "Mark the issue Done", shortTitle: "Done" },
        { value: "canceled", title: "Mark the issue Canceled", shortTitle: "Canceled" }]

    component TeamSection: ScopeSection {
        objectName: "teamSection"
        title: card.nudged ? "" : "Teams"
        help: "Pick the teams whose issues you want as tasks."
        section: card.teams
        onSelectAll: card.selectAllTeams()
        onSelectNone: card.selectNoTeams()
        Repeater {
            model: card.teams.chips ?? []
            ScopeChip {
                required property var modelData
                objectName: "team_" + modelData.title
                title: modelData.title
                on: modelData.on
                QQC2.ToolTip.visible: hovered && modelData.tip !== ""
                QQC2.ToolTip.text: modelData.tip
                onPicked: card.toggleTeam(modelData.id)
            }
        }
    }
    component ColumnSection: ScopeSection {
        objectName: "columnSection"
        title: card.nudged ? "" : "Columns that count"
        help: "One chip covers that column in every selected team."
        section: card.columns
        onSelectAll: card.selectAllColumns()
        onSelectNone: card.selectNoColumns()
        Repeater {
            model: card.columns.chips ?? []
            ScopeChip {
                required property var modelData
                objectName: "column_" + modelData.title
                title: modelData.title
                on: modelData.on
                onPicked: card.toggleColumn(modelData.id)
            }
        }
    }

    Column {
        id: body
        width: root.width
        spacing: 26

        SettingsGroup {
            objectName: "workspaceGroup"
            label: root.numbered ? "Workspace · " + card.name : "Workspace"
            ConnectionHead {
                objectName: "head"
                integration: "linear"
                integrationName: "Linear"
                name: card.name
                detail: card.subtitle
                enabled: card.enabled
                head: card.head
                onSyncNow: card.syncNow()
                onReconnect: card.reconnect()
                onSetEnabled: on => card.setEnabled(on)
                onDisconnect: root.confirmingRemove = true
            }
            SettingsRow {
                objectName: "hiddenRow"
                visible: card.hiddenCount > 0
                title: card.hiddenTitle
                detail: "Issues you deleted here stay hidden"
                SettingsButtonStyle {
                    objectName: "restore"
                    kind: "secondary"
                    text: "Restore"
                    QQC2.ToolTip.visible: hovered
                QQC2.ToolTip.text: "Lets them sync back in."
                    onClicked: card.restore()
                }
            }
        }

        // The setup form or the settings form, one fading into the other in the
        // same place while the card glides to its new height.
        Item {
            id: forms
            objectName: "cardForms"
            readonly property bool nudged: card.nudged
            // 1 shows the setup form, 0 the settings form; between them while switching.
            // Set, not bound: a binding would jump before the switch could glide.
            property real setup: 0
            property bool ready: false
            Component.onCompleted: {
                setup = nudged ? 1 : 0
                ready = true
            }
            onNudgedChanged: {
                if (Motion.reduceMotion || !forms.ready) {
                    switcher.stop()
                    forms.setup = forms.nudged ? 1 : 0
                } else {
                    switcher.run(forms.nudged ? 1 : 0, V8.motion.panel)
                }
            }
            width: root.width
            height: Math.max(0, setupGroup.implicitHeight * Math.max(0, Math.min(1, setup))
                                + settingsGroups.implicitHeight * Math.max(0, Math.min(1, 1 - setup)))
            clip: setup > 0.001 && setup < 0.999
            CurveAnimation { id: switcher; target: forms; propertyName: "setup" }

            SettingsGroup {
                id: setupGroup
                objectName: "setupGroup"
                width: root.width
                visible: opacity > 0
                opacity: Math.max(0, Math.min(1, forms.setup))
                label: "Set up"
                Column {
                    objectName: "setupFlow"
                    width: parent.width
                    topPadding: 12
                    SetupStep {
                        objectName: "step1"
                        number: 1
                        title: "Choose your teams"
                        done: card.steps.teamsDone === true
                        unlocked: true
                        TeamSection {}
                    }
                    SetupStep {
                        objectName: "step2"
                        number: 2
                        title: "Pick the columns that count"
                        done: card.steps.columnsDone === true
                        unlocked: card.steps.columnsUnlocked === true
                        lockedHint: "Opens once you pick a team"
                        ColumnSection {}
                    }
                    SetupStep {
                        objectName: "step3"
                        number: 3
                        title: "When you complete a task"
                        done: false
                        unlocked: card.steps.completionUnlocked === true
                        lockedHint: "Opens once you pick a column"
                        isLast: true
                        Column {
                            width: parent.width
                            spacing: 10
                            Text {
                                width: parent.width
                                text: "What Plenwick does in Linear when you tick one of its tasks off."
                                textFormat: Text.PlainText
                                font: Fonts.ui(12)
                                color: V8.ink3
                                wrapMode: Text.WordWrap
                            }
                            Row {
                                spacing: 8
                                width: parent.width
                                Repeater {
                                    model: ["nothing", "done", "canceled"]
                                    CompleteChoice {
                                        required property string modelData
                                        objectName: "choice_" + modelData
                                        width: (parent.width - 16) / 3
                                        choice: modelData
                                        selected: card.onComplete === modelData
                                        onPick: card.setCompleteAction(modelData)
                                    }
                                }
                            }
                            SettingsButtonStyle {
                                objectName: "finishSetup"
                                kind: "primary"
                                text: "Finish setup"
                                implicitWidth: finishRow.implicitWidth + leftPadding + rightPadding
                                contentItem: Row {
                                    id: finishRow
                                    spacing: 6
                                    Text { text: "Finish setup"; font: Fonts.ui(13, Font.Medium); color: V8.onButton; anchors.verticalCenter: parent.verticalCenter }
                                    LucideIcon { name: "arrow-right"; size: 12; color: V8.onButton; anchors.verticalCenter: parent.verticalCenter }
                                }
                                onClicked: card.finishSetup()
                            }
                        }
                    }
                }
            }

            Column {
                id: settingsGroups
                objectName: "settingsGroups"
                width: root.width
                spacing: 26
                visible: opacity > 0
                opacity: Math.max(0, Math.min(1, 1 - forms.setup)) * (card.enabled ? 1 : 0.55)
                SettingsGroup {
                    label: "Bring in"
                    SettingsToggleRow {
                        objectName: "onlyMine"
                        title: "Only issues assigned to me"
                        isOn: card.onlyMine
                        onFlipped: on => card.setOnlyMine(on)
                    }
                    TeamSection {}
                    ColumnSection {}
                }
                SettingsGroup {
                    label: "When you complete a task"
                    SettingsRow {
                        title: "Move the issue to"
                        detail: "What Plenwick does in Linear when you tick one of its tasks off"
                        SettingsSelect {
                            objectName: "completeSelect"
                            options: root.completeOptions
                            value: card.onComplete
                            onPicked: value => card.setCompleteAction(value)
                        }
                    }
                }
            }
        }

        SettingsGroup {
            SettingsRow {
                objectName: "disconnectRow"
                title: "Disconnect " + card.name
                detail: "Plenwick forgets this workspace and stops syncing its issues"
                SettingsButtonStyle {
                    objectName: "disconnect"
                    kind: "secondary"
                    text: "Disconnect…"
                    onClicked: root.confirmingRemove = true
                }
            }
        }
    }

    // Shown in a window on screen: a card on a hidden page or in a hidden window
    // leaves a just-finished setup for the next time it comes on screen.
    readonly property bool onScreen: visible && Window.window !== null && Window.window.visible
                                     && Window.window.visibility !== Window.Minimized

    // The celebration over the card, taking no clicks.
    Loader {
        objectName: "celebration"
        anchors.fill: parent
        z: 10
        active: card.justFinished && root.onScreen
        sourceComponent: SetupCelebration {
            pieces: card.celebrationPieces()
            Component.onCompleted: card.celebrationShown()
            onDone: card.celebrationDone()
        }
    }

    Loader {
        active: root.confirmingRemove
        sourceComponent: ShellPrompt {
            objectName: "removePrompt"
            shown: true
            title: "Disconnect " + card.name + "?"
            message: "Issues you have already scheduled or completed stay. Everything else from this workspace is removed."
            answers: [{ text: "Disconnect", role: "destructive", action: () => { root.confirmingRemove = false; card.remove() } },
                      { text: "Cancel", role: "cancel", action: () => root.confirmingRemove = false }]
            onDismissed: root.confirmingRemove = false
        }
    }
}
