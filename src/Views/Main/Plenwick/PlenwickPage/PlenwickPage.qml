import QtQuick
import QtQuick.Controls as QQC2
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// The assistant's own page (PlenwickPage): under one toolbar of tabs the chat,
// the needs-you list, a watching view (the empty orbit and the quiet moves)
// and the done list, with the composer under all of them and a "New chat"
// behind a confirmation. The needs-you and done tabs show once their views are
// given (`needsYouView`, `doneView`, the latter with a `back` signal). The tab
// it opens on follows the side panel's tab, read once as the page comes; a
// message sent from any tab brings the chat forward.
Rectangle {
    id: root

    property Component needsYouView: null
    property Component doneView: null
    // Room kept free at the toolbar's right end (the main window's menu button).
    property real trailingClearance: 0
    // "chat", "needsYou", "watching" or "done".
    property string tab: "chat"
    property bool confirmingClear: false
    readonly property alias model: page
    readonly property var tabs: [
        { tab: "chat", title: "Chat", count: -1, urgent: false },
        { tab: "needsYou", title: "Needs you", count: page.needsYouCount, urgent: true },
        { tab: "watching", title: "Watching", count: -1, urgent: false },
        { tab: "done", title: "Done", count: page.doneCount, urgent: false }
    ].filter(t => (t.tab !== "needsYou" || root.needsYouView !== null) && (t.tab !== "done" || root.doneView !== null))

    color: V8.canvas

    PlenwickPageModel {
        id: page
        store: Store
        shell: ShellLink.shell
        onSendingChanged: if (page.sending && root.tab !== "chat") root.tab = "chat"
    }

    Component.onCompleted: {
        const opening = page.tabOnShow()
        root.tab = (opening === "needsYou" && root.needsYouView === null) || (opening === "done" && root.doneView === null)
                   ? "chat" : opening
    }

    function newChat() {
        root.confirmingClear = false
        page.newChat()
        root.tab = "chat"
    }

    // ---- the toolbar ----
    Item {
        id: toolbar
        objectName: "pageToolbar"
        width: parent.width
        height: 56

        Row {
            x: 24
            height: parent.height
            spacing: 28
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: "Plenwick"
                textFormat: Text.PlainText
                font: { const f = Fonts.serif(26); f.letterSpacing = -0.3; return f }
                color: V8.ink
            }
            Item {
                id: tabsHolder
                width: tabRow.width
                height: parent.height
                Row {
                    id: tabRow
                    height: parent.height
                    spacing: 20
                    Repeater {
                        model: root.tabs
                        delegate: KitButton {
                            id: tabButton
                            required property var modelData
                            readonly property bool selected: root.tab === modelData.tab
                            objectName: "pageTab:" + modelData.tab
                            text: modelData.title
                            height: tabRow.height
                            implicitWidth: label.implicitWidth
                            Accessible.role: Accessible.PageTab
                            Accessible.selected: selected
                            // A tab offers no press to screen readers of its own.
                            Accessible.onPressAction: root.tab = modelData.tab
                            onClicked: root.tab = modelData.tab
                            contentItem: Item {
                                Row {
                                    id: label
                                    anchors.verticalCenter: parent.verticalCenter
                                    spacing: 6
                                    Text {
                                        anchors.verticalCenter: parent.verticalCenter
                                        text: tabButton.modelData.title
                                        textFormat: Text.PlainText
                                        font: Fonts.ui(13, Font.Medium)
                                        color: tabButton.selected ? V8.ink : V8.ink3
                                        Behavior on color { ColorAnimation { duration: V8.motion.hover.duration } }
                                    }
                                    RollingNumber {
                                        objectName: "pageTabCount"
                                        anchors.verticalCenter: parent.verticalCenter
                                        visible: tabButton.modelData.count >= 1
                                        width: implicitWidth
                                        text: tabButton.modelData.count >= 1 ? String(tabButton.modelData.count) : ""
                                        font: Fonts.ui(12, Font.Normal, Fonts.Monospaced)
                                        color: tabButton.modelData.urgent ? V8.accent : V8.ink3
                                    }
                                }
                            }
                        }
                    }
                }
                // The underline slides from the old tab to the new.
                Rectangle {
                    id: underline
                    objectName: "pageTabUnderline"
                    readonly property Item target: {
                        for (let i = 0; i < tabRow.children.length; ++i) {
                            const c = tabRow.children[i]
                            if (c.modelData !== undefined && c.modelData.tab === root.tab) return c
                        }
                        return null
                    }
                    visible: target !== null
                    height: 2
                    y: parent.height - 2
                    x: target ? target.x : 0
                    width: target ? target.width : 0
                    z: 2
                    color: V8.ink
                    Behavior on x { MotionSpring { curve: V8.motion.snap; epsilon: Motion.epsilonPixels } }
                    Behavior on width { MotionSpring { curve: V8.motion.snap; epsilon: Motion.epsilonPixels } }
                }
            }
        }

        GKScaleStyle {
            id: newChatButton
            objectName: "newChatButton"
            anchors.right: parent.right
            anchors.rightMargin: 20 + root.trailingClearance
            anchors.verticalCenter: parent.verticalCenter
            pressScale: 0.97
            focusRadius: 8
            text: "New chat"
            enabled: page.canClearChat
            opacity: enabled ? 1 : 0.5
            QQC2.ToolTip.text: "Start a new chat (" + KeyGlyphs.text("\u21E7\u2318J") + ")"
            QQC2.ToolTip.visible: hovered
            QQC2.ToolTip.delay: 600
            contentItem: Rectangle {
                implicitWidth: newRow.implicitWidth + 22
                implicitHeight: 30
                radius: 8
                color: V8.raised
                border.width: 1
                border.color: V8.line
                antialiasing: true
                Row {
                    id: newRow
                    x: 10
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 6
                    LucideIcon { anchors.verticalCenter: parent.verticalCenter; name: "square-pen"; size: 14; color: V8.ink }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: "New chat"
                        textFormat: Text.PlainText
                        font: Fonts.ui(13, Font.Medium)
                        color: V8.ink
                    }
                }
            }
            onClicked: root.confirmingClear = true
        }

        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 1
            color: V8.lineSoft
            z: 1
        }
    }

    // ---- the content ----
    Item {
        id: content
        objectName: "pageContent"
        y: toolbar.height
        width: parent.width
        height: composerHolder.y - y - 8
        clip: true

        TransitionLoader {
            id: tabContent
            objectName: "pageTabContent"
            anchors.fill: parent
            key: root.tab
            oneLeaving: true
            animation: V8.motion.glide
            transition: AnyTransition.v8Swap(Motion.reduceMotion, AnyTransition.Bottom, 10)
            sourceComponent: root.tab === "needsYou" ? needsYouTab
                           : root.tab === "watching" ? watchingTab
                           : root.tab === "done" ? doneTab : chatTab
        }
    }

    Component {
        id: chatTab
        Item {
            PlenwickChatView {
                objectName: "pageChat"
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.min(680, parent.width)
                height: parent.height
                large: true
            }
        }
    }
    Component {
        id: needsYouTab
        Item {
            Loader {
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.min(680, parent.width)
                height: parent.height
                sourceComponent: root.needsYouView
            }
        }
    }
    Component {
        id: watchingTab
        Flickable {
            objectName: "pageWatching"
            contentHeight: watching.implicitHeight + 24
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            Column {
                id: watching
                y: 24
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.min(400, parent.width)
                spacing: 28
                PlenwickEmptyOrbit { anchors.horizontalCenter: parent.horizontalCenter }
                PlenwickQuietMoves { width: parent.width }
            }
        }
    }
    Component {
        id: doneTab
        Item {
            Loader {
                id: done
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.min(680, parent.width)
                height: parent.height
                sourceComponent: root.doneView
                Connections {
                    target: done.item
                    ignoreUnknownSignals: true
                    function onBack() { root.tab = "chat" }
                }
            }
        }
    }

    // ---- the composer, under every tab ----
    Item {
        id: composerHolder
        y: root.height - height
        width: parent.width
        height: composer.implicitHeight
        PlenwickComposerArea {
            id: composer
            objectName: "pageComposer"
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(680, parent.width - 48)
            context: "page"
        }
    }

    // ---- the new-chat confirmation ----
    QQC2.Dialog {
        id: confirm
        objectName: "newChatConfirm"
        parent: QQC2.Overlay.overlay
        anchors.centerIn: parent
        modal: true
        visible: root.confirmingClear
        title: "Start a new chat?"
        onClosed: root.confirmingClear = false
        contentItem: Column {
            spacing: 16
            width: 320
            Text {
                width: parent.width
                text: "Start a new chat?"
                textFormat: Text.PlainText
                font: Fonts.ui(14, Font.DemiBold)
                color: V8.ink
            }
            Text {
                width: parent.width
                text: "Plenwick starts fresh. Anything it already did or proposed stays, with its Undo."
                textFormat: Text.PlainText
                font: Fonts.ui(12.5)
                color: V8.ink2
                wrapMode: Text.Wrap
            }
            Row {
                anchors.right: parent.right
                spacing: 8
                PlenwickPillStyle {
                    objectName: "newChatCancel"
                    kind: "ghost"
                    text: "Cancel"
                    onClicked: root.confirmingClear = false
                }
                PlenwickPillStyle {
                    objectName: "newChatConfirmButton"
                    kind: "ink"
                    text: "New chat"
                    onClicked: root.newChat()
                }
            }
        }
        background: Rectangle {
            radius: 12
            color: V8.raised
            border.width: 1
            border.color: V8.line
        }
        header: null
        footer: null
        QQC2.Overlay.modal: Rectangle { color: Theme.withOpacity("black", 0.2) }
    }
}
