import QtQuick
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// The Tasks page's quick-add field (AddTaskField): one line for a new task,
// in `item`'s list ("inbox", or "someday" for set-aside tasks). A day or time
// in the line ("Friday 2pm") books the task at once: at that time, or in the
// day's first free slot for a day alone. The field keeps the focus after each
// add, and the plus turns a quarter for every task added through it. It takes
// the focus on the New task command and on the shell's focus request.
Item {
    id: field

    property string item: "inbox"
    readonly property ShellState shell: ShellLink.shell
    readonly property alias input: input
    property int added: 0
    readonly property bool focused: input.activeFocus
    readonly property bool hovering: pointer.hovered

    function submit() {
        if (TaskListKit.quickAdd(input.text, field.item)) {
            input.text = ""
            field.added += 1
            Haptics.perform("alignment")
        }
        input.forceActiveFocus()
    }

    implicitWidth: 460
    implicitHeight: 40
    height: 40

    // A request made just before the field was shown still reaches it.
    Component.onCompleted: if (shell && shell.newTaskFocusRequest >= 1) lateFocus.start()
    Timer { id: lateFocus; interval: 200; onTriggered: input.forceActiveFocus() }
    Timer { id: requestedFocus; interval: 120; onTriggered: input.forceActiveFocus() }
    Connections {
        target: field.shell
        function onNewTaskFocusRequestChanged() { requestedFocus.start() }
    }
    Connections {
        target: AppEvents
        function onPosted(name) { if (name === AppEvents.focusNewTask) input.forceActiveFocus() }
    }

    // The focus ring, the shadow, the fill and the border.
    Rectangle {
        anchors.fill: parent
        anchors.margins: -3
        radius: 13
        color: V8.accentSoft
        opacity: field.focused ? 1 : 0
        Behavior on opacity { MotionSpring { curve: V8.motion.snap; epsilon: Motion.epsilonOpacity } }
    }
    KitShadow {
        radius: 10
        blurRadius: field.hovering || field.focused ? 6 : 3
        offsetY: 1
        color: Theme.withOpacity(V8.shadow, field.hovering || field.focused ? 1 : 0.5)
    }
    Rectangle {
        anchors.fill: parent
        radius: 10
        color: V8.raised
        border.width: field.focused ? 1.5 : 1
        border.color: field.focused ? Theme.withOpacity(V8.ink, 0.55)
                    : field.hovering ? Theme.withOpacity(V8.ink3, 0.6) : V8.line
        antialiasing: true
        Behavior on border.color { ColorAnimation { duration: V8.motion.hover.duration } }
    }

    HoverHandler {
        id: pointer
        cursorShape: Qt.IBeamCursor
    }
    TapHandler { onTapped: input.forceActiveFocus() }

    Row {
        x: 12
        width: parent.width - 20
        height: parent.height
        spacing: 10

        LucideIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: "plus"
            size: 15
            color: field.focused ? V8.ink : V8.ink2
            rotation: field.added * 90
            Behavior on rotation { MotionSpring { curve: V8.motion.land; epsilon: Motion.epsilonDegrees } }
        }
        TextInput {
            id: input
            objectName: "addTaskInput"
            Accessible.role: Accessible.EditableText
            Accessible.name: "Add a task"
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 15 - hint.width - 2 * parent.spacing
            font: Fonts.ui(13)
            color: V8.ink
            selectByMouse: true
            clip: true
            // Return ends here: the list would take it as a rename of the selected task.
            Keys.onReturnPressed: (event) => { field.submit(); event.accepted = true }
            Keys.onEnterPressed: (event) => { field.submit(); event.accepted = true }
            Keys.onEscapePressed: (event) => {
                input.text = ""
                input.focus = false
                field.forceActiveFocus()
                event.accepted = true
            }
            Text {
                visible: input.text === ""
                text: "Add a task, or type \u201CFriday 2pm\u201D\u2026"
                font: input.font
                color: V8.ink3
                elide: Text.ElideRight
                width: input.width
            }
        }
        Item {
            id: hint
            anchors.verticalCenter: parent.verticalCenter
            width: Math.max(addHint.implicitWidth, newHint.implicitWidth)
            height: 20
            Row {
                id: addHint
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                spacing: 5
                opacity: input.text !== "" ? 1 : 0
                visible: opacity > 0
                // Comes in with a short slide from the trailing side.
                anchors.rightMargin: input.text !== "" ? 0 : -4
                Behavior on opacity { NumberAnimation { duration: 150 } }
                Behavior on anchors.rightMargin { NumberAnimation { duration: 150 } }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Add"
                    font: Fonts.ui(12, Font.Medium)
                    color: V8.ink2
                }
                GKKeyCap { anchors.verticalCenter: parent.verticalCenter; text: "\u21A9" }
            }
            GKKeyCap {
                id: newHint
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                text: KeyGlyphs.text("\u21E7\u2318N")
                opacity: input.text === "" && !field.focused ? 1 : 0
                visible: opacity > 0
                Behavior on opacity { NumberAnimation { duration: 150 } }
            }
        }
    }
}
