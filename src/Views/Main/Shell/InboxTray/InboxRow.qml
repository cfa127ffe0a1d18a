import QtQuick
import QtQuick.Controls as QQC2
import Plenwick.Core
import Plenwick.Kit
import Plenwick.Views

// One task waiting for a time in the inbox tray (InboxRow): its source mark
// (the check on hover, or always for the user's own task), the title, where it
// came from and when, its length and a menu; the first row also offers the
// next free slot ("Fits 3:30 · Place it"). It can be ticked off, booked,
// set aside, skipped, deleted, shown in Tasks, or dragged onto the calendar.
Item {
    id: row
    objectName: "inboxRow-" + task.title

    required property var task
    // Only the first row offers the next free slot.
    property bool offersSlot: false

    readonly property ShellState shell: ShellLink.shell
    readonly property bool hovering: pointer.hovered
    property bool ticked: false
    readonly property bool carried: {
        const dragged = Store.selection.draggingTask
        return dragged !== undefined && dragged !== null && dragged.id === task.id
    }
    readonly property bool showsCheck: ticked || task.todaySource === undefined || hovering
    // Asked again whenever the clock, the tasks or the calendar move.
    readonly property var slot: inboxSlot.slot
    readonly property string quoted: "\u201C" + task.title + "\u201D"

    width: parent ? parent.width : 360
    implicitHeight: line.implicitHeight + 20
    height: implicitHeight
    opacity: carried ? 0.45 : 1
    Behavior on opacity { MotionSpring { curve: V8.motion.glide; epsilon: Motion.epsilonOpacity } }

    function complete() {
        if (ticked) return
        Haptics.perform("alignment")
        ticked = true
        // The check lands first; the store completes the task as it was ticked.
        InboxRows.completeSoon(task)
    }
    function act(action) {
        if (action === "complete") row.complete()
        else if (action === "reveal") {
            InboxRows.perform("reveal", row.task)
            if (row.shell) row.shell.page = ShellState.Tasks
        } else InboxRows.perform(action, row.task)
    }
    function openMenu(target, x, y) {
        const menu = menuComponent.createObject(row, { task: row.task })
        menu.popup(target, x, y)
    }

    Rectangle {
        anchors.fill: parent
        radius: 8
        antialiasing: true
        color: row.hovering && !row.carried ? Theme.withOpacity(V8.hover, 0.6) : Theme.withOpacity(V8.hover, 0)
        border.width: row.carried ? 1 : 0
        border.color: V8.line
        Behavior on color { ColorAnimation { duration: V8.motion.hover.duration } }
    }

    HoverHandler { id: pointer }
    ClickCounter {
        onDoubleClick: row.act("reveal")
    }
    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: (point) => row.openMenu(row, point.position.x, point.position.y)
    }
    TaskDragModifier {
        task: row.task
        preview: ghost
    }
    Component {
        id: ghost
        InboxDragGhost { task: row.task }
    }
    QQC2.ToolTip.text: "Drag onto the calendar to schedule"
    QQC2.ToolTip.visible: row.hovering && !row.carried
    QQC2.ToolTip.delay: 900

    Accessible.role: Accessible.ListItem
    Accessible.name: row.task.title

    Row {
        id: line
        x: 10
        y: 10
        width: parent.width - 20
        spacing: 10

        // The tick, or the source mark.
        KitButtonBase {
            objectName: "inboxCheck"
            y: 1
            width: 16
            height: 16
            Accessible.role: Accessible.CheckBox
            Accessible.checked: row.ticked
            Accessible.name: "Complete " + row.quoted
            QQC2.ToolTip.text: "Complete"
            QQC2.ToolTip.visible: hovered
            QQC2.ToolTip.delay: 600
            onClicked: row.complete()
            containmentMask: Item { x: -4; y: -4; width: 24; height: 24 }
            background: null
            contentItem: Item {
                TaskCheck {
                    anchors.centerIn: parent
                    isOn: row.ticked
                    rim: V8.ink3
                    opacity: row.showsCheck ? 1 : 0
                    scale: row.showsCheck || Motion.reduceMotion ? 1 : 0.8
                    Behavior on opacity { MotionSpring { curve: V8.motion.snap; epsilon: Motion.epsilonOpacity } }
                    Behavior on scale { MotionSpring { curve: V8.motion.snap; epsilon: Motion.epsilonScale } }
                }
                InboxSourceIcon {
                    anchors.centerIn: parent
                    task: row.task
                    opacity: row.showsCheck ? 0 : 1
                    Behavior on opacity { MotionSpring { curve: V8.motion.snap; epsilon: Motion.epsilonOpacity } }
                }
            }
        }

        // Title, second line and the slot offer.
        Column {
            width: parent.width - 16 - duration.width - more.width - 3 * parent.spacing
            spacing: 4
            Text {
                objectName: "inboxTitle"
                width: parent.width
                text: row.task.title
                textFormat: Text.PlainText
                font: Fonts.ui(13, Font.Medium)
                color: V8.ink
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            Text {
                objectName: "inboxDetail"
                width: parent.width
                text: row.carried ? InboxRows.movingLabel(Store.selection.dropPreview, Store.now)
                                  : InboxRows.detail(row.task, Store.now)
                textFormat: Text.PlainText
                font: Fonts.ui(12)
                color: V8.ink3
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            Item {
                width: parent.width
                height: fits.visible ? fits.implicitHeight + 2 : 0
                visible: row.offersSlot && !row.carried && row.slot !== undefined
                GKScaleStyle {
                    id: fits
                    objectName: "slotOffer"
                    y: 2
                    pressScale: 0.96
                    text: row.slot !== undefined ? "Fits " + InboxRows.slotLabel(row.slot, Store.now) + " \u00B7 Place it" : ""
                    QQC2.ToolTip.text: "Book it into that slot"
                    QQC2.ToolTip.visible: hovering
                    QQC2.ToolTip.delay: 600
                    onClicked: InboxRows.book(row.task, row.slot)
                    contentItem: Row {
                        spacing: 5
                        LucideIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            name: "plenwick"
                            size: 11
                            color: V8.accent
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: fits.text
                            textFormat: Text.PlainText
                            font: Fonts.ui(12, Font.Medium)
                            color: V8.accent
                        }
                    }
                }
            }
        }

        InboxDuration {
            id: duration
            y: 2
            task: row.task
        }

        // The ellipsis menu, shown on hover.
        KitButton {
            id: more
            objectName: "inboxMore"
            width: 20
            height: 18
            text: "More"
            Accessible.name: "More for " + row.quoted
            opacity: row.hovering && !row.carried ? 1 : 0
            enabled: opacity > 0.5
            Behavior on opacity { NumberAnimation { duration: V8.motion.hover.duration } }
            QQC2.ToolTip.text: "More"
            QQC2.ToolTip.visible: hovering
            QQC2.ToolTip.delay: 600
            onClicked: row.openMenu(more, 0, more.height + 4)
            background: null
            contentItem: LucideIcon {
                name: "ellipsis"
                size: 14
                color: V8.ink2
            }
        }
    }

    Component {
        id: menuComponent
        KitMenu {
            id: menu
            property var task
            readonly property var entries: task ? InboxRows.menu(task) : []
            onClosed: destroy()
            Instantiator {
                model: menu.entries
                delegate: KitMenuItem {
                    required property var modelData
                    separator: modelData.action === ""
                    text: modelData.title
                    destructive: modelData.destructive
                    QQC2.ToolTip.text: modelData.help
                    QQC2.ToolTip.visible: hovered && modelData.help !== ""
                    QQC2.ToolTip.delay: 600
                    onTriggered: row.act(modelData.action)
                }
                onObjectAdded: (index, object) => menu.insertItem(index, object)
            }
        }
    }

    InboxSlot {
        id: inboxSlot
        store: Store
        task: row.task
        active: row.offersSlot
    }
}
