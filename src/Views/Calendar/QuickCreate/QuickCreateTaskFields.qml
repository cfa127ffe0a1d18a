import QtQuick
import QtQuick.Controls as QQC2
import QtQuick.Controls.Basic as B
import Plenwick.Kit
import Plenwick.Core
import Plenwick.Views

// The quick-create card's rows for a task: the due day, the list and the
// private block on the calendar.
Column {
    id: taskRows
    required property QuickCreateCardState cardState
    // Where the due day's picker is kept inside.
    required property Item keepWithin
    width: parent.width
    V8FieldRow {
        icon: "flag"
        minHeight: 37
        rule: true
        Item {
            id: dueRow
            objectName: "quickCreateDue"
            width: parent.width
            height: 18
            QtObject { id: dueOpen; property string open: "" }
            QCWhenField {
                id: dueField
                objectName: "quickCreateDueField"
                anchors.verticalCenter: parent.verticalCenter
                openState: dueOpen
                keepWithin: taskRows.keepWithin
                field: "due"
                label: Component {
                    Text {
                        text: taskRows.cardState.due !== undefined ? "Due " + QC.dayFormat(taskRows.cardState.due) : "Add a due date"
                        font: Fonts.ui(13)
                        color: taskRows.cardState.due !== undefined ? V8.ink : V8.ink3
                    }
                }
                popover: Component {
                    QCDayPicker {
                        selected: taskRows.cardState.due !== undefined ? taskRows.cardState.due : taskRows.cardState.start
                        today: Store.now
                        onPick: (day) => { taskRows.cardState.pickDue(day); dueOpen.open = "" }
                    }
                }
            }
            MouseArea {
                objectName: "clearDue"
                visible: taskRows.cardState.due !== undefined
                Accessible.role: Accessible.Button
                Accessible.name: "No due date"
                Accessible.onPressAction: taskRows.cardState.clearDue()
                anchors.left: dueField.right
                anchors.leftMargin: 6
                anchors.verticalCenter: parent.verticalCenter
                width: 14; height: 18
                onClicked: taskRows.cardState.clearDue()
                hoverEnabled: true
                QQC2.ToolTip.visible: containsMouse
                QQC2.ToolTip.text: "No due date"
                QQC2.ToolTip.delay: 600
                LucideIcon { anchors.centerIn: parent; name: "x"; size: 11; color: V8.ink3 }
            }
            Text {
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                visible: taskRows.cardState.due !== undefined
                text: taskRows.cardState.dueRelative
                font: Fonts.ui(13)
                color: V8.ink3
            }
        }
    }
    V8FieldRow {
        icon: "inbox"
        minHeight: 37
        rule: true
        // A quick task always goes to the Inbox: the menu offers only it.
        Item {
            id: listRow
            objectName: "quickCreateList"
            width: parent.width
            height: 18
            Accessible.role: Accessible.ButtonMenu
            Accessible.name: "List: Inbox"
            Accessible.onPressAction: openMenu()
            function openMenu() {
                const menu = listMenuComponent.createObject(listRow)
                menu.closed.connect(() => menu.destroy())
                menu.popup(listRow, 0, listRow.height + 6)
            }
            Text { text: "Inbox"; font: Fonts.ui(13); color: V8.ink; anchors.verticalCenter: parent.verticalCenter }
            Text { text: "Change"; font: Fonts.ui(13); color: V8.ink3; anchors.right: parent.right; anchors.verticalCenter: parent.verticalCenter }
            MouseArea {
                anchors.fill: parent
                onClicked: listRow.openMenu()
            }
            Component {
                id: listMenuComponent
                KitMenu {
                    objectName: "quickCreateListMenu"
                    KitMenuItem { text: "Inbox"; checked: true }
                }
            }
        }
    }
    V8FieldRow {
        icon: "lock"
        minHeight: 37
        rule: true
        Row {
            objectName: "quickCreatePrivateBlock"
            spacing: 6
            Text {
                text: taskRows.cardState.privateBlock ? "Private block" : "No calendar block"
                font: Fonts.ui(13)
                color: V8.ink
            }
            Text {
                text: taskRows.cardState.privateBlock ? "shows as busy to others" : "only in your plan"
                font: Fonts.ui(13)
                color: V8.ink3
            }
        }
        MouseArea {
            id: privateArea
            objectName: "quickCreatePrivateBlockArea"
            anchors.fill: parent
            enabled: taskRows.cardState.canBlock
            // To a screen reader the row is the switch of the calendar block.
            Accessible.role: Accessible.CheckBox
            Accessible.name: "Private block"
            Accessible.description: taskRows.cardState.privateBlock ? "shows as busy to others" : "only in your plan"
            Accessible.checked: taskRows.cardState.privateBlock
            Accessible.onToggleAction: if (enabled) taskRows.cardState.togglePrivateBlock()
            Accessible.onPressAction: if (enabled) taskRows.cardState.togglePrivateBlock()
            hoverEnabled: true
            onClicked: taskRows.cardState.togglePrivateBlock()
            QQC2.ToolTip.visible: containsMouse
            QQC2.ToolTip.text: "Every task on your calendar also holds its time as a private event on your calendar, so it shows as busy. Applies to all tasks; click to change."
            QQC2.ToolTip.delay: 600
        }
    }
}
