import QtQuick
import QtQuick.Controls as QQC2
import Plenwick.Kit
import Plenwick.Views

// How long a block a waiting task books (InboxDuration): its length as "45m",
// opening a menu of 15m to 2h. A choice is written to the task.
KitButton {
    id: control

    required property var task

    text: InboxRows.duration(task.durationMinutes)
    implicitWidth: label.implicitWidth
    implicitHeight: label.implicitHeight
    QQC2.ToolTip.text: "How long a block it books"
    QQC2.ToolTip.visible: hovering
    QQC2.ToolTip.delay: 600
    onClicked: menu.popup(control, 0, control.height + 4)

    contentItem: RollingNumber {
        id: label
        text: control.text
        font: Fonts.ui(11, Font.Normal, Fonts.Monospaced)
        color: V8.ink3
    }
    background: null

    KitMenu {
        id: menu
        Instantiator {
            model: InboxRows.durations()
            delegate: KitMenuItem {
                required property var modelData
                text: modelData.title
                onTriggered: InboxRows.setDuration(control.task, modelData.minutes)
            }
            onObjectAdded: (index, object) => menu.insertItem(index, object)
        }
    }
}
