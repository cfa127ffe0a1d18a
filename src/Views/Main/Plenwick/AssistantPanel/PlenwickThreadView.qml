import QtQuick
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// The chat with the assistant as one scrolling column (PlenwickThreadView):
// the day's caption, the user's bubbles, automatic notes and the assistant's
// replies, keyed by message id; a thinking line while a turn runs and its reply
// has shown nothing yet; an introduction while the thread is empty, by the
// assistant's availability. While the assistant streams the column keeps the
// newest content in view, unless the user scrolled back to read.
Item {
    id: root

    property bool large: false
    readonly property var assistant: Store.assistant
    readonly property var chat: Store.assistant.chat
    readonly property alias following: follow.following
    readonly property alias list: thread
    readonly property alias follow: follow
    readonly property bool thinking: chat.isSending
        && (chat.status !== "" || (thread.count > 0 && lastAwaiting))
    // The last message is the reply still waiting for its first words.
    property bool lastAwaiting: false
    // Messages whose row has arrived once: a row made again as the column
    // scrolls back to it shows at rest.
    property var arrived: ({})

    FollowScrollState {
        id: follow
        // The column's own scroll never counts as the user's.
        animating: toBottom.running
        view: thread
        onScrollToEnd: root.toEnd()
        onPlaceAtEndNow: thread.positionViewAtEnd()
        onUserWheel: toBottom.stop()
    }

    function toEnd() {
        const end = Math.max(thread.originY - thread.topMargin,
                             thread.originY + thread.contentHeight + thread.bottomMargin - thread.height)
        if (Math.abs(thread.contentY - end) < 0.5) return
        toBottom.stop()
        toBottom.from = thread.contentY
        toBottom.to = end
        toBottom.start()
    }
    NumberAnimation {
        id: toBottom
        target: thread
        property: "contentY"
        duration: 200
        easing.type: Easing.OutQuad
    }

    function noteGeometry() {
        follow.geometry(thread.contentY, thread.originY, thread.height, thread.contentHeight,
                        thread.dragging, thread.flicking || thread.moving)
    }

    Connections {
        target: root.chat
        function onStreamScrollTickChanged() { follow.streamTick() }
        function onStatusChanged() { follow.statusChanged() }
    }

    ListView {
        id: thread
        objectName: "threadList"
        anchors.fill: parent
        model: root.chat.messages
        clip: true
        spacing: root.large ? 22 : 20
        topMargin: root.large ? 24 : 14
        bottomMargin: 16
        boundsBehavior: Flickable.StopAtBounds
        // Rows are made within two screens of what is shown: a long day's
        // conversation would otherwise keep every laid-out reply alive.
        cacheBuffer: 2 * Math.max(1, Math.ceil(height))
        reuseItems: false

        onContentYChanged: root.noteGeometry()
        onOriginYChanged: root.noteGeometry()
        onContentHeightChanged: root.noteGeometry()
        onHeightChanged: root.noteGeometry()
        onDraggingChanged: root.noteGeometry()
        onFlickingChanged: root.noteGeometry()
        onMovingChanged: root.noteGeometry()
        // The user's own scroll (a drag, a flick, the wheel) wins over the column's.
        onMovementStarted: if (toBottom.running) toBottom.stop()
        onCountChanged: follow.countChanged(count, root.chat.isSending)
        Component.onCompleted: {
            root.noteGeometry()
            follow.countChanged(count, root.chat.isSending)
            follow.shown()
            Qt.callLater(() => follow.placeAtEnd())
        }

        header: Item {
            width: thread.width
            height: headerContent.implicitHeight + (thread.count > 0 ? (root.large ? 22 : 20) : 0)
            Item {
                id: headerContent
                x: root.large ? 0 : 20
                width: parent.width - 2 * x
                implicitHeight: thread.count > 0 ? caption.implicitHeight : intro.implicitHeight
                Text {
                    id: caption
                    objectName: "dayCaption"
                    visible: thread.count > 0
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: thread.count > 0 ? ChatText.dayCaption(root.chat.messages, thread.count) : ""
                    textFormat: Text.PlainText
                    font: { const f = Fonts.ui(11, Font.Medium); f.letterSpacing = 0.4; return f }
                    color: V8.ink3
                }
                V8Reveal {
                    id: intro
                    objectName: "chatIntro"
                    visible: thread.count === 0
                    width: parent.width
                    rise: 8
                    blur: 6
                    Column {
                        width: intro.width
                        topPadding: 10
                        spacing: 10
                        Item {
                            width: 32
                            height: 32 + 6
                            AssistantMark { size: 32 }
                        }
                        Text {
                            objectName: "introTitle"
                            width: parent.width
                            Accessible.role: Accessible.Heading
                            Accessible.name: text
                            text: root.assistant.availability === AssistantAvailability.Off ? "Plenwick is off"
                                : root.assistant.availability === AssistantAvailability.Unreachable ? "Can't reach Plenwick"
                                : "What should today look like?"
                            textFormat: Text.PlainText
                            font: { const f = Fonts.serif(26); f.letterSpacing = -0.3; return f }
                            color: V8.ink
                            wrapMode: Text.Wrap
                        }
                        Text {
                            id: introBody
                            objectName: "introText"
                            width: parent.width
                            Accessible.role: Accessible.StaticText
                            Accessible.name: text
                            text: root.assistant.availability === AssistantAvailability.Off
                                  ? "Plenwick is warming up. Your calendar works as usual in the meantime."
                                  : root.assistant.availability === AssistantAvailability.Unreachable ? root.assistant.unreachableText
                                  : "Ask me to find time, move things, prep a meeting or catch you up. I'll do what only touches your calendar and ask before anything that touches other people."
                            textFormat: Text.PlainText
                            font: root.assistant.availability === AssistantAvailability.Off ? Fonts.ui(12.5)
                                : root.assistant.availability === AssistantAvailability.Unreachable ? Fonts.ui(12) : Fonts.ui(13)
                            color: root.assistant.availability === AssistantAvailability.Off ? Theme.ink2
                                 : root.assistant.availability === AssistantAvailability.Unreachable ? Theme.ink3 : V8.ink2
                            lineHeightMode: Text.FixedHeight
                            lineHeight: introMetrics.height + (root.assistant.availability === AssistantAvailability.Off ? 3 : 4)
                            wrapMode: Text.Wrap
                            FontMetrics { id: introMetrics; font: introBody.font }
                        }
                        PlenwickPillStyle {
                            objectName: "introTryAgain"
                            visible: root.assistant.availability === AssistantAvailability.Unreachable
                            kind: "ghost"
                            text: "Try again"
                            onClicked: root.assistant.refreshNow()
                        }
                    }
                }
            }
        }

        delegate: Item {
            id: message
            required property int index
            required property string messageId
            required property int role
            required property string text
            required property bool isAuto
            required property var meta
            required property bool isStreaming
            required property bool isError
            required property bool isStopped
            required property var actionIDs
            required property var choices
            required property var connect
            // A reply that has started but shows nothing yet: the thinking line stands in for it.
            readonly property bool awaiting: isStreaming && text === "" && actionIDs.length === 0
                                             && choices.length === 0 && connect.length === 0
            objectName: "message:" + messageId
            x: root.large ? 0 : 20
            width: thread.width - 2 * x
            height: awaiting ? 0 : body.height
            visible: !awaiting
            onAwaitingChanged: if (index === thread.count - 1) root.lastAwaiting = awaiting
            Component.onCompleted: if (index === thread.count - 1) root.lastAwaiting = awaiting
            ListView.onRemove: if (index === thread.count - 1) root.lastAwaiting = false

            Loader {
                id: body
                width: message.width
                sourceComponent: message.role === ChatRole.User ? (message.isAuto ? autoRow : bubble) : reply
                // Each kind of row comes in its own way.
                opacity: 0
                transform: Translate { id: rise; y: message.role === ChatRole.Assistant ? 6 : message.isAuto ? 4 : 8 }
                Component.onCompleted: {
                    if (root.arrived[message.messageId]) {
                        opacity = 1
                        rise.y = 0
                        return
                    }
                    root.arrived[message.messageId] = true
                    arrive.run(1, Motion.reduceMotion ? Motion.fade : V8.motion.glide)
                    settle.run(0, V8.motion.glide)
                }
                CurveAnimation { id: arrive; target: body; propertyName: "opacity" }
                CurveAnimation { id: settle; target: rise; propertyName: "y"; epsilon: Motion.epsilonPixels }
            }
            Component {
                id: autoRow
                PlenwickAutoNoteRow { text: message.text }
            }
            Component {
                id: bubble
                UserBubble { text: message.text }
            }
            Component {
                id: reply
                AssistantMessageView {
                    messageId: message.messageId
                    text: message.text
                    actionIDs: message.actionIDs
                    choices: message.choices
                    connect: message.connect
                    meta: message.meta
                    isStreaming: message.isStreaming
                    isError: message.isError
                    isStopped: message.isStopped
                    large: root.large
                    viewport: thread
                }
            }
        }

        footer: Item {
            width: thread.width
            height: thinkingRow.visible ? thinkingRow.height + (root.large ? 22 : 20) + 1 : 1
            Row {
                id: thinkingRow
                objectName: "thinkingRow"
                x: root.large ? 0 : 20
                y: root.large ? 22 : 20
                visible: root.thinking
                spacing: 8
                AssistantMark { anchors.verticalCenter: parent.verticalCenter; size: 20 }
                ShimmerText {
                    objectName: "thinkingText"
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.chat.status !== "" ? root.chat.status : "Thinking\u2026"
                    size: 13
                    color: Theme.ink3
                    light: Theme.withOpacity(Theme.ink, 0.9)
                    period: 1.3
                    rest: 0
                }
            }
        }
    }
}
