import QtQuick
import QtQuick.Controls as QQC2
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// A card in the chat that connects one service (PlenwickConnectCardView):
// Google Calendar, Outlook, Slack, Linear or GitHub. It lists what is
// connected, follows the flow while the user signs in in the browser, shows a
// failure or a cancellation, and right after a calendar account or a Linear
// workspace lands opens its calendars or teams picker; confirming the picker
// posts a note into the conversation. Only the newest card of a service
// follows the connect state. Its rules are PlenwickConnectCardModel's.
Item {
    id: root
    objectName: "connectCard:" + model.service

    property var card: ({ service: "google" })
    property string messageID
    readonly property alias model: cardModel
    // How much of the check on the logo is drawn.
    property real drawn: 0

    implicitHeight: surface.implicitHeight

    PlenwickConnectCardModel {
        id: cardModel
        store: Store
        card: root.card
        messageID: root.messageID
        onChanged: root.followCheck()
    }

    // The check draws itself when a flow lands; a card shown already connected has it whole.
    property bool wasConnected: false
    Component.onCompleted: {
        wasConnected = cardModel.isConnected
        if (cardModel.isConnected) drawn = 1
    }
    function followCheck() {
        const now = cardModel.isConnected
        if (now === wasConnected) return
        wasConnected = now
        if (!now) return
        drawn = 0
        Haptics.perform("alignment")
        if (Motion.reduceMotion) drawn = 1
        else drawCheck.run(1, PK.easeOut(0.55), 100)
    }
    CurveAnimation { id: drawCheck; target: root; propertyName: "drawn" }

    component Divider: Item {
        width: parent ? parent.width : 0
        height: 1
        Rectangle { x: 14; width: parent.width - 14; height: 1; color: PK.divider }
    }

    PlenwickCardSurface {
        id: surface
        width: root.width
        radius: 12
        implicitHeight: stack.implicitHeight
        clip: true

        Column {
            id: stack
            width: surface.width

            // Header: the service's mark, title and subtitle, the trailing button.
            Item {
                width: stack.width
                implicitHeight: Math.max(34, texts.implicitHeight) + 22

                BrandMark {
                    id: mark
                    x: 12
                    anchors.verticalCenter: parent.verticalCenter
                    integration: Integrations.byId(cardModel.integrationId, Theme.dark)
                    size: 34

                    Rectangle {
                        objectName: "connectCheck"
                        readonly property bool shown: cardModel.isConnected
                        x: parent.width - width / 2 + 5 - 8
                        y: parent.height - height / 2 + 5 - 8
                        width: 19
                        height: 19
                        radius: 9.5
                        color: V8.raised
                        scale: shown ? 1 : 0.00001
                        opacity: shown ? 1 : 0
                        Behavior on scale { MotionSpring { curve: GK.spring; epsilon: Motion.epsilonScale } }
                        Behavior on opacity { MotionSpring { curve: GK.spring; epsilon: Motion.epsilonOpacity } }
                        CheckDrawOn {
                            anchors.centerIn: parent
                            progress: root.drawn
                            size: 16
                            color: V8.accent
                        }
                    }
                }
                Column {
                    id: texts
                    anchors.left: mark.right
                    anchors.leftMargin: 12
                    anchors.right: trailing.left
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 2
                    Text {
                        objectName: "connectTitle"
                        width: parent.width
                        text: cardModel.title
                        textFormat: Text.PlainText
                        font: Fonts.ui(12.5, Font.DemiBold)
                        color: Theme.ink
                        elide: Text.ElideRight
                    }
                    Text {
                        objectName: "connectSubtitle"
                        width: parent.width
                        text: cardModel.subtitle
                        textFormat: Text.PlainText
                        font: Fonts.ui(11)
                        color: Theme.ink3
                        wrapMode: Text.Wrap
                        maximumLineCount: 2
                        elide: Text.ElideRight
                    }
                }
                Item {
                    id: trailing
                    anchors.right: parent.right
                    anchors.rightMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    width: button.which !== ConnectHeader.NoButton ? button.implicitWidth : 0
                    height: button.implicitHeight
                    PlenwickPillStyle {
                        id: button
                        objectName: "connectHeaderButton"
                        readonly property int which: cardModel.headerButton
                        property int shownWhich: which
                        onWhichChanged: if (which !== ConnectHeader.NoButton) shownWhich = which
                        visible: opacity > 0
                        opacity: which !== ConnectHeader.NoButton ? 1 : 0
                        scale: which !== ConnectHeader.NoButton ? 1 : 0.9
                        Behavior on opacity { MotionSpring { curve: GK.spring; epsilon: Motion.epsilonOpacity } }
                        Behavior on scale { MotionSpring { curve: GK.spring; epsilon: Motion.epsilonScale } }
                        enabled: which !== ConnectHeader.NoButton
                        kind: shownWhich === ConnectHeader.Cancel ? "ghost" : "ink"
                        text: shownWhich === ConnectHeader.Cancel ? "Cancel" : shownWhich === ConnectHeader.TryAgain ? "Try again" : "Connect"
                        onClicked: {
                            if (which === ConnectHeader.Cancel) cardModel.cancel()
                            else cardModel.start()
                        }
                    }
                }
            }

            // While the flow waits for the browser; or what became of it.
            Divider { visible: cardModel.isWaiting || cardModel.phase === ConnectPhase.Note }
            Item {
                objectName: "connectWaiting"
                visible: cardModel.isWaiting
                width: stack.width
                implicitHeight: waitingText.implicitHeight + 18
                Row {
                    x: 58
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 8
                    PulseDots {
                        anchors.verticalCenter: parent.verticalCenter
                        active: cardModel.isWaiting
                        color: GK.gold
                        dot: 4
                        period: 1.05
                    }
                    Text {
                        id: waitingText
                        text: "Finish in your browser\u2026"
                        font: Fonts.ui(12)
                        color: Theme.ink2
                    }
                }
            }
            Item {
                objectName: "connectNote"
                visible: !cardModel.isWaiting && cardModel.phase === ConnectPhase.Note
                width: stack.width
                implicitHeight: Math.max(noteText.implicitHeight, cardModel.accountCount > 0 ? noteRetry.implicitHeight : 0) + 16
                readonly property color ink: cardModel.noteIsError ? Theme.danger : Theme.ink3
                LucideIcon {
                    id: noteIcon
                    x: 58
                    y: 8 + 1
                    name: cardModel.noteIsError ? "triangle-alert" : "info"
                    size: 12
                    color: parent.ink
                }
                Text {
                    id: noteText
                    objectName: "connectNoteText"
                    anchors.left: noteIcon.right
                    anchors.leftMargin: 6
                    anchors.right: cardModel.accountCount > 0 ? noteRetry.left : parent.right
                    anchors.rightMargin: 12
                    y: 8
                    text: cardModel.noteText
                    textFormat: Text.PlainText
                    font: Fonts.ui(11.5)
                    color: parent.ink
                    wrapMode: Text.Wrap
                    maximumLineCount: 3
                    elide: Text.ElideRight
                }
                PlenwickPillStyle {
                    id: noteRetry
                    objectName: "connectNoteRetry"
                    visible: cardModel.accountCount > 0
                    anchors.right: parent.right
                    anchors.rightMargin: 12
                    y: 6
                    kind: "ghost"
                    text: "Try again"
                    onClicked: cardModel.start()
                }
            }

            // The connected accounts, each with its picker when open.
            Divider { visible: cardModel.accountCount > 0 }
            Repeater {
                model: cardModel.accounts
                delegate: Column {
                    id: account
                    required property connectAccountRow item
                    readonly property connectAccountRow modelData: item
                    readonly property bool open: cardModel.openID === modelData.id
                    width: stack.width
                    objectName: "connectAccount:" + modelData.id

                    Item {
                        width: account.width
                        implicitHeight: 28 + 14
                        LucideIcon {
                            id: statusIcon
                            x: 14 + 2
                            anchors.verticalCenter: parent.verticalCenter
                            name: account.modelData.needsReconnect ? "triangle-alert" : "circle-check"
                            size: 12
                            color: account.modelData.needsReconnect ? V8.accent : GK.positive
                        }
                        Text {
                            id: connectedPrefix
                            anchors.left: statusIcon.right
                            anchors.leftMargin: 8 + 2
                            anchors.verticalCenter: parent.verticalCenter
                            visible: !account.modelData.needsReconnect
                            width: account.modelData.needsReconnect ? 0 : implicitWidth
                            text: "Connected \u00b7 "
                            font: Fonts.ui(12, Font.Medium)
                            color: Theme.ink3
                        }
                        Text {
                            id: accountName
                            objectName: "connectAccountName"
                            anchors.left: connectedPrefix.right
                            anchors.leftMargin: account.modelData.needsReconnect ? 8 + 2 : 0
                            anchors.right: accountTrailing.left
                            anchors.rightMargin: 6
                            anchors.verticalCenter: parent.verticalCenter
                            text: account.modelData.name
                            textFormat: Text.PlainText
                            font: Fonts.ui(12, Font.Medium)
                            color: Theme.ink
                            elide: Text.ElideMiddle
                            maximumLineCount: 1
                            HoverHandler { id: nameHover }
                            QQC2.ToolTip.text: account.modelData.help
                            QQC2.ToolTip.visible: nameHover.hovered
                            QQC2.ToolTip.delay: 600
                        }
                        Item {
                            id: accountTrailing
                            anchors.right: parent.right
                            anchors.rightMargin: 12
                            anchors.verticalCenter: parent.verticalCenter
                            width: account.modelData.needsReconnect ? reconnect.implicitWidth
                                   : cardModel.pickerLabel !== "" ? toggle.implicitWidth : 0
                            height: 26
                            PlenwickPillStyle {
                                id: reconnect
                                objectName: "connectReconnect"
                                visible: account.modelData.needsReconnect
                                kind: "ink"
                                text: "Reconnect"
                                enabled: !cardModel.isWaiting
                                onClicked: cardModel.reconnect(account.modelData.id)
                            }
                            PlenwickPillStyle {
                                id: toggle
                                objectName: "connectPickerToggle"
                                visible: !account.modelData.needsReconnect && cardModel.pickerLabel !== ""
                                kind: "ghost"
                                text: cardModel.pickerLabel
                                // Room after the label for the chevron, which turns over while the picker is open.
                                key: "\u2007"
                                onClicked: cardModel.togglePicker(account.modelData.id)
                                LucideIcon {
                                    anchors.right: parent.right
                                    anchors.rightMargin: 9
                                    anchors.verticalCenter: parent.verticalCenter
                                    name: "chevron-down"
                                    size: 10
                                    color: V8.ink
                                    rotation: account.open ? 180 : 0
                                    Behavior on rotation { MotionSpring { curve: GK.spring; epsilon: Motion.epsilonScale } }
                                }
                            }
                        }
                    }

                    // The picker, on a well under the row.
                    Item {
                        visible: account.open
                        width: account.width
                        implicitHeight: visible ? pickerWell.height + 10 : 0
                        Rectangle {
                            id: pickerWell
                            x: 10
                            width: parent.width - 20
                            height: pickerLoader.implicitHeight + 16
                            radius: 9
                            color: PK.well
                            antialiasing: true
                            Loader {
                                id: pickerLoader
                                x: 10
                                y: 8
                                width: pickerWell.width - 20
                                active: account.open
                                sourceComponent: cardModel.picksTeams ? teamsPicker : calendarsPicker
                            }
                        }
                        Component {
                            id: calendarsPicker
                            ConnectCalendars {
                                card: cardModel
                                email: account.modelData.id
                                appliesDefaults: cardModel.appliesDefaults(account.modelData.id)
                                onDone: (shown, hidden) => cardModel.calendarsConfirmed(account.modelData.id, shown, hidden)
                            }
                        }
                        Component {
                            id: teamsPicker
                            ConnectLinearTeams {
                                connectionId: account.modelData.id
                                onSaved: names => cardModel.teamsSaved(account.modelData.id, names)
                            }
                        }
                    }
                }
            }

            // Another account, once one is there and no flow waits.
            Divider { visible: cardModel.accountCount > 0 && !cardModel.isWaiting }
            Item {
                visible: cardModel.accountCount > 0 && !cardModel.isWaiting
                width: stack.width
                implicitHeight: addAnother.implicitHeight + 12
                PlenwickCapsuleStyle {
                    id: addAnother
                    objectName: "connectAddAnother"
                    x: 8
                    anchors.verticalCenter: parent.verticalCenter
                    kind: "text"
                    size: "sm"
                    tint: Theme.ink2
                    // Room before the label for the plus.
                    text: "\u2007\u2007 " + cardModel.addAnotherLabel
                    onClicked: cardModel.start()
                    LucideIcon {
                        x: 8
                        anchors.verticalCenter: parent.verticalCenter
                        name: "plus"
                        size: 12
                        color: Theme.ink2
                    }
                }
            }
        }

        // An account that needs a fresh sign-in draws the card's edge in the accent.
        Rectangle {
            anchors.fill: parent
            visible: cardModel.anyNeedsReconnect
            radius: 12
            color: "transparent"
            border.width: 1
            border.color: Theme.withOpacity(V8.accent, 0.45)
            antialiasing: true
        }
    }
}
