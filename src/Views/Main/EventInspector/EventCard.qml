import QtQuick
import QtQuick.Controls as QC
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
Item {
    id: card
    objectName: "eventCard"

    property string eventID
    property real maxHeight: 600
    readonly property alias model: m
    // The guest list is unfolded.
    property bool showsGuests: false
    // 0 folded, 1 unfolded: the chevron, the list's height and its fade follow it.
    property real foldLevel: 0

    readonly property var colours: {
        Depends.on(Store.events.derivedVersion)
        return m.present ? Palettes.resolved(Store.events.paletteForEvent(m.event), Theme.dark) : null
    }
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

    KitShadow { anchors.fill: parent; radius: 14; blurRadius: 30; offsetY: 24; color: V8Pop.deepShadow }
    KitShadow { anchors.fill: parent; radius: 14; blurRadius: 3; offsetY: 2; color: V8Pop.nearShadow }
    Rectangle {
        anchors.fill: parent
        radius: 14
        color: V8.raised
        antialiasing: true
    }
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
                V8HeadIconButton {
                    objectName: "editEventButton"
                    visible: m.mayEdit && !m.editing
                    icon.name: "pencil"
                    help: "Edit event"
                    focusPolicy: Qt.NoFocus
                    onClicked: card.beginEditing()
                }
                KitButton {
                    id: moreButton
                    objectName: "moreButton"
                    implicitWidth: 28
                    implicitHeight: 28
                    focusPolicy: Qt.NoFocus
                    Accessible.name: "More"
                    QC.ToolTip.visible: hovering && !(moreMenu.item?.visible ?? false)
                    QC.ToolTip.text: "More"
                    QC.ToolTip.delay: 700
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
                    objectName: "closeButton"
                    icon.name: "x"
                    help: "Close (esc)"
                    focusPolicy: Qt.NoFocus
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
                        QC.ToolTip.visible: replyHover.hovered
                        QC.ToolTip.text: m.replyHelp
                        QC.ToolTip.delay: 700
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

    Rectangle {
        anchors.fill: parent
        radius: 14
        color: "transparent"
        border.width: 1
        border.color: V8Pop.edge
        antialiasing: true
    }

    // Ctrl+Return joins while the join button shows.
    Shortcut {
        sequence: KeyGlyphs.sequence("\u2318\u23CE")
        enabled: m.showsJoin && !m.editing && card.visible
        onActivated: m.join()
    }

    // ---- the sections ----

    // A section's frame: 18 points in at the sides, 12 above and below, a soft
    // line along its top edge.
    component Section: Item {
        id: section
        default property alias content: sectionColumn.data
        property real spacing: 10
        width: 380
        implicitHeight: sectionColumn.implicitHeight + 24
        Rectangle {
            width: parent.width
            height: 1
            color: V8.lineSoft
        }
        Column {
            id: sectionColumn
            x: 18
            y: 12
            width: parent.width - 36
            spacing: section.spacing
        }
    }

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
                            focusPolicy: Qt.NoFocus
                            QC.ToolTip.visible: hovering
                            QC.ToolTip.text: m.opensAs
                            QC.ToolTip.delay: 700
                            background: Rectangle {
                                radius: 9
                                color: V8.button
                                antialiasing: true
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
                Section {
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
                                focusPolicy: Qt.NoFocus
                                QC.ToolTip.visible: hovering
                                QC.ToolTip.text: "Ask Plenwick to get you ready for this"
                                QC.ToolTip.delay: 700
                                onClicked: m.prepMe(ShellLink.shell)
                            }
                        }
                    }
                }
            }

            // Who is invited and how they answered.
            V8Reveal {
                visible: m.guests.length > 0
                delay: 0.105
                rise: 4
                width: parent.width
                Section {
                    objectName: "guestsBlock"
                    spacing: 8

                    KitButton {
                        id: guestsHeader
                        objectName: "guestsHeader"
                        width: parent.width
                        implicitHeight: headerRow.implicitHeight
                        focusPolicy: Qt.NoFocus
                        QC.ToolTip.visible: hovering
                        QC.ToolTip.text: card.showsGuests ? "Hide guests" : "Show everyone's answer"
                        QC.ToolTip.delay: 700
                        onClicked: card.toggleGuests()
                        contentItem: Item {
                            Row {
                                id: headerRow
                                anchors.verticalCenter: parent.verticalCenter
                                spacing: 12
                                LucideIcon {
                                    anchors.verticalCenter: parent.verticalCenter
                                    name: "users"
                                    size: 15
                                    color: V8.ink3
                                }
                                Row {
                                    anchors.verticalCenter: parent.verticalCenter
                                    spacing: -6
                                    Repeater {
                                        model: m.faces
                                        GuestFace {
                                            id: face
                                            required property var modelData
                                            required property int index
                                            z: 10 - face.index
                                            attendee: face.modelData
                                            accountEmail: m.present ? m.event.accountEmail : ""
                                        }
                                    }
                                    Rectangle {
                                        objectName: "moreFaces"
                                        visible: m.extraFaces > 0
                                        width: 24
                                        height: 24
                                        radius: 12
                                        color: V8.lineSoft
                                        border.width: 2
                                        border.color: V8.raised
                                        antialiasing: true
                                        Text {
                                            anchors.centerIn: parent
                                            text: "+" + m.extraFaces
                                            textFormat: Text.PlainText
                                            font: Fonts.ui(9, Font.DemiBold)
                                            color: V8.ink2
                                        }
                                    }
                                }
                                Column {
                                    anchors.verticalCenter: parent.verticalCenter
                                    spacing: 2
                                    Text {
                                        objectName: "guestCount"
                                        text: m.guestCountText
                                        textFormat: Text.PlainText
                                        font: Fonts.ui(13, Font.Medium)
                                        color: V8.ink
                                    }
                                    Text {
                                        objectName: "rsvpSummary"
                                        text: m.rsvpSummary
                                        textFormat: Text.PlainText
                                        font: Fonts.ui(12)
                                        color: V8.ink3
                                        maximumLineCount: 1
                                    }
                                }
                            }
                            LucideIcon {
                                anchors.right: parent.right
                                anchors.verticalCenter: parent.verticalCenter
                                name: "chevron-right"
                                size: 14
                                color: V8.ink3
                                rotation: 90 * card.foldLevel
                            }
                        }
                    }

                    // The unfolded list: grows open, fading in from 4 points above.
                    Item {
                        id: listFrame
                        width: parent.width
                        height: card.foldLevel > 0 ? guestList.implicitHeight * card.foldLevel : 0
                        visible: card.foldLevel > 0
                        // Clipped only while it grows or shrinks: the rows reach 8 points past it.
                        clip: card.foldLevel < 1
                        // Indented by the people icon and the gap after it.
                        Loader {
                            id: guestList
                            objectName: "guestList"
                            active: card.showsGuests || card.foldLevel > 0
                            x: 27
                            width: parent.width - 27
                            y: -4 * (1 - card.foldLevel)
                            opacity: card.foldLevel
                            sourceComponent: Column {
                                spacing: 6

                                Row {
                                    objectName: "reconnectHint"
                                    visible: m.showsReconnect
                                    width: parent.width
                                    spacing: 8
                                    Text {
                                        anchors.verticalCenter: parent.verticalCenter
                                        width: parent.width - reconnectButton.width - 8
                                        text: "Reconnect to load guest photos."
                                        textFormat: Text.PlainText
                                        font: Fonts.ui(12)
                                        color: V8.ink2
                                        wrapMode: Text.Wrap
                                    }
                                    V8Button {
                                        id: reconnectButton
                                        objectName: "reconnectButton"
                                        anchors.verticalCenter: parent.verticalCenter
                                        kind: V8.Secondary
                                        small: true
                                        text: "Reconnect"
                                        enabled: m.reconnectEnabled
                                        onClicked: m.reconnect()
                                    }
                                }
                                Column {
                                    x: -8
                                    width: parent.width + 16
                                    Repeater {
                                        model: m.guests
                                        V8Reveal {
                                            id: guestReveal
                                            required property var modelData
                                            required property int index
                                            width: parent.width
                                            delay: 0.035 * Math.min(index, 14)
                                            rise: 4
                                            AttendeeRow {
                                                width: guestReveal.width
                                                attendee: guestReveal.modelData
                                                accountEmail: m.present ? m.event.accountEmail : ""
                                            }
                                        }
                                    }
                                }
                                Repeater {
                                    model: m.rooms
                                    Row {
                                        id: roomRow
                                        required property var modelData
                                        objectName: "roomRow"
                                        spacing: 8
                                        LucideIcon {
                                            anchors.verticalCenter: parent.verticalCenter
                                            name: "map-pin"
                                            size: 12
                                            color: V8.ink3
                                        }
                                        Text {
                                            anchors.verticalCenter: parent.verticalCenter
                                            text: EventDetails.displayName(roomRow.modelData)
                                            textFormat: Text.PlainText
                                            font: Fonts.ui(12)
                                            color: V8.ink2
                                        }
                                    }
                                }
                            }
                        }
                    }
                }
            }

            // The place and the notes.
            V8Reveal {
                visible: m.place !== "" || m.notes !== ""
                delay: 0.14
                rise: 4
                width: parent.width
                Section {
                    objectName: "factsBlock"
                    spacing: 10

                    KitButton {
                        id: placeButton
                        objectName: "placeRow"
                        visible: m.place !== ""
                        width: parent.width
                        implicitHeight: placeText.implicitHeight
                        focusPolicy: Qt.NoFocus
                        QC.ToolTip.visible: hovering
                        QC.ToolTip.text: "Open in Maps"
                        QC.ToolTip.delay: 700
                        onClicked: m.openPlace()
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

    component Field: Rectangle {
        // A box holding the keys shows it with an accent edge.
        property bool focused: false
        radius: 8
        color: V8.lineSoft
        border.width: focused ? 1.5 : 0
        border.color: V8.accent
        antialiasing: true
    }

    // "Starts" or "Ends": a day chip that opens a month to pick from, and
    // (for a timed event) the hour, the minutes and the half of the day.
    component TimeField: Row {
        id: field
        property string label
        property var value
        property bool allDay: false
        signal dayPicked(var day)
        signal timeTyped(string hour, string minute, bool pm)
        readonly property var parts: m.clockParts(value)
        spacing: 6
        height: 28

        function commit() {
            field.timeTyped(hourInput.text, minuteInput.text, pmButton.pm)
            hourInput.text = Qt.binding(() => field.parts.hour)
            minuteInput.text = Qt.binding(() => field.parts.minute)
        }
        // Every keystroke reaches the edits, so Save takes a time that was typed but
        // not yet confirmed; the box keeps the digits as typed until it is left.
        function typed(input) {
            input.text = input.text
            field.timeTyped(hourInput.text, minuteInput.text, pmButton.pm)
        }

        Text {
            anchors.verticalCenter: parent.verticalCenter
            width: 48
            text: field.label
            textFormat: Text.PlainText
            font: Fonts.ui(13)
            color: V8.ink2
        }
        KitButton {
            id: dayChip
            objectName: field.label + "Day"
            height: 28
            implicitWidth: dayText.implicitWidth + 20
            text: m.dayText(field.value)
            background: Field {
                color: dayChip.hovering ? V8.hover : V8.lineSoft
            }
            contentItem: Text {
                id: dayText
                text: dayChip.text
                textFormat: Text.PlainText
                font: Fonts.ui(13)
                color: V8.ink
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
            onClicked: picker.open()

            QC.Popup {
                id: picker
                objectName: "dayPicker"
                y: dayChip.height + 4
                width: 252
                padding: 10
                // Kept inside the window, and holding the keyboard while open, so
                // Escape closes the month rather than the details.
                margins: 8
                focus: true
                closePolicy: QC.Popup.CloseOnEscape | QC.Popup.CloseOnPressOutside
                property int shownYear: field.value ? field.value.getFullYear() : 2025
                property int shownMonth: field.value ? field.value.getMonth() : 0
                onAboutToShow: {
                    shownYear = field.value.getFullYear()
                    shownMonth = field.value.getMonth()
                }
                background: Rectangle {
                    radius: 10
                    color: V8.raised
                    border.width: 1
                    border.color: V8Pop.edge
                    antialiasing: true
                }
                contentItem: Column {
                    spacing: 6
                    Item {
                        width: parent.width
                        height: 24
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: m.monthTitle(picker.shownYear, picker.shownMonth + 1)
                            textFormat: Text.PlainText
                            font: Fonts.ui(13, Font.Medium)
                            color: V8.ink
                        }
                        Row {
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            V8HeadIconButton {
                                icon.name: "chevron-left"
                                help: "Previous month"
                                focusPolicy: Qt.NoFocus
                                onClicked: {
                                    if (picker.shownMonth === 0) { picker.shownMonth = 11; picker.shownYear -= 1 }
                                    else picker.shownMonth -= 1
                                }
                            }
                            V8HeadIconButton {
                                icon.name: "chevron-right"
                                help: "Next month"
                                focusPolicy: Qt.NoFocus
                                onClicked: {
                                    if (picker.shownMonth === 11) { picker.shownMonth = 0; picker.shownYear += 1 }
                                    else picker.shownMonth += 1
                                }
                            }
                        }
                    }
                    QC.DayOfWeekRow {
                        width: 232
                        locale: grid.locale
                        delegate: Text {
                            required property string shortName
                            text: shortName
                            textFormat: Text.PlainText
                            font: Fonts.ui(11)
                            color: V8.ink3
                            horizontalAlignment: Text.AlignHCenter
                        }
                    }
                    QC.MonthGrid {
                        id: grid
                        width: 232
                        month: picker.shownMonth
                        year: picker.shownYear
                        spacing: 0
                        delegate: Rectangle {
                            id: dayCell
                            required property var model
                            readonly property bool chosen: field.value && model.year === field.value.getFullYear()
                                                           && model.month === field.value.getMonth()
                                                           && model.day === field.value.getDate()
                            implicitWidth: 32
                            implicitHeight: 28
                            radius: 6
                            color: chosen ? V8.accent : cellHover.hovered ? V8.hover : "transparent"
                            antialiasing: true
                            Text {
                                anchors.centerIn: parent
                                text: dayCell.model.day
                                textFormat: Text.PlainText
                                font: Fonts.ui(12, dayCell.model.today ? Font.DemiBold : Font.Normal)
                                color: dayCell.chosen ? V8.onAccent
                                     : dayCell.model.month === grid.month ? V8.ink : V8.ink3
                            }
                            HoverHandler { id: cellHover }
                        }
                        onClicked: (date) => {
                            field.dayPicked(date)
                            picker.close()
                        }
                    }
                }
            }
        }
        // The time of day, typed: hour and minutes, and the half of the day.
        Row {
            visible: !field.allDay
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4
            Field {
                objectName: field.label + "HourBox"
                width: 30
                height: 28
                focused: hourInput.activeFocus
                TextInput {
                    id: hourInput
                    activeFocusOnTab: true
                    onTextEdited: field.typed(hourInput)
                    objectName: field.label + "Hour"
                    Accessible.name: field.label + " hour"
                    anchors.fill: parent
                    horizontalAlignment: TextInput.AlignHCenter
                    verticalAlignment: TextInput.AlignVCenter
                    text: field.parts.hour
                    maximumLength: 2
                    inputMethodHints: Qt.ImhDigitsOnly
                    validator: IntValidator { bottom: 1; top: 12 }
                    font: Fonts.ui(13)
                    color: V8.ink
                    selectionColor: V8.accentSoft
                    selectByMouse: true
                    onEditingFinished: field.commit()
                }
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: ":"
                font: Fonts.ui(13)
                color: V8.ink2
            }
            Field {
                objectName: field.label + "MinuteBox"
                width: 30
                height: 28
                focused: minuteInput.activeFocus
                TextInput {
                    id: minuteInput
                    activeFocusOnTab: true
                    onTextEdited: field.typed(minuteInput)
                    objectName: field.label + "Minute"
                    Accessible.name: field.label + " minutes"
                    anchors.fill: parent
                    horizontalAlignment: TextInput.AlignHCenter
                    verticalAlignment: TextInput.AlignVCenter
                    text: field.parts.minute
                    maximumLength: 2
                    inputMethodHints: Qt.ImhDigitsOnly
                    validator: IntValidator { bottom: 0; top: 59 }
                    font: Fonts.ui(13)
                    color: V8.ink
                    selectionColor: V8.accentSoft
                    selectByMouse: true
                    onEditingFinished: field.commit()
                }
            }
            KitButton {
                id: pmButton
                objectName: field.label + "Half"
                readonly property bool pm: field.parts.pm
                height: 28
                implicitWidth: halfText.implicitWidth + 16
                focusPolicy: Qt.NoFocus
                Accessible.name: field.label + (pmButton.pm ? " PM" : " AM")
                background: Field {
                    color: pmButton.hovering ? V8.hover : V8.lineSoft
                }
                contentItem: Text {
                    id: halfText
                    text: pmButton.pm ? "PM" : "AM"
                    textFormat: Text.PlainText
                    font: Fonts.ui(12, Font.Medium)
                    color: V8.ink
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
                onClicked: field.timeTyped(field.parts.hour, field.parts.minute, !pmButton.pm)
            }
        }
    }

    Component {
        id: editorView
        Column {
            objectName: "eventEditor"
            width: 380
            leftPadding: 18
            rightPadding: 18
            topPadding: 6
            bottomPadding: 16
            spacing: 12

            // The title.
            Field {
                width: 380 - 36
                height: titleEdit.contentHeight + 12
                Text {
                    x: 10
                    y: 6
                    visible: titleEdit.text.length === 0
                    text: "Title"
                    font: titleEdit.font
                    color: V8.ink3
                }
                TextEdit {
                    id: titleEdit
                    objectName: "editorTitle"
                    x: 10
                    y: 6
                    width: parent.width - 20
                    textFormat: TextEdit.PlainText
                    wrapMode: TextEdit.Wrap
                    selectByMouse: true
                    font: {
                        const f = Fonts.ui(20, Font.Medium)
                        f.letterSpacing = -0.2
                        return f
                    }
                    color: V8.ink
                    selectionColor: V8.accentSoft
                    cursorDelegate: Rectangle { width: 2; color: V8.accent; visible: titleEdit.cursorVisible }
                    Component.onCompleted: text = m.editTitle
                    onTextChanged: m.setEditTitle(text)
                    Accessible.role: Accessible.EditableText
                    Accessible.name: "Title"
                    // Tab moves on to the times rather than typing a tab into the title.
                    activeFocusOnTab: true
                    Keys.onTabPressed: (event) => { titleEdit.nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason); event.accepted = true }
                    Keys.onBacktabPressed: (event) => { titleEdit.nextItemInFocusChain(false).forceActiveFocus(Qt.BacktabFocusReason); event.accepted = true }
                }
            }

            // The times.
            Column {
                spacing: 8
                TimeField {
                    label: "Starts"
                    value: m.editStart
                    allDay: m.isAllDay
                    onDayPicked: (day) => m.pickStartDay(day)
                    onTimeTyped: (hour, minute, pm) => m.typeStartTime(hour, minute, pm)
                }
                TimeField {
                    label: "Ends"
                    value: m.endsShown
                    allDay: m.isAllDay
                    onDayPicked: (day) => m.pickEndDay(day)
                    onTimeTyped: (hour, minute, pm) => m.typeEndTime(hour, minute, pm)
                }
                Text {
                    visible: m.isOccurrence
                    text: "Changes apply to this occurrence only."
                    textFormat: Text.PlainText
                    font: Fonts.ui(12)
                    color: V8.ink3
                }
                Text {
                    objectName: "timeError"
                    visible: m.timeError
                    text: "The end time needs to be after the start."
                    textFormat: Text.PlainText
                    font: Fonts.ui(12)
                    color: V8.danger
                }
            }

            // The place.
            Field {
                width: 380 - 36
                height: 30
                Text {
                    x: 10
                    anchors.verticalCenter: parent.verticalCenter
                    visible: locationInput.text.length === 0
                    text: "Location"
                    font: locationInput.font
                    color: V8.ink3
                }
                TextInput {
                    id: locationInput
                    objectName: "editorLocation"
                    x: 10
                    width: parent.width - 20
                    height: parent.height
                    verticalAlignment: TextInput.AlignVCenter
                    font: Fonts.ui(13)
                    color: V8.ink
                    selectionColor: V8.accentSoft
                    selectByMouse: true
                    clip: true
                    activeFocusOnTab: true
                    Component.onCompleted: text = m.editLocation
                    onTextChanged: m.setEditLocation(text)
                    Accessible.name: "Location"
                }
            }

            // The notes.
            Field {
                width: 380 - 36
                height: Math.max(80, notesEdit.contentHeight + 12)
                TextEdit {
                    id: notesEdit
                    objectName: "editorNotes"
                    x: 6
                    y: 6
                    width: parent.width - 12
                    textFormat: TextEdit.PlainText
                    wrapMode: TextEdit.Wrap
                    selectByMouse: true
                    font: Fonts.ui(13)
                    color: V8.ink
                    selectionColor: V8.accentSoft
                    Component.onCompleted: text = m.editNotes
                    onTextChanged: m.setEditNotes(text)
                    Accessible.role: Accessible.EditableText
                    Accessible.name: "Notes"
                }
            }

            // The guests to be asked, Cancel and Save.
            Item {
                width: 380 - 36
                height: Math.max(guestNote.implicitHeight, saveButton.implicitHeight)
                Text {
                    id: guestNote
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - actions.width - 8
                    visible: m.guestChangeNote !== ""
                    text: m.guestChangeNote
                    textFormat: Text.PlainText
                    font: Fonts.ui(12)
                    color: V8.ink3
                    wrapMode: Text.Wrap
                }
                Row {
                    id: actions
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 8
                    V8Button {
                        objectName: "editorCancel"
                        kind: V8.Secondary
                        text: "Cancel"
                        onClicked: m.cancelEditing()
                    }
                    V8Button {
                        id: saveButton
                        objectName: "editorSave"
                        kind: V8.Primary
                        text: "Save"
                        enabled: m.canSave
                        onClicked: m.save()
                    }
                }
            }
        }
    }
}
