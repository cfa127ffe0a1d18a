import QtQuick
import QtQuick.Controls as QQC2
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// The assistant's column on the right of the main window (PlenwickInspector):
// a header with its mark, name, live pill, history menu and the two window
// buttons; the tabs Needs you, To schedule and Chat; the tab's content; and the
// composer. It follows the assistant: a chat turn or a focus request brings the
// chat forward, ⇧⌘J starts a new chat (asking first only from the menu), and
// each showing loads the day's handled items.
Rectangle {
    id: root

    // The shell's state; a column without one keeps its own.
    property ShellState shell: ShellLink.shell ?? fallbackShell
    // How many tasks the "To schedule" tab holds, still waiting for a time.
    property int inboxCount: InboxRows.waitingCount
    property bool confirmingClear: false
    property bool forward: true

    readonly property int tab: shell.panelTab
    readonly property int needsYouCount: Store.assistant.entries.needsYouCount
    readonly property string composerContext: SideColumn.composerContext(tab, needsYouCount === 0)

    objectName: "plenwickInspector"
    color: V8.canvas
    clip: true

    ShellState { id: fallbackShell }

    function startNewChat() {
        root.confirmingClear = false
        Store.assistant.chat.clearChat()
        if (root.shell.panelTab !== ShellState.Chat) root.shell.panelTab = ShellState.Chat
        if (!root.shell.panelOpen) root.shell.panelOpen = true
        Store.assistant.chat.focusRequest = Store.assistant.chat.focusRequest + 1
    }

    property int lastTab: -1
    onTabChanged: {
        if (lastTab >= 0) root.forward = SideColumn.forward(lastTab, tab)
        lastTab = tab
    }
    Component.onCompleted: {
        lastTab = tab
        Store.assistant.loadHandledNow()
    }

    Connections {
        target: Store.assistant.chat
        function onIsSendingChanged() {
            if (Store.assistant.chat.isSending && root.shell.panelTab !== ShellState.Chat)
                root.shell.panelTab = ShellState.Chat
        }
        function onFocusRequestChanged() {
            if (root.shell.panelTab !== ShellState.Chat) {
                root.shell.panelTab = ShellState.Chat
                root.shell.panelOpen = true
            }
        }
    }
    Connections {
        target: AppEvents
        function onPosted(name, object) {
            if (name !== AppEvents.plenwickNewChat || !root.visible) return
            if (Store.assistant.chat.canClearChat) {
                root.startNewChat()
                return
            }
            root.shell.panelTab = ShellState.Chat
            root.shell.panelOpen = true
            Store.assistant.chat.focusRequest = Store.assistant.chat.focusRequest + 1
        }
    }

    // ---- header ----
    Item {
        id: header
        width: parent.width
        height: 56
        Row {
            x: 20
            anchors.verticalCenter: parent.verticalCenter
            spacing: 10
            AssistantMark { anchors.verticalCenter: parent.verticalCenter; size: 24 }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: "Plenwick"
                textFormat: Text.PlainText
                font: { const f = Fonts.ui(15, Font.DemiBold); f.letterSpacing = -0.1; return f }
                color: V8.ink
            }
            PlenwickLivePill { anchors.verticalCenter: parent.verticalCenter }
        }
        Row {
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            spacing: 10
            PlenwickHeaderButton {
                id: historyButton
                objectName: "historyMenuButton"
                iconName: "history"
                help: "History and options"
                onClicked: {
                    historyMenuLoader.active = true
                    const menu = historyMenuLoader.item
                    menu.visible ? menu.close() : menu.popup(historyButton, 0, historyButton.height + 4)
                }
                // Made on its first opening: the column's first frame has no use for it.
                Loader {
                    id: historyMenuLoader
                    objectName: "historyMenuLoader"
                    active: false
                    sourceComponent: historyMenuComponent
                }
                Component {
                    id: historyMenuComponent
                    KitMenu {
                        parent: historyButton
                        KitMenuItem {
                            objectName: "handledQuietlyItem"
                            text: "Handled quietly"
                            onTriggered: root.shell.panelTab = ShellState.Done
                        }
                        KitMenuItem {
                            objectName: "newChatItem"
                            text: "New chat"
                            hint: KeyGlyphs.text("\u21E7\u2318J")
                            enabled: Store.assistant.chat.canClearChat
                            onTriggered: root.confirmingClear = true
                        }
                        KitMenuItem {
                            text: "Refresh"
                            onTriggered: Store.assistant.refreshNow()
                        }
                        KitMenuSeparator {}
                        KitMenuItem {
                            text: "Plenwick settings…"
                            onTriggered: SideColumn.showIntegrationSettings(Store)
                        }
                    }
                }
            }
            PlenwickHeaderButton {
                objectName: "expandButton"
                iconName: "maximize-2"
                help: "Open Plenwick out to the whole window"
                onClicked: root.shell.page = ShellState.Plenwick
            }
            PlenwickHeaderButton {
                objectName: "foldButton"
                iconName: "panel-right-close"
                help: KeyGlyphs.hint("Fold the Plenwick column away", "\u2303\u2318T")
                onClicked: root.shell.panelOpen = false
            }
        }
    }

    // ---- tabs ----
    Item {
        id: tabStrip
        y: header.height
        width: parent.width
        height: 40
        V8Tabs {
            objectName: "columnTabs"
            x: 20
            width: parent.width - 40
            height: parent.height
            spacing: 20
            tabs: [
                { value: ShellState.NeedsYou, title: "Needs you", count: root.needsYouCount, urgent: true },
                { value: ShellState.ToSchedule, title: "To schedule", count: root.inboxCount, urgent: false },
                { value: ShellState.Chat, title: "Chat", count: undefined, urgent: false }
            ]
            selection: root.tab
            onSelect: (value) => root.shell.panelTab = value
        }
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 1
            color: V8.lineSoft
        }
    }

    // ---- content ----
    Item {
        id: content
        y: tabStrip.y + tabStrip.height
        width: parent.width
        height: composerHolder.y - y
        clip: true
        TransitionLoader {
            objectName: "columnContent"
            anchors.fill: parent
            key: root.tab
            oneLeaving: true
            animation: V8.motion.glide
            transition: SideColumn.tabTransition(root.forward, Motion.reduceMotion)
            sourceComponent: root.tab === ShellState.ToSchedule ? inboxTab
                           : root.tab === ShellState.Chat ? chatTab
                           : root.tab === ShellState.Done ? doneTab : needsYouTab
        }
    }
    Component { id: needsYouTab; PlenwickNeedsYouList { shell: root.shell } }
    // The tabs other than the first are named by their files, so their types
    // compile when the tab first shows, not with the column.
    Component {
        id: inboxTab
        Loader { Component.onCompleted: setSource(Qt.resolvedUrl("../../Shell/InboxTray/InboxTray.qml")) }
    }
    Component {
        id: chatTab
        Loader { Component.onCompleted: setSource(Qt.resolvedUrl("../AssistantPanel/PlenwickChatView.qml"), { large: false }) }
    }
    Component {
        id: doneTab
        Loader {
            Component.onCompleted: setSource(Qt.resolvedUrl("PlenwickDoneList.qml"))
            onLoaded: item.back.connect(() => { root.shell.panelTab = ShellState.NeedsYou })
        }
    }

    // ---- composer ----
    Item {
        id: composerHolder
        y: root.height - height
        width: parent.width
        height: composer.implicitHeight
        PlenwickComposerArea {
            id: composer
            objectName: "columnComposer"
            width: parent.width
            context: root.composerContext
        }
    }

    // ---- the new-chat confirmation ----
    // Made when first asked for (named by its file, so it compiles then too),
    // and kept so that it closes with its motion.
    Loader {
        objectName: "newChatConfirmLoader"
        readonly property bool wanted: root.confirmingClear
        onWantedChanged: if (wanted && source == "") {
            setSource(Qt.resolvedUrl("PlenwickConfirm.qml"), {
                objectName: "columnNewChatConfirm",
                heading: "Start a new chat?",
                message: "Plenwick starts fresh. Anything it already did or proposed stays, with its Undo.",
                actionText: "New chat",
                actionName: "columnNewChatButton"
            })
        }
        onLoaded: {
            item.visible = Qt.binding(() => root.confirmingClear)
            item.closed.connect(() => { root.confirmingClear = false })
            item.confirmed.connect(() => root.startNewChat())
        }
    }
}
