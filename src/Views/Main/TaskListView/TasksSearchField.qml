import QtQuick
import QtQuick.Controls as QQC2
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// The Tasks page's search (TasksSearchField): a magnifier that opens into a
// 160-point field on a click or Ctrl+F. The text is the store's search text,
// which narrows the task lists; the field stays open while it holds text and
// closes when it has neither the focus nor text. Escape empties and closes it.
Item {
    id: search

    readonly property alias field: input
    readonly property bool open: input.activeFocus || Store.taskStore.searchQuery !== ""
    readonly property bool hover: pointer.hovered

    function focusField() { input.forceActiveFocus() }

    implicitWidth: row.implicitWidth + 16
    implicitHeight: 30
    width: implicitWidth
    height: 30
    // Closed, the magnifier is a button that opens the field; open, the field speaks for itself.
    Accessible.role: Accessible.Button
    Accessible.name: "Search tasks"
    Accessible.ignored: search.open
    Accessible.onPressAction: search.focusField()
    Behavior on implicitWidth { MotionSpring { curve: V8.motion.glide } }

    Rectangle {
        anchors.fill: parent
        radius: 8
        color: search.open || search.hover ? V8.hover : Theme.withOpacity(V8.hover, 0)
        antialiasing: true
        Behavior on color { ColorAnimation { duration: V8.motion.hover.duration } }
    }

    Row {
        id: row
        x: 8
        height: parent.height
        spacing: 6
        LucideIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: "search"
            size: 14
            color: search.open || search.hover ? V8.ink2 : V8.ink3
        }
        Item {
            id: slot
            anchors.verticalCenter: parent.verticalCenter
            width: search.open ? 160 : 0
            height: input.implicitHeight
            clip: true
            opacity: search.open ? 1 : 0
            Behavior on opacity { MotionSpring { curve: V8.motion.glide; epsilon: Motion.epsilonOpacity } }
            TextInput {
                id: input
                objectName: "taskSearchField"
                Accessible.role: Accessible.EditableText
                Accessible.name: "Search tasks"
                // Closed, it is folded away behind the magnifier.
                Accessible.ignored: !search.open
                x: search.open || Motion.reduceMotion ? 0 : -8
                Behavior on x { MotionSpring { curve: V8.motion.glide } }
                width: 160
                text: Store.taskStore.searchQuery
                onTextEdited: Store.taskStore.searchQuery = text
                font: Fonts.ui(13)
                color: V8.ink
                selectByMouse: true
                clip: true
                // Escape clears the search here before the window's keys close the side panel.
                readonly property bool ownsEscape: true
                Keys.onEscapePressed: (event) => {
                    Store.taskStore.searchQuery = ""
                    input.focus = false
                    search.forceActiveFocus()
                    event.accepted = true
                }
                Text {
                    visible: input.text === ""
                    text: "Search tasks"
                    font: input.font
                    color: V8.ink3
                }
            }
        }
    }

    HoverHandler { id: pointer }
    TapHandler { onTapped: input.forceActiveFocus() }
    QQC2.ToolTip.text: KeyGlyphs.hint("Search tasks", "\u2318F")
    QQC2.ToolTip.visible: search.hover && !search.open
    QQC2.ToolTip.delay: 600
}
