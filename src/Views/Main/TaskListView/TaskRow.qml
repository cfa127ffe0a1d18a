import QtQuick
import QtQuick.Controls as QQC2
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// One task of the Tasks page (TaskRow), a 44-point line: the completion check,
// the title (renamed in place), where it came from, its due text, its length
// and a Plan button or the chip of its booked time. A click selects it (a
// Linear or GitHub task also opens its detail card), a double click renames it
// (a Slack task shows its message instead), a right click opens its menu, and
// it can be dragged onto a tab, another row or the calendar. A task just added
// lands with a short highlight.
Item {
    id: row
    objectName: "taskRow-" + task.title

    required property var task
    // A completed task's due text starts with "Done ".
    property bool showsDone: true
    property bool draggable: true
    // The list is scrolling: no hover, no clicks.
    property bool pointerPaused: false
    // The list holds the keys for this row: the kit's ring goes round it.
    property bool keysShown: false

    // A click selected it (or opened its card).
    signal clicked()

    readonly property ShellState shell: ShellLink.shell
    readonly property bool isSelected: Store.selection.selectedTaskID === task.id
    readonly property bool isDragging: {
        const dragged = Store.selection.draggingTask
        return dragged !== undefined && dragged !== null && dragged.id === task.id
    }
    readonly property bool inTrash: task.deletedAt !== undefined
    readonly property bool isOpen: !task.isCompleted
    readonly property bool fromLinearOrGitHub: task.isLinear || task.isGitHub
    readonly property var due: TaskListKit.dueText(task, showsDone, Store.now)
    readonly property bool hover: pointer.hovered

    property bool editing: false
    property string draft: ""
    property bool showingSource: false
    property bool showingDetails: false
    property bool landing: false
    // The highlight comes on at once and only its going is animated.
    property bool landingAnimates: false

    implicitHeight: 44
    height: 44
    width: parent ? parent.width : 600
    opacity: isDragging ? 0.35 : 1
    // One item of the task list: its title, then where it came from, when it is
    // due and how long it takes; the check, the plan button and the booked time
    // are its controls.
    Accessible.role: Accessible.ListItem
    Accessible.name: task.title
    Accessible.description: KitRules.spoken([TaskListKit.sourceLabel(task).text, due.text,
                                             isOpen ? TaskListKit.estimate(task.durationMinutes) : "",
                                             chip.visible ? chip.text : ""])
    Accessible.selected: isSelected
    scale: landing && !Motion.reduceMotion ? 0.985 : 1
    transformOrigin: Item.Top

    function beginEdit() {
        if (inTrash) return
        draft = task.title
        editor.text = draft
        editing = true
        // The window's keys leave Escape to the field while a title is edited.
        Store.selection.editingTaskID = task.id
        Qt.callLater(() => { if (row.editing) editor.forceActiveFocus() })
    }
    function endEdit() {
        editing = false
        if (Store.selection.editingTaskID === task.id) Store.selection.editingTaskID = undefined
    }
    function commit() {
        if (!editing) return
        draft = editor.text
        TaskListKit.rename(task, draft)
        endEdit()
    }
    function cancelEdit() { endEdit() }
    function complete() {
        if (isOpen) Haptics.perform("alignment")
        TaskListKit.perform("complete", task)
    }
    function plan() {
        Store.navigation.jump(Store.now)
        Store.selection.promptToSchedule(task.id)
        if (shell && shell.page !== ShellState.Calendar) shell.page = ShellState.Calendar
    }
    function showBooked() {
        Store.navigation.jump(task.scheduledStart)
        if (shell && shell.page !== ShellState.Calendar) shell.page = ShellState.Calendar
        TaskListKit.select(task, true)
    }
    // The open context menu, made for each opening; null while none is open.
    property TaskRowMenu contextMenu: null
    function openMenu(x, y) {
        contextMenu = menuComponent.createObject(row, { task: row.task })
        contextMenu.popup(row, x, y)
    }

    // The just-added highlight: on at once, then settling.
    Component.onCompleted: {
        if (Store.taskStore.createdTaskID === task.id) {
            landing = true
            settle.start()
        }
        landingAnimates = true
    }
    Timer {
        id: settle
        interval: 50
        onTriggered: row.landing = false
    }

    // The rename request of the list goes to the selected row.
    Connections {
        target: AppEvents
        function onPosted(name) {
            if (name === AppEvents.renameSelectedTask && row.isSelected && !row.editing) row.beginEdit()
        }
    }

    // Hover and selection.
    Rectangle {
        id: fill
        anchors.fill: parent
        radius: 8
        antialiasing: true
        color: row.landing ? V8.accentSoft
             : row.isSelected ? V8.lineSoft
             : row.hover ? Theme.withOpacity(V8.lineSoft, 0.6) : Theme.withOpacity(V8.lineSoft, 0)
        Behavior on color {
            enabled: row.landingAnimates
            ColorAnimation {
                duration: row.landing ? (Motion.reduceMotion ? 300 : 500) : V8.motion.hover.duration
                easing.type: Easing.OutQuad
            }
        }
    }
    Rectangle {
        width: parent.width
        height: 1
        color: V8.lineSoft
        opacity: row.isSelected || row.hover || row.landing ? 0 : 1
    }
    FocusRing {
        radius: 8
        isFocused: row.keysShown && !row.editing
    }
    Behavior on scale {
        enabled: row.landingAnimates
        MotionSpring { curve: V8.motion.land; epsilon: Motion.epsilonScale }
    }

    HoverHandler { id: pointer; enabled: !row.pointerPaused }
    ClickCounter {
        enabled: !row.pointerPaused
        onSingleClick: {
            row.clicked()
            if (row.editing) return
            if (row.fromLinearOrGitHub) {
                TaskListKit.select(row.task, false)
                row.showingDetails = true
            } else {
                TaskListKit.select(row.task, true)
            }
        }
        onDoubleClick: {
            if (row.editing) return
            if (row.task.isSlack) row.showingSource = true
            else if (!row.inTrash) row.beginEdit()
        }
    }
    TapHandler {
        enabled: !row.pointerPaused
        acceptedButtons: Qt.RightButton
        onTapped: (point) => row.openMenu(point.position.x, point.position.y)
    }

    TaskDragModifier {
        task: row.task
        dragEnabled: row.draggable && !row.inTrash && !row.editing
        preview: lifted
    }

    Row {
        id: columns
        x: 8
        width: parent.width - 16
        height: parent.height
        spacing: 12

        // 1. The check.
        KitButtonBase {
            id: checkButton
            objectName: "taskCheck"
            anchors.verticalCenter: parent.verticalCenter
            width: 16
            height: 16
            enabled: !row.inTrash
            Accessible.role: Accessible.CheckBox
            Accessible.checked: row.task.isCompleted
            Accessible.name: row.isOpen ? "Complete \u201C" + row.task.title + "\u201D"
                                        : "Mark \u201C" + row.task.title + "\u201D incomplete"
            onClicked: row.complete()
            contentItem: TaskCheck {
                isOn: row.task.isCompleted
                rim: V8.ink3
            }
            background: FocusRing {
                radius: 5
                isFocused: checkButton.visualFocus
            }
            // The pointer area reaches 4 points beyond the square.
            containmentMask: Item {
                x: -4
                y: -4
                width: 24
                height: 24
            }
        }

        // 2. The title, or its field while renaming.
        Item {
            id: titleColumn
            anchors.verticalCenter: parent.verticalCenter
            width: columns.width - 16 - 130 - 84 - 34 - 96 - 5 * columns.spacing
            height: 28

            Text {
                id: titleLabel
                objectName: "taskTitle"
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width
                visible: opacity > 0
                opacity: row.editing ? 0 : 1
                Behavior on opacity { MotionSpring { curve: V8.motion.snap; epsilon: Motion.epsilonOpacity } }
                text: row.task.title
                textFormat: Text.PlainText
                font: Fonts.ui(14)
                color: row.task.isCompleted ? V8.ink3 : V8.ink
                Behavior on color { ColorAnimation { duration: 300; easing.type: Easing.OutQuad } }
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            Item {
                anchors.fill: parent
                visible: opacity > 0
                opacity: row.editing ? 1 : 0
                Behavior on opacity { MotionSpring { curve: V8.motion.snap; epsilon: Motion.epsilonOpacity } }
                Rectangle {
                    x: -6
                    y: (parent.height - editor.implicitHeight) / 2 - 4
                    width: parent.width + 12
                    height: editor.implicitHeight + 8
                    radius: 6
                    color: "transparent"
                    border.width: 1
                    border.color: V8.line
                    antialiasing: true
                }
                TextInput {
                    id: editor
                    objectName: "renameField"
                    Accessible.role: Accessible.EditableText
                    Accessible.name: "Task title"
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width
                    enabled: row.editing
                    onTextEdited: row.draft = text
                    font: Fonts.ui(14)
                    color: V8.ink
                    selectByMouse: true
                    clip: true
                    // Return ends here: the list would take it as a new rename.
                    Keys.onReturnPressed: (event) => { row.commit(); event.accepted = true }
                    Keys.onEnterPressed: (event) => { row.commit(); event.accepted = true }
                    Keys.onEscapePressed: (event) => { row.cancelEdit(); event.accepted = true }
                    onActiveFocusChanged: if (!activeFocus && row.editing) row.commit()
                    Text {
                        visible: editor.text === ""
                        text: "Task"
                        font: editor.font
                        color: V8.ink3
                    }
                }
            }
        }

        // 3. Where it came from.
        TaskSourceLabel {
            anchors.verticalCenter: parent.verticalCenter
            width: 130
            task: row.task
        }

        // 4. The due text.
        Text {
            objectName: "dueText"
            anchors.verticalCenter: parent.verticalCenter
            width: 84
            text: row.due.text
            textFormat: Text.PlainText
            font: Fonts.ui(12)
            color: row.due.urgent ? V8.accent : V8.ink3
            elide: Text.ElideRight
            maximumLineCount: 1
        }

        // 5. The length.
        Text {
            objectName: "estimate"
            anchors.verticalCenter: parent.verticalCenter
            width: 34
            text: row.isOpen ? TaskListKit.estimate(row.task.durationMinutes) : ""
            textFormat: Text.PlainText
            font: Fonts.ui(11, Font.Normal, Fonts.Monospaced)
            color: V8.ink3
            maximumLineCount: 1
        }

        // 6. Plan, or the booked time.
        Item {
            anchors.verticalCenter: parent.verticalCenter
            width: 96
            height: 22
            TaskPlanButton {
                objectName: "planButton"
                visible: row.isOpen && !row.inTrash && row.task.scheduledStart === undefined
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                onClicked: row.plan()
            }
            GKScaleStyle {
                id: chip
                objectName: "scheduleChip"
                visible: row.isOpen && !row.inTrash && row.task.scheduledStart !== undefined
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                pressScale: 0.96
                text: visible ? TaskListKit.chipText(row.task.scheduledStart) : ""
                QQC2.ToolTip.text: "Show in the calendar"
                QQC2.ToolTip.visible: hovering
                QQC2.ToolTip.delay: 600
                onClicked: row.showBooked()
                contentItem: Rectangle {
                    implicitWidth: chipRow.implicitWidth + 16
                    implicitHeight: 22
                    radius: 6
                    color: V8.slate.bg
                    antialiasing: true
                    Row {
                        id: chipRow
                        anchors.centerIn: parent
                        spacing: 5
                        LucideIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            name: "calendar"
                            size: 11
                            color: V8.slate.ink
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: chip.text
                            textFormat: Text.PlainText
                            font: Fonts.ui(11, Font.Medium)
                            color: V8.slate.ink
                        }
                    }
                }
            }
        }
    }

    // What the row looks like under the pointer while it is dragged.
    Component {
        id: lifted
        Rectangle {
            width: row.width > 0 ? row.width : implicitWidth
            height: row.height > 0 ? row.height : 44
            implicitWidth: liftedRow.implicitWidth + 16
            radius: 8
            color: V8.raised
            border.width: 1
            border.color: V8.line
            antialiasing: true
            KitShadow {
                z: -1
                radius: 8
                blurRadius: 12
                offsetY: 4
                color: V8.shadow
            }
            Row {
                id: liftedRow
                x: 8
                width: parent.width - 16
                anchors.verticalCenter: parent.verticalCenter
                spacing: 12
                TaskCheck {
                    anchors.verticalCenter: parent.verticalCenter
                    isOn: row.task.isCompleted
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - 16 - 130 - 2 * parent.spacing
                    text: row.task.title
                    textFormat: Text.PlainText
                    font: Fonts.ui(14)
                    color: V8.ink
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
                TaskSourceLabel {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 130
                    task: row.task
                }
            }
        }
    }

    Component {
        id: menuComponent
        TaskRowMenu {
            onRename: row.beginEdit()
            onClosed: destroy()
        }
    }

    // The saved Slack message, and the detail card, below the row.
    QQC2.Popup {
        id: sourcePopover
        objectName: "slackMessagePopover"
        parent: row
        x: 36
        y: row.height + 4
        width: 360
        padding: 0
        margins: 12
        visible: row.showingSource
        closePolicy: QQC2.Popup.CloseOnEscape | QQC2.Popup.CloseOnPressOutsideParent
        onClosed: row.showingSource = false
        background: KitPopupSurface {
            radius: 12
        }
        contentItem: Loader {
            active: sourcePopover.visible && row.task.isSlack
            sourceComponent: SlackMessageDetail { task: row.task }
        }
    }
    QQC2.Popup {
        id: detailsPopover
        objectName: "taskDetailsPopover"
        parent: row
        x: 36
        y: row.height + 4
        padding: 0
        margins: 12
        visible: row.showingDetails
        closePolicy: QQC2.Popup.CloseOnEscape | QQC2.Popup.CloseOnPressOutsideParent
        onClosed: row.showingDetails = false
        background: Rectangle {
            radius: 12
            color: Theme.canvas
            border.width: 1
            border.color: Theme.hairline
        }
        contentItem: Loader {
            active: detailsPopover.visible
            sourceComponent: TaskDetailCard {
                taskID: row.task.id
                asSheet: false
                onDismiss: row.showingDetails = false
            }
        }
    }
}
