import QtQuick
import QtQuick.Controls as QQC2
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// The floating find-time card (FindTimeCard) over a scrim: the request in the
// user's words with the planner's reading of it under it, then, as the model
// goes, sample prompts, the planning skeleton, or the plan (everyone's busy
// time on an hour axis with the suggested slots, and the slots to choose
// from), and a footer with the invitation and the send button. Escape closes
// it, Return plans or sends, Ctrl+E opens the plan in the event composer and
// Tab hands it to the assistant; the shell's key routing brings them.
Item {
    id: card
    objectName: "findTimeCard"

    property ShellState shell: ShellLink.shell
    property PaletteMorph morph: null
    readonly property alias state: cardState
    readonly property alias model: cardState.model
    readonly property alias requestField: requestInput
    // The invitation's title field, while the footer shows one.
    property Item titleField: null
    readonly property bool still: Motion.reduceMotion
    property bool morphing: false
    // 0 → 1 as the card comes in (and back as it goes); 0 → 1 as its lower part unfolds.
    property real shownLevel: 0
    property real builtLevel: 0
    property bool built: false

    FindTimeCardState {
        id: cardState
        store: Store
        shell: card.shell
        titleFocused: card.titleField !== null && card.titleField.activeFocus
        onLeaving: shownMotion.run(0, GK.spring)
        onReleaseTitle: requestInput.forceActiveFocus()
    }

    CurveAnimation { id: shownMotion; target: card; propertyName: "shownLevel"; epsilon: Motion.epsilonOpacity }
    CurveAnimation { id: builtMotion; target: card; propertyName: "builtLevel"; epsilon: Motion.epsilonOpacity }

    Component.onCompleted: {
        morphing = cardState.appear()
        if (morphing) shownLevel = 1
        else shownMotion.run(1, GK.bouncy)
        if (still) {
            built = true
            builtLevel = 1
        } else {
            unfold.interval = morphing ? 300 : 100
            unfold.start()
        }
        caret.start()
    }
    Component.onDestruction: cardState.disappear()

    Timer {
        id: unfold
        onTriggered: {
            card.built = true
            builtMotion.run(1, FindTimeText.unfold)
        }
    }
    // The request field takes the keyboard with the caret after the text, nothing selected.
    Timer {
        id: caret
        interval: 80
        property int passes: 0
        onTriggered: {
            if (passes === 0) {
                requestInput.forceActiveFocus()
                requestInput.cursorPosition = requestInput.text.length
            }
            if (requestInput.selectedText.length > 0) requestInput.cursorPosition = requestInput.text.length
            if (++passes <= 6) {
                interval = 50
                start()
            }
        }
    }

    PaletteScrim {
        objectName: "findTimeScrim"
        anchors.fill: parent
        shown: true
        opacity: card.shownLevel
        TapHandler { onTapped: cardState.close() }
    }

    MorphFrame {
        id: frame
        morphId: "card"
        space: card.morph
        grow: card.morphing
        x: Math.max(24, (card.width - width) / 2)
        y: 120
        width: 660
        height: body.height
        transformOrigin: Item.Top
        scale: card.still ? 1 : 0.94 + 0.06 * card.shownLevel
        opacity: Math.min(1, card.shownLevel)
        transform: Translate { y: card.still ? 0 : 14 * (1 - card.shownLevel) }

        KitCardFrame {
            id: body
            width: 660
            height: column.height
            wide: true

            // A click on the card stays on it.
            MouseArea { anchors.fill: parent }

            Column {
                id: column
                width: parent.width
                Item {
                id: headerItem
                objectName: "findTimeHeader"
                    width: 660
                    height: Math.max(59.5, headerRow.implicitHeight + 22)
                    Row {
                        id: headerRow
                        x: 18
                        width: parent.width - 18 - 16
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 12
                        Rectangle {
                            id: glyph
                            anchors.verticalCenter: parent.verticalCenter
                            width: 30
                            height: 30
                            radius: 9
                            color: GK.goldWash
                            antialiasing: true
                            scale: card.still ? 1 : 0.5 + 0.5 * glyphLevel
                            rotation: card.still ? 0 : -14 * (1 - glyphLevel)
                            property real glyphLevel: card.still ? 1 : 0
                            CurveAnimation { id: glyphMotion; target: glyph; propertyName: "glyphLevel"; epsilon: Motion.epsilonScale }
                            Component.onCompleted: if (!card.still) glyphMotion.run(1, FindTimeText.glyphSpring, 50)
                            Breathing {
                                anchors.centerIn: parent
                                active: cardState.body === FindTimeBody.Loading
                                minScale: 0.86
                                minOpacity: 0.6
                                period: 1.6
                                LucideIcon { name: "calendar-search"; size: 15; color: GK.goldText }
                            }
                        }
                        Column {
                            id: textColumn
                            anchors.verticalCenter: parent.verticalCenter
                            width: headerRow.width - glyph.width - 12 - (accessory.width > 0 ? accessory.width + 12 : 0)
                            spacing: 1
                            Item {
                                width: parent.width
                                height: Math.min(requestInput.contentHeight, requestInput.lineHeight * 3)
                                clip: true
                                MorphFrame {
                                    morphId: "field"
                                    space: card.morph
                                    grow: card.morphing
                                    width: parent.width
                                    height: requestInput.contentHeight
                                    TextEdit {
                                        id: requestInput
                                        objectName: "findTimeField"
                                        Accessible.role: Accessible.EditableText
                                        Accessible.name: "Find a time"
                                        Accessible.description: text
                                        readonly property real lineHeight: Math.max(1, contentHeight / Math.max(1, lineCount))
                                        width: textColumn.width
                                        text: cardState.model.text
                                        textFormat: TextEdit.PlainText
                                        wrapMode: TextEdit.Wrap
                                        font: card.requestFont
                                        color: Theme.ink
                                        selectionColor: Theme.withOpacity(GK.goldText, 0.25)
                                        selectedTextColor: Theme.ink
                                        selectByMouse: true
                                        cursorDelegate: Rectangle { width: 1.5; color: GK.goldText; visible: requestInput.cursorVisible }
                                        onTextChanged: if (text !== cardState.model.text) cardState.model.text = text
                                        Text {
                                            visible: requestInput.text === "" && !requestInput.preeditText
                                            text: "Find 30 min with someone this week\u2026"
                                            textFormat: Text.PlainText
                                            font: requestInput.font
                                            color: Theme.ink3
                                        }
                                    }
                                }
                            }
                            Loader {
                                width: parent.width
                                sourceComponent: cardState.scopeKind === FindTimeScope.Message ? messageLine : scopeText
                            }
                        }
                        Item {
                            id: accessory
                            anchors.verticalCenter: parent.verticalCenter
                            width: accessoryLoader.item ? accessoryLoader.item.implicitWidth : 0
                            height: 24
                            Loader {
                                id: accessoryLoader
                                anchors.right: parent.right
                                anchors.verticalCenter: parent.verticalCenter
                                sourceComponent: cardState.accessory === FindTimeAccessory.PlanAgain ? planAgain
                                               : cardState.accessory === FindTimeAccessory.Edit ? editButton : null
                            }
                        }
                    }
                    Rectangle {
                        anchors.bottom: parent.bottom
                        width: parent.width
                        height: 1
                        color: PaletteTokens.rule
                    }
                }
                Item {
                    id: lower
                    width: parent.width
                    height: lowerColumn.implicitHeight * card.builtLevel
                    clip: true
                    Column {
                        id: lowerColumn
                        width: parent.width
                        Loader {
                            id: phaseBody
                            objectName: "findTimeBody"
                            width: parent.width
                            sourceComponent: cardState.body === FindTimeBody.Loading ? skeletonBody
                                           : cardState.body === FindTimeBody.Plan ? planBody
                                           : cardState.body === FindTimeBody.Suggestions ? suggestionsBody : null
                        }
                        BuildIn {
                            width: parent.width
                            on: card.built
                            delay: 0.26
                            still: card.still
                            Loader { width: parent.width; sourceComponent: footer }
                        }
                    }
                }
            }
        }
    }

    // ---- header -------------------------------------------------------------------------------

    readonly property font requestFont: {
        const f = Fonts.ui(16, Font.DemiBold)
        f.letterSpacing = -0.3
        return f
    }

    Component {
        id: messageLine
        Row {
            spacing: 5
            LucideIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: cardState.scopeFailed ? "triangle-exclamation-point" : "message-circle-question-mark"
                size: 11
                color: cardState.scopeFailed ? GK.negative : GK.goldText
            }
            Text {
                objectName: "findTimeMessage"
                width: parent.parent ? parent.parent.width - 16 : implicitWidth
                text: cardState.scopeText
                textFormat: Text.PlainText
                font: Fonts.ui(11.5, Font.Medium)
                color: Theme.ink2
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
        }
    }
    Component {
        id: scopeText
        Text {
            objectName: "findTimeScope"
            text: cardState.scopeText
            textFormat: Text.PlainText
            font: Fonts.ui(11.5)
            color: Theme.ink3
            elide: Text.ElideRight
            maximumLineCount: 1
            HoverHandler { id: scopeHover }
            QQC2.ToolTip.visible: scopeHover.hovered && cardState.scopeHelp !== ""
            QQC2.ToolTip.delay: 600
            QQC2.ToolTip.text: cardState.scopeHelp
        }
    }
    Component {
        id: planAgain
        Row {
            spacing: 6
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: "Plan again"
                textFormat: Text.PlainText
                font: Fonts.ui(12, Font.Medium)
                color: Theme.ink2
            }
            PaletteKeyCap {
                anchors.verticalCenter: parent.verticalCenter
                text: KeyGlyphs.text("\u23CE")
                fill: "transparent"
                edge: V8.line
                ink: V8.ink3
            }
        }
    }
    Component {
        id: editButton
        GKScaleStyle {
            objectName: "findTimeEdit"
            Accessible.name: "Edit"
            pressScale: 0.94
            QQC2.ToolTip.visible: hovering
            QQC2.ToolTip.delay: 600
            QQC2.ToolTip.text: KeyGlyphs.hint("Open in the event editor", "\u2318E")
            onClicked: cardState.edit()
            contentItem: Row {
                spacing: 6
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Edit"
                    textFormat: Text.PlainText
                    font: Fonts.ui(12, Font.Medium)
                    color: Theme.ink2
                }
                PaletteKeys { anchors.verticalCenter: parent.verticalCenter; shortcut: "\u2318E" }
            }
        }
    }

    // ---- bodies -------------------------------------------------------------------------------

    Component {
        id: skeletonBody
        Item {
            width: 660
            height: skeleton.implicitHeight + 30
            FindTimeSkeleton {
                id: skeleton
                x: 18
                y: 16
                width: parent.width - 36
                step: cardState.model.loadingStep
                text: cardState.skeletonText
            }
        }
    }

    Component {
        id: suggestionsBody
        Column {
            width: 660
            topPadding: 4
            bottomPadding: 10
            leftPadding: 8
            rightPadding: 8
            spacing: 2
            BuildIn {
                width: parent.width - 16
                on: card.built
                delay: 0.06
                still: card.still
                PaletteSectionLabel { width: 644; text: "Try" }
            }
            Repeater {
                model: cardState.samplePrompts
                delegate: BuildIn {
                    id: promptRow
                    required property string modelData
                    required property int index
                    width: 644
                    on: card.built
                    delay: 0.1 + 0.055 * index
                    still: card.still
                    FindTimeRowStyle {
                        objectName: "samplePrompt" + promptRow.index
                        width: 644
                        onClicked: cardState.choosePrompt(promptRow.modelData)
                        contentItem: Item {
                            implicitWidth: 644
                            implicitHeight: 42
                            Row {
                                x: 12
                                anchors.verticalCenter: parent.verticalCenter
                                spacing: 12
                                Rectangle {
                                    width: 26
                                    height: 26
                                    radius: 7
                                    color: PaletteTokens.tile
                                    LucideIcon { anchors.centerIn: parent; name: "calendar-search"; size: 14; color: Theme.ink2 }
                                }
                                Text {
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: promptRow.modelData
                                    textFormat: Text.PlainText
                                    font: Fonts.ui(13)
                                    color: Theme.ink
                                }
                            }
                        }
                    }
                }
            }
        }
    }

    Component {
        id: planBody
        FindTimePlanBody { card: cardState }
    }

    // ---- footer -------------------------------------------------------------------------------

    Component {
        id: footer
        Item {
            width: 660
            height: Math.max(59.5, footerRow.implicitHeight + 24)
            Rectangle {
                anchors.fill: parent
                color: PaletteTokens.footerFill
            }
            Rectangle {
                width: parent.width
                height: 1
                color: PaletteTokens.rule
            }
            Row {
                id: footerRow
                x: 18
                width: parent.width - 18 - 12
                anchors.verticalCenter: parent.verticalCenter
                spacing: 12
                Loader {
                    id: footerLead
                    anchors.verticalCenter: parent.verticalCenter
                    width: footerRow.width - primary.width - 12
                    sourceComponent: cardState.showsInvite ? invite : closeHint
                }
                Loader {
                    id: primary
                    anchors.verticalCenter: parent.verticalCenter
                    sourceComponent: cardState.showsSend ? sendButton : findButton
                }
            }
        }
    }
    Component {
        id: closeHint
        Row {
            spacing: 6
            PaletteKeyCap { anchors.verticalCenter: parent.verticalCenter; text: "esc"; fill: "transparent"; edge: V8.line; ink: V8.ink3 }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: "Close"
                textFormat: Text.PlainText
                font: Fonts.ui(12)
                color: Theme.ink2
            }
        }
    }
    Component {
        id: invite
        Column {
            id: inviteColumn
            spacing: 2
            // The title, editable in place, with a pencil while the pointer is over it.
            Item {
                id: titleRow
                implicitWidth: titleLine.implicitWidth
                implicitHeight: titleLine.implicitHeight
                width: Math.min(implicitWidth, inviteColumn.width)
                height: implicitHeight
                HoverHandler { id: titleHover }
                QQC2.ToolTip.visible: titleHover.hovered && !field.activeFocus
                QQC2.ToolTip.delay: 600
                QQC2.ToolTip.text: "Click to change the title"
                Rectangle {
                    x: -6
                    y: -2
                    width: parent.width + 12
                    height: parent.height + 4
                    radius: 6
                    color: field.activeFocus ? Theme.withOpacity(GK.content, 0.7) : titleHover.hovered ? GK.hoverFill : "transparent"
                    border.width: field.activeFocus ? 1.5 : 0
                    border.color: Theme.withOpacity(GK.gold, 0.55)
                    antialiasing: true
                }
                Row {
                    id: titleLine
                    spacing: 6
                    TextInput {
                        id: field
                        objectName: "findTimeTitle"
                        width: Math.min(Math.max(contentWidth, placeholderText.implicitWidth) + 2, inviteColumn.width - 20)
                        text: cardState.inviteTitle
                        font: Fonts.ui(13, Font.DemiBold)
                        color: Theme.ink
                        selectByMouse: true
                        clip: true
                        onTextEdited: cardState.setInviteTitle(text)
                        Component.onCompleted: card.titleField = field
                        Text {
                            id: placeholderText
                            visible: field.text === ""
                            text: "Add a title"
                            textFormat: Text.PlainText
                            font: field.font
                            color: Theme.ink3
                        }
                    }
                    LucideIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "pencil"
                        size: 10
                        color: Theme.ink3
                        opacity: titleHover.hovered && !field.activeFocus ? 1 : 0
                    }
                }
            }
            Loader {
                sourceComponent: cardState.model.sendError !== undefined ? sendError : calendarLine
            }
        }
    }
    Component {
        id: sendError
        Text {
            objectName: "findTimeSendError"
            text: cardState.model.sendError ?? ""
            textFormat: Text.PlainText
            font: Fonts.ui(11.5, Font.Medium)
            color: GK.negative
            elide: Text.ElideRight
            maximumLineCount: 1
            HoverHandler { id: errorHover }
            QQC2.ToolTip.visible: errorHover.hovered
            QQC2.ToolTip.text: text
        }
    }
    Component {
        id: calendarLine
        Row {
            spacing: 6
            LucideIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: cardState.meets ? "video" : "calendar"
                size: 12
                color: Theme.ink3
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: cardState.meets ? "Google Meet \u00B7 from" : "On"
                textFormat: Text.PlainText
                font: Fonts.ui(11.5)
                color: Theme.ink3
            }
            QQC2.AbstractButton {
                id: calendarButton
                objectName: "findTimeCalendar"
                Accessible.name: "Calendar: " + cardState.calendarLabel
                anchors.verticalCenter: parent.verticalCenter
                leftPadding: -2
                QQC2.ToolTip.visible: hovered
                QQC2.ToolTip.delay: 600
                QQC2.ToolTip.text: "Which calendar it goes on"
                hoverEnabled: true
                onClicked: {
                    const menu = calendarMenu.createObject(calendarButton)
                    menu.closed.connect(() => menu.destroy())
                    menu.popup(calendarButton, 0, calendarButton.height + 4)
                }
                contentItem: Row {
                    spacing: 4
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: cardState.calendarLabel
                        textFormat: Text.PlainText
                        font: Fonts.ui(11.5)
                        color: Theme.ink3
                        maximumLineCount: 1
                    }
                    LucideIcon { anchors.verticalCenter: parent.verticalCenter; name: "chevrons-up-down"; size: 10; color: Theme.ink3 }
                }
            }
        }
    }
    Component {
        id: calendarMenu
        KitMenu {
            id: menu
            objectName: "findTimeCalendarMenu"
            Instantiator {
                model: {
                    const rows = []
                    for (const group of cardState.calendarMenu) {
                        rows.push({ header: group.account })
                        for (const c of group.calendars) rows.push(c)
                    }
                    return rows
                }
                delegate: KitMenuItem {
                    required property var modelData
                    readonly property bool header: modelData.header !== undefined
                    text: header ? modelData.header : modelData.summary
                    enabled: !header
                    checkable: !header
                    checked: !header && modelData.checked
                    onTriggered: cardState.model.setCalendarKey(modelData.key)
                }
                onObjectAdded: (index, object) => menu.insertItem(index, object)
                onObjectRemoved: (index, object) => menu.removeItem(object)
            }
        }
    }
    Component {
        id: sendButton
        FindTimeSendButton {
            label: cardState.sendLabel
            sending: cardState.sending
            onClicked: cardState.send()
        }
    }
    Component {
        id: findButton
        GKScaleStyle {
            objectName: "findTimes"
            pressScale: 0.94
            focusRadius: 18
            enabled: cardState.body !== FindTimeBody.Loading
            opacity: cardState.findDimmed ? 0.5 : 1
            onClicked: cardState.model.run()
            contentItem: GoldPill {
                implicitWidth: findRow.implicitWidth + 24
                implicitHeight: 36
                Row {
                    id: findRow
                    x: 14
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 8
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: cardState.findLabel
                        textFormat: Text.PlainText
                        font: Fonts.ui(13, Font.DemiBold)
                        color: V8.onButton
                    }
                    ReturnCap { anchors.verticalCenter: parent.verticalCenter }
                }
            }
        }
    }
}
