import QtQuick
import QtQuick.Controls as QQC2
import QtQuick.Controls.Basic as B
import Plenwick.Kit
import Plenwick.Core
import Plenwick.Views

// The one-line create card, on the grid's slot or docked in the New tray: the
// kind switch, the typed line with what it understood, then either the inbox
// tasks that could take a blank line's slot or the when line with clashes,
// free times and the event's or the task's fields, and the foot. Its state and
// rules are QuickCreateCardState's; this is look and wiring.
FocusScope {
    id: card
    objectName: "quickCreateCard"

    property bool flipped: false
    // Docked in the tray: closing closes the tray.
    property bool docked: false
    signal closeRequested()

    readonly property alias state: model
    // Where the card grows from and shrinks to: the top centre in the tray, else
    // the edge beside its slot.
    readonly property point anchorPoint: docked ? Qt.point(0.5, 0) : (flipped ? Qt.point(1, 0.5) : Qt.point(0, 0.5))
    // Shrinking away after a create, before it closes.
    property bool collapsing: false
    // The drawn height, gliding to the content's when sections come and go;
    // while it glides the content is cut to it (and takes no clicks below it).
    property real shownHeight: 0
    readonly property bool gliding: heightMotion.running

    width: 400
    implicitWidth: 400
    implicitHeight: shownHeight
    height: shownHeight

    transformOrigin: AnyTransition.transformOrigin(anchorPoint)
    scale: collapsing && !Motion.reduceMotion ? 0.94 : 1
    opacity: collapsing ? 0 : 1
    Behavior on scale { MotionEase { curve: V8.motion.exit } }
    Behavior on opacity { MotionEase { curve: V8.motion.exit } }

    CurveAnimation {
        id: heightMotion
        target: card
        propertyName: "shownHeight"
        epsilon: Motion.epsilonPixels
    }
    // The content's own height is taken as it is until the card has been drawn
    // once (its first layout is no change); from then on a change glides (an
    // ease-out of 0.15 s with reduce motion).
    property bool settled: false
    Connections {
        target: column
        function onImplicitHeightChanged() {
            if (card.settled)
                heightMotion.run(column.implicitHeight, Motion.reduceMotion ? KitCurves.reducedSwap : V8.motion.glide)
            else
                card.shownHeight = column.implicitHeight
        }
    }
    Connections {
        target: card.settled ? null : card.Window.window
        function onFrameSwapped() { card.settled = true }
    }

    QuickCreateCardState {
        id: model
        store: Store
        docked: card.docked
        reduceMotion: Motion.reduceMotion
        onFocusTitle: titleField.forceActiveFocus()
        onCollapse: card.collapsing = true
        onCloseRequested: card.closeRequested()
    }
    Connections {
        target: card.ShellLink.shell
        function onNewKindRequestChanged() { model.followNewKind(card.ShellLink.shell.newKind === QuickCreateKinds.Task) }
        function onNewCancelled() { model.cancel() }
    }
    Component.onCompleted: {
        shownHeight = column.implicitHeight
        model.appear()
    }
    Component.onDestruction: model.disappear()

    function keyText(event) { return event.text }
    // One of the card's text fields has the keys.
    readonly property bool typing: {
        const item = Window.activeFocusItem
        return item !== null && item !== card && item.cursorPosition !== undefined
    }
    Keys.onPressed: (event) => {
        event.accepted = model.handleKey(event.key, event.text, event.modifiers, card.typing)
    }

    V8GrowOnAppear {
        anchors.fill: parent
        anchor: card.anchorPoint

        KitCardFrame {
            width: card.width
            height: card.height

            // A click off the fields gives the card itself the keys ("t", "e", digits).
            MouseArea { anchors.fill: parent; onPressed: card.focusCard() }

            // The content, cut at the drawn height while that glides.
            Item {
                anchors.fill: parent
                clip: card.shownHeight < column.implicitHeight - 0.5

            Column {
                id: column
                width: parent.width

                // Head: the kind switch.
                Item {
                    width: parent.width
                    height: 40
                    V8Segmented {
                        id: kindSwitch
                        objectName: "quickCreateKind"
                        x: 16
                        y: 12
                        items: [{ value: QuickCreateKinds.Event, title: "Event", icon: "calendar" },
                                { value: QuickCreateKinds.Task, title: "Task", icon: "circle-check" }]
                        selection: model.isTask ? QuickCreateKinds.Task : QuickCreateKinds.Event
                        onSelect: (value) => model.choose(value === QuickCreateKinds.Task)
                        QQC2.ToolTip.visible: kindHover.hovered
                        QQC2.ToolTip.text: "Tab switches between Event and Task"
                        QQC2.ToolTip.delay: 600
                    }
                    // Over the switch only, and passive: its segments keep their clicks.
                    Item {
                        x: kindSwitch.x
                        y: kindSwitch.y
                        width: kindSwitch.width
                        height: kindSwitch.height
                        HoverHandler { id: kindHover }
                    }
                    Text {
                        anchors.right: parent.right
                        anchors.rightMargin: 12
                        y: 19
                        text: "⇥  switch"
                        font: Fonts.ui(11, Font.Normal, Fonts.Monospaced)
                        color: V8.ink3
                    }
                }

                // Title line and what it understood.
                Column {
                    width: parent.width
                    topPadding: 14
                    leftPadding: 16
                    rightPadding: 16
                    bottomPadding: 12
                    spacing: 8
                    Item {
                        width: parent.width - 32
                        height: 26
                        Text {
                            x: 3
                            visible: model.title.length === 0
                            text: "Lunch with Ben Fri 1pm…"
                            font: CalendarShell.tracked(Fonts.ui(20), -0.2)
                            color: V8.ink3
                        }
                        TextInput {
                            id: titleField
                            objectName: "quickCreateTitle"
                            // The caret's room (the right padding) lies past the line's
                            // own width, in the card's margin: a line that fits is never
                            // scrolled to make room for the caret.
                            width: parent.width + rightPadding
                            height: parent.height
                            text: model.title
                            // Made and shrinking away: the line takes no more edits, and
                            // a Ctrl+Z pressed now is the undo of what was made.
                            readOnly: card.collapsing
                            onTextEdited: model.title = text
                            font: CalendarShell.tracked(Fonts.ui(20, Font.Medium), -0.2)
                            color: V8.ink
                            selectionColor: V8.accentSoft
                            clip: true
                            // A long line follows the caret while it is typed in and
                            // shows its start again once the field is left.
                            autoScroll: activeFocus
                            // Turning the scroll off keeps the old offset on screen until redrawn.
                            onActiveFocusChanged: if (!activeFocus) ensureVisible(0)
                            // Room for the caret at the end of a long line, inside the clip.
                            rightPadding: 2
                            Accessible.name: "Name it — event or task"
                            Keys.onReturnPressed: (event) => { model.primary(); event.accepted = true }
                            Keys.onEnterPressed: (event) => { model.primary(); event.accepted = true }
                            Keys.onTabPressed: (event) => { model.choose(!model.isTask); event.accepted = true }
                            Keys.onDownPressed: (event) => { event.accepted = model.movePlan(1) }
                            Keys.onUpPressed: (event) => { event.accepted = model.movePlan(-1) }
                            Keys.onEscapePressed: (event) => { card.cancel(); event.accepted = true }
                        }
                    }
                    // What the line was understood as (or why a create failed): it comes
                    // down into place as the line gets text and goes up and out as it
                    // empties; a changed text cross-fades.
                    Item {
                        id: parsedLine
                        objectName: "quickCreateHint"
                        readonly property bool present: !model.isBlank || model.errorText !== undefined
                        property real shown: present ? 1 : 0
                        Behavior on shown { MotionSpring { curve: V8.motion.glide; epsilon: Motion.epsilonOpacity } }
                        visible: shown > 0.01
                        width: 400 - 32
                        height: 16 * Math.min(1, shown)
                        opacity: Math.min(1, shown)
                        Row {
                            y: Motion.reduceMotion ? 0 : -3 * (1 - Math.min(1, parsedLine.shown))
                            spacing: 6
                            height: 16
                            LucideIcon {
                                anchors.verticalCenter: parent.verticalCenter
                                name: "sparkles"
                                size: 12
                                color: model.errorText !== undefined ? V8.danger : V8.accent
                            }
                            Text {
                                id: hintText
                                objectName: "quickCreateHintText"
                                anchors.verticalCenter: parent.verticalCenter
                                width: 400 - 32 - 18
                                text: model.errorText !== undefined ? model.errorText : model.hint
                                textFormat: Text.PlainText
                                font: Fonts.ui(12)
                                color: model.errorText !== undefined ? V8.danger : V8.ink2
                                elide: Text.ElideRight
                                maximumLineCount: 1
                                Accessible.role: Accessible.StaticText
                                Accessible.name: text
                                // A changed text comes in from faint.
                                onTextChanged: if (parsedLine.present) textFade.restart()
                                MotionEase {
                                    id: textFade
                                    target: hintText
                                    property: "opacity"
                                    from: 0.35
                                    to: 1
                                    curve: KitCurves.growFade
                                }
                            }
                        }
                    }
                }

                // Either the inbox tasks that could take a blank line's slot, or the
                // fields; each comes in from below as the other leaves.
                TransitionLoader {
                    id: sections
                    objectName: "quickCreateSections"
                    width: parent.width
                    height: implicitHeight
                    key: model.showsPlan ? "plan" : "fields"
                    sourceComponent: model.showsPlan ? planSection : fieldBlock
                    transition: AnyTransition.v8Swap(Motion.reduceMotion, AnyTransition.Bottom, 6)
                    animation: V8.motion.glide
                }
                // Foot, on the canvas colour down to the card's rounded bottom.
                Item {
                    width: parent.width
                    height: foot.height
                    clip: true
                    Rectangle {
                        y: -14
                        width: parent.width
                        height: parent.height + 14
                        radius: 14
                        color: V8.canvas
                    }
                V8PopoverFoot {
                    id: foot
                    leading: 16
                    color: "transparent"
                    Item {
                        width: foot.contentWidth
                        height: primaryButton.implicitHeight
                        // The leading piece fades over to the one the card now offers.
                        Text {
                            visible: opacity > 0
                            opacity: model.showsPlan ? 1 : 0
                            Behavior on opacity { MotionEase { curve: V8.motion.hover } }
                            anchors.verticalCenter: parent.verticalCenter
                            text: "Esc to cancel"
                            font: Fonts.ui(13, Font.Medium)
                            color: V8.ink3
                        }
                        Repeater {
                            model: [{ task: false, text: "More options" }, { task: true, text: "Add without a time" }]
                            V8QuietTextButton {
                                required property var modelData
                                readonly property bool offered: !card.state.showsPlan && card.state.isTask === modelData.task
                                objectName: offered ? "quickCreateSecondary" : ""
                                visible: opacity > 0
                                opacity: offered ? 1 : 0
                                Behavior on opacity { MotionEase { curve: V8.motion.hover } }
                                anchors.verticalCenter: parent.verticalCenter
                                text: modelData.text
                                color: modelData.task ? V8.ink2 : V8.ink3
                                enabled: offered && !card.state.creating
                                onClicked: modelData.task ? card.state.createTask(false) : card.state.moreOptions()
                            }
                        }
                        V8KeyButtonStyle {
                            id: primaryButton
                            objectName: "quickCreatePrimary"
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            text: model.primaryLabel
                            key: model.primarySendsInvite ? "⌘⏎" : "⏎"
                            busy: model.creating
                            // An event needs a calendar to go to.
                            enabled: !model.creating && (model.isTask || model.hasCalendar)
                            focusPolicy: Qt.NoFocus
                            onClicked: model.primary()
                        }
                    }
                }
                }
            }
            }
        }
    }

    // ---- the sections ---------------------------------------------------------------------------

    // The fields: the when line, the conflict row, then the event's or the
    // task's rows (swapped from below when the kind changes) and the notes.
    Component {
        id: fieldBlock
        Column {
            objectName: "quickCreateFields"
            width: card.width
            V8FieldRow {
                icon: "clock-3"
                minHeight: 42
                rule: true
                Item {
                    width: parent.width
                    height: pills.implicitHeight
                    WhenLine {
                        anchors.verticalCenter: parent.verticalCenter
                        ink: V8.ink
                    }
                    V8DurationPills {
                        id: pills
                        anchors.right: parent.right
                        choices: [30, 60, 120]
                        selected: model.duration
                        onPick: (minutes) => model.setDuration(minutes)
                    }
                }
            }

            ConflictRow {}
            TransitionLoader {
                width: parent.width
                height: implicitHeight
                key: model.isTask ? "task" : "event"
                sourceComponent: model.isTask ? taskFields : eventFields
                transition: AnyTransition.v8Swap(Motion.reduceMotion, AnyTransition.Bottom, 6)
                animation: V8.motion.glide
            }
            V8FieldRow {
                icon: "sticky-note"
                minHeight: 37
                rule: true
                Item {
                    width: parent.width
                    height: 18
                    Text {
                        visible: notesField.text.length === 0
                        text: model.isTask ? "Add notes" : "Add notes or a location"
                        font: Fonts.ui(13)
                        color: V8.ink3
                    }
                    TextInput {
                        id: notesField
                        objectName: "quickCreateNotes"
                        anchors.fill: parent
                        // As the title: a card shrinking away leaves Ctrl+Z to the undo.
                        readOnly: card.collapsing
                        Accessible.role: Accessible.EditableText
                        Accessible.name: model.isTask ? "Add notes" : "Add notes or a location"
                        text: model.notes
                        onTextEdited: model.notes = text
                        font: Fonts.ui(13)
                        color: V8.ink
                        Keys.onReturnPressed: (event) => { model.primary(); event.accepted = true }
                    }
                }
            }

        }
    }

    // A blank line: the when line, the conflict row and the inbox tasks that
    // could take the slot.
    Component {
        id: planSection
        Column {
            objectName: "quickCreatePlanSection"
            width: card.width
            Item {
                width: parent.width
                height: planPills.implicitHeight + 14
                WhenLine {
                    x: 16
                    y: (planPills.implicitHeight - height) / 2
                    ink: V8.ink2
                }
                V8DurationPills {
                    id: planPills
                    anchors.right: parent.right
                    anchors.rightMargin: 16
                    choices: [30, 60, 120]
                    selected: model.duration
                    onPick: (minutes) => model.setDuration(minutes)
                }
            }
            ConflictRow {}
            Column {
                id: planList
                width: parent.width
                padding: 8
                topPadding: 12
                spacing: 2
                Rectangle { width: planList.width - planList.leftPadding - planList.rightPadding; height: 1; color: V8.lineSoft }
                Text {
                    width: planList.width - 16
                    leftPadding: 8
                    rightPadding: 8
                    bottomPadding: 6
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                    text: "Or give this " + (model.duration === 60 ? "hour" : "time") + " to something in your Inbox"
                    font: Fonts.ui(12)
                    color: V8.ink3
                    elide: Text.ElideRight
                }
                Item {
                    id: planRows
                    width: planList.width - 16
                    height: rowsColumn.implicitHeight
                    readonly property int lit: { for (let i = 0; i < card.state.planRows.length; ++i) if (card.state.planRows[i].lit) return i; return -1 }
                    // The highlight slides from row to row.
                    Rectangle {
                        objectName: "planHighlight"
                        visible: planRows.lit >= 0
                        width: parent.width
                        height: 51
                        radius: 8
                        color: V8.lineSoft
                        y: Math.max(0, planRows.lit) * 53
                        Behavior on y { MotionSpring { curve: V8.motion.snap } }
                    }
                    Column {
                        id: rowsColumn
                        width: parent.width
                        spacing: 2
                        // Keyed by task, so a row keeps its hover and entrance as the highlight moves.
                        Repeater {
                            model: KeyedRows { rows: card.state.planRows; keyRole: "id" }
                            delegate: V8Reveal {
                                id: planRow
                                required property qcPlanRow item
                                required property int index
                                readonly property qcPlanRow modelData: item
                                objectName: "planRow" + index
                                width: rowsColumn.width
                                delay: 0.08 + 0.035 * Math.min(index, 14)
                                rise: 4
                                blur: 6
                                Item {
                                    width: planRow.width
                                    height: 51
                                    Accessible.role: Accessible.ListItem
                                    Accessible.name: KitRules.spoken([planRow.modelData.title, planRow.modelData.meta,
                                                                      planRow.modelData.length])
                                    Accessible.description: "Give this time to it (" + (planRow.index + 1) + ")"
                                    Accessible.selected: planRow.modelData.lit
                                    Accessible.onPressAction: card.state.schedulePlannedAt(planRow.index)
                                    Row {
                                        x: 8
                                        anchors.verticalCenter: parent.verticalCenter
                                        width: parent.width - 16
                                        spacing: 10
                                        LucideIcon {
                                            anchors.verticalCenter: parent.verticalCenter
                                            name: planRow.modelData.icon
                                            size: 14
                                            color: V8.ink2
                                        }
                                        Column {
                                            anchors.verticalCenter: parent.verticalCenter
                                            width: parent.width - 24 - length.implicitWidth - 10
                                            spacing: 2
                                            Text { width: parent.width; text: planRow.modelData.title; textFormat: Text.PlainText; elide: Text.ElideRight; font: Fonts.ui(13, Font.Medium); color: V8.ink }
                                            Text { width: parent.width; text: planRow.modelData.meta; textFormat: Text.PlainText; elide: Text.ElideRight; font: Fonts.ui(12); color: V8.ink3 }
                                        }
                                        Text {
                                            id: length
                                            anchors.verticalCenter: parent.verticalCenter
                                            text: planRow.modelData.length
                                            font: Fonts.ui(11, Font.Normal, Fonts.Monospaced)
                                            color: V8.ink3
                                        }
                                    }
                                    HoverHandler {
                                        id: planHover
                                        onHoveredChanged: card.state.hoverPlan(planRow.index, hovered)
                                    }
                                    TapHandler { onTapped: card.state.schedulePlannedAt(planRow.index) }
                                    QQC2.ToolTip.visible: planHover.hovered
                                    QQC2.ToolTip.text: "Give this time to it (" + (planRow.index + 1) + ")"
                                    QQC2.ToolTip.delay: 600
                                }
                            }
                        }
                    }
                }
            }
        }
    }

    // The when line: the day, the start and the end, each opening its picker.
    component WhenLine: Row {
        id: whenLine
        objectName: "quickCreateWhen"
        property color ink: V8.ink
        readonly property var end: new Date(model.start.getTime() + model.duration * 60000)
        readonly property var parts: QC.range(model.start, end).split(" – ")
        QtObject { id: editing; property string open: "" }
        QCWhenField {
            objectName: "quickCreateWhenDay"
            openState: editing
            keepWithin: card
            field: "day"
            name: QC.whenFieldName(field, model.start, whenLine.end)
            label: Text { text: QC.dayFormat(model.start); font: Fonts.ui(13); color: whenLine.ink }
            QQC2.ToolTip.visible: hovered && !active
            QQC2.ToolTip.text: "Change the day"
            QQC2.ToolTip.delay: 600
            popover: QCDayPicker {
                selected: model.start
                today: Store.now
                onPick: (day) => { editing.open = ""; model.moveToDay(day) }
            }
        }
        Text { text: " · "; font: Fonts.ui(13); color: whenLine.ink }
        QCWhenField {
            openState: editing
            keepWithin: card
            field: "start"
            name: QC.whenFieldName(field, model.start, whenLine.end)
            label: Text { text: whenLine.parts[0]; font: Fonts.ui(13); color: whenLine.ink }
            QQC2.ToolTip.visible: hovered && !active
            QQC2.ToolTip.text: "Change the start; the length stays"
            QQC2.ToolTip.delay: 600
            popover: QCTimeList {
                day: model.start
                selected: model.start
                onPick: (time) => { editing.open = ""; model.moveSlot(time) }
            }
        }
        Text { text: " – "; font: Fonts.ui(13); color: whenLine.ink }
        QCWhenField {
            openState: editing
            keepWithin: card
            field: "end"
            name: QC.whenFieldName(field, model.start, whenLine.end)
            label: Text { text: whenLine.parts[1]; font: Fonts.ui(13); color: whenLine.ink }
            QQC2.ToolTip.visible: hovered && !active
            QQC2.ToolTip.text: "Change the end"
            QQC2.ToolTip.delay: 600
            popover: QCTimeList {
                day: model.start
                selected: whenLine.end
                after: model.start
                onPick: (time) => { editing.open = ""; model.setEnd(time) }
            }
        }
    }

    // What the slot overlaps and which guests are busy, with free times to move to.
    component ConflictRow: Column {
        objectName: "quickCreateConflict"
        // Fades in and out as a whole; free times come in once they are found.
        visible: opacity > 0
        opacity: model.conflictSentence !== "" ? 1 : 0
        Behavior on opacity { MotionEase { curve: V8.motion.hover } }
        height: model.conflictSentence !== "" ? implicitHeight : 0
        width: card.width
        leftPadding: 43
        rightPadding: 16
        bottomPadding: 10
        spacing: 8
        Row {
            spacing: 6
            Rectangle { width: 6; height: 6; radius: 3; color: V8.danger; anchors.verticalCenter: parent.verticalCenter }
            Text {
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                text: model.conflictSentence
                font: Fonts.ui(12)
                color: V8.ink2
                elide: Text.ElideRight
                width: 400 - 43 - 16 - 12
            }
        }
        Row {
            visible: model.freeTimes.length > 0
            spacing: 6
            Text { text: "Free"; font: Fonts.ui(12); color: V8.ink3; anchors.verticalCenter: parent.verticalCenter }
            Repeater {
                model: card.state.freeTimes.slice(0, 3)
                // Each chip gives in a little while pressed, and names where it moves the slot.
                delegate: Pressable {
                    id: freeChip
                    required property var modelData
                    required property int index
                    objectName: "freeChip" + index
                    pressScale: 0.96
                    width: chipText.implicitWidth + 18
                    height: 24
                    Accessible.role: Accessible.Button
                    Accessible.name: chipTip.text
                    Rectangle {
                        width: freeChip.width
                        height: freeChip.height
                        radius: 7
                        color: freeChip.index === 0 ? V8.accentSoft : "transparent"
                        border.color: freeChip.index === 0 ? "transparent" : V8.line
                        Text {
                            id: chipText
                            anchors.centerIn: parent
                            text: QC.freeLabel(freeChip.modelData, card.state.start)
                            font: Fonts.ui(12, Font.Medium)
                            color: freeChip.index === 0 ? V8.accent : V8.ink2
                        }
                        MouseArea {
                            id: chipArea
                            anchors.fill: parent
                            hoverEnabled: true
                            onClicked: card.state.moveSlot(freeChip.modelData)
                        }
                        QQC2.ToolTip {
                            id: chipTip
                            objectName: "freeChipTip"
                            visible: chipArea.containsMouse
                            delay: 600
                            text: card.state.freeChipTip(freeChip.modelData)
                        }
                    }
                }
            }
        }
    }

    Component {
        id: eventFields
        QuickCreateEventFields {
            cardState: model
            closing: card.collapsing
        }
    }

    Component {
        id: taskFields
        QuickCreateTaskFields {
            cardState: model
            keepWithin: card
        }
    }

    function close() { model.close() }
    // Escape: closes and drops the line.
    function cancel() { model.cancel() }

    // The scope would hand its focus back to the field that last had it.
    function focusCard() {
        dropFieldFocus(card)
        card.forceActiveFocus()
    }
    function dropFieldFocus(item) {
        for (let i = 0; i < item.children.length; ++i) {
            const child = item.children[i]
            if (child.cursorPosition !== undefined) child.focus = false
            dropFieldFocus(child)
        }
    }
}
