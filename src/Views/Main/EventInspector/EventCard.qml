import QtQuick
import QtQuick.Controls as QQC2
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// The event details card, 380 points wide: a head with the calendar, the edit
// button, the more menu and the close button; a body that grows with its
// content up to the room the host leaves (`maxHeight`) and then scrolls, with
// the title block and live status, the join button, the assistant's note with
// "Prep me", the guests and their answers, and the place and notes; and a
// foot that answers an invitation or names the calendar. The edit button swaps
// the body for the inline editor and hides the foot. Everything the card
// shows and does is its EventCardModel's; nothing reaches the store before
// an explicit action.
KitCardFrame {
    id: card
    objectName: "eventCard"

    property string eventID
    property real maxHeight: 600
    readonly property alias model: m
    // The guest list is unfolded.
    property bool showsGuests: false
    // 0 folded, 1 unfolded: the chevron, the list's height and its fade follow it.
    property real foldLevel: 0

    readonly property var colours: m.present ? Palettes.resolved(eventLook.palette, Theme.dark) : null
    // How the card's own changes (folding the guests, opening the editor) move.
    readonly property var changeCurve: Motion.reduceMotion ? KitCurves.growFade : V8.motion.glide

    width: 380
    implicitWidth: 380
    implicitHeight: head.height + body.height + (m.editing ? 0 : footArea.height)
    height: implicitHeight

    EventCardModel {
        id: m
        store: Store
        eventID: card.eventID
    }
    EventLook {
        id: eventLook
        source: Store.events
        event: m.present ? m.event : undefined
    }

    function toggleGuests() {
        showsGuests = !showsGuests
        fold.run(showsGuests ? 1 : 0, changeCurve)
    }
    CurveAnimation {
        id: fold
        target: card
        propertyName: "foldLevel"
        epsilon: Motion.epsilonOpacity
    }

    // ---- frame and chrome ----

    // A click on the card stays on the card.
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.LeftButton | Qt.RightButton
    }

    // ---- the head ----

    Item {
        id: head
        width: parent.width
        height: 40

        Row {
            x: 18
            y: 12
            width: parent.width - 18 - 10
            height: 28
            spacing: 8

            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: 8
                height: 8
                radius: 2
                color: card.colours ? card.colours.bar : V8.ink3
                antialiasing: true
            }
            Text {
                objectName: "eventCardCalendar"
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 8 - parent.spacing - buttons.width - parent.spacing
                text: m.calendarName
                textFormat: Text.PlainText
                font: Fonts.ui(12)
                color: V8.ink3
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            Row {
                id: buttons
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8
                // The head's buttons take the keyboard by Tab only: a click
                // leaves the focus where it was.
                V8HeadIconButton {
                    id: editButton
                    objectName: "editEventButton"
                    visible: m.mayEdit && !m.editing
                    icon.name: "pencil"
                    help: "Edit event"
                    tip: KeyGlyphs.hint("Edit event", "E")
                    focusPolicy: Qt.TabFocus
                    onClicked: card.beginEditing()
                }
                KitButton {
                    id: moreButton
                    objectName: "moreButton"
                    implicitWidth: 28
                    implicitHeight: 28
                    focusPolicy: Qt.TabFocus
                    Accessible.name: "More"
                    QQC2.ToolTip.visible: hovering && !(moreMenu.item?.visible ?? false)
                    QQC2.ToolTip.text: "More"
                    QQC2.ToolTip.delay: 700
                    focusRadius: 7
                    contentItem: Item {
                        LucideIcon {
                            anchors.centerIn: parent
                            name: "ellipsis"
                            size: 15
                            color: V8.ink3
                        }
                    }
                    onClicked: {
                        moreMenu.active = true
                        moreMenu.item.popup(moreButton, 0, moreButton.height + 4)
                    }
                }
                V8HeadIconButton {
                    id: closeButton
                    objectName: "closeButton"
                    icon.name: "x"
                    help: "Close (esc)"
                    focusPolicy: Qt.TabFocus
                    onClicked: m.close()
                }
            }
        }
    }

    // The more menu, made on its first opening.
    Loader {
        id: moreMenu
        active: false
        sourceComponent: KitMenu {
            objectName: "eventCardMenu"
            KitMenuItem {
                text: m.openInText
                onTriggered: m.openInCalendar()
            }
            KitMenuItem {
                visible: m.hasMeetingURL
                text: "Copy meeting link"
                onTriggered: m.copyMeetingLink()
            }
            KitMenuItem {
                visible: m.guests.length > 0
                text: "Refresh guest photos"
                onTriggered: m.refreshGuestPhotos()
            }
            KitMenuSeparator { visible: m.mayEdit }
            KitMenuItem {
                objectName: "cancelEventItem"
                visible: m.mayEdit
                text: "Cancel event\u2026"
                destructive: true
                onTriggered: m.cancelEvent()
            }
        }
    }

    function beginEditing() {
        m.beginEditing()
    }

    // Leaving the editor with the keys in it gives them to the edit button,
    // so the keyboard carries on from the card rather than from the window.
    // (A Save that turns itself off on the way drops the keys first: a drop to
    // nowhere keeps the card as where they last were.)
    property bool keysInside: false
    Connections {
        target: card.Window.window
        function onActiveFocusItemChanged() {
            const item = card.Window.activeFocusItem
            if (item !== null && item !== card.Window.contentItem) card.keysInside = card.holds(item)
        }
    }
    readonly property bool editing: m.editing
    onEditingChanged: {
        if (editing || !keysInside) return
        Qt.callLater(() => {
            if (editButton.visible) editButton.forceActiveFocus(Qt.TabFocusReason)
            else closeButton.forceActiveFocus(Qt.TabFocusReason)
        })
    }
    function holds(item) {
        for (let i = item; i; i = i.parent)
            if (i === card) return true
        return false
    }

    // ---- the body ----

    Flickable {
        id: body
        objectName: "eventCardBody"
        y: head.height
        width: parent.width
        height: m.bodyHeight(content.height, card.maxHeight)
        contentWidth: width
        contentHeight: content.height
        clip: true
        interactive: contentHeight > height
        boundsBehavior: contentHeight > height ? Flickable.DragAndOvershootBounds : Flickable.StopAtBounds

        TransitionLoader {
            id: content
            width: body.width
            height: implicitHeight
            key: m.editing ? "editor" : "sections"
            sourceComponent: m.editing ? editorView : sectionsView
            animation: V8.motion.glide
            transition: AnyTransition.v8Swap(Motion.reduceMotion, 3, 6)
        }
    }

    // ---- the foot ----

    Item {
        id: footArea
        y: head.height + body.height
        width: parent.width
        height: foot.height
        visible: !m.editing
        clip: true
        // The canvas colour down to the card's rounded bottom.
        Rectangle {
            y: -14
            width: parent.width
            height: parent.height + 14
            radius: 14
            color: V8.canvas
        }
        V8PopoverFoot {
            id: foot
            leading: 18
            color: "transparent"

            Item {
                width: foot.contentWidth
                height: Math.max(replyRow.visible ? replyRow.implicitHeight : 0, calendarRow.visible ? calendarRow.implicitHeight : 0)

                // A guest of the event: the answer.
                Item {
                    id: replyRow
                    objectName: "replyFoot"
                    visible: m.footReplies
                    anchors.fill: parent
                    implicitHeight: replies.implicitHeight
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                        text: "Going?"
                        textFormat: Text.PlainText
                        font: Fonts.ui(13, Font.Medium)
                        color: V8.ink2
                    }
                    V8Segmented {
                        id: replies
                        objectName: "replyControl"
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        items: [{ value: "accepted", title: "Yes" },
                                { value: "declined", title: "No" },
                                { value: "tentative", title: "Maybe" }]
                        selection: m.currentAnswer === "needsAction" ? null : m.currentAnswer
                        segmentHeight: 26
                        fontSize: 13
                        padding: 12
                        enabled: !m.replying
                        opacity: m.replying ? 0.6 : 1
                        onSelect: (value) => m.reply(value)
                        HoverHandler { id: replyHover }
                        QQC2.ToolTip.visible: replyHover.hovered
                        QQC2.ToolTip.text: m.replyHelp
                        QQC2.ToolTip.delay: 700
                    }
                }

                // Not a guest: the calendar, and the event at its provider.
                Item {
                    id: calendarRow
                    objectName: "calendarFoot"
                    visible: !m.footReplies
                    anchors.fill: parent
                    implicitHeight: openLink.implicitHeight
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width - openLink.width - 8
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                        text: m.calendarFootText
                        textFormat: Text.PlainText
                        font: Fonts.ui(13, Font.Medium)
                        color: V8.ink3
                        elide: Text.ElideRight
                        maximumLineCount: 1
                    }
                    V8QuietTextButton {
                        id: openLink
                        objectName: "openInCalendar"
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        color: V8.ink2
                        text: m.openInText
                        contentItem: Row {
                            spacing: 4
                            Text {
                                anchors.verticalCenter: parent.verticalCenter
                                text: openLink.text
                                textFormat: Text.PlainText
                                font: openLink.font
                                color: openLink.hovering ? V8.ink : openLink.color
                                opacity: openLink.pressing ? 0.6 : 1
                            }
                            LucideIcon {
                                anchors.verticalCenter: parent.verticalCenter
                                name: "arrow-up-right"
                                size: 11
                                color: openLink.hovering ? V8.ink : openLink.color
                            }
                        }
                        onClicked: m.openInCalendar()
                    }
                }
            }
        }
    }

    // Ctrl+Return joins while the join button shows.
    Shortcut {
        sequence: KeyGlyphs.sequence("\u2318\u23CE")
        enabled: m.showsJoin && !m.editing && card.visible
        onActivated: m.join()
    }

    // ---- the sections ----

    // A row of the facts: the icon on the first line of its text.
    component FactIcon: LucideIcon {
        size: 15
        color: V8.ink3
    }

    Component {
        id: sectionsView
        Column {
            id: sections
            width: 380

            // The title block.
            V8Reveal {
                delay: 0
                rise: 4
                width: parent.width
                Column {
                    id: titles
                    x: 18
                    topPadding: 6
                    bottomPadding: 16
                    width: 380 - 36
                    spacing: 6

                    TextEdit {
                        objectName: "eventCardTitle"
                        width: parent.width
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                        text: m.displayTitle
                        textFormat: TextEdit.PlainText
                        readOnly: true
                        selectByMouse: true
                        selectionColor: V8.accentSoft
                        wrapMode: TextEdit.Wrap
                        font: {
                            const f = Fonts.ui(20, Font.Medium)
                            f.letterSpacing = -0.2
                            f.strikeout = m.declined
                            return f
                        }
                        color: V8.ink
                    }
                    TextEdit {
                        visible: m.storedTitle !== ""
                        width: parent.width
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                        text: m.storedTitle
                        textFormat: TextEdit.PlainText
                        readOnly: true
                        selectByMouse: true
                        selectionColor: V8.accentSoft
                        wrapMode: TextEdit.Wrap
                        font: Fonts.ui(12)
                        color: V8.ink3
                    }
                    // The when line, on one line as a whole.
                    Row {
                        id: whenLine
                        width: parent.width
                        spacing: 6
                        clip: true
                        Text {
                            objectName: "eventCardWhen"
                            Accessible.role: Accessible.StaticText
                            Accessible.name: text
                            anchors.verticalCenter: parent.verticalCenter
                            width: Math.min(implicitWidth, whenLine.width - (status.visible ? status.width + dot.width + 2 * whenLine.spacing : 0))
                            text: m.whenText
                            textFormat: Text.PlainText
                            font: Fonts.ui(13)
                            color: V8.ink2
                            elide: Text.ElideRight
                            maximumLineCount: 1
                        }
                        Text {
                            id: dot
                            visible: m.statusText !== ""
                            anchors.verticalCenter: parent.verticalCenter
                            text: "·"
                            font: Fonts.ui(13)
                            color: V8.ink3
                        }
                        RollingNumber {
                            id: status
                            objectName: "eventCardStatus"
                            visible: m.statusText !== ""
                            anchors.verticalCenter: parent.verticalCenter
                            text: m.statusText
                            font: Fonts.ui(13, m.statusLive ? Font.Medium : Font.Normal)
                            color: m.statusLive ? V8.accent : V8.ink3
                            curve: V8.motion.snap
                        }
                    }
                    Item {
                        visible: m.ownAnswer !== ""
                        width: ownBadge.implicitWidth
                        height: ownBadge.implicitHeight + 2
                        ResponseBadge {
                            id: ownBadge
                            y: 2
                            status: m.ownAnswer
                            mine: true
                            Accessible.role: Accessible.StaticText
                            Accessible.name: text
                        }
                    }
                }
            }

            // The join button and the account it opens as.
            V8Reveal {
                visible: m.showsJoin
                delay: 0.035
                rise: 4
                width: parent.width
                Column {
                    x: 18
                    width: 380 - 36
                    bottomPadding: 16
                    spacing: 8

                    Pressable {
                        pressScale: 0.98
                        width: parent.width
                        height: 38
                        KitButton {
                            id: joinButton
                            objectName: "joinButton"
                            anchors.fill: parent
                            text: m.joinLabel
                            focusPolicy: Qt.TabFocus
                            QQC2.ToolTip.visible: hovering
                            QQC2.ToolTip.text: m.opensAs
                            QQC2.ToolTip.delay: 700
                            background: Rectangle {
                                radius: 9
                                color: V8.button
                                antialiasing: true
                                FocusRing {
                                    radius: 9
                                    isFocused: joinButton.focusShown
                                }
                            }
                            contentItem: Item {
                                LucideIcon {
                                    x: 14
                                    anchors.verticalCenter: parent.verticalCenter
                                    name: "video"
                                    size: 15
                                    color: V8.onButton
                                }
                                Text {
                                    x: 14 + 15 + 8
                                    anchors.verticalCenter: parent.verticalCenter
                                    width: parent.width - x - keyHint.width - 8 - 14
                                    text: joinButton.text
                                    textFormat: Text.PlainText
                                    font: Fonts.ui(13, Font.Medium)
                                    color: V8.onButton
                                    elide: Text.ElideRight
                                    maximumLineCount: 1
                                }
                                Text {
                                    id: keyHint
                                    anchors.right: parent.right
                                    anchors.rightMargin: 14
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: KeyGlyphs.text("\u2318\u23CE")
                                    textFormat: Text.PlainText
                                    font: Fonts.ui(11, Font.Normal, Fonts.Monospaced)
                                    color: V8.onButton
                                    opacity: 0.55
                                }
                            }
                            onClicked: m.join()
                        }
                    }
                    Text {
                        width: parent.width
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                        text: m.opensAs
                        textFormat: Text.PlainText
                        font: Fonts.ui(12)
                        color: V8.ink3
                        elide: Text.ElideMiddle
                        maximumLineCount: 1
                    }
                }
            }

            // The assistant's note about the event.
            V8Reveal {
                visible: m.note !== ""
                delay: 0.07
                rise: 4
                width: parent.width
                EventCardSection {
                    objectName: "prepNote"
                    Row {
                        width: parent.width
                        spacing: 10
                        LucideIcon {
                            y: 2
                            name: "sparkles"
                            size: 13
                            color: V8.accent
                        }
                        Column {
                            width: parent.width - 13 - 10
                            spacing: 6
                            TextEdit {
                                width: parent.width
                                Accessible.role: Accessible.StaticText
                                Accessible.name: text
                                text: m.note
                                textFormat: TextEdit.PlainText
                                readOnly: true
                                selectByMouse: true
                                selectionColor: V8.accentSoft
                                wrapMode: TextEdit.Wrap
                                font: Fonts.ui(13)
                                color: V8.ink
                            }
                            V8QuietTextButton {
                                objectName: "prepMeButton"
                                text: "Prep me"
                                color: V8.accent
                                focusPolicy: Qt.TabFocus
                                QQC2.ToolTip.visible: hovering
                                QQC2.ToolTip.text: "Ask Plenwick to get you ready for this"
                                QQC2.ToolTip.delay: 700
                                onClicked: m.prepMe(ShellLink.shell)
                            }
                        }
                    }
                }
            }

            // Who is invited and how they answered.
            EventCardGuests {
                eventCard: card
                cardModel: m
            }

            // The place and the notes.
            V8Reveal {
                visible: m.place !== "" || m.notes !== ""
                delay: 0.14
                rise: 4
                width: parent.width
                EventCardSection {
                    objectName: "factsBlock"
                    spacing: 10

                    KitButton {
                        id: placeButton
                        objectName: "placeRow"
                        visible: m.place !== ""
                        width: parent.width
                        implicitHeight: placeText.implicitHeight
                        focusPolicy: Qt.TabFocus
                        Accessible.name: m.place
                        Accessible.description: "Open in Maps"
                        QQC2.ToolTip.visible: hovering
                        QQC2.ToolTip.text: "Open in Maps"
                        QQC2.ToolTip.delay: 700
                        onClicked: m.openPlace()
                        focusRadius: 4
                        contentItem: Item {
                            FactIcon {
                                name: "map-pin"
                                y: placeText.baselineOffset + 3 - height
                            }
                            Text {
                                id: placeText
                                x: 15 + 12
                                width: parent.width - x
                                text: m.place
                                textFormat: Text.PlainText
                                font: Fonts.ui(13)
                                color: placeButton.hovering ? V8.accent : V8.ink
                                wrapMode: Text.Wrap
                            }
                        }
                    }
                    Item {
                        objectName: "notesRow"
                        visible: m.notes !== ""
                        width: parent.width
                        height: notesText.height
                        FactIcon {
                            name: "sticky-note"
                            y: notesText.baselineOffset + 3 - height
                        }
                        // At most eight lines.
                        TextEdit {
                            id: notesText
                            objectName: "notesText"
                            Accessible.role: Accessible.StaticText
                            Accessible.name: text
                            x: 15 + 12
                            width: parent.width - x
                            height: lineCount > 8 ? contentHeight * 8 / lineCount : contentHeight
                            clip: true
                            text: m.notes
                            textFormat: TextEdit.PlainText
                            readOnly: true
                            selectByMouse: true
                            selectionColor: V8.accentSoft
                            wrapMode: TextEdit.Wrap
                            font: Fonts.ui(13)
                            color: V8.ink2
                        }
                    }
                }
            }
        }
    }

    // ---- the editor ----

    Component {
        id: editorView
        EventCardEditor {
            cardModel: m
        }
    }
}
