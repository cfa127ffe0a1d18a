import QtQuick
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// The first run's tools step (ToolsStep, "Where do asks come from?"): Slack,
// Linear and GitHub, each connected through the browser from its row (or S, L
// and H), a row turning "Connected" with a short pulse of its tile; the first
// Linear workspace opens its setup panel inside the Linear card. A failure of
// a connect started here shows under the rows. Skipping is the flow's Skip.
Item {
    id: root
    objectName: "toolsStep"

    property OnboardingNav nav: null
    property bool isReturning: false
    property var continueAction: null
    readonly property alias model: tools

    ToolsStepModel {
        id: tools
        store: Store
    }

    OBFooterLeft {
        id: backSlot
        kind: OBFooterLeft.Back
        action: () => { if (root.nav) root.nav.back() }
    }
    OBFooterPrimary {
        id: continueButton
        title: qsTr("Continue")
        enabled: tools.idle
        isDefault: true
        action: () => { if (root.continueAction) root.continueAction() }
    }
    OBHint { id: slackHint; keys: "S"; label: qsTr("Slack"); shortcut: "S"; enabled: tools.slack.hintEnabled; action: () => tools.slack.connect() }
    OBHint { id: linearHint; keys: "L"; label: qsTr("Linear"); shortcut: "L"; enabled: tools.linear.hintEnabled; action: () => tools.linear.connect() }
    OBHint { id: githubHint; keys: "H"; label: qsTr("GitHub"); shortcut: "H"; enabled: tools.github.hintEnabled; action: () => tools.github.connect() }

    OBScreen {
        anchors.fill: parent
        leftSlot: root.nav && root.nav.canGoBack ? backSlot : null
        primary: continueButton
        hints: [slackHint, linearHint, githubHint]

        Column {
            width: root.width
            spacing: 26

            Column {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 14

                OBEnter {
                    anchors.horizontalCenter: parent.horizontalCenter
                    visible: root.isReturning
                    order: 0
                    rise: 14
                    OBNewPill { objectName: "newPill"; text: qsTr("New in Plenwick") }
                }
                OBHeader {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 480
                    title: qsTr("Where do asks come from?")
                    subtitle: qsTr("Plenwick watches these for things that need a time or a reply.")
                    titleSize: 36
                    titleLineHeight: 36
                    order: root.isReturning ? 1 : 0
                }
            }

            Column {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 440
                spacing: 10

                OBEnter {
                    width: parent.width
                    order: 2
                    rise: 6
                    ToolRow { objectName: "toolRow:Slack"; width: parent.width; row: tools.slack; chrome: true }
                }
                OBEnter {
                    width: parent.width
                    order: 3
                    rise: 6
                    LinearCard { width: parent.width }
                }
                OBEnter {
                    width: parent.width
                    order: 4
                    rise: 6
                    ToolRow { objectName: "toolRow:GitHub"; width: parent.width; row: tools.github; chrome: true }
                }
                AuthErrorLine {
                    objectName: "toolsFailure"
                    width: parent.width
                    message: tools.failure
                }
                OBEnter {
                    width: parent.width
                    order: 5
                    rise: 14
                    OBNote {
                        width: parent.width
                        icon: "lock"
                        text: qsTr("Everything stays private to you. Disconnect any time in Settings.")
                    }
                }
            }
        }
    }

    // The Linear row and, once a workspace is connected, its setup panel, in one card.
    component LinearCard: OBCardChrome {
        id: card
        cornerRadius: 12

        Column {
            width: card.width

            ToolRow {
                objectName: "toolRow:Linear"
                width: parent.width
                row: tools.linear
                chrome: false
            }
            Item {
                id: panelFrame
                width: parent.width
                readonly property bool open: tools.linearConnectionId !== ""
                height: open && panel.item ? panel.item.implicitHeight + 2 + 14 : 0
                clip: true
                Behavior on height { MotionSpring { curve: V8.motion.glide; epsilon: Motion.epsilonPixels } }

                Loader {
                    id: panel
                    x: 58
                    y: 2
                    width: parent.width - 58 - 16
                    active: panelFrame.open
                    opacity: panelFrame.open ? 1 : 0
                    transform: Translate { y: panelFrame.open ? 0 : -6; Behavior on y { MotionSpring { curve: V8.motion.glide } } }
                    Behavior on opacity { MotionSpring { curve: V8.motion.glide; epsilon: Motion.epsilonOpacity } }
                    sourceComponent: OnboardingLinearSetup {
                        connectionId: tools.linearConnectionId
                    }
                }
            }
        }
    }

    // One tool: its brand tile (which pulses once when the tool connects), its
    // name and, connected, its workspace or account; then Connect, Cancel or "Connected".
    component ToolRow: OBConnectHead {
        id: toolRow
        property bool celebrate: false
        // A tool already connected when the row is shown does not celebrate.
        property bool wasConnected: false
        Component.onCompleted: wasConnected = row.connected

        detail: row.connected ? row.detail : ""

        OBBrandTile {
            icon: toolRow.row.icon
            fill: OB.hex(toolRow.row.tile)
            scale: toolRow.celebrate ? 1.08 : 1
            Behavior on scale { MotionSpring { curve: toolRow.celebrate ? V8.motion.land : V8.motion.glide; epsilon: Motion.epsilonScale } }
        }

        Timer {
            id: settle
            interval: 250
            onTriggered: toolRow.celebrate = false
        }
        Connections {
            target: toolRow.row
            function onChanged() {
                if (toolRow.row.connected && !toolRow.wasConnected) {
                    Haptics.perform("levelChange")
                    toolRow.celebrate = true
                    settle.restart()
                }
                toolRow.wasConnected = toolRow.row.connected
            }
        }
    }
}
