import QtQuick
import QtQuick.Controls as QQC2
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// Where the user talks to the assistant (PlenwickComposerArea): over the box,
// what was handled quietly today and quick-prompt chips; the box with its
// growing field (over a rotating placeholder while empty) and its tools
// (attach a text file, mention someone, on the page ask about the next
// meeting) and the round send button that becomes "Stop" while a reply
// streams; under it, near the limit, a character counter. `context` is the
// place it stands in: "cards", "quiet", "chat", "handled" or "page".
Column {
    id: root

    property string context: "chat"
    readonly property alias model: composer
    readonly property alias field: field
    readonly property composerLayout lay: composer.layout
    readonly property font fieldFont: Fonts.ui(lay.textSize)

    spacing: lay.spacing
    leftPadding: lay.sidePadding
    rightPadding: lay.sidePadding
    bottomPadding: lay.bottomPadding

    ComposerModel {
        id: composer
        store: Store
        // The column's: the model is no item, so its own link would find no shell.
        shell: root.ShellLink.shell
        context: root.context
        onFocusRequested: field.forceActiveFocus()
    }
    // A composer that comes on screen after the shell asked takes the focus.
    Component.onCompleted: if (composer.takePendingFocus()) pendingFocus.start()
    Timer {
        id: pendingFocus
        interval: 100
        onTriggered: field.forceActiveFocus()
    }

    readonly property real innerWidth: width - leftPadding - rightPadding

    // ---- handled quietly today ----
    Item {
        objectName: "handledRow"
        visible: composer.showsHandledRow
        width: root.innerWidth
        height: visible ? Math.max(handledText.implicitHeight, review.implicitHeight) : 0
        Row {
            x: 4
            anchors.verticalCenter: parent.verticalCenter
            spacing: 6
            LucideIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: "check-check"
                size: 13
                color: V8.ink3
            }
            RollingNumber {
                id: handledText
                objectName: "handledText"
                anchors.verticalCenter: parent.verticalCenter
                width: implicitWidth
                text: composer.handledText
                font: Fonts.ui(12)
                color: V8.ink3
                curve: V8.motion.glide
            }
        }
        KitButton {
            id: review
            objectName: "handledReview"
            anchors.right: parent.right
            anchors.rightMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            visible: composer.doneCount >= 1
            implicitWidth: implicitContentWidth
            implicitHeight: implicitContentHeight
            text: "Review"
            QQC2.ToolTip.text: "See what Plenwick handled today"
            QQC2.ToolTip.visible: hovering
            QQC2.ToolTip.delay: 600
            contentItem: Text {
                text: "Review"
                textFormat: Text.PlainText
                font: Fonts.ui(12, Font.Medium)
                color: V8.ink2
            }
            onClicked: composer.review()
        }
    }

    // ---- quick prompts ----
    Row {
        objectName: "quickPrompts"
        visible: composer.showsSuggestions
        spacing: root.lay.chipSpacing
        Repeater {
            model: composer.showsSuggestions ? composer.prompts : []
            delegate: V8Reveal {
                id: promptChip
                required property composerPrompt modelData
                required property int index
                delay: 0.035 * index
                rise: 8
                blur: 6
                implicitWidth: chip.implicitWidth
                implicitHeight: chip.implicitHeight
                PlenwickChipStyle {
                    id: chip
                    objectName: "quickPrompt"
                    text: promptChip.modelData.label
                    large: composer.page
                    QQC2.ToolTip.text: promptChip.modelData.prompt
                    QQC2.ToolTip.visible: hovering
                    onClicked: composer.sendPrompt(promptChip.modelData.prompt)
                }
            }
        }
    }

    // ---- the box ----
    Rectangle {
        id: box
        objectName: "composerBox"
        width: root.innerWidth
        implicitHeight: boxColumn.implicitHeight + root.lay.padTop + root.lay.padBottom
        height: implicitHeight
        radius: root.lay.radius
        color: V8.raised
        border.width: 1
        border.color: field.activeFocus ? Theme.withOpacity(V8.ink3, 0.55) : V8.line
        antialiasing: true
        Behavior on height { MotionSpring { curve: V8.motion.glide; epsilon: Motion.epsilonPixels } }
        Behavior on border.color { ColorAnimation { duration: V8.motion.hover.duration } }

        TapHandler { onTapped: field.forceActiveFocus() }

        Column {
            id: boxColumn
            x: root.lay.padLeading
            y: root.lay.padTop
            width: box.width - root.lay.padLeading - root.lay.padTrailing
            spacing: root.lay.boxSpacing

            Flickable {
                id: fieldArea
                width: boxColumn.width
                // One to six lines; longer text scrolls inside.
                height: Math.min(Math.max(field.implicitHeight, metrics.lineSpacing), metrics.lineSpacing * 6 + 2)
                contentHeight: field.implicitHeight
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                interactive: contentHeight > height
                FontMetrics { id: metrics; font: root.fieldFont }

                PlenwickPlaceholder {
                    objectName: "composerPlaceholder"
                    width: fieldArea.width
                    visible: composer.draft === ""
                    lines: composer.placeholders
                    font: root.fieldFont
                }

                TextEdit {
                    id: field
                    objectName: "composerField"
                    width: fieldArea.width
                    font: root.fieldFont
                    color: V8.ink
                    wrapMode: TextEdit.Wrap
                    selectByMouse: true
                    selectionColor: Theme.withOpacity(V8.accent, 0.3)
                    textFormat: TextEdit.PlainText
                    Accessible.role: Accessible.EditableText
                    Accessible.name: composer.leadLine
                    Component.onCompleted: text = composer.draft
                    onTextChanged: if (text !== composer.draft) composer.setDraft(text)
                    Connections {
                        target: composer
                        function onChanged() {
                            if (field.text === composer.draft) return
                            field.text = composer.draft
                            field.cursorPosition = field.length
                        }
                    }
                    onCursorRectangleChanged: {
                        if (cursorRectangle.y < fieldArea.contentY) fieldArea.contentY = cursorRectangle.y
                        else if (cursorRectangle.y + cursorRectangle.height > fieldArea.contentY + fieldArea.height)
                            fieldArea.contentY = cursorRectangle.y + cursorRectangle.height - fieldArea.height
                    }
                    Keys.onPressed: event => {
                        if (event.key !== Qt.Key_Return && event.key !== Qt.Key_Enter) return
                        // An input method's composition takes Return to commit itself.
                        if (field.preeditText !== "") return
                        if (event.modifiers & Qt.ControlModifier) {
                            if (!composer.sending) composer.send()
                            event.accepted = true
                            return
                        }
                        if (event.modifiers & (Qt.ShiftModifier | Qt.AltModifier)) {
                            field.insert(field.cursorPosition, "\n")
                            event.accepted = true
                            return
                        }
                        event.accepted = true
                        if (!composer.sending) composer.send()
                    }
                }
            }

            // ---- the tools ----
            Item {
                width: boxColumn.width
                height: root.lay.toolRowHeight
                Row {
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: root.lay.toolSpacing
                    ComposerTool {
                        objectName: "attachTool"
                        iconName: "paperclip"
                        size: root.lay.toolIcon
                        help: "Add a text file\u2019s contents"
                        onClicked: root.attachFile()
                    }
                    ComposerTool {
                        objectName: "mentionTool"
                        iconName: "at-sign"
                        size: root.lay.toolIcon
                        help: "Mention someone"
                        onClicked: {
                            composer.insert("@")
                            field.forceActiveFocus()
                        }
                    }
                    ComposerTool {
                        objectName: "calendarTool"
                        visible: composer.showsCalendarTool
                        iconName: "calendar"
                        size: 16
                        help: composer.calendarHelp
                        onClicked: {
                            composer.insertAbout()
                            field.forceActiveFocus()
                        }
                    }
                }
                GKScaleStyle {
                    id: sendButton
                    objectName: "sendButton"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    pressScale: 0.92
                    focusRadius: height / 2
                    enabled: composer.sending || composer.canSend
                    // Faded by its glyph instead, piece by piece: the arrow then draws
                    // unfaded with the fade in its colour, and the launch's first frame
                    // needs no renderer pipeline for pictures at part opacity.
                    opacity: 1
                    Accessible.name: composer.sending ? "Stop" : "Send"
                    QQC2.ToolTip.text: composer.sending ? KeyGlyphs.hint("Stop the reply", "\u2318.") : "Send (\u23CE)"
                    QQC2.ToolTip.visible: hovered
                    QQC2.ToolTip.delay: 600
                    contentItem: SendGlyph {
                        fade: sendButton.enabled ? 1 : sendButton.disabledOpacity
                        sending: composer.sending
                        size: root.lay.sendSize
                        lit: sendButton.hovering && sendButton.enabled
                    }
                    onClicked: composer.sending ? composer.stop() : composer.send()
                }
            }
        }
    }

    // ---- the counter ----
    Text {
        objectName: "composerCounter"
        visible: composer.showsCounter
        width: root.innerWidth
        rightPadding: 4
        horizontalAlignment: Text.AlignRight
        text: composer.counterText
        textFormat: Text.PlainText
        font: Fonts.ui(10.5, Font.Normal, Fonts.Monospaced)
        color: composer.counterTooLong ? V8.danger : V8.ink3
    }

    // Stop a streaming reply from anywhere in the window.
    Shortcut {
        sequence: KeyGlyphs.sequence("\u2318.")
        enabled: composer.sending && root.visible
        onActivated: composer.stop()
    }

    function attachFile() {
        if (FilePicker.replaced) {
            if (FilePicker.standIn.toString() !== "" && composer.attachFile(FilePicker.standIn))
                field.forceActiveFocus()
            return
        }
        if (!fileDialog) {
            fileDialog = Qt.createComponent(Qt.resolvedUrl("ComposerFileDialog.qml")).createObject(root)
            fileDialog.accepted.connect(() => {
                if (composer.attachFile(fileDialog.selectedFile))
                    field.forceActiveFocus()
            })
        }
        fileDialog.open()
    }
    property var fileDialog: null

    // A tool of the box: its icon, brighter under the pointer.
    component ComposerTool: KitButton {
        id: tool
        property string iconName
        property real size: 15
        property string help
        implicitWidth: size + 6
        implicitHeight: size + 6
        Accessible.name: help
        QQC2.ToolTip.text: help
        QQC2.ToolTip.visible: hovering
        QQC2.ToolTip.delay: 600
        contentItem: Item {
            LucideIcon {
                anchors.centerIn: parent
                name: tool.iconName
                size: tool.size
                color: tool.hovering ? V8.ink2 : V8.ink3
                Behavior on color { ColorAnimation { duration: V8.motion.hover.duration } }
            }
        }
    }

    // The send arrow, which widens into a "Stop" capsule while a reply streams.
    component SendGlyph: Item {
        id: glyph
        property bool sending: false
        property real size: 28
        property bool lit: false
        // The opacity each piece draws at, as the button's own opacity would give them.
        property real fade: 1
        implicitWidth: Math.max(size, sending ? stopRow.implicitWidth + 22 : size)
        implicitHeight: size
        Behavior on implicitWidth { MotionSpring { curve: V8.motion.snap; epsilon: Motion.epsilonPixels } }
        Rectangle {
            anchors.fill: parent
            radius: height / 2
            color: glyph.lit ? Theme.withOpacity(V8.button, 0.86) : V8.button
            opacity: glyph.fade
            antialiasing: true
            Behavior on color { ColorAnimation { duration: V8.motion.hover.duration } }
        }
        Row {
            id: stopRow
            anchors.centerIn: parent
            spacing: 4
            visible: glyph.sending
            opacity: glyph.fade
            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: 8
                height: 8
                radius: 2
                color: V8.onButton
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: "Stop"
                textFormat: Text.PlainText
                font: Fonts.ui(12, Font.Medium)
                color: V8.onButton
            }
        }
        LucideIcon {
            anchors.centerIn: parent
            anchors.verticalCenterOffset: glyph.lit && !Motion.reduceMotion ? -1.5 : 0
            visible: !glyph.sending
            name: "arrow-up"
            size: glyph.size / 2
            color: Theme.withOpacity(V8.onButton, glyph.fade)
        }
    }
}
