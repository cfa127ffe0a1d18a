import QtQuick
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// The first run's introduction of the assistant (MeetPlenwickStep, "Meet
// Plenwick"): on the left what it does, on the right a small live chat that
// plays a scripted conversation over the user's real day (MeetPlenwickScript).
// Nothing here holds, posts or sends anything: the cards change only their own
// state. Ctrl+J puts the caret in the composer; Return sends while it has the
// focus and continues otherwise.
Item {
    id: root
    objectName: "meetPlenwickStep"

    property OnboardingNav nav: null
    property bool isReturning: false
    property var continueAction: null
    readonly property alias script: demo
    readonly property bool inputFocused: field.activeFocus

    MeetPlenwickScript {
        id: demo
        store: Store
        onFocusRequested: field.forceActiveFocus()
    }

    Component.onCompleted: demo.appear()
    Component.onDestruction: demo.disappear()
    // A leaving step (the flow keeps it while it slides out) stops its script.
    onEnabledChanged: if (!enabled) demo.disappear()

    OBFooterLeft {
        id: backSlot
        kind: OBFooterLeft.Back
        action: () => { if (root.nav) root.nav.back() }
    }
    OBFooterPrimary {
        id: continueButton
        title: qsTr("Continue")
        isDefault: !root.inputFocused
        action: () => { if (root.continueAction) root.continueAction() }
    }
    OBHint {
        id: askHint
        keys: KeyGlyphs.text("\u2318J")
        label: qsTr("Ask Plenwick")
        shortcut: "Ctrl+J"
        action: () => field.forceActiveFocus()
    }

    OBScreen {
        anchors.fill: parent
        leftSlot: root.nav && root.nav.canGoBack ? backSlot : null
        primary: continueButton
        hints: [askHint]

        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 72
            leftPadding: 24
            rightPadding: 24

            Column {
                id: intro
                objectName: "meetIntro"
                anchors.verticalCenter: parent.verticalCenter
                width: Math.max(300, Math.min(400, root.width - 500 - 72 - 48))

                OBEnter {
                    visible: root.isReturning
                    order: 0
                    rise: 14
                    OBNewPill { objectName: "newPill"; text: qsTr("New in Plenwick") }
                }
                AuthGap { visible: root.isReturning; width: 1; height: 16 }
                OBHeader {
                    id: header
                    width: 400
                    title: qsTr("Meet Plenwick")
                    subtitle: qsTr("Your assistant reads your day, suggests what to do, and only acts when you say so.")
                    titleSize: 36
                    titleLineHeight: 36
                    alignment: Qt.AlignLeft
                    order: 1
                }
                AuthGap { width: 1; height: 28 }
                Column {
                    id: principles
                    width: intro.width
                    spacing: 20
                    MeetPlenwickPrinciple {
                        width: intro.width
                        order: 4
                        icon: "zap"
                        title: qsTr("Your calendar, instantly")
                        body: qsTr("Holds and task blocks only you see happen right away \u2014 with Undo.")
                    }
                    MeetPlenwickPrinciple {
                        width: intro.width
                        order: 5
                        icon: "hand"
                        title: qsTr("Anything others see waits for you")
                        body: qsTr("Replies, RSVPs and invites need your Accept.")
                    }
                    MeetPlenwickPrinciple {
                        width: intro.width
                        order: 6
                        icon: "sunrise"
                        title: qsTr("A fresh brief every morning")
                        body: qsTr("What\u2019s ahead, where your focus fits, and what needs you.")
                    }
                }
            }

            OBEnter {
                anchors.verticalCenter: parent.verticalCenter
                order: 3
                rise: 28
                Item {
                    objectName: "meetDemo"
                    width: 500
                    implicitWidth: 500
                    implicitHeight: panel.implicitHeight

                    KitShadow {
                        anchors.fill: panel
                        radius: 12
                        color: OB.cardShadow
                        blurRadius: 7
                        offsetY: 4
                    }
                    Rectangle {
                        id: panel
                        width: 500
                        implicitHeight: column.implicitHeight
                        height: implicitHeight
                        radius: 12
                        color: OB.card
                        antialiasing: true
                        clip: true

                        Column {
                            id: column
                            width: parent.width

                            // Header: the assistant's tile, its name and status, the DEMO tag.
                            Item {
                                width: parent.width
                                height: 26 + 28
                                Row {
                                    x: 16
                                    anchors.verticalCenter: parent.verticalCenter
                                    spacing: 10
                                    Rectangle {
                                        width: 26
                                        height: 26
                                        radius: 7
                                        color: OB.goldWash
                                        antialiasing: true
                                        LucideIcon { anchors.centerIn: parent; name: "plenwick"; size: 13; color: OB.gold }
                                    }
                                    Column {
                                        anchors.verticalCenter: parent.verticalCenter
                                        spacing: 1
                                        Text {
                                            text: "Plenwick"
                                            font: Fonts.ui(13, Font.DemiBold)
                                            color: OB.ink
                                        }
                                        Row {
                                            spacing: 5
                                            Rectangle {
                                                anchors.verticalCenter: parent.verticalCenter
                                                width: 6
                                                height: 6
                                                radius: 3
                                                color: OB.gold
                                            }
                                            Text {
                                                objectName: "meetStatus"
                                                text: qsTr("Looking at your day")
                                                font: Fonts.ui(11)
                                                color: OB.ink3
                                            }
                                        }
                                    }
                                }
                                Rectangle {
                                    anchors.right: parent.right
                                    anchors.rightMargin: 16
                                    anchors.verticalCenter: parent.verticalCenter
                                    width: demoTag.implicitWidth + 16
                                    height: demoTag.implicitHeight + 6
                                    radius: 6
                                    color: OB.well
                                    border.width: 1
                                    border.color: OB.wellEdge
                                    antialiasing: true
                                    Text {
                                        id: demoTag
                                        anchors.centerIn: parent
                                        text: "DEMO"
                                        font: {
                                            const f = Fonts.ui(10, Font.Normal, Fonts.Monospaced)
                                            f.letterSpacing = 0.6
                                            return f
                                        }
                                        color: OB.ink3
                                    }
                                }
                            }
                            Rectangle { width: parent.width; height: 1; color: OB.hairline }

                            ListView {
                                id: thread
                                width: parent.width
                                height: 330
                                objectName: "meetThread"
                                clip: true
                                boundsBehavior: Flickable.StopAtBounds
                                topMargin: 18
                                bottomMargin: 18
                                spacing: 14
                                model: demo.messages
                                delegate: Item {
                                    id: row
                                    width: thread.width - 32
                                    x: 16
                                    required property meetMessageRow item
                                    required property string key
                                    readonly property int role: item.role

                                    implicitHeight: content.item ? content.item.implicitHeight : 0
                                    height: implicitHeight

                                    // Entrance: up from 10 below, fading in, growing from 0.97 about the bottom corner.
                                    property real entered: 0
                                    opacity: entered
                                    transform: [
                                        Scale {
                                            origin.x: row.role === MeetMessage.User ? row.width : 0
                                            origin.y: row.height
                                            xScale: 0.97 + 0.03 * row.entered
                                            yScale: 0.97 + 0.03 * row.entered
                                        },
                                        Translate { y: 10 * (1 - row.entered) }
                                    ]
                                    Component.onCompleted: enter.start()
                                    SpringAnimation {
                                        id: enter
                                        target: row
                                        property: "entered"
                                        to: 1
                                        spring: GK.bouncy.spring
                                        damping: GK.bouncy.damping
                                        epsilon: Motion.epsilonScale
                                    }

                                    Loader {
                                        id: content
                                        width: row.width
                                        sourceComponent: {
                                            switch (row.role) {
                                            case MeetMessage.User: return userBubble
                                            case MeetMessage.Typing: return typingDots
                                            case MeetMessage.Applied: return appliedCard
                                            case MeetMessage.Proposal: return proposalCard
                                            }
                                            return reply
                                        }
                                    }
                                    Component {
                                        id: reply
                                        Text {
                                            objectName: "meetReply"
                                            width: row.width
                                            text: row.item.shownText
                                            textFormat: Text.PlainText
                                            font: Fonts.ui(12.5)
                                            color: OB.ink2
                                            wrapMode: Text.Wrap
                                            readonly property var lines: OB.lineHeight(15.25, 12.5)
                                            lineHeightMode: Text.FixedHeight
                                            lineHeight: lines.line
                                            topPadding: lines.padding
                                            bottomPadding: lines.padding
                                        }
                                    }
                                    Component {
                                        id: userBubble
                                        Item {
                                            width: row.width
                                            implicitHeight: words.implicitHeight + 16
                                            Rectangle {
                                                objectName: "meetUserBubble"
                                                anchors.right: parent.right
                                                width: words.width + 24
                                                height: words.implicitHeight + 16
                                                radius: 12
                                                color: V8.lineSoft
                                                antialiasing: true
                                            }
                                            Text {
                                                id: words
                                                anchors.right: parent.right
                                                anchors.rightMargin: 12
                                                y: 8
                                                width: Math.min(implicitWidth, row.width - 60 - 24)
                                                text: row.item.text
                                                textFormat: Text.PlainText
                                                font: Fonts.ui(12.5)
                                                color: OB.ink
                                                wrapMode: Text.Wrap
                                            }
                                        }
                                    }
                                    Component {
                                        id: typingDots
                                        Item {
                                            objectName: "meetTyping"
                                            implicitHeight: 19
                                            PulseDots {
                                                anchors.verticalCenter: parent.verticalCenter
                                                active: true
                                                color: OB.ink3
                                                dot: 5
                                                period: 1.05
                                            }
                                        }
                                    }
                                    Component {
                                        id: appliedCard
                                        MeetPlenwickAppliedCard {
                                            width: row.width
                                            title: row.item.text
                                            detail: row.item.detail
                                            undone: row.item.cardState === MeetMessage.Undone
                                            isLatest: row.item.isLatest
                                            toggle: () => demo.toggleApplied(row.key)
                                        }
                                    }
                                    Component {
                                        id: proposalCard
                                        MeetPlenwickProposalCard {
                                            width: row.width
                                            channel: row.item.detail
                                            draft: row.item.text
                                            cardState: row.item.cardState
                                            accept: () => demo.accept(row.key)
                                            edit: () => demo.edit(row.key)
                                            decline: () => demo.decline(row.key)
                                            undo: () => demo.undo(row.key)
                                        }
                                    }
                                }

                                remove: Transition { NumberAnimation { property: "opacity"; to: 0; duration: 160 } }

                                SpringAnimation {
                                    id: follow
                                    target: thread
                                    property: "contentY"
                                    spring: GK.spring.spring
                                    damping: GK.spring.damping
                                    epsilon: Motion.epsilonPixels
                                }
                                function toBottom() {
                                    if (count === 0) return
                                    const bottom = Math.max(originY - topMargin, originY + contentHeight + bottomMargin - height)
                                    if (Math.abs(bottom - contentY) < 0.5) return
                                    follow.to = bottom
                                    follow.restart()
                                }
                                NextTurn { id: bottomSoon; onTriggered: thread.toBottom() }
                                onContentHeightChanged: bottomSoon.restart()
                                onCountChanged: bottomSoon.restart()
                            }
                            Column {
                                id: composer
                                width: parent.width
                                spacing: 10
                                leftPadding: 16
                                rightPadding: 16
                                bottomPadding: 16

                                Row {
                                    id: chips
                                    objectName: "meetChips"
                                    visible: demo.prompts.length > 0
                                    spacing: 6
                                    // Every suggestion keeps its chip; a used one shrinks and fades out of the row.
                                    Repeater {
                                        model: demo.allPrompts
                                        delegate: MeetPlenwickPromptChip {
                                            id: promptChip
                                            required property string modelData
                                            readonly property bool offered: demo.prompts.indexOf(modelData) >= 0
                                            objectName: offered ? "promptChip:" + modelData : ""
                                            text: modelData
                                            enabled: offered
                                            perform: () => demo.ask(modelData, 0.3)
                                            opacity: offered ? 1 : 0
                                            scale: offered ? 1 : 0.8
                                            visible: offered || opacity > 0.02
                                            Behavior on opacity { MotionSpring { curve: GK.spring; epsilon: Motion.epsilonOpacity } }
                                            Behavior on scale { MotionSpring { curve: GK.spring; epsilon: Motion.epsilonScale } }
                                        }
                                    }
                                    move: Transition { NumberAnimation { property: "x"; duration: 220; easing.type: Easing.OutCubic } }
                                }

                                Rectangle {
                                    id: inputRow
                                    objectName: "meetInputRow"
                                    width: composer.width - 32
                                    height: 44
                                    radius: 12
                                    color: OB.ghost
                                    border.width: root.inputFocused ? 1.5 : 1
                                    border.color: root.inputFocused ? OB.ink : OB.controlEdge
                                    antialiasing: true
                                    Behavior on border.color { ColorAnimation { duration: 120; easing.type: Easing.OutCubic } }

                                    TextInput {
                                        id: field
                                        objectName: "meetField"
                                        x: 14
                                        anchors.verticalCenter: parent.verticalCenter
                                        width: inputRow.width - 14 - keycap.width - 10 - send.width - 10 - 6
                                        text: demo.draft
                                        onTextEdited: demo.draft = text
                                        font: Fonts.ui(13)
                                        color: OB.ink
                                        selectionColor: Theme.withOpacity(V8.accent, 0.3)
                                        selectedTextColor: OB.ink
                                        clip: true
                                        Accessible.role: Accessible.EditableText
                                        Accessible.name: qsTr("Ask Plenwick")
                                        onAccepted: demo.send()
                                        Connections {
                                            target: demo
                                            function onDraftChanged() { if (field.text !== demo.draft) field.text = demo.draft }
                                        }
                                        Text {
                                            anchors.verticalCenter: parent.verticalCenter
                                            visible: field.text === ""
                                            text: qsTr("Ask Plenwick anything\u2026")
                                            font: Fonts.ui(13)
                                            color: OB.ink3
                                        }
                                    }
                                    OBKeycap {
                                        id: keycap
                                        anchors.right: send.left
                                        anchors.rightMargin: 10
                                        anchors.verticalCenter: parent.verticalCenter
                                        text: KeyGlyphs.text("\u2318J")
                                    }
                                    GKScaleStyle {
                                        id: send
                                        objectName: "meetSend"
                                        anchors.right: parent.right
                                        anchors.rightMargin: 6
                                        anchors.verticalCenter: parent.verticalCenter
                                        pressScale: 0.94
                                        focusRadius: 9
                                        focusPolicy: Qt.NoFocus
                                        enabled: demo.canSend
                                        Accessible.name: qsTr("Send")
                                        onClicked: demo.send()
                                        contentItem: Rectangle {
                                            implicitWidth: 32
                                            implicitHeight: 32
                                            radius: 9
                                            color: V8.button
                                            antialiasing: true
                                            LucideIcon { anchors.centerIn: parent; name: "arrow-up"; size: 15; color: V8.onButton }
                                        }
                                    }
                                }
                            }
                        }
                    }
                    Rectangle {
                        anchors.fill: panel
                        radius: 12
                        color: "transparent"
                        border.width: 1
                        border.color: OB.edge
                        antialiasing: true
                    }
                }
            }
        }
    }
}
